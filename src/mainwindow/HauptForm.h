#pragma once

#include <QMainWindow>

// The main window: entry list, tree, entry pages and the command buttons.
class THauptForm : public QMainWindow
{
    Q_OBJECT

public:
    explicit THauptForm(QWidget *parent = nullptr);
    ~THauptForm() override;
};
