// The entry tree of the main window: the view, its controller and the operations
// the rest of the window calls.

#include "entrylist/EntryList.h"
#include "entrytree/EntryTree.h"
#include "entrytree/core/TreeLevels.h"
#include "mainwindow/HauptForm.h"
#include "mainwindow/HauptFormHosts.h"

#include <QTreeView>
#include <QVBoxLayout>

void THauptForm::CreateTree()
{
    tvEntries = new QTreeView(pnlTreeArea);
    tvEntries->setObjectName(QStringLiteral("tvEntries"));
    pnlTreeLayout->addWidget(tvEntries);
    FTreeHost = std::make_unique<TTreeHost>(*this);
    EntryTree = new TEntryTree(*Session, *FTreeHost, tvEntries, laSource, this);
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
    Session->WaitForReaders();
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
