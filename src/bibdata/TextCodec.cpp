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
    if (c <= 0x9F)
        return kHigh[c - 0x80] == 0 ? int(c) : -1;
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
        o[i] = (b >= 0x80 && b <= 0x9F && kHigh[b - 0x80] != 0) ? QChar(kHigh[b - 0x80]) : QChar(b);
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
        const int b = byteOf(text[i].unicode());
        out[i] = char(b < 0 ? '?' : b);
    }
}

} // namespace lorvex::codec
