/*
 * Supplies the default columns, the fixed-width columns and the rules that decide a cell's icon.
 * Captions are compared through SameText, so the capital that FirstUpper adds does not matter.
 */
#include "entrylist/core/ListColumn.h"

#include "bibdata/TextCompare.h"

namespace lorvex::entrylist {

QStringList FixedWidthColumns()
{
    return {QStringLiteral("url|20"), QStringLiteral("file|20"), QStringLiteral("doi|20")};
}

TListColumns DefaultColumns()
{
    static const struct
    {
        const char *name;
        int width;
    } defaults[] = {{"key", 100}, {"entrytype", 60}, {"author", 110}, {"title", 250},
                    {"year", 50}, {"journal", 110},  {"volume", 50},  {"pages", 65}};
    TListColumns cols;
    for (const auto &d : defaults)
        cols.append({FirstUpper(QString::fromLatin1(d.name)), d.width, skText});
    return cols;
}

TCellIconKind CellIconKind(const QString &caption, const QString &text)
{
    TCellIconKind kind = ikNone;
    if (SameText(caption, QStringLiteral("url")))
        kind = ikLink;
    else if (SameText(caption, QStringLiteral("file")))
        kind = ikPdf;
    else if (SameText(caption, QStringLiteral("doi")))
        kind = ikDoi;
    // The icon stands for a value to open, so a field with nothing left after TrimCtl gets none.
    if (kind != ikNone && TrimCtl(text).isEmpty())
        kind = ikNone;
    return kind;
}

// The first entry with a matching name decides. "doi|35" gives 35, while "doi" without a bar and
// "doi|x" with an unreadable number both give FixedColumnWidth, 20.
int FixedWidthOf(const QStringList &fixedWidthList, const QString &name)
{
    for (const QString &item : fixedWidthList) {
        const qsizetype bar = item.indexOf(QLatin1Char('|'));
        const QString itemName = bar < 0 ? item : item.left(bar);
        if (!SameText(itemName, name))
            continue;
        bool ok = false;
        const int width = bar < 0 ? FixedColumnWidth : item.mid(bar + 1).trimmed().toInt(&ok);
        return (bar < 0 || ok) ? width : FixedColumnWidth;
    }
    return -1;
}

QString FirstUpper(const QString &s)
{
    if (s.isEmpty())
        return s;
    return s.at(0).toUpper() + s.mid(1);
}

} // namespace lorvex::entrylist
