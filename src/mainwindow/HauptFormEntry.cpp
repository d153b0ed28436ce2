// The "View entry" page in the main window and what every entry page does with the active
// entry: filling the controls, the undo copy, pending changes offered for saving, writing
// the panel back with the proposed key, switching pages and Escape.

#include "mainwindow/HauptForm.h"

#include "entrylist/EntryList.h"
#include "entrypages/EntryEditPage.h"
#include "entrypages/EntryViewPage.h"
#include "entrypages/InputBibTexKey.h"
#include "entrypages/SelectionsPage.h"
#include "entrypages/core/EntryView.h"
#include "entrypages/core/KeyProposal.h"
#include "entrytree/EntryTree.h"
#include "entrytree/core/TreeNode.h"

#include <QCursor>
#include <QLabel>
#include <QLayout>
#include <QShortcut>
#include <QTabWidget>
#include <QToolButton>

void THauptForm::CreateEntryView()
{
    EntryView = new TEntryViewPage(tsView);
    tsView->layout()->addWidget(EntryView);
    KeyDialog = new TInputBibTexKey(this);

    connect(EntryView, &TEntryViewPage::updateEntryClicked, this, &THauptForm::btUpdateEntryClick);
    connect(EntryView, &TEntryViewPage::statusClicked, this, [this] { EntryFlags.StatChg = true; });
    connect(pcEntry, &QTabWidget::currentChanged, this, [this](int Page) {
        // pcEntryChange: the view page always shows the entry as it is now.
        if (Page == epView)
            ShowEntry();
    });

    // The page follows the session: no active entry empties it, another active entry
    // fills it, and a change of the shown entry made elsewhere redraws the formatted view
    // (the boxes keep what the user typed). The list and the tree fill the controls right
    // after making an entry active, so the page looks once the event loop runs again and
    // fills only what nobody filled.
    connect(
        Session.get(), &TBibSession::activeEntryChanged, this,
        [this] {
            if (Session->ActiveEntry() != FShownEntry)
                LoadEntryControls(false);
        },
        Qt::QueuedConnection);
    connect(Session.get(), &TBibSession::entryChanged, this, [this](TBibItem *Item) {
        if (Item && Item == FShownEntry)
            EntryView->ShowRuns(EntryViewRuns(*Item, BibRep.get()));
    });
    connect(Session.get(), &TBibSession::entryAboutToBeRemoved, this, [this](TBibItem *Item) {
        if (Item == FShownEntry) {
            FShownEntry = nullptr;
            LastBibItem.Clear();
        }
    });
    connect(Session.get(), &TBibSession::reset, this, [this] {
        // The entries were replaced: the shown one is gone, unless the list has already
        // shown the new active entry (it follows the reset first).
        if (Session->ActiveEntry() != FShownEntry) {
            FShownEntry = nullptr;
            LastBibItem.Clear();
        }
    });

    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    escape->setContext(Qt::WindowShortcut);
    connect(escape, &QShortcut::activated, this, [this] { FormKeyDown(Qt::Key_Escape); });
}

void THauptForm::FillJournalPickers()
{
    EntryView->SetJournalItems(JournalPickerItems(Journals, false));
    EditPage->SetJournalItems(JournalPickerItems(Journals, true));
    RefillSearchJournals();
}

void THauptForm::LoadEntryControls(bool ShowView)
{
    TBibItem *item = Session->ActiveEntry();
    FShownEntry = item;
    EditPage->ShowEntry(item, FieldList.Names());
    if (item) {
        LastBibItem.Take(*item);
        NewEntryType = item->EntryType;
        SubDir = EntrySubDir(*item, Journals);
        if (item->EntryType != etArticle)
            laSource->clear();
        else if (item->Tag >= 0 && item->Tag < Journals.Count())
            LastJournal = Journals.GetJournal(item->Tag).Long;
    } else {
        LastBibItem.Clear();
        SubDir.clear();
    }
    ShowEntry();
    SelectEntryInTree();
    if (ShowView) {
        ShowPage(epView);
        EntryView->FocusEmptyVolume();
    }
}

void THauptForm::ClearEntryControls()
{
    EntryView->ClearBoxes();
    EditPage->ClearEntry();
    EntryFlags = TEntryFlags();
}

void THauptForm::ShowEntry()
{
    TBibItem *item = Session->ActiveEntry();
    if (!item || item != FShownEntry) {
        EntryView->ClearView();
        EntryView->ClearBoxes();
    } else {
        EntryView->ShowPanel(LoadRefPanel(*item, Journals));
        EntryView->ShowRuns(EntryViewRuns(*item, BibRep.get()));
    }
    EntryFlags.StatChg = false;
    edVolPageExit();
}

bool THauptForm::EntryModified() const
{
    // Boxes filled for another entry (or for none) are nothing pending for this one.
    TBibItem *item = Session->ActiveEntry();
    return item && item == FShownEntry && ::EntryModified(*item, EntryView->Panel(), EntryFlags);
}

bool THauptForm::CanSearchPdf() const
{
    return ::CanSearchPdf(EntryView->Panel());
}

void THauptForm::CheckEntrySaved(const QPoint &Pos)
{
    TBibItem *item = Session->ActiveEntry();
    if (!item)
        return;
    EditPage->CheckFieldSaved(Pos);
    if (EntryModified()) {
        if (Prompter().Ask(SaveEntryQuestion(*BibRep, item->Index))) {
            UpdateEntry(true);
            return;
        }
        // Dropped: the entry goes back to the copy taken when it was shown.
        RestoreShownEntry();
    }
    // With nothing pending the entry is left as it is: every edit of the pages raises a
    // flag, so a restore could only take back a change some other command made.
    ClearEntryControls();
}

// Copies LastBibItem back into the active entry; a copy of another entry never goes into it.
void THauptForm::RestoreShownEntry()
{
    TBibItem *item = Session->ActiveEntry();
    if (!item || item != FShownEntry || LastBibItem.IsEmpty())
        return;
    Session->WaitForReaders();
    LastBibItem.RestoreInto(*item);
    EntryList->RepaintActiveRow();
}

void THauptForm::CheckReferencesSaved(const QPoint &)
{
    TBibItem *item = Session->ActiveEntry();
    if (!item || !EntryModified())
        return;
    if (Prompter().Ask(SaveReferencesQuestion(*BibRep, item->Index)))
        UpdateEntry(true);
    else
        RestoreShownEntry();
    EntryList->RepaintActiveRow();
    LoadEntryControls(true);
}

int THauptForm::NextArticleNumber(const QString &JournalShort, const QString &Volume)
{
    TTreeNode *article = EntryTree->FindRootNode(QStringLiteral("article"));
    TTreeNode *journal = article ? EntryTree->FindChildNode(article, JournalShort) : nullptr;
    if (!journal)
        return 1;
    TTreeNode *volume = EntryTree->FindChildNode(journal, Volume);
    if (!volume)
        volume = EntryTree->AddChildNode(journal, Volume, tiJournal);
    return HighestChildNumber(*volume) + 1;
}

void THauptForm::UpdateEntry(bool Confirmed)
{
    TBibItem *item = Session->ActiveEntry();
    if (!item) {
        ClearEntryControls();
        return;
    }
    // The tree build reads the entries on its own thread.
    Session->WaitForReaders();

    TKeyProposalHooks hooks;
    hooks.Ask = [this](const QString &Question) { return Prompter().Ask(Question); };
    hooks.Inform = [this](const QString &Message) { Prompter().ShowInfo(Message); };
    hooks.NextArticleNumber = [this](const QString &JournalShort, const QString &Volume) {
        return NextArticleNumber(JournalShort, Volume);
    };
    TUpdateRequest request;
    request.Confirmed = Confirmed;
    // The panel is written only when it shows this entry.
    request.ViewPageShowing = CurrentPage() == epView && item == FShownEntry;
    request.NewEntryType = NewEntryType;
    TRefPanel panel = EntryView->Panel();
    const TUpdateOutcome outcome = UpdateEntryData(*item, panel, request, Journals, *BibRep, hooks);
    if (!outcome.Proposal.LastJournal.isEmpty())
        LastJournal = outcome.Proposal.LastJournal;
    SubDir = outcome.SubDir;
    Session->SetChanged();

    if (outcome.Proposal.NewKey && Confirmed)
        EditNewKey(*item, outcome.Proposal, panel.Isbn.Text);

    Session->EntryChanged(item);
    MoveEntryNode();
    EntryList->RepaintVisibleRows();
    ClearEntryControls();
}

// The key dialog with the proposed key; OK gives the entry the key as typed. A key that
// another entry already has would make the file unreadable for BibTeX, so it gets a number.
void THauptForm::EditNewKey(TBibItem &Item, const TKeyProposal &Proposal, const QString &IsbnBox)
{
    const TKeyDialogText text = KeyDialogText(Item, Proposal, IsbnBox);
    QString key = text.Text;
    if (!KeyDialog->Execute(QPoint(-1, -1), true, text.Type, text.Description, text.Mask, key))
        return; // Cancel keeps the proposal
    key.remove(QLatin1Char('*'));
    key = key.trimmed();
    key.replace(QLatin1Char(' '), QLatin1Char('_'));
    if (key.isEmpty())
        return;
    const QString unique = MakeKeyUnique(*BibRep, Item, key);
    if (unique != key)
        Prompter().ShowInfo(
            tr("Another entry already has the key \"%1\"; the entry gets the key \"%2\".").arg(key, unique));
    Item.SetKey(unique);
}

void THauptForm::btUpdateEntryClick()
{
    UpdateEntry(true);
    EntryList->RepaintActiveRow();
    LoadEntryControls(true);
}

int THauptForm::CurrentPage() const
{
    return pcEntry->currentIndex();
}

// Whether "Search previous entry" and "Search next entry" may be offered: a search was made
// and the search filter has a condition. The filters' page answers this.
bool THauptForm::SearchStepsPossible() const
{
    return SelectionsPage && SelectionsPage->SearchStepsAvailable();
}

void THauptForm::ShowPage(int Page)
{
    if (Page < epView || Page > epSelect)
        return;
    if (CurrentPage() == epView && Page != epView)
        CheckReferencesSaved(QCursor::pos());
    pcEntry->setCurrentIndex(Page);
    const bool browse = Page == epView || Page == epSelect;
    for (QToolButton *b : {btnDelete, btnNew, btnNewFromPdf, btnEdit, btnExportEntries, btnSearchEntry})
        b->setEnabled(browse);
    const bool steps = browse && SearchStepsPossible();
    btnPreviousEntry->setEnabled(steps);
    btnNextEntry->setEnabled(steps);
    DisableUnbuiltFeatures();
}

void THauptForm::FormKeyDown(int Key)
{
    if (Key != Qt::Key_Escape)
        return;
    switch (CurrentPage()) {
    case epEdit:
        btnCancelEditEntryClick();
        break;
    case epRetrieve:
    case epSelect:
        ShowPage(epView);
        break;
    default:
        break;
    }
}

void THauptForm::btnCancelEditEntryClick()
{
    TBibItem *item = Session->ActiveEntry();
    if (item) {
        const bool pending = EntryModified() || EditPage->Typed();
        if (!pending || Prompter().Ask(tr("Discard all changes?"))) {
            if (pending)
                RestoreShownEntry();
            ClearEntryControls();
        }
    }
    LoadEntryControls(true);
}
