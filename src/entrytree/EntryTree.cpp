#include "entrytree/EntryTree.h"

#include "bibdata/BibData.h"
#include "bibdata/BibItem.h"
#include "bibdata/TextCompare.h"
#include "entrytree/EntryTreeModel.h"
#include "entrytree/core/BuildTreeThread.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QStyle>
#include <QTreeView>

namespace {

QList<QIcon> treeImages()
{
    QStyle *style = QApplication::style();
    return {style->standardIcon(QStyle::SP_DirIcon), style->standardIcon(QStyle::SP_ComputerIcon),
            style->standardIcon(QStyle::SP_FileDialogDetailedView),
            style->standardIcon(QStyle::SP_DirOpenIcon), style->standardIcon(QStyle::SP_FileIcon)};
}

// Clears every reference to Item below Node.
void forgetEntry(TTreeNode &Node, const TBibItem *Item)
{
    if (Node.Item == Item)
        Node.Item = nullptr;
    for (auto &child : Node.Children)
        forgetEntry(*child, Item);
}

} // namespace

TEntryTree::TEntryTree(TBibSession &Session, TEntryTreeHost &Host, QTreeView *Tree, QLabel *Source,
                       QObject *parent)
    : QObject(parent), FSession(Session), FHost(Host), FTree(Tree), FSource(Source),
      FModel(new TEntryTreeModel(this)), FJournals(std::make_shared<TJournalShortNames>())
{
    FSession.AddReader(this);
    connect(&FSession, &TBibSession::reset, this, &TEntryTree::SessionReset);
    connect(&FSession, &TBibSession::activeEntryChanged, this, &TEntryTree::ActiveEntryChanged);
    connect(&FSession, &TBibSession::entryAboutToBeRemoved, this, &TEntryTree::DeleteEntryNode);
    FModel->SetImages(treeImages());
    FBuildWatch.setInterval(10);
    connect(&FBuildWatch, &QTimer::timeout, this, [this] {
        if (FBuildThread && FBuildThread->Ended())
            TreeBuildDone();
    });
    FTree->setModel(FModel);
    FTree->setHeaderHidden(true);
    FTree->setUniformRowHeights(true);
    FTree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    connect(FTree->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex &current) { tvEntriesChange(current); });
    connect(FTree, &QTreeView::clicked, this, [this] { tvEntriesClick(); });
    connect(FTree, &QTreeView::expanded, this,
            [this](const QModelIndex &index) { tvEntriesExpanded(index); });
    connect(FTree, &QTreeView::collapsed, this,
            [this](const QModelIndex &index) { tvEntriesExpanded(index); });
    // Return on a node acts like a click, so the tree works from the keyboard too.
    FTree->installEventFilter(this);
}

TEntryTree::~TEntryTree()
{
    StopBuild();
    FSession.RemoveReader(this);
}

void TEntryTree::SessionReset()
{
    // Paths use the journal list as it is now; the build keeps its own copy.
    SetJournals(TJournalShortNames(FSession.Journals));
    StartBuild(FSession.BibRep.get());
}

void TEntryTree::ActiveEntryChanged(TBibItem *Item)
{
    if (Item)
        GetTreeLevels(*Item, ActTreeLevels);
    else
        ActTreeLevels = TTreeLevels();
}

void TEntryTree::SetJournals(const TJournalShortNames &Journals)
{
    FJournals = std::make_shared<TJournalShortNames>(Journals);
}

void TEntryTree::GetTreeLevels(const TBibItem &Item, TTreeLevels &Levels) const
{
    ::GetTreeLevels(Item, FJournals.get(), Levels);
}

// ---------------------------------------------------------------- building

void TEntryTree::StartBuild(const TBibData *Bib)
{
    StopBuild();
    // A large old tree takes a while to free: the build does that first.
    std::unique_ptr<TTreeNode> oldTree = FModel->TakeRoot();
    if (!Bib)
        return;
    SetSourceText(tr("Building tree"));
    FTree->setCursor(Qt::BusyCursor);
    std::shared_ptr<const TJournalShortNames> journals = FJournals;
    auto texts = std::make_shared<const TTreeTexts>(TTreeTexts::Current());
    auto items = std::make_unique<TTreeNodes>();
    items->DiscardLater(std::move(oldTree));
    FBuildThread = std::make_unique<TBuildTreeThread>(
        Bib, std::move(items), [journals, texts](TTreeNodes &Items, TBibItem *Item) {
            AddEntryToNodes(Items, Item, journals.get(), texts.get());
        });
    FBuildWatch.start();
}

void TEntryTree::StopBuild()
{
    if (!FBuildThread)
        return;
    FBuildThread->Stop();
    FBuildThread.reset(); // waits for the thread
    EndBuild();
    ClearBuildingText();
}

void TEntryTree::WaitForBuild()
{
    if (FBuildThread)
        TreeBuildDone();
}

void TEntryTree::ClearTree()
{
    StopBuild();
    FModel->Clear();
}

void TEntryTree::TreeBuildDone()
{
    if (!FBuildThread)
        return;
    std::unique_ptr<TTreeNodes> items = FBuildThread->TakeItems();
    FBuildThread.reset();
    if (items)
        FModel->SetRoot(items->TakeRoot());
    EndBuild();
    ClearBuildingText();
    // The active entry's path was taken before the build, perhaps with journal names
    // that changed since; the build used the current ones.
    if (TBibItem *active = ActiveEntry())
        GetTreeLevels(*active, ActTreeLevels);
    SelectEntryInTree();
    emit BuildFinished();
}

void TEntryTree::SetSourceText(const QString &Text)
{
    if (FSource)
        FSource->setText(Text);
}

void TEntryTree::ClearBuildingText()
{
    // The label announced the build; it must not claim one is still running.
    if (FSource && FSource->text() == tr("Building tree"))
        FSource->clear();
}

void TEntryTree::EndBuild()
{
    FBuildWatch.stop();
    FTree->unsetCursor();
}

// ---------------------------------------------------------------- node look-up

TTreeNode *TEntryTree::FindRootNode(const QString &Text) const
{
    return FModel->Root().FindChild(Text);
}

TTreeNode *TEntryTree::FindChildNode(const TTreeNode *Node, const QString &Text) const
{
    return Node ? Node->FindChild(Text) : nullptr;
}

TTreeNode *TEntryTree::FindLevelNode(const TTreeNode *Node, const QString &Text, const TBibItem *Item) const
{
    // An untitled entry's leaf carries its number, not the placeholder of its path: it is the
    // child that refers to the entry.
    if (Node && Item && Text == UntitledText()) {
        for (const auto &child : Node->Children)
            if (child->Item == Item)
                return child.get();
    }
    return FindChildNode(Node, Text);
}

TTreeNode *TEntryTree::AddRootNode(const QString &Text, int Image)
{
    return FModel->AddNode(FModel->Root(), Text, Image);
}

TTreeNode *TEntryTree::AddChildNode(TTreeNode *Parent, const QString &Text, int Image)
{
    return FModel->AddNode(Parent ? *Parent : FModel->Root(), Text, Image);
}

TTreeNode *TEntryTree::SelectedNode() const
{
    return FModel->NodeOf(FTree->currentIndex());
}

TTreeNode *TEntryTree::FindOrAddPath(const TTreeLevels &Levels, int Count, bool SkipEmpty)
{
    TTreeNode *node = nullptr;
    for (int i = 0; i < Count && i < int(Levels.Levels.size()); ++i) {
        const TTreeDesc &level = Levels.Levels[size_t(i)];
        if (i > 0 && SkipEmpty && level.Desc.isEmpty())
            continue;
        TTreeNode *parent = node ? node : &FModel->Root();
        node = parent->FindChild(level.Desc);
        if (!node) {
            // A new node joins its siblings in order, as the build would have put it.
            node = FModel->AddNode(*parent, level.Desc, level.ImageIndex);
            FModel->SortChildren(*parent);
        }
    }
    return node;
}

// ---------------------------------------------------------------- single changes

void TEntryTree::AddEntryToTree(TBibItem *Item)
{
    if (!Item)
        return;
    WaitForBuild();
    TTreeLevels levels;
    GetTreeLevels(*Item, levels);
    TTreeNode *node = FindOrAddPath(levels, int(levels.Levels.size()), true);
    if (node) {
        node->Item = Item;
        emit FModel->dataChanged(FModel->IndexOf(node), FModel->IndexOf(node));
    }
}

void TEntryTree::SelectNode(TTreeNode *Node)
{
    const bool oldUpdate = FTreeUpdate;
    FTreeUpdate = false;
    const QModelIndex index = FModel->IndexOf(Node);
    for (QModelIndex p = index.parent(); p.isValid(); p = p.parent())
        FTree->expand(p);
    FTree->setCurrentIndex(index);
    FTree->expand(index);
    FTree->scrollTo(index);
    FTreeUpdate = oldUpdate;
}

void TEntryTree::SelectEntryInTree()
{
    TBibItem *active = ActiveEntry();
    if (!active || BuildTree())
        return;
    TTreeNode *node = FindRootNode(ActTreeLevels.Levels[0].Desc);
    for (size_t i = 1; node && i < ActTreeLevels.Levels.size(); ++i) {
        const QString &text = ActTreeLevels.Levels[i].Desc;
        if (!text.isEmpty())
            node = FindLevelNode(node, text, active);
    }
    if (node)
        SelectNode(node);
}

void TEntryTree::MoveEntryNode()
{
    TBibItem *active = ActiveEntry();
    if (!active)
        return;
    WaitForBuild();
    TTreeLevels levels;
    GetTreeLevels(*active, levels);
    if (!SameTreePath(levels, ActTreeLevels)) {
        // The old leaf, found along the old path exactly (empty levels included).
        const TTreeLevels &old = ActTreeLevels;
        TTreeNode *leaf = FindRootNode(old.Levels[0].Desc);
        for (int i = 1; leaf && i < old.LevelCount; ++i)
            leaf = FindLevelNode(leaf, old.Levels[size_t(i)].Desc, active);
        if (leaf && leaf->Parent != &FModel->Root()) {
            if (!leaf->Children.empty()) {
                // Other entries' leaves hang below it: keep them, drop only the reference.
                if (leaf->Item == active)
                    leaf->Item = nullptr;
            } else {
                TTreeNode *parent = leaf->Parent;
                FModel->DeleteNode(leaf);
                // Emptied parents go too, but the entry-type nodes stay.
                while (parent != &FModel->Root() && parent->Parent != &FModel->Root() &&
                       parent->Children.empty()) {
                    TTreeNode *up = parent->Parent;
                    FModel->DeleteNode(parent);
                    parent = up;
                }
            }
        }
        // The new path: unlike the build, empty levels are not skipped. An entry that lost its
        // title gets a numbered leaf of its own, as the build gives it.
        const bool untitled = levels.Prov && active->EntryType != etArticle && levels.LevelCount > 1;
        TTreeNode *node = FindOrAddPath(levels, untitled ? levels.LevelCount - 1 : levels.LevelCount, false);
        if (node && untitled) {
            const TTreeDesc &last = levels.Levels[size_t(levels.LevelCount - 1)];
            node = FModel->AddNode(*node, NumberedPlaceholder(last.Desc, HighestChildNumber(*node) + 1),
                                   last.ImageIndex);
        }
        if (node) {
            FModel->SortChildren(*node->Parent);
            node->Item = active;
            SelectNode(node);
        }
    }
    ActTreeLevels = levels;
}

void TEntryTree::InsertEntryNode(TBibItem *Item)
{
    if (!Item)
        return;
    WaitForBuild();
    TTreeLevels &levels = ActTreeLevels;
    const int last = levels.LevelCount - 1;
    if (last < 1)
        return;
    const bool numberedTitle = levels.Prov && Item->EntryType != etArticle;
    // A provisional non-article path ends in the placeholder; its leaf is made below,
    // numbered, rather than taking over the placeholder node of untitled entries.
    TTreeNode *node = FindOrAddPath(levels, numberedTitle ? last : last + 1, true);
    if (!node)
        return;

    TTreeNode *leaf = node;
    if (numberedTitle) {
        const int number = HighestChildNumber(*node) + 1;
        QString text = levels.Levels[size_t(last)].Desc;
        text.replace(QLatin1String("%u"), QString::number(number));
        levels.Levels[size_t(last)].Desc = text;
        Item->SetField(Item->EntryType == etInBook ? QStringLiteral("chapter") : QStringLiteral("title"),
                       text);
        leaf = FModel->AddNode(*node, text, levels.Levels[size_t(last)].ImageIndex);
    } else if (levels.Prov && levels.LevelCount < int(levels.Levels.size())) {
        // A submitted article without number: the next free one below its year.
        const int number = HighestChildNumber(*node) + 1;
        const QString text = QStringLiteral("%1").arg(number, 6, 10, QLatin1Char('0'));
        levels.Levels[size_t(levels.LevelCount)] = TTreeDesc{tiPage, text};
        ++levels.LevelCount;
        leaf = FModel->AddNode(*node, text, tiPage);
    }
    FModel->SortChildren(*leaf->Parent);
    leaf->Item = Item;
    SelectNode(leaf);
}

void TEntryTree::DeleteEntryNode(TBibItem *Item)
{
    if (!Item)
        return;
    WaitForBuild();
    TTreeLevels levels;
    GetTreeLevels(*Item, levels);
    TTreeNode *node = FindRootNode(levels.Levels[0].Desc);
    for (size_t i = 1; node && i < levels.Levels.size(); ++i) {
        if (!levels.Levels[i].Desc.isEmpty())
            node = FindChildNode(node, levels.Levels[i].Desc);
    }
    if (node && node->Item == Item && node->Parent != &FModel->Root()) {
        if (node->Children.empty())
            FModel->DeleteNode(node);
        else
            node->Item = nullptr;
    }
    // A leaf left behind by an earlier move may still refer to it.
    forgetEntry(FModel->Root(), Item);
}

// ---------------------------------------------------------------- events

void TEntryTree::tvEntriesChange(const QModelIndex &Current)
{
    // The journal or series above the node, not the node itself.
    const TTreeNode *node = FModel->NodeOf(Current);
    for (const TTreeNode *p = node ? node->Parent : nullptr; p && p != &FModel->Root(); p = p->Parent) {
        if (p->ImageIndex == tiJournal) {
            SetSourceText(p->Text);
            return;
        }
    }
    SetSourceText(QString());
}

void TEntryTree::tvEntriesClick()
{
    FHost.CheckEntrySaved(FTree->mapToGlobal(QPoint(0, 0)));
    // Looked up only now: settling the old entry may have changed the tree.
    TTreeNode *node = SelectedNode();
    if (!node || !FTreeUpdate || !node->Item)
        return;
    if (!FSession.Loaded)
        return;
    FHost.ActivateEntry(node->Item);
}

void TEntryTree::tvEntriesExpanded(const QModelIndex &Index)
{
    if (FTreeUpdate && Index.isValid())
        FTree->setCurrentIndex(Index);
}

bool TEntryTree::eventFilter(QObject *Watched, QEvent *Event)
{
    if (Watched == FTree && Event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(Event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            tvEntriesClick();
            return true;
        }
    }
    return QObject::eventFilter(Watched, Event);
}
