#pragma once

#include <QString>

#include <memory>
#include <vector>

class TBibItem;

// One node of the entry tree. Nodes own their children; only leaves refer to entries.
struct TTreeNode
{
    QString Text;
    int ImageIndex = -1;
    TBibItem *Item = nullptr; // not owned
    TTreeNode *Parent = nullptr;
    int Row = 0; // position among the parent's children
    std::vector<std::unique_ptr<TTreeNode>> Children;

    // New last child.
    TTreeNode *AddChild(const QString &AText, int AImageIndex);
    // First direct child with that text, ignoring case; null when none.
    TTreeNode *FindChild(const QString &AText) const;
    // Removes and frees the child at Row.
    void RemoveChild(int ARow);
    // Orders the children by text (tvEntriesCompare), optionally all levels below.
    void SortChildren(bool Recursive);
    // Sets Row of the children from Start on after an insertion, removal or sort.
    void Renumber(int Start = 0);
};

// The order of two sibling nodes: their texts ignoring case, locale-aware.
int tvEntriesCompare(const TTreeNode &a, const TTreeNode &b);

// Highest number in the texts of the node's direct children, 0 when none: a text
// starting with "<" counts the number after its "#" (as in "<untitled #3>"), any
// other text the number before its first blank ("000012", "2013").
int HighestChildNumber(const TTreeNode &Node);
