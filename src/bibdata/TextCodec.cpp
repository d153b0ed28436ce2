/*
 * Converts between QString and bytes in Windows-1252, UTF-16 and UTF-32, and examines bytes for
 * valid UTF-8 and byte order marks. No state is kept between calls; the appending functions extend
 * what the caller's buffer already holds. For wide text, WideFormOf gives the form and the size of
 * the mark, the caller passes the bytes after the mark to AppendWide, and AppendWideBom followed
 * by AppendAsWide goes the other way. One table of 32 characters serves both directions of the
 * 8-bit code page, so a change to it alters reading and writing together.
 */
#include "bibdata/TextCodec.h"

namespace lorvex::codec {

namespace {
// Bytes 0x80..0x9F; 0 marks the five undefined ones.
constexpr char16_t kHigh[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

// The byte of `c`, or -1 when Windows-1252 has none.
int byteOf(char16_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return c;
    // A C1 control keeps its own number only where the table has a gap: U+0081 gives 0x81, but
    // U+0080 gives -1 because byte 0x80 already stands for U+20AC.
    if (c <= 0x9F)
        return kHigh[c - 0x80] == 0 ? int(c) : -1;
    // Here c is at least 0x100, so the zero entries cannot match. U+20AC is found at index 0 and
    // gives 0x80.
    for (int i = 0; i < 32; ++i) {
        if (kHigh[i] == c)
            return 0x80 + i;
    }
    return -1;
}
} // namespace

void AppendWindows1252(QString &out, QByteArrayView bytes)
{
    const qsizetype base = out.size();
    out.resize(base + bytes.size());
    QChar *o = out.data() + base;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const unsigned char b = static_cast<unsigned char>(bytes[i]);
        o[i] = (b >= 0x80 && b <= 0x9F && kHigh[b - 0x80] != 0) ? QChar(kHigh[b - 0x80]) : QChar(char16_t(b));
    }
}

bool FitsWindows1252(QStringView text)
{
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u >= 0x80 && !(u >= 0xA0 && u <= 0xFF) && byteOf(u) < 0)
            return false;
    }
    return true;
}

void AppendAsWindows1252(QByteArray &out, QStringView text)
{
    const qsizetype base = out.size();
    out.resize(base + text.size());
    WriteAsWindows1252(out.data() + base, text);
}

void WriteAsWindows1252(char *out, QStringView text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        // Works per UTF-16 unit: a character outside the BMP becomes two question marks, and
        // exactly text.size() bytes are written, which is how AppendAsWindows1252 sizes its array.
        const int b = byteOf(text[i].unicode());
        out[i] = char(b < 0 ? '?' : b);
    }
}

// Each early return gives i, the start of the sequence that failed, so the prefix never ends in
// half a character. For 41 C3 A9 E2 82 the result is 3, with multibyte true.
qsizetype ValidUtf8Prefix(QByteArrayView bytes, bool &multibyte)
{
    multibyte = false;
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.data());
    const qsizetype n = bytes.size();
    qsizetype i = 0;
    while (i < n) {
        const unsigned char b = p[i];
        if (b < 0x80) {
            ++i;
            continue;
        }
        // Length of the sequence and the range its second byte must lie in
        // (which rules out overlong forms, surrogates and values past U+10FFFF).
        qsizetype len = 0;
        unsigned char lo = 0x80;
        unsigned char hi = 0xBF;
        if (b >= 0xC2 && b <= 0xDF) {
            len = 2;
        } else if (b >= 0xE0 && b <= 0xEF) {
            len = 3;
            if (b == 0xE0)
                lo = 0xA0;
            else if (b == 0xED)
                hi = 0x9F;
        } else if (b >= 0xF0 && b <= 0xF4) {
            len = 4;
            if (b == 0xF0)
                lo = 0x90;
            else if (b == 0xF4)
                hi = 0x8F;
        } else {
            return i;
        }
        // The length test must come first: it keeps p[i + 1] and the loop below inside the array.
        if (i + len > n || p[i + 1] < lo || p[i + 1] > hi)
            return i;
        for (qsizetype k = 2; k < len; ++k) {
            if ((p[i + k] & 0xC0) != 0x80)
                return i;
        }
        multibyte = true;
        i += len;
    }
    return n;
}

bool EndsInsideUtf8Sequence(QByteArrayView bytes)
{
    const qsizetype n = bytes.size();
    // A sequence has at most four bytes, so the lead is sought no further back. E2 82 announces 3
    // bytes at back 2, hence true; C3 A9 announces 2 at back 2, hence false.
    for (qsizetype back = 1; back <= qMin(n, qsizetype(4)); ++back) {
        const auto b = static_cast<unsigned char>(bytes[n - back]);
        if ((b & 0xC0) == 0x80)
            continue; // a continuation byte: the lead stands further back
        const qsizetype len = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
        return len > back;
    }
    return false;
}

TWideForm WideFormOf(QByteArrayView head, qsizetype &bomSize)
{
    // UTF-32LE first: its mark begins with the mark of UTF-16LE.
    if (head.startsWith(QByteArrayView("\xFF\xFE\x00\x00", 4))) {
        bomSize = 4;
        return TWideForm::Utf32LE;
    }
    // The explicit length is needed because the mark contains zero bytes, at which a view made
    // from the bare literal would end.
    if (head.startsWith(QByteArrayView("\x00\x00\xFE\xFF", 4))) {
        bomSize = 4;
        return TWideForm::Utf32BE;
    }
    if (head.startsWith("\xFF\xFE")) {
        bomSize = 2;
        return TWideForm::Utf16LE;
    }
    if (head.startsWith("\xFE\xFF")) {
        bomSize = 2;
        return TWideForm::Utf16BE;
    }
    bomSize = 0;
    return TWideForm::None;
}

namespace {

bool isUtf32(TWideForm form)
{
    return form == TWideForm::Utf32LE || form == TWideForm::Utf32BE;
}

bool isBigEndian(TWideForm form)
{
    return form == TWideForm::Utf16BE || form == TWideForm::Utf32BE;
}

// Builds the value from its most significant byte down. In little-endian input that byte comes
// last, so AC 20 gives 0x20AC.
char32_t unitAt(const unsigned char *p, qsizetype width, bool big)
{
    char32_t v = 0;
    for (qsizetype k = 0; k < width; ++k)
        v |= char32_t(p[big ? k : width - 1 - k]) << (8 * (width - 1 - k));
    return v;
}

void putUnit(char *o, char32_t v, qsizetype width, bool big)
{
    for (qsizetype k = 0; k < width; ++k) {
        const int shift = int(8 * (big ? width - 1 - k : k));
        o[k] = char((v >> shift) & 0xFF);
    }
}

} // namespace

// A form of None would be read as two-byte little-endian units, so the caller has to rule it out
// first.
TWideDecode AppendWide(QString &out, QByteArrayView bytes, TWideForm form)
{
    TWideDecode r;
    const qsizetype width = isUtf32(form) ? 4 : 2;
    const bool big = isBigEndian(form);
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.data());
    const qsizetype n = bytes.size();
    out.reserve(out.size() + n / width);
    auto bad = [&](qsizetype at) {
        if (r.FirstBad < 0)
            r.FirstBad = at;
        out.append(QChar::ReplacementCharacter);
    };
    qsizetype i = 0;
    for (; i + width <= n; i += width) {
        char32_t c = unitAt(p + i, width, big);
        // A NUL is recorded and still appended further down, so the characters stay complete.
        if (c == 0) {
            if (r.FirstNul < 0)
                r.FirstNul = i;
            ++r.NulCount;
        }
        if (width == 2 && QChar::isHighSurrogate(c)) {
            // Zero stands in when no full unit follows; it is no low surrogate, so a high
            // surrogate at the end counts as bad. After a bad one the loop moves on by one unit,
            // and the following unit is judged by itself.
            const char32_t low = i + 4 <= n ? unitAt(p + i + 2, 2, big) : 0;
            if (!QChar::isLowSurrogate(low)) {
                bad(i);
                continue;
            }
            out.append(QChar(char16_t(c)));
            out.append(QChar(char16_t(low)));
            // Skips the low half; the loop's own step skips the high half.
            i += 2;
            continue;
        }
        if (QChar::isSurrogate(c) || c > 0x10FFFF) {
            bad(i);
            continue;
        }
        if (c > 0xFFFF) {
            out.append(QChar(QChar::highSurrogate(c)));
            out.append(QChar(QChar::lowSurrogate(c)));
        } else {
            out.append(QChar(char16_t(c)));
        }
    }
    if (i < n)
        bad(i); // a cut-off last unit
    return r;
}

void AppendWideBom(QByteArray &out, TWideForm form)
{
    AppendAsWide(out, u"\uFEFF", form);
}

void AppendAsWide(QByteArray &out, QStringView text, TWideForm form)
{
    const qsizetype width = isUtf32(form) ? 4 : 2;
    const bool big = isBigEndian(form);
    const qsizetype base = out.size();
    // Room for the largest case. In UTF-32 a surrogate pair takes one unit of four bytes, so three
    // QChars holding a letter and a pair reserve 12 bytes but fill 8, and the last resize cuts off
    // the rest.
    out.resize(base + text.size() * width);
    char *o = out.data() + base;
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t c = text[i].unicode();
        if (width == 4 && QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(char16_t(c), text[i + 1].unicode());
            ++i;
        }
        putUnit(o, c, width, big);
        o += width;
    }
    out.resize(o - out.constData());
}

} // namespace lorvex::codec
