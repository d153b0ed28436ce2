#pragma once

#include "entrytree/core/TreeNode.h"

#include <QHash>

#include <memory>

class TBibItem;
class TJournalShortNames;
struct TTreeTexts;

// The node collection a build fills: a root whose children are the entry-type
// nodes. While filling, children are indexed by parent and text (ignoring case),
// so placing many entries costs one hash look-up per level instead of a scan
// over all siblings.
class TTreeNodes
{
public:
    TTreeNodes();
    ~TTreeNodes();

    TTreeNode &Root() { return *FRoot; }
    // Room for about Count nodes in the index.
    void Reserve(int Count) { FIndex.reserve(Count); }
    // First child of Parent with that text (ignoring case), or a new last child.
    TTreeNode *FindOrAddChild(TTreeNode &Parent, const QString &Text, int ImageIndex);
    // A new last child of Parent for one untitled entry: the placeholder with its "%u" replaced by
    // the next number below that parent (1, 2, ... in file order), so every untitled entry has
    // a leaf of its own.
    TTreeNode *AddNumberedChild(TTreeNode &Parent, const QString &Placeholder, int ImageIndex);
    // A tree no longer shown, to be freed by the build rather than the GUI thread.
    void DiscardLater(std::unique_ptr<TTreeNode> OldTree);
    void DropDiscarded();
    // Hands the finished tree over; the index is dropped.
    std::unique_ptr<TTreeNode> TakeRoot();

    // A child's place in the index: its parent and its text, compared ignoring case.
    struct TKey
    {
        const TTreeNode *Parent;
        QString Text;
        bool operator==(const TKey &Other) const;
    };

private:
    std::unique_ptr<TTreeNode> FRoot;
    QHash<TKey, TTreeNode *> FIndex;
    QHash<const TTreeNode *, int> FNumbers; // last number given below a parent
    std::unique_ptr<TTreeNode> FDiscarded;
};

size_t qHash(const TTreeNodes::TKey &Key, size_t Seed = 0) noexcept;

// Places one entry in a collection: its path from the type node down, levels with
// empty text skipped; the last node refers to the entry (the last entry placed
// on a path owns the leaf). An entry without title gets a numbered leaf of its own.
// The untitled placeholder with its number put in ("<untitled #%u>", 3 -> "<untitled #3>").
QString NumberedPlaceholder(const QString &Placeholder, int Number);

void AddEntryToNodes(TTreeNodes &Items, TBibItem *Item, const TJournalShortNames *Journals,
                     const TTreeTexts *Texts = nullptr);
