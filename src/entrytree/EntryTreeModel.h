#pragma once

#include "entrytree/core/TreeNode.h"

#include <QAbstractItemModel>
#include <QIcon>
#include <QList>

#include <memory>

// The entry tree as a Qt model over our own nodes (reached through internalPointer).
// Lives on the GUI thread only; a build hands over a finished tree with SetRoot.
class TEntryTreeModel : public QAbstractItemModel
{
    Q_OBJECT

public:
    enum TRole : int
    {
        ImageIndexRole = Qt::UserRole + 1, // int: the node's image (TTreeImage)
        HasEntryRole,                      // bool: the node refers to an entry
    };

    explicit TEntryTreeModel(QObject *parent = nullptr);
    ~TEntryTreeModel() override;

    // Icons by image index (imgTreeView).
    void SetImages(const QList<QIcon> &Images) { FImages = Images; }

    QModelIndex index(int row, int column, const QModelIndex &parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

    // The invisible root; its children are the top-level nodes.
    TTreeNode &Root() { return *FRoot; }
    const TTreeNode &Root() const { return *FRoot; }
    // The node of an index; null for the root (an invalid index).
    TTreeNode *NodeOf(const QModelIndex &Index) const;
    QModelIndex IndexOf(const TTreeNode *Node) const;

    // Replaces the whole tree (a finished build).
    void SetRoot(std::unique_ptr<TTreeNode> ARoot);
    void Clear();
    // Empties the model and hands the old tree to the caller (to be freed elsewhere).
    std::unique_ptr<TTreeNode> TakeRoot();
    // New last child of Parent (the root for a top-level node).
    TTreeNode *AddNode(TTreeNode &Parent, const QString &Text, int ImageIndex);
    // Removes Node and everything below it.
    void DeleteNode(TTreeNode *Node);
    // Orders Parent's children by text, one level; selection and current node follow.
    void SortChildren(TTreeNode &Parent);

private:
    std::unique_ptr<TTreeNode> FRoot;
    QList<QIcon> FImages;
};
