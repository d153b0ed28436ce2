#pragma once

#include "widgets/DialogBase.h"

class QLabel;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class TBibData;
class TPrompter;

// "Import BibTex data": the entries of a file about to be imported, one row with a check box
// each, sortable by number, entry type, author and title. The ticked rows become the marked
// entries of the import.
class TBibImportDialog : public TDialogBase
{
    Q_OBJECT

public:
    explicit TBibImportDialog(TPrompter *Prompter, QWidget *parent = nullptr);

    // Shows the entries of AImpRep, all unticked, under the path RepName. True when the user
    // confirmed; the marks of AImpRep then follow the check boxes. False leaves them alone.
    bool Execute(const QString &RepName, TBibData &AImpRep);

    TBibData *ImportRep = nullptr; // the entries on show; not owned
    int ColIndex = 0;              // 0 number, 1 entry type, 2 author, 3 title

    // ---- the commands, also for tests
    // Sorts the rows ascending by Column (every click sorts ascending).
    void lvEntriesColumnClick(int Column);
    void btnMarkAllClick();
    void btnUnmarkAllClick();
    // Ticks the row and confirms.
    void lvEntriesDoubleClick(int Row);
    // Confirms when a row is ticked; otherwise "No items selected!" and the dialog stays.
    void btnImportClick();
    // The entry shown in a row and whether its box is ticked.
    int RowEntry(int Row) const;
    bool RowTicked(int Row) const;
    void SetRowTicked(int Row, bool Ticked);

    QLabel *laFile = nullptr;
    QTreeWidget *lvEntries = nullptr;
    QPushButton *btnMarkAll = nullptr;
    QPushButton *btnUnmarkAll = nullptr;
    QPushButton *btnImport = nullptr;
    QPushButton *btnCancel = nullptr;

protected:
    void Retranslate() override;

private:
    void SetAllTicked(bool Ticked);

    TPrompter *FPrompter;
};
