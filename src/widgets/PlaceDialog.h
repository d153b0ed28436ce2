#pragma once

#include <QPoint>

class QWidget;

// Moves a top-level window so that its top-left corner is at `pos`, kept inside
// the available area of the screen holding `pos`; a negative coordinate centres
// the window on the screen of its parent (or the primary screen) instead.
void PlaceDialog(QWidget *dialog, const QPoint &pos);
