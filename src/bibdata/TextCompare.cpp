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

} // namespace lorvex
