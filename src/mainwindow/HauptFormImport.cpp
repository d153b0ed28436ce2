// "Import entries": chosen entries of another BibTeX file merged into the open bibliography,
// each one that resembles an existing entry put to the user side by side. The merge itself
// lives in exchange/core/BibImport.

#include "mainwindow/HauptForm.h"

#include "entrylist/EntryList.h"
#include "entrylist/EntryListModel.h"
#include "exchange/BibImportDialog.h"
#include "exchange/ConfirmImportDialog.h"
#include "exchange/core/BibImport.h"
#include "lists/ConvertJournalsDialog.h"
#include "lists/core/ConvertReview.h"
#include "lists/core/JournalConvert.h"
#include "lists/core/JournalLookup.h"

#include <QAction>
#include <QCursor>
#include <QFileInfo>
#include <QMenu>
#include <QToolButton>

void THauptForm::CreateImportCommands()
{
    BibImportDialog = new TBibImportDialog(FPrompter.get(), this);
    ConfirmImportDialog = new TConfirmImportDialog(this);
    miImport = new QAction(this);
    miImport->setObjectName(QStringLiteral("miImport"));
    miImport->setShortcut(QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_I));
    miFile->insertAction(miBibFiles->menuAction(), miImport);
    miFile->insertSeparator(miBibFiles->menuAction());
    connect(miImport, &QAction::triggered, this, &THauptForm::miImportClick);
    connect(btnImport, &QToolButton::clicked, this, &THauptForm::miImportClick);
    RetranslateImport();
}

void THauptForm::RetranslateImport()
{
    if (miImport)
        miImport->setText(tr("&Import entries .."));
}

bool THauptForm::ConvertImportedJournals(TBibData &Imp)
{
    const TJournalLookup lookup(Journals);
    const bool toShort = UsesShortJournalNames(*BibRep, lookup);
    TJournalCandidates candidates = CollectJournalNames(Imp, Journals, toShort);
    if (candidates.empty())
        return true;
    const QString form = toShort ? tr("short form") : tr("long form");
    if (TConvertReview(candidates, Journals, toShort).RowCount() == 0) {
        // Every name is known: a plain question, and No imports the names as they are.
        switch (Prompter().AskYesNoCancel(tr("Convert journal names of %1 imported articles to %2?")
                                              .arg(qsizetype(candidates.size()))
                                              .arg(form))) {
        case TPrompter::anYes:
            ApplyJournalNames(Imp, Journals, candidates);
            return true;
        case TPrompter::anNo:
            return true;
        case TPrompter::anCancel:
            return false;
        }
        return false;
    }
    // Unknown names: the review of the journal-name conversion; its Cancel ends the import.
    bool edited = false;
    ConvertJournalsDialog->OnNewJournal = [this, &edited]() {
        if (!EditJournalList(QCursor::pos()))
            return false;
        edited = true;
        return true;
    };
    const bool ok = ConvertJournalsDialog->Execute(toShort, Journals, candidates);
    ConvertJournalsDialog->OnNewJournal = nullptr;
    if (edited)
        RebuildAndReselect(); // the open entries were retagged against the changed list
    if (ok)
        ApplyJournalNames(Imp, Journals, candidates);
    return ok;
}

void THauptForm::miImportClick()
{
    CheckEntrySaved(QCursor::pos());
    QString start = BibSettings.UserDir;
    if (!ImpName.isEmpty())
        start = QFileInfo(ImpName).absolutePath();
    else if (!RepName.isEmpty())
        start = QFileInfo(RepName).absolutePath();
    const QString name = Prompter().OpenFileName(tr("Select BibTex file"), BibFilter(), start);
    if (name.isEmpty())
        return;
    ImpName = name;

    TBibData imp(QStringLiteral("% This file was last modified with ") + ProgVersName, true);
    if (!imp.LoadFromFile(name)) {
        Prompter().ShowError(tr("Could not load BibTex file:") + QStringLiteral("\r\n") + name);
        return;
    }
    imp.ProcessFields();
    if (!BibImportDialog->Execute(name, imp))
        return;
    if (!ConvertImportedJournals(imp))
        return;

    MergeImport(*Session, imp,
                [this](int Total, int Count, TBibItem &BrNew, const TBibItem &BrOrg, int OrgIndex) {
                    // The user sees the existing entry in the list behind the question.
                    SortEntries(0);
                    EntryList->Model->SetRowCount(BibRep->ItemCount());
                    GotoEntry(OrgIndex);
                    return ConfirmImportDialog->Execute(Total, Count, BrNew, BrOrg);
                });
    SortEntries(0);
    EntryList->Model->SetRowCount(BibRep->ItemCount());
    RebuildViews();
}
