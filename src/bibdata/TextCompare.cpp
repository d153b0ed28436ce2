#include "bibdata/TextCompare.h"

#include <QCollator>

namespace lorvex {

bool SameText(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

bool ContainsText(QStringView text, QStringView part)
{
    return !part.isEmpty() && text.contains(part, Qt::CaseInsensitive);
}

namespace {
inline char16_t foldUnit(char16_t c)
{
    if (c < 0x80)
        return (c >= u'A' && c <= u'Z') ? char16_t(c + 32) : c;
    return char16_t(QChar::toCaseFolded(char32_t(c)));
}
} // namespace

TTextFinder::TTextFinder(QStringView part) : FPart(part.toString())
{
    FFolded.resize(FPart.size());
    for (qsizetype i = 0; i < FPart.size(); ++i) {
        const char16_t c = FPart.at(i).unicode();
        if (QChar::isSurrogate(c))
            FBmpOnly = false;
        FFolded[i] = QChar(foldUnit(c));
    }
}

bool TTextFinder::In(QStringView text) const
{
    const qsizetype m = FFolded.size();
    if (m == 0 || text.size() < m)
        return false;
    // Letters outside the BMP fold as pairs; leave those rare parts to Qt. A part without
    // surrogates can only meet BMP letters, which fold unit by unit, as simple case folding
    // never maps between the BMP and the planes above it.
    if (!FBmpOnly)
        return text.contains(FPart, Qt::CaseInsensitive);
    const char16_t *h = text.utf16();
    const char16_t *p = reinterpret_cast<const char16_t *>(FFolded.constData());
    const char16_t first = p[0];
    const qsizetype last = text.size() - m;
    for (qsizetype i = 0; i <= last; ++i) {
        if (foldUnit(h[i]) != first)
            continue;
        qsizetype k = 1;
        while (k < m && foldUnit(h[i + k]) == p[k])
            ++k;
        if (k == m)
            return true;
    }
    return false;
}

bool TTextFinder::Equals(QStringView text) const
{
    const qsizetype m = FFolded.size();
    if (text.size() != m)
        return false;
    if (!FBmpOnly)
        return text.compare(FPart, Qt::CaseInsensitive) == 0;
    const char16_t *h = text.utf16();
    const char16_t *p = reinterpret_cast<const char16_t *>(FFolded.constData());
    for (qsizetype i = 0; i < m; ++i) {
        if (foldUnit(h[i]) != p[i])
            return false;
    }
    return true;
}

QString FoldCase(const QString &s)
{
    return s.toCaseFolded();
}

namespace {
QCollator &textCollator()
{
    // One collator per thread: QCollator is not safe to share between threads.
    thread_local QCollator collator = [] {
        QCollator c;
        c.setCaseSensitivity(Qt::CaseInsensitive);
        c.setNumericMode(false);
        return c;
    }();
    return collator;
}
} // namespace

int CompareText(const QString &a, const QString &b)
{
    return textCollator().compare(a, b);
}

QCollatorSortKey TextSortKey(const QString &s)
{
    QCollator &collator = textCollator();
    // Under the C locale Qt compares ignoring case but builds its sort keys from the plain text;
    // folding the case first makes the keys agree with CompareText.
    if (collator.locale().language() == QLocale::C)
        return collator.sortKey(FoldCase(s));
    return collator.sortKey(s);
}

QString TrimCtl(const QString &s)
{
    qsizetype b = 0;
    qsizetype e = s.size();
    while (b < e && s.at(b).unicode() <= 32)
        ++b;
    while (e > b && s.at(e - 1).unicode() <= 32)
        --e;
    return (b == 0 && e == s.size()) ? s : s.mid(b, e - b);
}

QString LeadingAlnum(const QString &Text)
{
    const QString t = lorvex::TrimCtl(Text);
    qsizetype n = 0;
    while (n < t.size()) {
        const char16_t c = t.at(n).unicode();
        if (!((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z')))
            break;
        ++n;
    }
    return t.left(n);
}

} // namespace lorvex
