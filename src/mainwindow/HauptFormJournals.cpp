// The journal list command and the conversion of journal names: the window's side of the journal
// dialog and the review of a conversion, whose logic lives in lists/core.

#include "mainwindow/HauptForm.h"

#include "entrylist/EntryList.h"
#include "lists/ConvertJournalsDialog.h"
#include "lists/JournalDialog.h"
#include "lists/core/JournalConvert.h"
#include "lists/core/JournalLookup.h"

#include <QAction>
#include <QCursor>
#include <QMenu>

void THauptForm::CreateJournalCommands()
{
    JournalDialog = new TJournalDialog(FPrompter.get(), this);
    ConvertJournalsDialog = new TConvertJournalsDialog(FPrompter.get(), this);

    itmJournal = new QAction(this);
    itmJournal->setShortcut(QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_J));
    miPreferences->insertAction(miColumns->menuAction(), itmJournal);
    miJournalsShort = miJournalNames->addAction(QString());
    miJournalsLong = miJournalNames->addAction(QString());
    connect(itmJournal, &QAction::triggered, this, &THauptForm::itmJournalClick);
    connect(miJournalsShort, &QAction::triggered, this, &THauptForm::miJournalsShortClick);
    connect(miJournalsLong, &QAction::triggered, this, &THauptForm::miJournalsLongClick);
    RetranslateJournals();
}

void THauptForm::RetranslateJournals()
{
    if (!itmJournal)
        return;
    itmJournal->setText(tr("&Journals .."));
    miJournalsShort->setText(tr("convert to &short form"));
    miJournalsLong->setText(tr("convert to &long form"));
}

bool THauptForm::EditJournalList(const QPoint &Pos)
{
    if (!JournalDialog->Execute(Pos, BibSettings.JournalFile, Journals))
        return false;
    // The entries' journal positions refer to the old list: a removed journal would leave the
    // articles after it pointing at their neighbours (wrong folder, wrong key).
    Session->WaitForReaders();
    RetagJournals(*BibRep, Journals);
    FillJournalLists();
    return true;
}

void THauptForm::itmJournalClick()
{
    const QPoint pos = QCursor::pos();
    // Pending edits are settled against the list they were made with.
    CheckEntrySaved(pos);
    if (!EditJournalList(pos))
        return;
    RebuildAndReselect();
}

void THauptForm::miJournalsShortClick()
{
    ConvertJournals(true);
}

void THauptForm::miJournalsLongClick()
{
    ConvertJournals(false);
}

void THauptForm::ConvertJournals(bool AShort)
{
    CheckEntrySaved(QCursor::pos());
    LoadEntryControls(true);
    const QString form = AShort ? tr("short form") : tr("long form");
    const int choice =
        Prompter().Select(tr("Convert Journals to ") + form, tr("Apply to all or only to marked entries?"),
                          {tr("All"), tr("Marked")});
    if (choice < 0)
        return;
    if (choice == 0)
        EntryList->MarkAllEntries(true);
    if (BibRep->SelectedCount() == 0) {
        Prompter().ShowError(tr("No entries marked!"));
        return;
    }
    if (ConvertJournalNames(*BibRep, AShort) == 0)
        Prompter().ShowInfo(tr("No changes needed!"));
}

int THauptForm::ConvertJournalNames(TBibData &Bib, bool AShort)
{
    const bool open = &Bib == BibRep.get();
    bool edited = false;
    ConvertJournalsDialog->OnNewJournal = [this, &edited]() {
        if (!EditJournalList(QCursor::pos()))
            return false;
        edited = true;
        return true;
    };
    if (open)
        Session->WaitForReaders();
    const int result = ::ConvertJournalNames(
        Bib, Journals, AShort, [this, open](TJournalCandidates &Candidates, bool Short) {
            const bool ok = ConvertJournalsDialog->Execute(Short, Journals, Candidates);
            // The review ran an event loop: a tree build started meanwhile must finish before
            // the names are written.
            if (open)
                Session->WaitForReaders();
            return ok;
        });
    ConvertJournalsDialog->OnNewJournal = nullptr;
    if (!open)
        return result;
    if (result > 0)
        Session->SetChanged();
    if (result > 0 || edited)
        RebuildAndReselect();
    // A later discard of pending edits must not bring back the old journal name.
    if (TBibItem *active = Session->ActiveEntry(); result > 0 && active && !LastBibItem.IsEmpty())
        LastBibItem.Take(*active);
    return result;
}
