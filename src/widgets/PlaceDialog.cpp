/*
 * Fits a window to its content, picks a screen and moves the window into that screen's available
 * area.
 */
#include "widgets/PlaceDialog.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>

void PlaceDialog(QWidget *dialog, const QPoint &pos)
{
    dialog->adjustSize();
    const QSize size = dialog->frameGeometry().size().expandedTo(dialog->size());
    const bool centre = pos.x() < 0 || pos.y() < 0;
    QScreen *screen = nullptr;
    if (!centre)
        screen = QGuiApplication::screenAt(pos);
    // Also reached when pos lies on no screen; the target is then pulled into the fallback screen.
    if (!screen && dialog->parentWidget())
        screen = dialog->parentWidget()->screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen) {
        dialog->move(std::max(pos.x(), 0), std::max(pos.y(), 0));
        return;
    }
    const QRect avail = screen->availableGeometry();
    QPoint target = centre ? avail.center() - QPoint(size.width() / 2, size.height() / 2) : pos;
    // Keep the whole window visible; a window larger than the screen shows its top-left part.
    target.setX(std::max(avail.left(), std::min(target.x(), avail.right() + 1 - size.width())));
    // QRect's bottom() is the last row inside, hence the + 1: with rows 0 to 1079, a window 300
    // high wanted at 900 goes to 780.
    target.setY(std::max(avail.top(), std::min(target.y(), avail.bottom() + 1 - size.height())));
    dialog->move(target);
}
