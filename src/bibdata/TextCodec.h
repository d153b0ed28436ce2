#pragma once

#include <QByteArray>
#include <QString>

// Windows-1252, the 8-bit code page of files that are not valid UTF-8. Kept
// here rather than in QStringConverter, which does not offer it without ICU.
namespace lorvex::codec {

// Every byte maps to one character; the five bytes 1252 leaves undefined map to
// the C1 control of the same number, so such files come back byte for byte.
void AppendWindows1252(QString &out, QByteArrayView bytes);

// True when every character of `text` has a byte in Windows-1252.
bool FitsWindows1252(QStringView text);

// Appends the Windows-1252 bytes of `text`; characters without one become "?".
void AppendAsWindows1252(QByteArray &out, QStringView text);

// The same into `out`, which has room for text.size() bytes.
void WriteAsWindows1252(char *out, QStringView text);

} // namespace lorvex::codec
