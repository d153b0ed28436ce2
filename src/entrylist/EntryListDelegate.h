#pragma once

#include "entrylist/core/ListColumn.h"

#include <QColor>
#include <QStyledItemDelegate>

class QFontMetrics;

namespace lorvex::entrylist {

inline const QColor SelectedRowColor{166, 202, 240};
inline const QColor MarkedRowColor{255, 196, 196};

// Space left of the row colour in column 0, where the mark box stands.
inline constexpr int MarkBoxSpace = 18;
// Gap between the entry number and the right border of column 0.
inline constexpr int NumberRightGap = 9;
// A text must fit the column width less this many pixels.
inline constexpr int TextWidthReserve = 6;
inline constexpr int IconSize = 16;

// The text shortened to fit `width` pixels: when it is wider, characters are taken from its end
// until the rest followed by "..." fits. Empty when not even "..." fits. Never splits a surrogate pair.
QString ElideEnd(const QString &text, const QFontMetrics &fm, int width);

// One image of the list's icon strip, 16 pixels high.
QPixmap ListIconPixmap(TListIcon icon);

} // namespace lorvex::entrylist

// Paints the entry list's rows: row colour, mark box and number in column 0, icons for link, PDF
// and DOI cells, and texts shortened to their column.
class TEntryListDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};
