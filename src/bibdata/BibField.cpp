#include "bibdata/BibField.h"

#include <bit>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// True when Normalize would change nothing: most values read from a file are
// already clean, and they then keep their storage without a copy.
bool isNormal(const QString &text)
{
    const qsizetype n = text.size();
    if (n == 0)
        return true;
    const QChar *p = text.constData();
    if (p[0].unicode() <= 32 || p[n - 1].unicode() <= 32)
        return false;
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = p[i].unicode();
        if (c == u'\n' || c == u'\r')
            return false;
        if (c == u' ' && p[i - 1].unicode() == u' ')
            return false;
    }
    return true;
}

} // namespace

qsizetype TBibField::NormalizeTo(QStringView text, QChar *out, bool foldQuotes)
{
    const qsizetype n = text.size();
    const char16_t *p = text.utf16();
    char16_t *o = reinterpret_cast<char16_t *>(out);
    qsizetype len = 0;
    // "Previous" is always the previous input character, so a blank after a
    // folded line break survives (a, blank, CR, LF, blank, b keeps two blanks).
    // Leading characters up to 32 are never written: trimming drops them anyway.
    char16_t prev = 0;
    qsizetype i = 0;
    while (i < n) {
#if defined(__SSE2__)
        // Most text needs no folding: eight characters at a time are copied as
        // they stand while none is a control character, a blank after a blank
        // or a quote to fold. Stores may run ahead of `len`; `out` has room
        // for all of `text` and `len` never passes `i`.
        if (len > 0) {
            const __m128i c31 = _mm_set1_epi16(31);
            const __m128i zero = _mm_setzero_si128();
            const __m128i blank = _mm_set1_epi16(' ');
            const __m128i quote = _mm_set1_epi16('"');
            while (i + 8 <= n) {
                const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p + i));
                __m128i stop = _mm_cmpeq_epi16(_mm_subs_epu16(v, c31), zero);
                if (foldQuotes)
                    stop = _mm_or_si128(stop, _mm_cmpeq_epi16(v, quote));
                const unsigned blanks = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi16(v, blank)));
                const unsigned bits =
                    unsigned(_mm_movemask_epi8(stop)) | (blanks & ((blanks << 2) | (prev == u' ' ? 3u : 0u)));
                _mm_storeu_si128(reinterpret_cast<__m128i *>(o + len), v);
                const qsizetype k = bits == 0 ? 8 : std::countr_zero(bits) / 2;
                len += k;
                i += k;
                if (k > 0)
                    prev = p[i - 1];
                if (k < 8)
                    break;
            }
            if (i >= n)
                break;
        }
#endif
        const char16_t c = p[i];
        if (c > u' ') {
            o[len++] = c;
            if (c == u'"' && foldQuotes && i + 1 < n && p[i + 1] == u'"')
                ++i;
        } else if (c == u'\n') {
            if (prev != u'\r' && prev != u' ' && len > 0)
                o[len++] = u' ';
        } else if (c == u'\r') {
            if (prev != u'\n' && prev != u' ' && len > 0)
                o[len++] = u' ';
        } else if (c == u' ') {
            if (prev != u' ' && len > 0)
                o[len++] = u' ';
        } else if (len > 0) {
            o[len++] = c;
        }
        prev = c;
        ++i;
    }
    while (len > 0 && o[len - 1] <= u' ')
        --len;
    return len;
}

QString TBibField::Normalize(const QString &text)
{
    if (isNormal(text))
        return text;
    // A fresh exact-size copy: values live long and there are many of them.
    QString out(text.size(), Qt::Uninitialized);
    out.truncate(NormalizeTo(text, out.data()));
    out.squeeze();
    return out;
}
