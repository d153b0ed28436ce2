#pragma once

#include "entrylist/core/ListColumn.h"

#include <QAbstractTableModel>

class TBibData;
class TBibItem;

// The entry list as a virtual table: it knows only its row count and produces a cell from the
// bibliography through the row map whenever the cell is asked for. It holds no entry data.
class TEntryListModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Role
    {
        IconKindRole = Qt::UserRole + 1, // TCellIconKind of the cell
        MarkedRole,                      // bool: the row's entry is marked
        EntryIndexRole,                  // int: position of the row's entry in the bibliography
    };

    TEntryListModel(const TBibData *bib, const TIndexArray *index, const TListColumns *columns,
                    QObject *parent = nullptr);

    void SetBibData(const TBibData *bib) { FBib = bib; }

    // Sets the number of rows (a reset of the view).
    void SetRowCount(int count);
    // Call after the columns were replaced (count may have changed).
    void ColumnsReset();
    // Captions and cells follow the columns after a reorder or a caption change.
    void ColumnsChanged();
    void RowChanged(int row);
    void AllRowsChanged();

    // The entry a row shows; nullptr for a row without one.
    TBibItem *EntryAt(int row) const;
    int EntryIndexAt(int row) const;
    // The text of a cell (column 0: the 1-based entry number): what the value means, not its
    // stored form (DisplayValue); link, PDF and DOI cells keep the stored text for their click.
    QString CellText(int row, int column) const;
    // A column caption as the header shows it: the usual field names translated.
    static QString CaptionText(const QString &caption);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    const TBibData *FBib;
    const TIndexArray *FIndex;
    const TListColumns *FColumns;
    int FRowCount = 0;
};
