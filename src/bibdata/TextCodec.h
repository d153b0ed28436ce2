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

// Length of the longest start of `bytes` that is valid UTF-8 (all of it when
// valid). `multibyte` tells whether that start holds a character beyond ASCII,
// i.e. whether the text looked like UTF-8 before it stopped being so.
qsizetype ValidUtf8Prefix(QByteArrayView bytes, bool &multibyte);

// True when `bytes` ends inside a UTF-8 sequence: a lead byte without all the
// continuation bytes it announces.
bool EndsInsideUtf8Sequence(QByteArrayView bytes);

// Files in UTF-16 or UTF-32 are recognised by their byte order mark alone.
enum class TWideForm
{
    None,
    Utf16LE,
    Utf16BE,
    Utf32LE,
    Utf32BE
};

// The form whose byte order mark `head` starts with, and the mark's size.
TWideForm WideFormOf(QByteArrayView head, qsizetype &bomSize);

// What decoding wide text found besides the characters.
struct TWideDecode
{
    qsizetype FirstBad = -1; // offset of the first unit that is no character
    qsizetype FirstNul = -1; // offset of the first NUL character
    qsizetype NulCount = 0;
};

// Appends the characters of `bytes` (after the mark) to `out`; a unit that is no
// character (a lone surrogate, a value past U+10FFFF, a cut-off last unit)
// becomes U+FFFD. Offsets in the result count from the start of `bytes`.
TWideDecode AppendWide(QString &out, QByteArrayView bytes, TWideForm form);

// The byte order mark of `form`, then the text in it.
void AppendWideBom(QByteArray &out, TWideForm form);
void AppendAsWide(QByteArray &out, QStringView text, TWideForm form);

} // namespace lorvex::codec
