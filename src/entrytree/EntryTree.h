#pragma once

#include "entrytree/core/TreeLevels.h"
#include "entrytree/core/TreeNode.h"
#include "session/BibSession.h"

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QTimer>

#include <memory>

class QLabel;
class QModelIndex;
class QTreeView;
class TBibData;
class TBibItem;
class TBuildTreeThread;
class TEntryTreeModel;

// What the tree needs from the window that holds it; the window implements each function.
class TEntryTreeHost
{
public:
    virtual ~TEntryTreeHost() = default;
    // Settles pending changes of the active entry before another one becomes active (the
    // question is placed at the given screen position), clearing the editor's change flags.
    virtual void CheckEntrySaved(QPoint GlobalPos) = 0;
    // Makes a clicked entry active: the list shows it, the pages switch to "View entry".
    virtual void ActivateEntry(TBibItem *Item) = 0;
};

// The entry tree tvEntries: grouping of all entries by type and a short path,
// built in the background after each load and kept up to date by single changes.
//
// The build reads the bibliography on its own thread. The tree is a reader of the session:
// the session waits for the build before every change of the entries and drops the tree
// before it replaces them, so the two never race. The tree follows the session: a reset
// starts a build, a removed entry loses its leaf, the active entry's path is kept.
class TEntryTree : public QObject, public TEntryReader
{
    Q_OBJECT

public:
    // Tree and Source (the label after "Reference:") belong to the window; the session
    // must outlive the tree.
    TEntryTree(TBibSession &Session, TEntryTreeHost &Host, QTreeView *Tree, QLabel *Source,
               QObject *parent = nullptr);
    // Stops a running build and waits for it.
    ~TEntryTree() override;

    // --- the session's reader
    void WaitForEntryReads() override { WaitForBuild(); }
    void DropEntries() override { ClearTree(); }

    // The active entry's path when it was made active or last written back.
    TTreeLevels ActTreeLevels;

    QTreeView *tvEntries() const { return FTree; }
    TEntryTreeModel *Model() const { return FModel; }
    // A build is running.
    bool BuildTree() const { return FBuildThread != nullptr; }
    // False while the program itself selects a node: clicks and expansions are then ignored.
    bool TreeUpdate() const { return FTreeUpdate; }

    // The journal names that paths use; taken over by the next build too.
    void SetJournals(const TJournalShortNames &Journals);
    // The entry's path with the current journal names.
    void GetTreeLevels(const TBibItem &Item, TTreeLevels &Levels) const;

    // --- building
    // Stops a running build, empties the tree and builds it anew from Bib in the background.
    void StartBuild(const TBibData *Bib);
    // Stops a running build and waits for it; the tree stays empty.
    void StopBuild();
    // Lets a running build finish and shows its tree at once.
    void WaitForBuild();
    // Stops a build and removes all nodes.
    void ClearTree();
    // End of a build: the finished tree is shown and the active entry selected.
    void TreeBuildDone();

    // --- single changes on the shown tree
    // Places one entry as the build does (used for entries added from a PDF).
    void AddEntryToTree(TBibItem *Item);
    // Selects and expands the active entry's node (nothing during a build).
    void SelectEntryInTree();
    // Moves the active entry's leaf after its path changed; recomputes ActTreeLevels.
    void MoveEntryNode();
    // Finds or makes the path of a new (active) entry from ActTreeLevels and numbers a
    // provisional leaf; ActTreeLevels then shows the numbered leaf.
    void InsertEntryNode(TBibItem *Item);
    // Removes the leaf of an entry about to be deleted; parents stay. No node refers
    // to the entry afterwards.
    void DeleteEntryNode(TBibItem *Item);

    TTreeNode *FindRootNode(const QString &Text) const;
    TTreeNode *FindChildNode(const TTreeNode *Node, const QString &Text) const;
    // FindChildNode for one level of an entry's path; the untitled placeholder finds the
    // entry's own numbered leaf.
    TTreeNode *FindLevelNode(const TTreeNode *Node, const QString &Text, const TBibItem *Item) const;
    TTreeNode *AddRootNode(const QString &Text, int Image);
    TTreeNode *AddChildNode(TTreeNode *Parent, const QString &Text, int Image);
    TTreeNode *SelectedNode() const;

    // --- events of tvEntries
    void tvEntriesChange(const QModelIndex &Current);
    void tvEntriesClick();
    void tvEntriesExpanded(const QModelIndex &Index);

signals:
    // A build has ended and its tree is shown.
    void BuildFinished();

protected:
    bool eventFilter(QObject *Watched, QEvent *Event) override;

private:
    void SessionReset();
    void ActiveEntryChanged(TBibItem *Item);
    TBibItem *ActiveEntry() const { return FSession.ActiveEntry(); }
    void SelectNode(TTreeNode *Node);
    TTreeNode *FindOrAddPath(const TTreeLevels &Levels, int Count, bool SkipEmpty);
    void EndBuild();
    void SetSourceText(const QString &Text);
    void ClearBuildingText();

    TBibSession &FSession;
    TEntryTreeHost &FHost;
    QTreeView *FTree;
    // The label belongs to the window and may go first when the window closes.
    QPointer<QLabel> FSource;
    TEntryTreeModel *FModel;
    std::shared_ptr<const TJournalShortNames> FJournals;
    std::unique_ptr<TBuildTreeThread> FBuildThread;
    // Looks for the end of a running build (the build itself never calls into Qt).
    QTimer FBuildWatch;
    bool FTreeUpdate = true;
};
