#pragma once

#include "lists/core/ConvertReview.h"
#include "widgets/DialogBase.h"

#include <functional>
#include <memory>

class QLabel;
class QListWidget;
class QPushButton;
class QTreeWidget;
class TPrompter;

// The review of a journal-name conversion: the names the journal list does not know, each with
// the name it is to become, and the known journals to choose from.
class TConvertJournalsDialog : public TDialogBase
{
    Q_OBJECT

public:
    explicit TConvertJournalsDialog(TPrompter *Prompter, QWidget *parent = nullptr);
    ~TConvertJournalsDialog() override;

    // Reviews UnknownJournals (the candidates of a conversion to the short or long form). Without
    // an unknown name only a yes/no question is asked. True when the changes are to be applied.
    bool Execute(bool AShort, TJournalList &Journals, TJournalCandidates &UnknownJournals);

    // "New": edits the journal list; true when it was changed. Set by the main window.
    std::function<bool()> OnNewJournal;

    // ---- the commands, also for tests
    void lvNamesClick(int Row);
    void btnAcceptClick();
    void btnReplaceClick();
    void btnUndoClick();
    void btnNewClick();

    const TConvertReview *Review() const { return FReview.get(); }
    QTreeWidget *lvNames = nullptr;
    QListWidget *lbKnown = nullptr;
    QPushButton *btnAccept = nullptr;
    QPushButton *btnReplace = nullptr;
    QPushButton *btnUndo = nullptr;
    QPushButton *btnNew = nullptr;

protected:
    void Retranslate() override;

private:
    void FillKnown();
    void ShowRow(int Row);
    QString FormName() const;

    TPrompter *FPrompter;
    bool FShort = true;
    TJournalList *FJournals = nullptr; // the main window's list, not owned
    std::unique_ptr<TConvertReview> FReview;
    QLabel *laKnown = nullptr;
    QPushButton *btnOk = nullptr;
    QPushButton *btnCancel = nullptr;
};
