/*
 * Runs TEntryTree over a small bibliography held in memory and compares the resulting nodes, as
 * indented text, with the expected outline. The fixture joins a session, a recording host, a view
 * and a label to one tree. Most tests fill the bibliography, build on the worker thread and wait,
 * then drive the tree. For a move or an insert the entry is made active first, so that the tree
 * holds its path; a move then takes the old place from that path and the new one from the changed
 * fields. The thread tests use 20000 entries and restart, stop or destroy the tree while a build
 * is under way.
 */
#include "entrytree/EntryTree.h"
#include "bibdata/BibData.h"
#include "entrytree/EntryTreeModel.h"
#include "session/BibSession.h"

#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QTreeView>

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

namespace {

using TFieldValues = std::vector<std::pair<const char *, const char *>>;

// The window's side of the tree: each call recorded.
class TRecordingTreeHost : public TEntryTreeHost
{
public:
    QStringList calls;
    // The point is dropped: what counts is that the check happened and where it stands in the
    // order of calls. The click tests rely on "check" coming before "activate".
    void CheckEntrySaved(QPoint) override { calls << QStringLiteral("check"); }
    // Reads the key at once, so the item must not be null; a node without an entry must not lead
    // here.
    void ActivateEntry(TBibItem *item) override { calls << QStringLiteral("activate ") + item->Key(); }
};

// A tree over a small bibliography; the main window's side is played by the hooks.
class EntryTreeTest : public ::testing::Test
{
protected:
    EntryTreeTest()
    {
        // Maps the long journal name to the short one, so entries written either way meet under
        // one "Phys. Rev." node. The table is set before any entry is added or any build starts.
        TJournalShortNames journals;
        journals.Add(QStringLiteral("Physical Review"), QStringLiteral("Phys. Rev."));
        tree.SetJournals(journals);
        // Clicks activate an entry only while this is set; the click test clears it to see the
        // activation stop.
        session.Loaded = true;
    }

    // The bibliography takes ownership and AddItem gives the index of the new entry, so the
    // returned pointer is only borrowed. It lets a test change the fields of an entry that is
    // already in the bibliography.
    TBibItem *add(TEntryType type, const char *key, const TFieldValues &fields)
    {
        auto item = std::make_unique<TBibItem>(type, false);
        item->SetKey(QString::fromUtf8(key));
        for (const auto &[name, value] : fields)
            item->SetField(QString::fromUtf8(name), QString::fromUtf8(value));
        return bib.ReadItem(bib.AddItem(std::move(item)));
    }

    // Blocks until the tree is complete, so the caller can look at nodes straight away. Tests that
    // need the running state call StartBuild themselves.
    void build()
    {
        tree.StartBuild(&bib);
        tree.WaitForBuild();
    }

    // In the move tests this has to come before the fields are changed: the path taken here is how
    // the old leaf is found later.
    void makeActive(TBibItem *item)
    {
        session.SetActiveEntry(item); // the tree takes the entry's path
    }

    // The tree as indented lines; a leaf shows the key of its entry.
    QString dump() const
    {
        // The root is passed in but not printed itself, so the type nodes stand at depth 0 without
        // indent.
        QStringList lines;
        dumpNode(tree.Model()->Root(), 0, lines);
        return lines.join(QLatin1Char('\n'));
    }

    // Writes a node before its children, in the order the model holds them, so a dump also checks
    // the sorting. Entry and children are printed independently, because a node can have both:
    // "2013 -> PRA-2013" is followed by its child "000002".
    static void dumpNode(const TTreeNode &node, int depth, QStringList &lines)
    {
        for (const auto &child : node.Children) {
            QString line = QString(depth * 2, QLatin1Char(' ')) + child->Text;
            if (child->Item)
                line += QStringLiteral(" -> ") + child->Item->Key();
            lines << line;
            dumpNode(*child, depth + 1, lines);
        }
    }

    // Walks down one text per level and gives null as soon as a step is missing, which tests use
    // to prove that a node is gone. The path needs at least one element, as the first is looked up
    // among the type nodes.
    TTreeNode *nodeAt(const QStringList &path) const
    {
        TTreeNode *node = tree.FindRootNode(path.first());
        for (qsizetype i = 1; node && i < path.size(); ++i)
            node = tree.FindChildNode(node, path.at(i));
        return node;
    }

    // Only moves the current index, as the arrow keys would. The label and SelectedNode follow,
    // but no click is handled.
    void select(TTreeNode *node) { view.setCurrentIndex(tree.Model()->IndexOf(node)); }

    // The order matters: tests fetch entries by position with ReadItem, counting from 0, so b1 is
    // 0, a1 is 1, a3 is 3, PRA-2013 is 5 and p1 is 7. New sample entries belong at the end.
    void addSample()
    {
        add(etBook, "b1", {});
        // a1 and a2 end in the same leaf: "J" and "j" count as one journal, and "345-350" is cut
        // to its first page, 345. The later entry, a2, holds the leaf.
        add(etArticle, "a1", {{"journal", "J"}, {"volume", "12"}, {"pages", "345-350"}});
        add(etArticle, "a2", {{"journal", "j"}, {"volume", "12"}, {"pages", "345"}});
        // Volumes 100 and 99 are added in the wrong order on purpose. As plain text "100" would
        // sort before "99"; padded to "0099" and "0100" they sort by number.
        add(etArticle, "a3", {{"journal", "J"}, {"volume", "100"}, {"pages", "1"}});
        add(etArticle, "a4", {{"journal", "J"}, {"volume", "99"}, {"pages", "1"}});
        // Neither provisional article has volume or pages, so the place comes from the key:
        // PRA-2013 gives the node "2013", and PRA-2013-000002 gives "000002" below it. The first
        // node is thus both a leaf and a parent.
        add(etArticle, "PRA-2013", {{"journal", "\\subm Physical Review"}});
        add(etArticle, "PRA-2013-000002", {{"journal", "\\acc Phys. Rev."}});
        add(etPhdThesis, "p1", {{"title", "T"}});
        add(etBook, "b2", {});
        add(etInCollection, "i1", {{"series", "LNCS"}, {"booktitle", "Proc."}, {"title", "Paper"}});
    }

    // Ten entries give nine leaves, since a1 is hidden behind a2. The untitled books are numbered
    // in the order they were added.
    static QString sampleDump()
    {
        return QStringLiteral("Article\n"
                              "  J\n"
                              "    Vol. 0012\n"
                              "      P. 000345 -> a2\n"
                              "    Vol. 0099\n"
                              "      P. 000001 -> a4\n"
                              "    Vol. 0100\n"
                              "      P. 000001 -> a3\n"
                              "  Phys. Rev.\n"
                              "    2013 -> PRA-2013\n"
                              "      000002 -> PRA-2013-000002\n"
                              "Book\n"
                              "  <untitled #1> -> b1\n"
                              "  <untitled #2> -> b2\n"
                              "Incollection\n"
                              "  LNCS\n"
                              "    Proc.\n"
                              "      Paper -> i1\n"
                              "Phdthesis\n"
                              "  T -> p1");
    }

    // Members are built from top to bottom and destroyed in reverse. The tree stands last because
    // it uses the session, host, view and label, and it must be gone before they are.
    TBibSession session;
    TBibData &bib = *session.BibRep;
    TRecordingTreeHost host;
    QStringList &calls = host.calls;
    QTreeView view;
    QLabel label;
    TEntryTree tree{session, host, &view, &label};
};

TEST_F(EntryTreeTest, BuildGroupsSortsSharesLeavesAndNumbersUntitled)
{
    addSample();
    build();
    EXPECT_FALSE(tree.BuildTree());
    EXPECT_EQ(dump(), sampleDump());
}

TEST_F(EntryTreeTest, LabelShowsBuildingThenNearestJournalAbove)
{
    addSample();
    // Started without waiting, so the running state and its label text can be seen before
    // WaitForBuild ends both.
    tree.StartBuild(&bib);
    EXPECT_TRUE(tree.BuildTree());
    EXPECT_EQ(label.text(), QStringLiteral("Building tree"));
    tree.WaitForBuild();
    EXPECT_EQ(label.text(), QString());

    // The label looks only at levels above the selected node: "J" itself gives an empty text,
    // while its volume and page give "J". A series counts like a journal, hence "LNCS" for the
    // paper, and a book has neither.
    const struct
    {
        QStringList path;
        const char *label;
    } cases[] = {
        {{QStringLiteral("Article"), QStringLiteral("J")}, ""},
        {{QStringLiteral("Article"), QStringLiteral("J"), QStringLiteral("Vol. 0012")}, "J"},
        {{QStringLiteral("Article"), QStringLiteral("J"), QStringLiteral("Vol. 0012"),
          QStringLiteral("P. 000345")},
         "J"},
        {{QStringLiteral("Incollection"), QStringLiteral("LNCS"), QStringLiteral("Proc."),
          QStringLiteral("Paper")},
         "LNCS"},
        {{QStringLiteral("Book"), QStringLiteral("<untitled #1>")}, ""},
    };
    for (const auto &c : cases) {
        TTreeNode *node = nodeAt(c.path);
        ASSERT_NE(node, nullptr) << c.path.join(QLatin1Char('/')).toStdString();
        select(node);
        EXPECT_EQ(label.text(), QString::fromUtf8(c.label)) << c.path.join(QLatin1Char('/')).toStdString();
    }
}

TEST_F(EntryTreeTest, BuildEndSelectsActiveEntry)
{
    addSample();
    // Position 3 is a3, whose leaf lies at Article / J / Vol. 0100 / P. 000001.
    makeActive(bib.ReadItem(3));
    // Makes the stored path stale at the journal level, where no node has this text. The build
    // must still find a3 at its end, so it cannot rely on the path taken when the entry became
    // active.
    tree.ActTreeLevels.Levels[1].Desc = QStringLiteral("journal name before a change of the list");
    tree.StartBuild(&bib);
    tree.SelectEntryInTree(); // nothing while the build runs
    EXPECT_EQ(tree.SelectedNode(), nullptr);
    tree.WaitForBuild();
    TTreeNode *node = tree.SelectedNode();
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->Item, bib.ReadItem(3));
    // The leaf's parent, "Vol. 0100", has to be open, or the selected row would be hidden.
    EXPECT_TRUE(view.isExpanded(tree.Model()->IndexOf(node->Parent)));
    EXPECT_EQ(label.text(), QStringLiteral("J"));
    EXPECT_TRUE(tree.TreeUpdate());
}

TEST_F(EntryTreeTest, ClickActivatesOnlyEntriesOfLeaves)
{
    addSample();
    build();
    // Three clicks in turn: on a leaf, on a type node without an entry, and on the leaf again with
    // the session not loaded. Each one asks for the check, but only the first goes on to activate
    // p1.
    select(nodeAt({QStringLiteral("Phdthesis"), QStringLiteral("T")}));
    tree.tvEntriesClick();
    select(nodeAt({QStringLiteral("Phdthesis")}));
    tree.tvEntriesClick();
    session.Loaded = false;
    select(nodeAt({QStringLiteral("Phdthesis"), QStringLiteral("T")}));
    tree.tvEntriesClick();
    EXPECT_EQ(calls, QStringList({QStringLiteral("check"), QStringLiteral("activate p1"),
                                  QStringLiteral("check"), QStringLiteral("check")}));
}

TEST_F(EntryTreeTest, MouseClickAndReturnKeyReachTheHandler)
{
    addSample();
    build();
    // The click below needs real coordinates, and visualRect gives a usable rectangle only for a
    // row that is laid out inside the viewport.
    view.resize(300, 400);
    view.show();
    const QModelIndex book = tree.Model()->IndexOf(nodeAt({QStringLiteral("Book")}));
    view.expand(book); // expanding makes the node current
    EXPECT_EQ(tree.SelectedNode(), nodeAt({QStringLiteral("Book")}));
    // Row 0 under Book is "<untitled #1>", the leaf of b1. It differs from the current row, so the
    // mouse click has to move the selection before it is handled.
    const QModelIndex leaf = tree.Model()->index(0, 0, book);
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, view.visualRect(leaf).center());
    EXPECT_EQ(calls, QStringList({QStringLiteral("check"), QStringLiteral("activate b1")}));
    // The mouse click left b1 current, so Return acts on the same leaf and must give the same two
    // calls from an empty list.
    calls.clear();
    QTest::keyClick(&view, Qt::Key_Return);
    EXPECT_EQ(calls, QStringList({QStringLiteral("check"), QStringLiteral("activate b1")}));
}

TEST_F(EntryTreeTest, MoveRemovesEmptiedParentsButNotTypeNode)
{
    addSample();
    build();
    // Changing type and school gives p1 the new path Mastersthesis / ETH / T, whose upper nodes do
    // not exist yet and are created. Its old type node stays although it is now empty.
    TBibItem *p1 = bib.ReadItem(7);
    makeActive(p1);
    p1->EntryType = etMasterThesis;
    p1->SetField(QStringLiteral("school"), QStringLiteral("ETH"));
    tree.MoveEntryNode();
    // a3 was the only page in Vol. 0100, so that volume node goes with it; J stays because it
    // still holds two volumes. The long journal name leads to the existing "Phys. Rev." node,
    // where "2013" sorts before "Vol. 0007".
    TBibItem *a3 = bib.ReadItem(3);
    makeActive(a3);
    a3->SetField(QStringLiteral("journal"), QStringLiteral("Physical Review"));
    a3->SetField(QStringLiteral("volume"), QStringLiteral("7"));
    tree.MoveEntryNode();
    EXPECT_EQ(dump(), QStringLiteral("Article\n"
                                     "  J\n"
                                     "    Vol. 0012\n"
                                     "      P. 000345 -> a2\n"
                                     "    Vol. 0099\n"
                                     "      P. 000001 -> a4\n"
                                     "  Phys. Rev.\n"
                                     "    2013 -> PRA-2013\n"
                                     "      000002 -> PRA-2013-000002\n"
                                     "    Vol. 0007\n"
                                     "      P. 000001 -> a3\n"
                                     "Book\n"
                                     "  <untitled #1> -> b1\n"
                                     "  <untitled #2> -> b2\n"
                                     "Incollection\n"
                                     "  LNCS\n"
                                     "    Proc.\n"
                                     "      Paper -> i1\n"
                                     "Mastersthesis\n"
                                     "  ETH\n"
                                     "    T -> p1\n"
                                     "Phdthesis"));
    // The selection follows the entry to its new leaf, and the stored path is renewed too, so a
    // second move would start from the right place.
    EXPECT_EQ(tree.SelectedNode(), nodeAt({QStringLiteral("Article"), QStringLiteral("Phys. Rev."),
                                           QStringLiteral("Vol. 0007"), QStringLiteral("P. 000001")}));
    EXPECT_EQ(tree.ActTreeLevels.Levels[2].Desc, QStringLiteral("Vol. 0007"));
}

TEST_F(EntryTreeTest, MoveKeepsNodesWithChildrenAndUnfoundOldLeaf)
{
    addSample();
    // Provisional: its leaf is the year node, which holds another entry's leaf.
    TBibItem *sub = add(etArticle, "PRA", {{"journal", "\\subm Physical Review"}, {"year", "2013"}});
    // With no journal the build puts "Vol. 0001" directly under Article, one level higher than the
    // path of the entry says.
    TBibItem *noJournal = add(etArticle, "nj", {{"volume", "1"}, {"pages", "2"}});
    build();
    makeActive(sub);
    // PRA was added after PRA-2013 and so took over the node "2013" in the build. The move takes
    // PRA off that node but must keep it for "000002"; the dump therefore shows "2013" without a
    // key.
    sub->SetField(QStringLiteral("year"), QStringLiteral("2014"));
    tree.MoveEntryNode();
    // Without journal the build skipped the empty level, so the old leaf is not found
    // and stays; the new path keeps its empty level.
    makeActive(noJournal);
    noJournal->SetField(QStringLiteral("pages"), QStringLiteral("3"));
    tree.MoveEntryNode();
    EXPECT_EQ(dump(), QStringLiteral("Article\n"
                                     "  \n"
                                     "    Vol. 0001\n"
                                     "      P. 000003 -> nj\n"
                                     "  J\n"
                                     "    Vol. 0012\n"
                                     "      P. 000345 -> a2\n"
                                     "    Vol. 0099\n"
                                     "      P. 000001 -> a4\n"
                                     "    Vol. 0100\n"
                                     "      P. 000001 -> a3\n"
                                     "  Phys. Rev.\n"
                                     "    2013\n"
                                     "      000002 -> PRA-2013-000002\n"
                                     "    2014 -> PRA\n"
                                     "  Vol. 0001\n"
                                     "    P. 000002 -> nj\n"
                                     "Book\n"
                                     "  <untitled #1> -> b1\n"
                                     "  <untitled #2> -> b2\n"
                                     "Incollection\n"
                                     "  LNCS\n"
                                     "    Proc.\n"
                                     "      Paper -> i1\n"
                                     "Phdthesis\n"
                                     "  T -> p1"));
}

TEST_F(EntryTreeTest, InsertNumbersProvisionalLeaves)
{
    addSample();
    // This title is typed text that looks like a generated number. b2 already gets "#2" from the
    // build, and b3 still keeps a leaf of its own beside it.
    add(etBook, "b3", {{"title", "<untitled #2>"}});
    add(etInBook, "ib1", {{"title", "Handbook"}, {"chapter", "<untitled #4>"}});
    build();

    // The new number is one above the highest among the siblings: with #1, #2 and #2 present it is
    // #3, where counting them would give #4. Inserting also writes it into the title and into the
    // stored path.
    TBibItem *book = add(etBook, "b4", {});
    makeActive(book);
    tree.InsertEntryNode(book);
    EXPECT_EQ(book->GetTitle(), QStringLiteral("<untitled #3>"));
    EXPECT_EQ(tree.ActTreeLevels.Levels[1].Desc, QStringLiteral("<untitled #3>"));

    // "handbook" finds the node "Handbook" regardless of case, and its own spelling is kept. There
    // the only sibling is #4, so the chapter becomes #5; numbering does not start at the first
    // gap.
    TBibItem *inbook = add(etInBook, "ib2", {{"title", "handbook"}});
    makeActive(inbook);
    tree.InsertEntryNode(inbook);
    EXPECT_EQ(inbook->GetField(QStringLiteral("chapter")), QStringLiteral("<untitled #5>"));
    EXPECT_EQ(inbook->GetTitle(), QStringLiteral("handbook"));

    // The key has no running number, so the insert adds a level: below Phys. Rev. / 2013 the
    // highest leaf is 000002, which gives 000003. A build would have made the year node the leaf,
    // taking it from PRA-2013. Type, journal, year and number make four levels, so the leaf is at
    // index 3.
    TBibItem *sub = add(etArticle, "PRA", {{"journal", "\\subm Physical Review"}, {"year", "2013"}});
    makeActive(sub);
    tree.InsertEntryNode(sub);
    EXPECT_EQ(tree.ActTreeLevels.LevelCount, 4);
    EXPECT_EQ(tree.ActTreeLevels.Levels[3].Desc, QStringLiteral("000003"));
    EXPECT_EQ(tree.ActTreeLevels.Levels[3].ImageIndex, int(tiPage));

    // Volume and pages are known here, so the leaf is an ordinary page and nothing is numbered or
    // written back.
    TBibItem *art = add(etArticle, "ABCD-0007-000123", {{"journal", "J"}, {"volume", "7"}, {"pages", "123"}});
    makeActive(art);
    tree.InsertEntryNode(art);
    EXPECT_EQ(tree.SelectedNode()->Item, art);

    EXPECT_EQ(dump(), QStringLiteral("Article\n"
                                     "  J\n"
                                     "    Vol. 0007\n"
                                     "      P. 000123 -> ABCD-0007-000123\n"
                                     "    Vol. 0012\n"
                                     "      P. 000345 -> a2\n"
                                     "    Vol. 0099\n"
                                     "      P. 000001 -> a4\n"
                                     "    Vol. 0100\n"
                                     "      P. 000001 -> a3\n"
                                     "  Phys. Rev.\n"
                                     "    2013 -> PRA-2013\n"
                                     "      000002 -> PRA-2013-000002\n"
                                     "      000003 -> PRA\n"
                                     "Book\n"
                                     "  <untitled #1> -> b1\n"
                                     "  <untitled #2> -> b2\n"
                                     "  <untitled #2> -> b3\n"
                                     "  <untitled #3> -> b4\n"
                                     "Inbook\n"
                                     "  Handbook\n"
                                     "    <untitled #4> -> ib1\n"
                                     "    <untitled #5> -> ib2\n"
                                     "Incollection\n"
                                     "  LNCS\n"
                                     "    Proc.\n"
                                     "      Paper -> i1\n"
                                     "Phdthesis\n"
                                     "  T -> p1"));
}

TEST_F(EntryTreeTest, DeleteRemovesOnlyTheEntrysOwnLeaf)
{
    addSample();
    build();
    // No entry is made active: the place is worked out from the item handed in. The node found is
    // compared with that item before anything is removed, because shared leaves lead to another
    // entry. Unlike a move, a delete leaves "Vol. 0100" standing empty.
    tree.DeleteEntryNode(bib.ReadItem(1)); // a1: its leaf belongs to a2
    tree.DeleteEntryNode(bib.ReadItem(3)); // a3: leaf goes, parents stay
    tree.DeleteEntryNode(bib.ReadItem(5)); // PRA-2013: its node holds another leaf
    EXPECT_EQ(dump(), QStringLiteral("Article\n"
                                     "  J\n"
                                     "    Vol. 0012\n"
                                     "      P. 000345 -> a2\n"
                                     "    Vol. 0099\n"
                                     "      P. 000001 -> a4\n"
                                     "    Vol. 0100\n"
                                     "  Phys. Rev.\n"
                                     "    2013\n"
                                     "      000002 -> PRA-2013-000002\n"
                                     "Book\n"
                                     "  <untitled #1> -> b1\n"
                                     "  <untitled #2> -> b2\n"
                                     "Incollection\n"
                                     "  LNCS\n"
                                     "    Proc.\n"
                                     "      Paper -> i1\n"
                                     "Phdthesis\n"
                                     "  T -> p1"));
}

TEST_F(EntryTreeTest, AddedEntryJoinsSortedSiblings)
{
    addSample();
    build();
    // Volume 50 becomes "Vol. 0050" and belongs between 0012 and 0099, so the new node must be
    // placed by order and not appended.
    TBibItem *item = add(etArticle, "a5", {{"journal", "J"}, {"volume", "50"}, {"pages", "9"}});
    tree.AddEntryToTree(item);
    const TTreeNode *j = nodeAt({QStringLiteral("Article"), QStringLiteral("J")});
    ASSERT_NE(j, nullptr);
    QStringList vols;
    for (const auto &c : j->Children)
        vols << c->Text;
    EXPECT_EQ(vols, QStringList({QStringLiteral("Vol. 0012"), QStringLiteral("Vol. 0050"),
                                 QStringLiteral("Vol. 0099"), QStringLiteral("Vol. 0100")}));
    EXPECT_EQ(nodeAt({QStringLiteral("Article"), QStringLiteral("J"), QStringLiteral("Vol. 0050"),
                      QStringLiteral("P. 000009")})
                  ->Item,
              item);
}

// ---------------------------------------------------------------- the build thread

void addMany(TBibData &bib, int count)
{
    // The page number differs for each entry, so no two share a leaf. Since 50 divides 300, a
    // volume number occurs under one journal only: 20000 entries give 300 volume nodes, six per
    // journal, with 66 or 67 pages each.
    for (int i = 0; i < count; ++i) {
        auto item = std::make_unique<TBibItem>(etArticle, false);
        item->SetKey(QStringLiteral("k%1").arg(i));
        item->SetField(QStringLiteral("journal"), QStringLiteral("Journal %1").arg(i % 50));
        item->SetField(QStringLiteral("volume"), QString::number(i % 300));
        item->SetField(QStringLiteral("pages"), QString::number(i));
        bib.AddItem(std::move(item));
    }
}

TEST_F(EntryTreeTest, BuildThreadStartedTwiceGivesOneTree)
{
    addSample();
    addMany(bib, 20000);
    build();
    // The result of a single undisturbed build is the measure for the doubled one.
    const QString expected = dump();

    // Attached after the first build, so that its signal is not counted.
    QSignalSpy done(&tree, &TEntryTree::BuildFinished);
    tree.StartBuild(&bib);
    // Replaces the build that is still under way; the first must neither report its end nor leave
    // nodes in the tree.
    tree.StartBuild(&bib);
    ASSERT_TRUE(done.wait(60000));
    // Gives a late signal from the replaced build the chance to arrive before the count is
    // checked.
    QCoreApplication::processEvents();
    EXPECT_EQ(done.count(), 1);
    EXPECT_FALSE(tree.BuildTree());
    EXPECT_EQ(dump(), expected);
}

TEST_F(EntryTreeTest, BuildThreadStoppedLeavesEmptyTreeAndNoLateResult)
{
    addMany(bib, 20000);
    QSignalSpy done(&tree, &TEntryTree::BuildFinished);
    tree.StartBuild(&bib);
    // A stopped build counts as ended but not as finished: BuildTree is false and the label empty,
    // yet no signal is sent and no partial tree is kept.
    tree.StopBuild();
    // Delivers whatever the worker may have queued before it stopped, so that a late result would
    // show up in the checks below.
    QCoreApplication::processEvents();
    EXPECT_FALSE(tree.BuildTree());
    EXPECT_EQ(done.count(), 0);
    EXPECT_EQ(tree.Model()->rowCount(), 0);
    EXPECT_EQ(label.text(), QString());
}

// Uses no fixture, because the tree has to be destroyed at a chosen moment while the session, view
// and label live on.
TEST(EntryTreeThread, ClosingDuringBuildStopsAndWaits)
{
    TBibSession session;
    TBibData &bib = *session.BibRep;
    addMany(bib, 20000);
    TRecordingTreeHost host;
    QTreeView view;
    QLabel label;
    auto tree = std::make_unique<TEntryTree>(session, host, &view, &label);
    tree->StartBuild(&bib);
    // The destructor has to stop the worker and wait for it, since the worker reads entries that
    // are cleared two lines below.
    tree.reset();
    QCoreApplication::processEvents();
    bib.Clear();
    // There is nothing to compare: the test passes by getting here without a crash or a hang.
    SUCCEED();
}

} // namespace

TEST_F(EntryTreeTest, UntitledEntriesHaveNumberedLeavesOfTheirOwn)
{
    addSample();
    TBibItem *b1 = bib.ReadItem(0);
    build();
    // The path keeps the placeholder; the entry's own numbered leaf is found through it.
    makeActive(b1);
    // One placeholder serves all untitled books, so the path alone cannot tell b1 from b2; the
    // leaf is recognised by its entry.
    EXPECT_EQ(tree.ActTreeLevels.Levels[1].Desc, QStringLiteral("<untitled #%u>"));
    tree.SelectEntryInTree();
    ASSERT_NE(tree.SelectedNode(), nullptr);
    EXPECT_EQ(tree.SelectedNode()->Text, QStringLiteral("<untitled #1>"));
    EXPECT_EQ(tree.SelectedNode()->Item, b1);

    // A title moves the leaf; losing it again gives the next free number, never "%u".
    b1->SetField(QStringLiteral("title"), QStringLiteral("Named"));
    tree.MoveEntryNode();
    EXPECT_EQ(nodeAt({QStringLiteral("Book"), QStringLiteral("<untitled #1>")}), nullptr);
    ASSERT_NE(nodeAt({QStringLiteral("Book"), QStringLiteral("Named")}), nullptr);
    // Once "Named" is gone, b2 with #2 is the only numbered sibling, so b1 gets #3. Its former #1
    // is free but not used again.
    b1->SetField(QStringLiteral("title"), QString());
    tree.MoveEntryNode();
    const TTreeNode *leaf = nodeAt({QStringLiteral("Book"), QStringLiteral("<untitled #3>")});
    ASSERT_NE(leaf, nullptr);
    EXPECT_EQ(leaf->Item, b1);
    EXPECT_EQ(nodeAt({QStringLiteral("Book"), QStringLiteral("Named")}), nullptr);
    // A move numbers only the node, in contrast to InsertEntryNode, which writes the number into
    // the entry.
    EXPECT_EQ(b1->GetTitle(), QString()); // the stored value stays as it is
}
