#pragma once

#include "bibdata/BibTypes.h"
#include "bibdata/FieldList.h"

#include "widgets/DialogBase.h"

#include <QDialog>
#include <QIcon>
#include <QPoint>
#include <QStringList>

#include <memory>

class QComboBox;
class QGridLayout;
class QLabel;
class QListWidget;
class QPushButton;
class TPrompter;

// The dialog in which the user orders, adds and removes the names of the field
// list. It edits a copy; only OK writes the rows back into the caller's list.
class TEditFieldDialog : public TDialogBase
{
    Q_OBJECT

public:
    // Messages go through Prompter; without one the dialog uses Qt message boxes.
    explicit TEditFieldDialog(QWidget *parent = nullptr, TPrompter *Prompter = nullptr);
    ~TEditFieldDialog() override;

    void SetPrompter(TPrompter *Prompter);

    // Shows the dialog modally. AlignBottom places the dialog's bottom edge at Pos
    // instead of its top edge. On OK copies the rows into FieldList and returns true.
    bool Exexute(const QPoint &Pos, bool AlignBottom, TEntryTypes AEntryTypes, TFieldList &FieldList);

    // Fills and places the dialog for one call without showing it (Exexute's first step).
    void Prepare(const QPoint &Pos, bool AlignBottom, TEntryTypes AEntryTypes, const TFieldList &FieldList);
    // The rows as they stand, names and marks.
    const TFieldList &Rows() const { return FRows; }
    // The type names listed under "Used entry types:".
    QStringList ShownEntryTypes() const { return FShownTypes; }

    QListWidget *FieldsView() const { return FFields; }
    QComboBox *FieldChoice() const { return FChoice; }
    QPushButton *AddButton() const { return FAdd; }
    QPushButton *RemoveButton() const { return FRemove; }
    QPushButton *UpButton() const { return FUp; }
    QPushButton *DownButton() const { return FDown; }
    QPushButton *ResetButton() const { return FReset; }
    QPushButton *OkButton() const { return FOk; }
    QPushButton *CancelButton() const { return FCancel; }

public Q_SLOTS:
    void AddField();
    void RemoveField();
    void MoveUp();
    void MoveDown();
    void ResetToDefault();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void ShowRows(int selectRow);
    void MoveSelected(int delta);
    TPrompter &Prompter();

    TPrompter *FPrompter = nullptr;
    std::unique_ptr<TPrompter> FOwnPrompter;
    TEntryTypes FEntryTypes = 0;
    TFieldList FRows;
    QStringList FShownTypes;
    QIcon FRedDot;
    QIcon FGreenDot;

    QGridLayout *FTypesGrid = nullptr;
    QListWidget *FFields = nullptr;
    QComboBox *FChoice = nullptr;
    QPushButton *FAdd = nullptr;
    QPushButton *FRemove = nullptr;
    QPushButton *FUp = nullptr;
    QPushButton *FDown = nullptr;
    QPushButton *FReset = nullptr;
    QPushButton *FOk = nullptr;
    QPushButton *FCancel = nullptr;
};
