#include "FormFixture.h"

#include "entrylist/EntryList.h"
#include "entrytree/EntryTree.h"
#include "entrytree/EntryTreeModel.h"

#include <QLabel>
#include <QTreeView>

#include <gtest/gtest.h>

namespace {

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
    EXPECT_EQ(form.EntryList->ActBibItem, book);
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
    // A second load while the first build runs; then the window goes while building.
    form.LoadBibFile(fx.Bib);
    form.LoadBibFile(fx.Bib);
    form.WaitForTreeBuild();
    EXPECT_EQ(treeOutline(form).size(), 2);
    form.LoadBibFile(fx.Bib);
    fx.Form.reset();
    SUCCEED();
}
