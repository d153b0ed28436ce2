#pragma once

#include <QTableView>

// The list widget of the entry list. It reports every mouse press after the view has updated
// its selection, so the handler sees the clicked row as selected.
class TEntryListView : public QTableView
{
    Q_OBJECT

public:
    explicit TEntryListView(QWidget *parent = nullptr);

signals:
    void mouseDown(QPoint pos, Qt::MouseButton button, Qt::KeyboardModifiers modifiers);
    // The menu key or Shift+F10: where the context menu should open, in viewport coordinates.
    void keyboardMenuRequested(QPoint pos);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
};
