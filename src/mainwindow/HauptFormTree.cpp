// The entry tree of the main window: the view, its controller and the operations
// the rest of the window calls.

#include "entrylist/EntryList.h"
#include "entrytree/EntryTree.h"
#include "mainwindow/HauptForm.h"
#include "entrytree/core/TreeLevels.h"

#include <QTreeView>
#include <QVBoxLayout>

void THauptForm::CreateTree()
{
    tvEntries = new QTreeView(pnlTreeArea);
    tvEntries->setObjectName(QStringLiteral("tvEntries"));
    pnlTreeLayout->addWidget(tvEntries);
    EntryTree = new TEntryTree(tvEntries, laSource, this);
    EntryTree->Loaded = [this] { return Loaded; };

    // The active entry is the list's; a click on a leaf makes its entry active there.
    auto &h = EntryList->Hooks;
    EntryTree->ActiveEntry = [this] { return EntryList->ActBibItem; };
    EntryTree->CheckEntrySaved = [this](const QPoint &Pos) {
        CheckEntrySaved(Pos);
        if (EntryList->Hooks.ClearModFlags)
            EntryList->Hooks.ClearModFlags();
    };
    EntryTree->ActivateEntry = [this](TBibItem *Item) {
        SetActiveEntry(Item);
        if (EntryList->Hooks.LoadEntryControls)
            EntryList->Hooks.LoadEntryControls(true);
        GotoEntry(Item->Index);
    };
    h.StartTreeBuild = [this] { StartTreeBuild(); };
    h.ActiveEntryChanged = [this](TBibItem *Item) {
        if (Item)
            EntryTree->GetTreeLevels(*Item, EntryTree->ActTreeLevels);
        else
            EntryTree->ActTreeLevels = TTreeLevels();
    };
    h.RemoveTreeLeaf = [this](TBibItem &Item) { EntryTree->DeleteEntryNode(&Item); };
}

void THauptForm::GetTreeLevels(const TBibItem &Item, TTreeLevels &Levels) const
{
    EntryTree->GetTreeLevels(Item, Levels);
}

void THauptForm::StartTreeBuild()
{
    // Paths use the journal list as it is now; the build keeps its own copy.
    EntryTree->SetJournals(TJournalShortNames(Journals));
    EntryTree->StartBuild(BibRep.get());
}

void THauptForm::StopTreeBuild()
{
    // Stopped and emptied: the nodes refer to entries that are about to go.
    if (EntryTree)
        EntryTree->ClearTree();
}

void THauptForm::WaitForTreeBuild()
{
    EntryTree->WaitForBuild();
}

void THauptForm::AddEntryToTree(TBibItem *Item)
{
    EntryTree->AddEntryToTree(Item);
}

void THauptForm::SelectEntryInTree()
{
    EntryTree->SelectEntryInTree();
}

void THauptForm::MoveEntryNode()
{
    EntryTree->MoveEntryNode();
}

void THauptForm::InsertEntryNode(TBibItem *Item)
{
    EntryTree->InsertEntryNode(Item);
}
