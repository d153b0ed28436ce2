/*
 * Turns input marked as UTF-16 or UTF-32 into UTF-8 before parsing, and UTF-8 output back into the
 * file's encoding while saving. TBibData::Load calls ReadWideInput first: findings refuse the
 * file, a wide result takes the place of the device, and any other input is left to the block
 * reader. For saving, the writer produces what WriterEncoding() asks for and passes it to Sink().
 * A TEncodedSink keeps state from call to call, so one object serves one output, in order.
 */
#include "bibdata/BibFileText.h"

#include <QCoreApplication>
#include <QIODevice>
#include <QStringDecoder>

namespace lorvex {

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("TBibData", text);
}

} // namespace

codec::TWideForm WideFormOf(TBibEncoding enc)
{
    switch (enc) {
    case TBibEncoding::Utf16LE:
        return codec::TWideForm::Utf16LE;
    case TBibEncoding::Utf16BE:
        return codec::TWideForm::Utf16BE;
    case TBibEncoding::Utf32LE:
        return codec::TWideForm::Utf32LE;
    case TBibEncoding::Utf32BE:
        return codec::TWideForm::Utf32BE;
    case TBibEncoding::Utf8:
    case TBibEncoding::Windows1252:
        break;
    }
    // For the 8-bit encodings None tells TEncodedSink to pass the bytes through unconverted.
    return codec::TWideForm::None;
}

namespace {

TBibEncoding encodingOf(codec::TWideForm form)
{
    switch (form) {
    case codec::TWideForm::Utf16LE:
        return TBibEncoding::Utf16LE;
    case codec::TWideForm::Utf16BE:
        return TBibEncoding::Utf16BE;
    case codec::TWideForm::Utf32LE:
        return TBibEncoding::Utf32LE;
    case codec::TWideForm::Utf32BE:
        return TBibEncoding::Utf32BE;
    case codec::TWideForm::None:
        break;
    }
    return TBibEncoding::Utf8;
}

QString encodingName(TBibEncoding enc)
{
    switch (enc) {
    case TBibEncoding::Utf16LE:
        return QStringLiteral("UTF-16LE");
    case TBibEncoding::Utf16BE:
        return QStringLiteral("UTF-16BE");
    case TBibEncoding::Utf32LE:
        return QStringLiteral("UTF-32LE");
    case TBibEncoding::Utf32BE:
        return QStringLiteral("UTF-32BE");
    case TBibEncoding::Windows1252:
        return QStringLiteral("Windows-1252");
    case TBibEncoding::Utf8:
        break;
    }
    return QStringLiteral("UTF-8");
}

} // namespace

TWideInput ReadWideInput(QIODevice *dev, QByteArrayView data)
{
    TWideInput r;
    qsizetype bom = 0;
    // Peeking leaves the device where it was, so input without a wide mark can still be read
    // normally. Four bytes are needed because the UTF-32LE mark FF FE 00 00 begins with the
    // UTF-16LE mark FF FE.
    const codec::TWideForm form = codec::WideFormOf(
        dev ? QByteArrayView(dev->peek(4)) : data.first(qMin(data.size(), qsizetype(4))), bom);
    if (form == codec::TWideForm::None)
        return r;
    r.Wide = true;
    r.Encoding = encodingOf(form);
    QByteArray all;
    if (dev) {
        all = dev->readAll();
        // readAll() gives what it got before an error; the error shows in the device's state.
        if (!dev->atEnd()) {
            // Wide is already true but Utf8 is empty, so a caller must check ReadFailed before
            // using the text.
            r.ReadFailed = true;
            return r;
        }
        // This view points into `all`, which is declared outside the block so that it outlives the
        // decoding.
        data = all;
    }
    QString text;
    const codec::TWideDecode d = codec::AppendWide(text, data.sliced(bom), form);
    // The decoder counts from behind the mark; adding its length gives the offset in the input.
    // With a 2-byte mark, position 4 is reported as 6.
    if (d.NulCount > 0)
        r.Findings << NulFinding(d.NulCount, bom + d.FirstNul);
    if (d.FirstBad >= 0)
        r.Findings << NotUtfFinding(r.Encoding, bom + d.FirstBad);
    if (r.Findings.isEmpty())
        r.Utf8 = text.toUtf8();
    return r;
}

QString NulFinding(qint64 count, qint64 firstAt)
{
    return count == 1 ? tr("a NUL byte at offset %1").arg(firstAt)
                      : tr("%1 NUL bytes, the first at offset %2").arg(count).arg(firstAt);
}

QString NotUtfFinding(TBibEncoding enc, qint64 at)
{
    return tr("bytes that are not %1 at offset %2").arg(encodingName(enc)).arg(at);
}

QString RefusalText(const QString &file, const QStringList &findings)
{
    const QString what = findings.join(QStringLiteral("; "));
    if (file.isEmpty())
        return tr("Not loaded: this is not a bibliography Lorvex can read without loss (it holds %1).")
            .arg(what);
    // Both values go in with one arg() call, so a "%2" inside the file name is not taken for a
    // placeholder.
    return tr("%1 was not loaded: it is not a bibliography Lorvex can read without loss (it holds %2). "
              "The file was left untouched.")
        .arg(file, what);
}

QString MixedUtf8Warning(qint64 badByteAt)
{
    return tr("This file holds UTF-8 text, but the byte at offset %1 is not UTF-8, so the whole file was "
              "read as "
              "Windows-1252: letters written in UTF-8 show as two or three odd characters each. "
              "Saving keeps every byte of them as it is.")
        .arg(badByteAt);
}

TEncodedSink::TEncodedSink(TBibEncoding enc, std::function<bool(QByteArrayView)> out)
    : FEnc(enc), FForm(WideFormOf(enc)), FOut(std::move(out)), FDecoder(QStringDecoder::Utf8)
{
    if (FForm == codec::TWideForm::None) {
        FSink = FOut;
        return;
    }
    // The lambda captures `this`, so the sink object must stay in place and outlive every use of
    // Sink().
    FSink = [this](QByteArrayView utf8) {
        FBytes.resize(0);
        // The mark goes out with the first chunk only; if nothing is written, no mark is either.
        if (!FStarted) {
            codec::AppendWideBom(FBytes, FForm);
            FStarted = true;
        }
        FText.resize(0);
        // The decoder holds back a character cut by the end of a chunk: C3 in one call and A9 in
        // the next still give one "é".
        FText.append(FDecoder.decode(utf8));
        codec::AppendAsWide(FBytes, FText, FForm);
        return FOut(FBytes);
    };
}

TBibEncoding TEncodedSink::WriterEncoding() const
{
    return FForm == codec::TWideForm::None ? FEnc : TBibEncoding::Utf8;
}

} // namespace lorvex
