#include "entrylist/EntryListView.h"

#include <QContextMenuEvent>
#include <QHeaderView>
#include <QMouseEvent>

TEntryListView::TEntryListView(QWidget *parent) : QTableView(parent)
{
    setObjectName(QStringLiteral("lvEntries"));
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setShowGrid(false);
    setWordWrap(false);
    setCornerButtonEnabled(false);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    verticalHeader()->hide();
    // Every row has the same height, so the view never measures rows (a list of 100,000 entries
    // costs nothing until a row is painted).
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(std::max(fontMetrics().height() + 4, 18));
    horizontalHeader()->setSectionsMovable(true);
    horizontalHeader()->setSectionsClickable(true);
    horizontalHeader()->setHighlightSections(false);
    // The last column takes the rest of the width: a wide window shows no grey gap.
    horizontalHeader()->setStretchLastSection(true);
    horizontalHeader()->setSortIndicatorShown(true);
    horizontalHeader()->setSortIndicator(0, Qt::AscendingOrder);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    horizontalHeader()->setMinimumSectionSize(1);
}

void TEntryListView::mousePressEvent(QMouseEvent *event)
{
    QTableView::mousePressEvent(event);
    emit mouseDown(event->position().toPoint(), event->button(), event->modifiers());
}

void TEntryListView::contextMenuEvent(QContextMenuEvent *event)
{
    // A right click already opened the menu from the press; only the keyboard asks here.
    if (event->reason() == QContextMenuEvent::Mouse) {
        event->accept();
        return;
    }
    QPoint pos = event->pos();
    const QModelIndex current = currentIndex();
    if (current.isValid()) {
        const QRect r = visualRect(current);
        if (viewport()->rect().intersects(r))
            pos = r.center();
    }
    event->accept();
    emit keyboardMenuRequested(pos);
}
