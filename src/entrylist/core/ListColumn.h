#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <vector>

// Row map of the entry list: row (top to bottom) -> position of the entry in the bibliography.
using TIndexArray = std::vector<int>;

// How a column is sorted.
enum TColumnSortKind : int
{
    skText = 0,
    skNumber = 1
};

// One list column after the fixed "Nr." column.
struct TListColumn
{
    QString Caption;
    int Width = 50;
    int SortKind = skText;

    bool operator==(const TListColumn &) const = default;
};

using TListColumns = QList<TListColumn>;

// What a cell shows instead of its text when the field is not empty.
enum TCellIconKind : int
{
    ikNone = 0,
    ikLink,
    ikPdf,
    ikDoi
};

// Images of the list, in strip order.
enum TListIcon : int
{
    liUnmarked = 0,
    liMarked,
    liLink,
    liPdf,
    liDoi
};

namespace lorvex::entrylist {

inline constexpr int NrColumnWidth = 60;
inline constexpr int NewColumnWidth = 50;
inline constexpr int FixedColumnWidth = 20;
inline constexpr int MinColumnWidth = 10;
inline constexpr int MaxColumnWidth = 1000;
inline constexpr int ColumnWidthStep = 5;

// Captions with a meaning of their own (compared ignoring case).
inline QString KeyCaption()
{
    return QStringLiteral("key");
}
inline QString EntryTypeCaption()
{
    return QStringLiteral("entrytype");
}

// Columns whose width is fixed and which show an icon: "name|width".
QStringList FixedWidthColumns();

// The eight columns of a bibliography without stored settings.
TListColumns DefaultColumns();

// Icon kind of a cell for a column caption and the cell text.
TCellIconKind CellIconKind(const QString &caption, const QString &text);

// Width of a fixed-width column name, or -1 when the name is not in the list (ignoring case).
int FixedWidthOf(const QStringList &fixedWidthList, const QString &name);

// "author" -> "Author".
QString FirstUpper(const QString &s);

} // namespace lorvex::entrylist
