// "Add new entry": an entry made by hand from the entry-type window and the short form of
// the new-entry dialog, completed with the fields of the field list, the owner and a time
// stamp, appended with its key and opened for editing.

#include "mainwindow/HauptForm.h"

#include "entrylist/EntryList.h"
#include "entrypages/EntryEditPage.h"
#include "entrypages/EntryTypeDialog.h"
#include "entrypages/InputBibTexKey.h"
#include "entrypages/NewEntryDialog.h"
#include "entrypages/core/KeyProposal.h"
#include "entrypages/core/NewEntry.h"
#include "entrytree/EntryTree.h"
#include "lists/EditAuthorDialog.h"

#include <QCursor>
#include <QDate>
#include <QToolButton>

void THauptForm::CreateNewEntry()
{
    NewEntryDialog = new TNewEntryDialog(this);
    connect(btnNew, &QToolButton::clicked, this, &THauptForm::btnNewClick);
}

void THauptForm::btnNewClick()
{
    NewEntry();
}

void THauptForm::NewEntry()
{
    // Pending edits of the active entry are settled before another entry becomes active.
    CheckEntrySaved(btnNew->mapToGlobal(QPoint(0, btnNew->height())));

    TEntryType type = etArticle;
    if (!EntryTypeDialog->Select(QPoint(-1, -1), false, tr("Select entry type"), type))
        return;

    // The entry dialogs open centred on the screen.
    const QPoint centred(-1, -1);
    const bool texStyle = BibRep->TexStyle();
    auto item = std::make_unique<TBibItem>(type, texStyle);
    bool ok = false;
    // The dialog's author list button edits the bibliography's author list as "&Authors .."
    // does; the dialog's picker follows. A change of the list stays when the entry is cancelled.
    NewEntryDialog->OnEditAuthors = [this](QStringList &Authors) {
        if (!EditAuthorDialog->Execute(QCursor::pos(), Authors))
            return false;
        AuthorList = Authors;
        FillMetaPickers();
        Session->SetChanged();
        return true;
    };
    if (type == etArticle) {
        bool journalsEdited = false;
        NewEntryDialog->OnEditJournals = [this, &journalsEdited] {
            if (!EditJournalList(QCursor::pos()))
                return false;
            journalsEdited = true;
            return true;
        };
        ok = NewEntryDialog->GetJournal(centred, false, texStyle, AuthorList, Journals, LastJournal, *item);
        NewEntryDialog->OnEditJournals = nullptr;
        FillJournalLists();
        // The entries were tagged anew for the edited list; the tree shows journals by it.
        if (journalsEdited)
            RebuildAndReselect();
    } else {
        ok = NewEntryDialog->GetTitle(centred, false, texStyle, AuthorList, type, *item);
    }
    NewEntryDialog->OnEditAuthors = nullptr;
    if (!ok)
        return;

    Session->SetChanged();
    AddUsedEntryType(*BibRep, FieldList, type);
    InitNewEntryFields(*item, FieldList, BibSettings.Owner, QDate::currentDate());

    TBibItem *entry = item.get();
    const int index = Session->AddEntry(std::move(item));
    SetActiveEntry(entry);

    // The list goes back to file order, where the new entry is the last row.
    SortEntries(0);
    GotoEntry(index);

    EntryTree->GetTreeLevels(*entry, EntryTree->ActTreeLevels);
    InsertEntryNode(entry);
    const TTreeLevels &levels = EntryTree->ActTreeLevels;
    TNewLeaf leaf;
    leaf.Prov = levels.Prov;
    leaf.YearLevel = levels.Levels[2].Desc;
    leaf.NumberLevel = levels.Levels[3].Desc;
    const TKeyProposal proposal = NewEntryKey(*entry, leaf, Journals, *BibRep);
    entry->SetKey(proposal.Key);

    // The key dialog only shows the key; Escape keeps it.
    EntryFlags = TEntryFlags();
    const TKeyDialogText text = KeyDialogText(*entry, proposal, NewEntryIsbnBox(*entry));
    QString shown = text.Text;
    if (KeyDialog->Execute(centred, false, text.Type, text.Description, text.Mask, shown)) {
        shown.remove(QLatin1Char('*'));
        shown = shown.trimmed();
        shown.replace(QLatin1Char(' '), QLatin1Char('_'));
        if (!shown.isEmpty())
            entry->SetKey(MakeKeyUnique(*BibRep, *entry, shown));
    }
    Session->EntryChanged(entry);
    EntryList->RepaintActiveRow();

    // The new entry opens on "Edit entry" with its first field row in the field editor.
    LoadEntryControls(true);
    ShowPage(epEdit);
    EditPage->SelectRow(0);
    EditPage->EditField(0);
}
