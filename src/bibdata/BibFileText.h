#pragma once

// The encodings of a bibliography file beyond the 8-bit ones the reader decodes
// block by block: UTF-16 and UTF-32 files (recognised by their byte order mark)
// are decoded whole and handed to the reader as UTF-8, and the writer's UTF-8
// is turned back into the file's own encoding.

#include "bibdata/BibData.h"
#include "bibdata/TextCodec.h"

#include <QByteArray>
#include <QStringDecoder>
#include <QStringList>

#include <functional>

class QIODevice;

namespace lorvex {

codec::TWideForm WideFormOf(TBibEncoding enc);

// The input of a load, when it starts with the byte order mark of UTF-16 or UTF-32.
struct TWideInput
{
    bool Wide = false;       // it does; Utf8 holds the text
    bool ReadFailed = false; // the device failed while it was read
    TBibEncoding Encoding = TBibEncoding::Utf8;
    QByteArray Utf8;
    // What the text holds that a bibliography cannot (NUL characters, bytes that
    // are no character in the encoding); the load is refused when not empty.
    QStringList Findings;
};

// Looks at the start of `dev` (from its current position) or of `data`.
TWideInput ReadWideInput(QIODevice *dev, QByteArrayView data);

// Texts of the findings that make a load refuse a file.
QString NulFinding(qint64 count, qint64 firstAt);
QString NotUtfFinding(TBibEncoding enc, qint64 at);
// The error of a refused load; `file` may be empty (a buffer).
QString RefusalText(const QString &file, const QStringList &findings);
// The note after a load that fell back to Windows-1252 in a file that held UTF-8 letters.
QString MixedUtf8Warning(qint64 badByteAt);

// Passes the writer's output on in `enc`. The writer is asked for
// WriterEncoding(): UTF-8 for a wide encoding, which this sink then converts.
class TEncodedSink
{
public:
    TEncodedSink(TBibEncoding enc, std::function<bool(QByteArrayView)> out);
    TEncodedSink(const TEncodedSink &) = delete;
    TEncodedSink &operator=(const TEncodedSink &) = delete;
    TBibEncoding WriterEncoding() const;
    const std::function<bool(QByteArrayView)> &Sink() const { return FSink; }

private:
    TBibEncoding FEnc;
    codec::TWideForm FForm;
    std::function<bool(QByteArrayView)> FOut;
    std::function<bool(QByteArrayView)> FSink;
    bool FStarted = false;
    QStringDecoder FDecoder;
    QString FText;
    QByteArray FBytes;
};

} // namespace lorvex
