#include "bibdata/BibField.h"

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

QString TBibField::Normalize(const QString &text)
{
    if (isNormal(text))
        return text;
    const qsizetype n = text.size();
    const QChar *p = text.constData();
    QString out(n, Qt::Uninitialized);
    QChar *o = out.data();
    qsizetype len = 0;
    // "Previous" is always the previous input character, so a blank after a
    // folded line break survives (a, blank, CR, LF, blank, b keeps two blanks).
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = p[i].unicode();
        const char16_t prev = i > 0 ? p[i - 1].unicode() : 0;
        if (c == u'\n') {
            if (prev == u'\r' || prev == u' ')
                continue;
            o[len++] = QLatin1Char(' ');
        } else if (c == u'\r') {
            if (prev == u'\n' || prev == u' ')
                continue;
            o[len++] = QLatin1Char(' ');
        } else if (c == u' ') {
            if (prev == u' ')
                continue;
            o[len++] = QLatin1Char(' ');
        } else {
            o[len++] = p[i];
        }
    }
    qsizetype b = 0;
    while (b < len && o[b].unicode() <= 32)
        ++b;
    while (len > b && o[len - 1].unicode() <= 32)
        --len;
    // A fresh exact-size copy: values live long and there are many of them.
    return QString(o + b, len - b);
}
