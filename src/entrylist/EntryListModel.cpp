/*
 * Answers the view's questions about cells by going from row to entry on demand: the row map gives
 * a position in the bibliography, the position gives the entry, and the column's caption decides
 * which text is taken from it. Map, columns and bibliography belong to others and are only pointed
 * to, while the row count is kept here. Whoever changes the map or the columns must therefore call
 * the matching notification, or the view keeps showing the old state. Column 0 is the entry
 * number, so column n of the view is element n - 1 of the columns.
 */
#include "entrylist/EntryListModel.h"

#include "bibdata/BibData.h"
#include "bibdata/TextCompare.h"
#include "entrylist/core/DisplayText.h"

#include <QCoreApplication>

using namespace lorvex;

// Stores the pointers only, so the objects must outlive their use here. The bibliography may be
// null, which makes every row empty; the columns may not, as they are read without a check.
TEntryListModel::TEntryListModel(const TBibData *bib, const TIndexArray *index, const TListColumns *columns,
                                 QObject *parent)
    : QAbstractTableModel(parent), FBib(bib), FIndex(index), FColumns(columns)
{
}

void TEntryListModel::SetRowCount(int count)
{
    // A reset makes attached views drop their selection and current row, so a caller that wants to
    // keep them must select again afterwards.
    beginResetModel();
    FRowCount = std::max(0, count);
    endResetModel();
}

void TEntryListModel::ColumnsReset()
{
    // The owner has already replaced the columns; the empty reset makes the view ask for the
    // column count again, which a mere data change would not.
    beginResetModel();
    endResetModel();
}

void TEntryListModel::ColumnsChanged()
{
    const int cols = columnCount();
    emit headerDataChanged(Qt::Horizontal, 0, cols - 1);
    AllRowsChanged();
}

void TEntryListModel::RowChanged(int row)
{
    // Rows out of range, such as -1 for no row, are ignored.
    if (row >= 0 && row < FRowCount)
        emit dataChanged(index(row, 0), index(row, columnCount() - 1));
}

void TEntryListModel::AllRowsChanged()
{
    if (FRowCount > 0)
        emit dataChanged(index(0, 0), index(FRowCount - 1, columnCount() - 1));
}

int TEntryListModel::EntryIndexAt(int row) const
{
    if (!FBib || row < 0 || row >= FRowCount || size_t(row) >= FIndex->size())
        return -1;
    // The map can still hold positions from before a removal: with 5 entries left, a stored 5
    // gives -1 instead of a read past the end.
    const int e = (*FIndex)[size_t(row)];
    return (e >= 0 && e < FBib->ItemCount()) ? e : -1;
}

TBibItem *TEntryListModel::EntryAt(int row) const
{
    const int e = EntryIndexAt(row);
    return e < 0 ? nullptr : FBib->ReadItem(e);
}

QString TEntryListModel::CellText(int row, int column) const
{
    const TBibItem *item = EntryAt(row);
    // Greater than, not equal, because column 0 comes on top: with 3 columns, 0 to 3 are valid.
    if (!item || column < 0 || column > FColumns->size())
        return QString();
    // The number belongs to the entry, not to the row: after sorting, a first row that shows
    // position 41 reads 42.
    if (column == 0)
        return QString::number(EntryIndexAt(row) + 1);
    const QString &caption = FColumns->at(column - 1).Caption;
    if (SameText(caption, entrylist::KeyCaption()))
        return item->Key();
    if (SameText(caption, entrylist::EntryTypeCaption()))
        return EntryTypeDisplayName(item->EntryType);
    if (SameText(caption, QStringLiteral("author"))) {
        // The short author form (first author, "et al." for more) of what the field means.
        const QString value = entrylist::DisplayValue(*FBib, item->GetField(caption));
        // Cut after the value is resolved, so the search sees the text as displayed: "Smith and
        // Jones and Lee" becomes "Smith et al.".
        const qsizetype pos = value.indexOf(QStringLiteral(" and "));
        return pos < 0 ? value : value.left(pos) + QStringLiteral(" et al.");
    }
    // The test below passes a fixed text in place of the stored one, so the caption alone decides.
    const QString stored = item->GetField(caption);
    // Link, PDF and DOI cells keep the stored text: a click opens exactly that.
    if (entrylist::CellIconKind(caption, QStringLiteral("x")) != ikNone)
        return stored;
    return entrylist::DisplayValue(*FBib, stored);
}

namespace {
// Captions of the usual columns, in the user's language; other captions show as written.
const char *const CaptionTexts[] = {
    QT_TRANSLATE_NOOP("TEntryListModel", "Key"),       QT_TRANSLATE_NOOP("TEntryListModel", "Entrytype"),
    QT_TRANSLATE_NOOP("TEntryListModel", "Author"),    QT_TRANSLATE_NOOP("TEntryListModel", "Title"),
    QT_TRANSLATE_NOOP("TEntryListModel", "Year"),      QT_TRANSLATE_NOOP("TEntryListModel", "Journal"),
    QT_TRANSLATE_NOOP("TEntryListModel", "Volume"),    QT_TRANSLATE_NOOP("TEntryListModel", "Pages"),
    QT_TRANSLATE_NOOP("TEntryListModel", "Editor"),    QT_TRANSLATE_NOOP("TEntryListModel", "Booktitle"),
    QT_TRANSLATE_NOOP("TEntryListModel", "Publisher"), QT_TRANSLATE_NOOP("TEntryListModel", "Keywords"),
    QT_TRANSLATE_NOOP("TEntryListModel", "Number"),    QT_TRANSLATE_NOOP("TEntryListModel", "Month"),
    QT_TRANSLATE_NOOP("TEntryListModel", "Note"),      QT_TRANSLATE_NOOP("TEntryListModel", "Owner"),
};
} // namespace

QString TEntryListModel::CaptionText(const QString &caption)
{
    // The translation is looked up by the table's spelling, under the same context the table is
    // marked with; a different context would find nothing.
    for (const char *text : CaptionTexts)
        if (SameText(caption, QLatin1String(text)))
            return QCoreApplication::translate("TEntryListModel", text);
    return caption;
}

int TEntryListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : FRowCount;
}

int TEntryListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(FColumns->size()) + 1;
}

QVariant TEntryListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return QVariant();
    const int row = index.row();
    const int column = index.column();
    switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
        // The tooltip gives the cell text in full where the painted one is shortened to the
        // column.
        return CellText(row, column);
    case IconKindRole:
        if (column == 0)
            return int(ikNone);
        return int(entrylist::CellIconKind(FColumns->value(column - 1).Caption, CellText(row, column)));
    case MarkedRole: {
        // The mark is stored in the entry and is independent of the view's row selection; a row
        // without an entry counts as unmarked.
        const TBibItem *item = EntryAt(row);
        return item && item->Selected;
    }
    case EntryIndexRole:
        return EntryIndexAt(row);
    case Qt::TextAlignmentRole:
        // The delegate's paint sets its own alignment, so a change here does not move the painted
        // text.
        return column == 0 ? int(Qt::AlignRight | Qt::AlignVCenter) : int(Qt::AlignLeft | Qt::AlignVCenter);
    default:
        return QVariant();
    }
}

QVariant TEntryListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    if (section == 0)
        return tr("Nr.");
    if (section > 0 && section <= FColumns->size())
        return CaptionText(FColumns->at(section - 1).Caption);
    return QVariant();
}
