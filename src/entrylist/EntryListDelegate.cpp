/*
 * Draws every list cell directly with the painter, without the style's own cell drawing. Painting
 * asks the model for the text, the mark and the icon kind of a cell, fills the background, then
 * draws either an icon or a text cut to the column's width. Column 0 is a case apart, with the
 * mark box and the entry number. The icons are drawn by code on the first request and reused
 * afterwards. No cell data is kept between calls, so a repaint shows what the model answers at
 * that moment.
 */
#include "entrylist/EntryListDelegate.h"

#include "entrylist/EntryListModel.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <array>

namespace lorvex::entrylist {

QString ElideEnd(const QString &text, const QFontMetrics &fm, int width)
{
    if (fm.horizontalAdvance(text) <= width)
        return text;
    const QString dots = QStringLiteral("...");
    // The widths of the prefixes grow with their length, so the longest prefix that fits with
    // "..." is found by halving instead of dropping one character at a time.
    qsizetype lo = 0;               // prefix length known to fit (0 is decided below)
    qsizetype hi = text.size() - 1; // longest candidate: one character removed
    while (lo < hi) {
        // Rounded up so that the range always shrinks: with lo = 3 and hi = 4, mid is 4. Rounded
        // down it would be 3, and a prefix that fits would leave lo at 3 forever.
        const qsizetype mid = (lo + hi + 1) / 2;
        if (fm.horizontalAdvance(text.left(mid) + dots) <= width)
            lo = mid;
        else
            hi = mid - 1;
    }
    // A cut right after a high surrogate would leave half a character, so the prefix gives up that
    // half too.
    if (lo > 0 && text.at(lo - 1).isHighSurrogate())
        --lo;
    // No character fits before the dots. A very narrow column can even pass a negative width,
    // which ends in the empty string.
    if (lo == 0)
        return fm.horizontalAdvance(dots) <= width ? dots : QString();
    return text.left(lo) + dots;
}

namespace {

QPixmap DrawIcon(TListIcon icon)
{
    QPixmap pm(IconSize, IconSize);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing, true);
    switch (icon) {
    case liUnmarked:
    case liMarked:
        p.setPen(QPen(QColor(90, 90, 90), 1));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(2.5, 2.5, 11, 11));
        if (icon == liMarked) {
            p.setPen(QPen(QColor(0, 110, 0), 2));
            QPainterPath tick;
            tick.moveTo(4.5, 8);
            tick.lineTo(7, 11);
            tick.lineTo(11.5, 4.5);
            p.setBrush(Qt::NoBrush);
            p.drawPath(tick);
        }
        break;
    case liLink:
        p.setPen(QPen(QColor(30, 90, 180), 1.2));
        p.setBrush(QColor(210, 230, 255));
        p.drawEllipse(QRectF(1.5, 1.5, 13, 13));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QRectF(5, 1.5, 6, 13));
        p.drawLine(QPointF(1.5, 8), QPointF(14.5, 8));
        break;
    case liPdf: {
        p.setPen(QPen(QColor(120, 0, 0), 1));
        p.setBrush(Qt::white);
        QPainterPath page;
        page.moveTo(3.5, 1.5);
        page.lineTo(10, 1.5);
        page.lineTo(13.5, 5);
        page.lineTo(13.5, 14.5);
        page.lineTo(3.5, 14.5);
        page.closeSubpath();
        p.drawPath(page);
        p.fillRect(QRectF(2, 8, 12, 5), QColor(200, 20, 20));
        break;
    }
    case liDoi:
        p.setPen(QPen(QColor(200, 120, 0), 1));
        p.setBrush(QColor(255, 230, 180));
        p.drawRoundedRect(QRectF(1.5, 3.5, 13, 9), 2, 2);
        p.setPen(QColor(120, 60, 0));
        p.drawLine(QPointF(4, 6), QPointF(12, 6));
        p.drawLine(QPointF(4, 8), QPointF(12, 8));
        p.drawLine(QPointF(4, 10), QPointF(9, 10));
        break;
    }
    return pm;
}

} // namespace

QPixmap ListIconPixmap(TListIcon icon)
{
    // The enum value is the array index, so the order here must follow TListIcon, and a new icon
    // needs its place in both.
    static const std::array<QPixmap, 5> strip = {DrawIcon(liUnmarked), DrawIcon(liMarked), DrawIcon(liLink),
                                                 DrawIcon(liPdf), DrawIcon(liDoi)};
    return strip[size_t(icon)];
}

} // namespace lorvex::entrylist

using namespace lorvex::entrylist;

void TEntryListDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                               const QModelIndex &index) const
{
    const QRect r = option.rect;
    const bool selected = option.state & QStyle::State_Selected;
    const bool marked = index.data(TEntryListModel::MarkedRole).toBool();
    // Selection wins over the mark; a selected marked row still shows its tick in column 0.
    const QColor background = selected ? SelectedRowColor : marked ? MarkedRowColor : QColor(Qt::white);

    // The painter is shared with the other cells, so clip, font and pen are restored at the end.
    painter->save();
    painter->setClipRect(r);
    painter->setFont(option.font);
    painter->setPen(Qt::black);
    const QString text = index.data(Qt::DisplayRole).toString();
    const int iconTop = r.top() + (r.height() - IconSize) / 2;

    if (index.column() == 0) {
        // The box stays on white even in a coloured row: in a column 60 wide, pixels 0 to 17 are
        // white and the row colour starts at 18.
        painter->fillRect(QRect(r.left(), r.top(), MarkBoxSpace, r.height()), Qt::white);
        painter->fillRect(r.adjusted(MarkBoxSpace, 0, 0, 0), background);
        if (!text.isEmpty()) {
            painter->drawPixmap(r.left(), iconTop, ListIconPixmap(marked ? liMarked : liUnmarked));
            const QRect numberRect(r.left(), r.top(), r.width() - NumberRightGap, r.height());
            painter->drawText(numberRect, Qt::AlignRight | Qt::AlignVCenter, text);
        }
    } else {
        painter->fillRect(r, background);
        const auto kind = TCellIconKind(index.data(TEntryListModel::IconKindRole).toInt());
        if (kind != ikNone) {
            // Any kind other than link and PDF ends as the DOI icon, so a new kind needs its own
            // branch here.
            const TListIcon icon = kind == ikLink ? liLink : kind == ikPdf ? liPdf : liDoi;
            painter->drawPixmap(r.left(), iconTop, ListIconPixmap(icon));
        } else if (!text.isEmpty()) {
            // The text starts 2 pixels in and is 6 narrower than the column: at width 100 it takes
            // at most 94 and ends by 96, leaving 4 free on the right.
            const QString shown = ElideEnd(text, option.fontMetrics, r.width() - TextWidthReserve);
            painter->drawText(r.adjusted(2, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                              shown);
        }
    }
    if (option.state & QStyle::State_HasFocus && selected) {
        painter->setPen(QPen(QColor(80, 120, 170), 1, Qt::DotLine));
        painter->drawLine(r.topLeft(), r.topRight());
        painter->drawLine(r.bottomLeft(), r.bottomRight());
    }
    painter->restore();
}

QSize TEntryListDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QSize s = QStyledItemDelegate::sizeHint(option, index);
    // At least 18 pixels, which leaves one above and one below an icon.
    s.setHeight(std::max(s.height(), IconSize + 2));
    return s;
}
