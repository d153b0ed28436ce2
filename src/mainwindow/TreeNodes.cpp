/*
 * Builds the entry tree outside the view. AddEntryToNodes walks an entry's levels from the root,
 * FindOrAddChild reuses or creates one node per level through a hash index, and TakeRoot releases
 * the result.
 */
#include "mainwindow/TreeNodes.h"

#include "bibdata/TextCompare.h"
#include "mainwindow/TreeLevels.h"

TTreeNodes::TTreeNodes() : FRoot(std::make_unique<TTreeNode>()) {}

TTreeNode *TTreeNodes::FindOrAddChild(TTreeNode &Parent, const QString &Text, int ImageIndex)
{
    QHash<QString, TTreeNode *> &children = FIndex[&Parent];
    const QString key = lorvex::FoldCase(Text);
    const auto it = children.constFind(key);
    if (it != children.cend())
        return *it;
    TTreeNode *node = Parent.AddChild(Text, ImageIndex);
    children.insert(key, node);
    return node;
}

std::unique_ptr<TTreeNode> TTreeNodes::TakeRoot()
{
    // The index is keyed by node addresses, which mean nothing here once the nodes are handed
    // over. A fresh root follows, so the collection can be filled again.
    FIndex.clear();
    auto root = std::move(FRoot);
    FRoot = std::make_unique<TTreeNode>();
    return root;
}

void AddEntryToNodes(TTreeNodes &Items, TBibItem *Item, const TJournalShortNames *Journals)
{
    TTreeLevels levels;
    GetTreeLevels(*Item, Journals, levels);
    TTreeNode *node = Items.FindOrAddChild(Items.Root(), levels.Levels[0].Desc, levels.Levels[0].ImageIndex);
    for (size_t i = 1; i < levels.Levels.size(); ++i) {
        const TTreeDesc &level = levels.Levels[i];
        if (!level.Desc.isEmpty())
            node = Items.FindOrAddChild(*node, level.Desc, level.ImageIndex);
    }
    node->Item = Item;
}
