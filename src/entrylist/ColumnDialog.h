#pragma once

#include "entrylist/core/ListColumn.h"

#include <QDialog>

#include <functional>

class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QStackedWidget;
class QTreeWidget;
class QTreeWidgetItem;
class TIniFile;

// The column dialog of the entry list, in two modes: editing the columns one by one, and taking
// over the columns stored for another bibliography file.
class TColumnDialog : public QDialog
{
    Q_OBJECT

public:
    explicit TColumnDialog(QWidget *parent = nullptr);

    // Edit mode. `columns` are the columns after "Nr."; replaced by the rows on OK.
    bool Edit(QPoint pos, TListColumns &columns, const QStringList &fixedNames, const QStringList &fieldList,
              const QStringList &fixedWidthList);
    // Inherit mode on the sections of `ini`. False without showing the dialog when no section of a
    // bibliography file exists.
    bool Import(QPoint pos, const TIniFile &ini, TListColumns &columns);

    // Runs the dialog modally; tests replace it to drive the widgets and answer.
    std::function<int()> RunModal;
    std::function<void(const QString &)> ShowError;

    TListColumns Rows() const;
    void SetRows(const TListColumns &rows);
    int CurrentRow() const;
    void SelectRow(int row);

    // --- handlers
    void cbNameChange();
    void lvColumnsClick();
    void btAddClick();
    void btChangeClick();
    void btRemoveClick();
    void btUpClick();
    void btDownClick();
    void lbSectionsClick();

    // Edit page
    QComboBox *cbName;
    QSpinBox *seWidth;
    QRadioButton *rbText;
    QRadioButton *rbNumber;
    QPushButton *btAdd;
    QPushButton *btChange;
    QPushButton *btRemove;
    QPushButton *btUp;
    QPushButton *btDown;
    // Inherit page
    QListWidget *lbSections;
    // Both
    QTreeWidget *lvColumns;
    QStackedWidget *Pages;

private:
    bool RunAt(QPoint pos);
    void SetRowItem(QTreeWidgetItem *item, const TListColumn &col);
    TListColumn RowFromBoxes() const;
    void LockWidthFor(const QString &name, bool setWidth);

    QStringList FFixedWidthList;
    const TIniFile *FIni = nullptr;
};

namespace lorvex::entrylist {
// Moves a top-level window to `pos`, kept wholly on its screen; centred when a coordinate is negative.
void PlaceOnScreen(QWidget *window, QPoint pos);
} // namespace lorvex::entrylist
