/*
 * Serves a tree of TTreeNode objects to Qt views and announces each change of structure to them.
 * An index carries the pointer of its node, and the node's own Parent and Row tell where it sits,
 * so no lookup has to search. An index is therefore good only while its node lives and its Row is
 * current. That is why replacing, adding, deleting and sorting all go through the model, between
 * the matching begin and end calls.
 */
#include "entrytree/EntryTreeModel.h"

TEntryTreeModel::TEntryTreeModel(QObject *parent)
    : QAbstractItemModel(parent), FRoot(std::make_unique<TTreeNode>())
{
}

TEntryTreeModel::~TEntryTreeModel() = default;

QModelIndex TEntryTreeModel::index(int row, int column, const QModelIndex &parent) const
{
    const TTreeNode *p = parent.isValid() ? NodeOf(parent) : FRoot.get();
    if (column != 0 || row < 0 || row >= int(p->Children.size()))
        return QModelIndex();
    return createIndex(row, 0, p->Children[size_t(row)].get());
}

QModelIndex TEntryTreeModel::parent(const QModelIndex &child) const
{
    const TTreeNode *node = NodeOf(child);
    // The root itself has no index, so a top-level node reports an invalid parent.
    if (!node || node->Parent == FRoot.get())
        return QModelIndex();
    return IndexOf(node->Parent);
}

int TEntryTreeModel::rowCount(const QModelIndex &parent) const
{
    // By Qt's convention only column 0 has children.
    if (parent.column() > 0)
        return 0;
    const TTreeNode *p = parent.isValid() ? NodeOf(parent) : FRoot.get();
    return int(p->Children.size());
}

int TEntryTreeModel::columnCount(const QModelIndex &) const
{
    return 1;
}

QVariant TEntryTreeModel::data(const QModelIndex &index, int role) const
{
    const TTreeNode *node = NodeOf(index);
    if (!node)
        return QVariant();
    switch (role) {
    case Qt::DisplayRole:
        return node->Text;
    case Qt::DecorationRole:
        if (node->ImageIndex >= 0 && node->ImageIndex < FImages.size())
            return FImages.at(node->ImageIndex);
        return QVariant();
    case ImageIndexRole:
        return node->ImageIndex;
    case HasEntryRole:
        return node->Item != nullptr;
    default:
        return QVariant();
    }
}

TTreeNode *TEntryTreeModel::NodeOf(const QModelIndex &Index) const
{
    // The model is compared before the cast, since the internal pointer of another model's index
    // is not a TTreeNode.
    if (!Index.isValid() || Index.model() != this)
        return nullptr;
    return static_cast<TTreeNode *>(Index.internalPointer());
}

QModelIndex TEntryTreeModel::IndexOf(const TTreeNode *Node) const
{
    if (!Node || Node == FRoot.get())
        return QModelIndex();
    return createIndex(Node->Row, 0, const_cast<TTreeNode *>(Node));
}

void TEntryTreeModel::SetRoot(std::unique_ptr<TTreeNode> ARoot)
{
    beginResetModel();
    // A null ARoot becomes an empty root, so FRoot can be dereferenced without a check.
    FRoot = ARoot ? std::move(ARoot) : std::make_unique<TTreeNode>();
    FRoot->Parent = nullptr;
    endResetModel();
}

std::unique_ptr<TTreeNode> TEntryTreeModel::TakeRoot()
{
    beginResetModel();
    std::unique_ptr<TTreeNode> old = std::move(FRoot);
    // The new root must be in place before endResetModel, because views ask for rows again at that
    // point.
    FRoot = std::make_unique<TTreeNode>();
    endResetModel();
    return old;
}

void TEntryTreeModel::Clear()
{
    SetRoot(nullptr);
}

TTreeNode *TEntryTreeModel::AddNode(TTreeNode &Parent, const QString &Text, int ImageIndex)
{
    // AddChild appends, so the row announced is the old child count: with three children the new
    // one gets row 3.
    const int row = int(Parent.Children.size());
    beginInsertRows(IndexOf(&Parent), row, row);
    TTreeNode *node = Parent.AddChild(Text, ImageIndex);
    endInsertRows();
    return node;
}

void TEntryTreeModel::DeleteNode(TTreeNode *Node)
{
    if (!Node || Node == FRoot.get() || !Node->Parent)
        return;
    // Parent and row are read first, since RemoveChild frees Node.
    TTreeNode *parent = Node->Parent;
    const int row = Node->Row;
    beginRemoveRows(IndexOf(parent), row, row);
    parent->RemoveChild(row);
    endRemoveRows();
}

void TEntryTreeModel::SortChildren(TTreeNode &Parent)
{
    if (Parent.Children.size() < 2)
        return;
    const QList<QPersistentModelIndex> parents{QPersistentModelIndex(IndexOf(&Parent))};
    emit layoutAboutToBeChanged(parents, QAbstractItemModel::VerticalSortHint);
    // Taken before the sort and turned into the new list in the same order, because
    // changePersistentIndexList pairs the two by position. Indexes on other levels map to
    // themselves.
    const QModelIndexList before = persistentIndexList();
    Parent.SortChildren(false);
    // Indexes hold their node, so each one simply moves to the node's new row.
    QModelIndexList after;
    after.reserve(before.size());
    for (const QModelIndex &index : before)
        after.append(IndexOf(NodeOf(index)));
    changePersistentIndexList(before, after);
    emit layoutChanged(parents, QAbstractItemModel::VerticalSortHint);
}
