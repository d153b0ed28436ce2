#pragma once

#include "mainwindow/TreeNode.h"

#include <QHash>

#include <memory>

class TBibItem;
class TJournalShortNames;

// The node collection a build fills: a root whose children are the entry-type
// nodes. While filling, each node's children are indexed by their case-folded
// text, so placing many entries costs one hash look-up per level instead of a
// scan over all siblings.
class TTreeNodes
{
public:
    TTreeNodes();

    TTreeNode &Root() { return *FRoot; }
    // First child of Parent with that text (ignoring case), or a new last child.
    TTreeNode *FindOrAddChild(TTreeNode &Parent, const QString &Text, int ImageIndex);
    // Hands the finished tree over; the index is dropped.
    std::unique_ptr<TTreeNode> TakeRoot();

private:
    std::unique_ptr<TTreeNode> FRoot;
    QHash<const TTreeNode *, QHash<QString, TTreeNode *>> FIndex;
};

// Places one entry in a collection: its path from the type node down, levels with
// empty text skipped; the last node refers to the entry (the last entry placed
// on a path owns the leaf).
void AddEntryToNodes(TTreeNodes &Items, TBibItem *Item, const TJournalShortNames *Journals);
