#include "FormFixture.h"

#include "entrylist/EntryList.h"
#include "entrytree/EntryTree.h"
#include "entrytree/EntryTreeModel.h"

#include <QLabel>
#include <QTreeView>

#include <gtest/gtest.h>

#include <set>

namespace {

// A bibliography big enough that its tree is still being built when the next command comes.
QByteArray bigBib(int Count)
{
    QByteArray data;
    for (int i = 0; i < Count; ++i)
        data += "@article{k" + QByteArray::number(i) + ",\r\n  journal = {J" + QByteArray::number(i % 50) +
                "},\r\n  volume = {" + QByteArray::number(i % 400) + "},\r\n  pages = {" +
                QByteArray::number(i) + "},\r\n}\r\n";
    return data;
}

// Every entry a leaf of the tree refers to; fails the test for a leaf whose entry is not in
// the bibliography any more.
void collectLeaves(const TTreeNode &Node, const std::set<const TBibItem *> &Entries, int &Leaves)
{
    for (const auto &child : Node.Children) {
        if (child->Item) {
            ++Leaves;
            EXPECT_TRUE(Entries.count(child->Item)) << child->Text.toStdString();
        }
        collectLeaves(*child, Entries, Leaves);
    }
}

// The tree shows each entry of the bibliography once and nothing else.
void expectTreeMatchesEntries(const THauptForm &form)
{
    std::set<const TBibItem *> entries;
    for (int i = 0; i < form.BibRep->ItemCount(); ++i)
        entries.insert(form.BibRep->ReadItem(i));
    int leaves = 0;
    collectLeaves(form.EntryTree->Model()->Root(), entries, leaves);
    EXPECT_EQ(leaves, form.BibRep->ItemCount());
}

// The tree's top-level texts and, below each, its children's texts.
QStringList treeOutline(const THauptForm &form)
{
    QStringList lines;
    const TTreeNode &root = form.EntryTree->Model()->Root();
    for (const auto &type : root.Children) {
        QStringList children;
        for (const auto &child : type->Children)
            children << child->Text;
        lines << type->Text + QStringLiteral(": ") + children.join(QStringLiteral(", "));
    }
    return lines;
}

} // namespace

TEST(HauptFormTree, LoadBuildsTreeWithShortJournalNames)
{
    TLoadedForm fx;
    THauptForm &form = *fx.F;
    form.WaitForTreeBuild();
    EXPECT_FALSE(form.EntryTree->BuildTree());
    EXPECT_EQ(treeOutline(form),
              QStringList({QStringLiteral("Article: Opt. Lett., Phys. Rev. Lett., Unknown J."),
                           QStringLiteral("Book: T")}));
    EXPECT_EQ(form.tvEntries->parentWidget(), form.pnlTreeArea);
}

TEST(HauptFormTree, LeafClickActivatesEntryAndDeleteRemovesLeaf)
{
    TLoadedForm fx;
    THauptForm &form = *fx.F;
    form.WaitForTreeBuild();
    TEntryTree &tree = *form.EntryTree;
    TTreeNode *leaf = tree.FindChildNode(tree.FindRootNode(QStringLiteral("book")), QStringLiteral("T"));
    ASSERT_NE(leaf, nullptr);
    form.tvEntries->setCurrentIndex(tree.Model()->IndexOf(leaf));
    tree.tvEntriesClick();
    TBibItem *book = form.BibRep->ReadItem(3);
    EXPECT_EQ(form.EntryList->ActBibItem(), book);
    EXPECT_EQ(form.FindEntryRow(3), form.EntryList->SelectedRow());
    EXPECT_EQ(tree.ActTreeLevels.Levels[1].Desc, QStringLiteral("T"));

    form.DeleteEntry(3);
    EXPECT_EQ(treeOutline(form),
              QStringList({QStringLiteral("Article: Opt. Lett., Phys. Rev. Lett., Unknown J."),
                           QStringLiteral("Book: ")}));
}

TEST(HauptFormTree, ThreadReloadAndCloseDuringBuild)
{
    TLoadedForm fx;
    THauptForm &form = *fx.F;
    const QString big = fx.Write(QStringLiteral("docs/big.bib"), bigBib(20000));
    // A second load while the first build runs; then the window goes while building.
    form.LoadBibFile(big);
    ASSERT_TRUE(form.EntryTree->BuildTree());
    form.LoadBibFile(big);
    ASSERT_TRUE(form.EntryTree->BuildTree());
    form.WaitForTreeBuild();
    EXPECT_FALSE(form.EntryTree->BuildTree());
    ASSERT_EQ(form.BibRep->ItemCount(), 20000);
    expectTreeMatchesEntries(form);
    form.LoadBibFile(big);
    ASSERT_TRUE(form.EntryTree->BuildTree());
    fx.Form.reset();
    SUCCEED();
}

// Moving and deleting entries while the tree is built on its thread: each change waits for the
// build first, so the build never reads a moved or freed entry and the tree ends up right.
TEST(HauptFormTree, ThreadMoveAndDeleteDuringBuild)
{
    TLoadedForm fx;
    THauptForm &form = *fx.F;
    const QString big = fx.Write(QStringLiteral("docs/big.bib"), bigBib(20000));

    form.LoadBibFile(big);
    ASSERT_TRUE(form.EntryTree->BuildTree());
    form.EntryList->SelectRow(1);
    form.SetActiveEntry(form.EntryList->EntryAtRow(1));
    form.btUpClick();
    EXPECT_EQ(form.BibRep->GetKey(0), QStringLiteral("k1"));
    EXPECT_EQ(form.BibRep->GetKey(1), QStringLiteral("k0"));
    EXPECT_TRUE(form.Changed);

    form.LoadBibFile(big); // a new build; the last entry is active
    ASSERT_TRUE(form.EntryTree->BuildTree());
    fx.Prompter->Answer(true);
    form.btnDeleteClick();
    form.DeleteEntry(0);
    form.WaitForTreeBuild();
    ASSERT_EQ(form.BibRep->ItemCount(), 19998);
    EXPECT_EQ(form.BibRep->GetKey(0), QStringLiteral("k1"));
    EXPECT_EQ(form.BibRep->GetKey(19997), QStringLiteral("k19998"));
    expectTreeMatchesEntries(form);
}
