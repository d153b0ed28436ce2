#pragma once

#include "lists/core/JournalEditor.h"
#include "widgets/DialogBase.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class TPrompter;

// "Edit journal properties": the journal list as long names in alphabetical order and the seven
// fields of the selected journal. The dialog edits a copy; only "OK" hands it back.
class TJournalDialog : public TDialogBase
{
    Q_OBJECT

public:
    explicit TJournalDialog(TPrompter *Prompter, QWidget *parent = nullptr);

    // Places the dialog at APos, edits a copy of Journals and runs it. On "OK" Journals gets the
    // edited copy and JListName the file shown above the list ("Save journal list as .." may have
    // changed it); true then.
    bool Execute(const QPoint &APos, QString &JListName, TJournalList &Journals);

    // ---- the commands, also for tests
    void lbJournalsClick(int Row);
    void btnAddClick();
    void btnChangeClick();
    void btnRemoveClick();
    void btnClearClick();
    void btnSaveAsClick();
    // "OK": the closing save question, then the dialog is accepted.
    void btnOkClick();

    // ---- state and controls
    bool Changed = false;
    int LastIndex = -1; // the row whose journal the fields show
    const TJournalEditor &Editor() const { return FEditor; }
    QString FileName() const { return FFileName; }
    QListWidget *lbJournals = nullptr;
    QLineEdit *edAbbrev = nullptr;
    QLineEdit *edLong = nullptr;
    QLineEdit *edShort = nullptr;
    QLineEdit *edArtLink = nullptr;
    QLineEdit *edJournalLink = nullptr;
    QLineEdit *edTitLine = nullptr;
    QLineEdit *edAutLine = nullptr;
    QPushButton *btnOk = nullptr;
    QPushButton *btnCancel = nullptr;

protected:
    void Retranslate() override;

private:
    void FillRows(int Select);
    void ShowJournal(int Row);
    TJournalItem Fields() const;
    bool FieldsModified() const;
    void SetUnmodified();
    // Takes the fields over into the journal of Row; false when the user declined.
    bool ChangeRow(int Row);
    void SetChanged();
    // Writes the copy to FileName; a failure is shown and the copy kept.
    bool WriteList(const QString &FileName);

    TPrompter *FPrompter;
    TJournalEditor FEditor;
    QString FFileName;
    QLabel *laFile = nullptr;
    QLabel *laJournals = nullptr;
    QLabel *laAbbrev = nullptr;
    QLabel *laAbbrevNote = nullptr;
    QLabel *laLong = nullptr;
    QLabel *laShort = nullptr;
    QLabel *laArtLink = nullptr;
    QLabel *laJournalLink = nullptr;
    QLabel *laTitLine = nullptr;
    QLabel *laAutLine = nullptr;
    QPushButton *btnAdd = nullptr;
    QPushButton *btnChange = nullptr;
    QPushButton *btnRemove = nullptr;
    QPushButton *btnClear = nullptr;
    QPushButton *btnSaveAs = nullptr;
};
