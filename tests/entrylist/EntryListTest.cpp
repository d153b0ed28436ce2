/*
 * Tests the entry list as a whole, with real mouse clicks on a shown window and with direct calls
 * to its slots. The session holds the bibliography and announces loads and removals; the list maps
 * its rows to entries through EntryIndex, draws them through its model and view, and reports to
 * its host. A recording host notes most of those calls, so tests can compare their exact order.
 * The selected row and the active entry are separate states that some calls change together and
 * others do not, and many checks watch that difference.
 */
#include "EntryListTestUtil.h"

#include "entrylist/ColumnDialog.h"
#include "entrylist/EntryList.h"
#include "entrylist/EntryListDelegate.h"
#include "entrylist/EntryListModel.h"
#include "entrylist/EntryListView.h"
#include "session/BibSession.h"
#include "util/IniFile.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QHeaderView>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

using namespace lorvex::entrylist;

namespace {

// The window and pages' side of the list: every call recorded, questions answered as set.
class TRecordingHost : public TEntryListHost
{
public:
    QStringList calls; // in the order they came
    // The answer AskYesNo gives to whatever is asked; the question itself is kept in questions.
    bool answerYes = true;
    bool selectionsPage = false;
    QStringList questions;
    QString inheritIni;

    void CheckEntrySaved(QPoint) override { calls << "CheckEntrySaved"; }
    void ClearEntryControls() override { calls << "ClearEntryControls"; }
    // The argument decides the text recorded, so a test can tell a load that may switch the page
    // from one that may not.
    void LoadEntryControls(bool sw) override { calls << (sw ? "Load(switch)" : "Load"); }
    bool SelectionsPageShowing() const override { return selectionsPage; }
    // This call and the next are not recorded, so the exact comparisons of calls do not depend on
    // them.
    void ClearEditorFieldList() override {}
    void ShowViewPage() override {}
    void UpdateMarkedCount() override { calls << "UpdateMarkedCount"; }
    void ShowWebBrowser(const QString &t, const QString &a) override { calls << "Browser:" + t + ":" + a; }
    // The prefix makes it visible in a recorded address whether the list asked for it to be built.
    QString DoiAddress(const QString &doi) const override { return "resolver/" + doi; }
    void ViewPdf(TBibItem *e) override { calls << "ViewPdf:" + e->Key(); }
    void EditEntry() override { calls << "EditEntry"; }
    bool AskYesNo(const QString &q) override
    {
        questions << q;
        return answerYes;
    }
    void ShowError(const QString &text) override { calls << "Error:" + text; }
    QString InheritIniName() const override { return inheritIni; }
};

// The list in a shown window over a session of `n` entries k0..k(n-1), with every call of the
// list to its host recorded.
class EntryListTest : public ::testing::Test
{
protected:
    // Members are destroyed in reverse order, so the window, with the view that the layout has put
    // into it, goes while the host and the session still exist.
    TBibSession session;
    TRecordingHost host;
    QWidget window;
    TEntryList *list = nullptr;
    TBibData *bib = nullptr;
    // These two are other names for the host's lists, so they must be declared after the host;
    // clearing calls clears what the host recorded.
    QStringList &calls = host.calls;
    QStringList &questions = host.questions;

    void SetUp() override
    {
        // Clicks on cells do their work only while this is set; one test turns it off again.
        session.Loaded = true;
        list = new TEntryList(session, host, &window);
        auto *layout = new QVBoxLayout(&window);
        layout->addWidget(list->lvEntries);
        window.resize(900, 400);
        // The tree's part: it drops an entry's leaf before the entry goes.
        QObject::connect(&session, &TBibSession::entryAboutToBeRemoved,
                         [this](TBibItem *e) { calls << "RemoveTreeLeaf:" + e->Key(); });
    }

    void Load(int n, const std::vector<TTestEntry> &extra = {})
    {
        std::vector<TTestEntry> entries = extra;
        // The extra entries come first and k entries fill up to n: Load(2, {a}) gives a and k1,
        // and Load(0, {a}) gives a alone. Years fall as the index rises, 2005 for k0 and 2001 for
        // k4 when n is 5, so sorting by year reverses the file order.
        for (int i = int(entries.size()); i < n; ++i)
            entries.push_back(
                {QStringLiteral("k%1").arg(i),
                 etArticle,
                 {{"year", QString::number(2000 + (n - i))}, {"title", QStringLiteral("T%1").arg(i)}}});
        // As a load does: the session announces the new entries, the list follows.
        session.BibRep = MakeBib(entries);
        // The old bibliography goes with the new assignment, so this plain pointer must be taken
        // again after each load.
        bib = session.BibRep.get();
        emit session.loaded();
        emit session.reset();
        list->SetColumns(DefaultColumns());
        window.show();
        // The load itself reaches the host; clearing here lets a test compare calls with exactly
        // what it caused.
        calls.clear();
    }

    QPoint CellCenter(int row, int column) const
    {
        // The view can give a rectangle for a cell only once it is laid out and the row is in
        // view, hence the shown window in Load.
        return list->lvEntries->visualRect(list->Model->index(row, column)).center();
    }
    void Click(int row, int column, Qt::MouseButton b = Qt::LeftButton, Qt::KeyboardModifiers m = {})
    {
        // Item views take mouse events on their viewport, and visualRect uses the viewport's
        // coordinates as well.
        QTest::mouseClick(list->lvEntries->viewport(), b, m, CellCenter(row, column));
    }
    // Keys from top to bottom as shown; with a sort this differs from the order in the
    // bibliography.
    QStringList RowKeys() const { return KeysInOrder(*bib, list->EntryIndex); }
    QString ActiveKey() const
    {
        return list->ActBibItem() ? list->ActBibItem()->Key() : QStringLiteral("<none>");
    }
    int ColumnOf(const QString &caption) const
    {
        for (int i = 0; i < list->Columns().size(); ++i)
            if (list->Columns().at(i).Caption.compare(caption, Qt::CaseInsensitive) == 0)
                return i + 1;
        // Column 0 of the view is "Nr.", which is not in Columns(), so positions are one higher
        // here: Year, at index 4 of the default columns, gives 5. A caption that is absent gives
        // -1.
        return -1;
    }
};

} // namespace

TEST_F(EntryListTest, RebuildSelectsLastRowAndMakesItActive)
{
    Load(4);
    EXPECT_EQ(list->Model->rowCount(), 4);
    EXPECT_EQ(list->SelectedRow(), 3);
    EXPECT_EQ(ActiveKey(), "k3");

    bib->Clear();
    // Clearing the data does not go through the list, so its row map is made anew before the views
    // are rebuilt from it.
    list->SortEntries(0);
    list->RebuildViews();
    EXPECT_EQ(list->Model->rowCount(), 0);
    EXPECT_EQ(list->ActBibItem(), nullptr);
    EXPECT_EQ(list->SelectedRow(), -1);
}

TEST_F(EntryListTest, CellsComeFromTheEntries)
{
    // The entry has a url of blanks, which must not get an icon, beside a doi and a file that
    // must.
    Load(2, {{"Key1",
              etInProceedings,
              {{"url", "  "}, {"doi", "10.1/x"}, {"file", ":a.pdf:PDF"}, {"title", "A title"}}}});
    // Captions are matched without regard to case, and the last one is empty: such a column stays
    // blank and has no icon.
    list->SetColumns({{"KEY", 50, 0},
                      {"entrytype", 50, 0},
                      {"Title", 50, 0},
                      {"url", 20, 0},
                      {"doi", 20, 0},
                      {"file", 20, 0},
                      {"", 50, 0}});
    const TEntryListModel &m = *list->Model;
    EXPECT_EQ(m.headerData(0, Qt::Horizontal).toString(), "Nr.");
    EXPECT_EQ(m.CellText(0, 0), "1");
    EXPECT_EQ(m.CellText(0, 1), "Key1");
    EXPECT_EQ(m.CellText(0, 2), "Inproceedings");
    EXPECT_EQ(m.CellText(0, 3), "A title");
    EXPECT_EQ(m.CellText(0, 7), "");
    const int kinds[] = {ikNone, ikNone, ikNone, ikNone, ikNone /*blank url*/, ikDoi, ikPdf, ikNone};
    for (int c = 0; c < 8; ++c)
        EXPECT_EQ(m.data(m.index(0, c), TEntryListModel::IconKindRole).toInt(), kinds[c]) << c;
    // Rows past the row map stay empty.
    list->EntryIndex.resize(1);
    EXPECT_EQ(m.CellText(1, 1), "");
}

TEST_F(EntryListTest, HeaderClickSortsAndSetsMoveButtons)
{
    Load(5);
    std::vector<bool> signalled;
    QObject::connect(list, &TEntryList::moveButtonsEnabledChanged, [&](bool e) { signalled.push_back(e); });
    // GotoEntry moves the selection alone, so the active entry has to be set as well for both to
    // be k1.
    list->GotoEntry(1);
    list->SetActiveEntry(bib->ReadItem(1));

    const int year = ColumnOf("Year");
    // A real click, 10 pixels into the header of Year, to test the connection from the header to
    // the sort too; the later sorts call the slot.
    QTest::mouseClick(list->lvEntries->horizontalHeader()->viewport(), Qt::LeftButton, {},
                      QPoint(list->lvEntries->columnViewportPosition(year) + 10, 5));
    EXPECT_EQ(list->ActualColumn, year);
    // With five entries k4 has the year 2001 and k0 has 2005, so ascending order turns the file
    // order round and k1 lands in row 3.
    EXPECT_EQ(RowKeys(), (QStringList{"k4", "k3", "k2", "k1", "k0"}));
    EXPECT_FALSE(list->MoveButtonsEnabled());
    // The active entry stays selected at its new row; it does not change.
    EXPECT_EQ(list->SelectedRow(), 3);
    EXPECT_EQ(ActiveKey(), "k1");

    QHeaderView *header = list->lvEntries->horizontalHeader();
    EXPECT_TRUE(header->isSortIndicatorShown());
    EXPECT_EQ(header->sortIndicatorSection(), year);
    EXPECT_EQ(header->sortIndicatorOrder(), Qt::AscendingOrder);

    list->lvEntriesColumnClick(year); // same header again: the order turns round
    EXPECT_EQ(RowKeys(), (QStringList{"k0", "k1", "k2", "k3", "k4"}));
    EXPECT_TRUE(list->SortDescending());
    EXPECT_EQ(header->sortIndicatorOrder(), Qt::DescendingOrder);
    EXPECT_EQ(ActiveKey(), "k1");
    EXPECT_EQ(list->SelectedRow(), 1);

    list->lvEntriesColumnClick(0); // another header starts ascending
    EXPECT_EQ(RowKeys(), (QStringList{"k0", "k1", "k2", "k3", "k4"}));
    EXPECT_FALSE(list->SortDescending());
    EXPECT_TRUE(list->MoveButtonsEnabled());
    // One signal per change of state: false at the first sort and true on the return to column 0.
    // Turning the order round in between left the state alone and sent nothing.
    EXPECT_EQ(signalled, (std::vector<bool>{false, true}));

    // File order turned round: the rows are no longer the entries' positions, so no moving.
    list->lvEntriesColumnClick(0);
    EXPECT_EQ(RowKeys(), (QStringList{"k4", "k3", "k2", "k1", "k0"}));
    EXPECT_FALSE(list->MoveButtonsEnabled());
    list->GotoEntry(1);
    // Row 1 could move up by its position, so what holds it back is the state of the buttons,
    // which the slot respects even when called directly.
    list->btUpClick();
    EXPECT_EQ(bib->GetKey(1), "k1");
    list->lvEntriesColumnClick(0);
    EXPECT_TRUE(list->MoveButtonsEnabled());
    signalled.clear();

    // A load goes back to file order but leaves the buttons as they were.
    list->lvEntriesColumnClick(year);
    list->lvEntriesColumnClick(year);
    Load(3);
    EXPECT_EQ(list->ActualColumn, 0);
    EXPECT_FALSE(list->SortDescending());
    EXPECT_EQ(RowKeys(), (QStringList{"k0", "k1", "k2"}));
    EXPECT_FALSE(list->MoveButtonsEnabled());
}

TEST_F(EntryListTest, ClickInNumberColumnTogglesMark)
{
    Load(3);
    std::vector<std::pair<int, int>> repainted; // first and last row of each repaint
    QObject::connect(
        list->Model, &QAbstractItemModel::dataChanged,
        [&](const QModelIndex &a, const QModelIndex &b) { repainted.emplace_back(a.row(), b.row()); });
    Click(1, 0);
    EXPECT_TRUE(bib->ReadItem(1)->Selected);
    EXPECT_EQ(bib->SelectedCount(), 1);
    ASSERT_EQ(repainted.size(), 1u);
    EXPECT_EQ(repainted[0], std::make_pair(1, 1)); // only that row
    // The order matters: the entry being edited is checked for saving before the click changes
    // anything, and the controls are loaded last, when the mark and the active entry are set.
    EXPECT_EQ(calls, (QStringList{"CheckEntrySaved", "UpdateMarkedCount", "Load(switch)"}));
    EXPECT_EQ(ActiveKey(), "k1");
    EXPECT_EQ(list->LastCheckedItem, 1);

    // The same cell again takes the mark off, so the click toggles and does not just set.
    Click(1, 0);
    EXPECT_FALSE(bib->ReadItem(1)->Selected);

    // Below the last row: no mark changes.
    calls.clear();
    // Three pixels above the bottom edge there is no row, since three rows do not fill a window
    // 400 pixels high.
    QTest::mouseClick(list->lvEntries->viewport(), Qt::LeftButton, {},
                      QPoint(20, list->lvEntries->viewport()->height() - 3));
    EXPECT_EQ(bib->SelectedCount(), 0);
    EXPECT_FALSE(calls.contains("UpdateMarkedCount"));
}

TEST_F(EntryListTest, ClickWithoutBibliographyOnlyClearsControls)
{
    Load(2);
    // The entries stay in place and just the flag changes, so the list must ask the session and
    // not count its rows.
    session.Loaded = false;
    Click(0, 0);
    EXPECT_FALSE(bib->ReadItem(0)->Selected);
    EXPECT_EQ(calls, (QStringList{"CheckEntrySaved", "ClearEntryControls"}));
}

TEST_F(EntryListTest, LinkCellsOpenTheirTargets)
{
    Load(2, {{"a", etArticle, {{"url", "http://x.test/a"}, {"doi", "10.5/y"}, {"file", ":a.pdf:PDF"}}}});
    // Behind "Nr." the cells are Title 1, url 2, doi 3 and file 4, which are the column numbers
    // used in the cases.
    list->SetColumns({{"Title", 80, 0}, {"url", 20, 0}, {"doi", 20, 0}, {"file", 20, 0}});
    struct Case
    {
        int row;
        int column;
        QString call;
    } cases[] = {
        {0, 2, "Browser:Show journal link:http://x.test/a"},
        {0, 3, "Browser:Show journal doi link:resolver/10.5/y"},
        {0, 4, "ViewPdf:a"},
        {1, 3, "Browser:Show journal doi link:"}, // empty DOI: empty address
        {1, 1, ""},
    };
    // The target opens between the save check and the loading of the controls. Row 1 is k1, which
    // has no doi: its address stays empty, where asking the host would have given "resolver/".
    for (const Case &c : cases) {
        calls.clear();
        Click(c.row, c.column);
        QStringList expected = {"CheckEntrySaved"};
        if (!c.call.isEmpty())
            expected << c.call;
        expected << "Load(switch)";
        EXPECT_EQ(calls, expected) << c.column;
        EXPECT_EQ(ActiveKey(), bib->GetKey(c.row));
    }
}

TEST_F(EntryListTest, AltClickEditsAndSelectionsPageKeepsPage)
{
    Load(3);
    // While the selections page is showing, the controls are loaded without a switch to another
    // page, so "Load" is expected in place of "Load(switch)".
    host.selectionsPage = true;
    Click(0, 1, Qt::LeftButton, Qt::AltModifier);
    // Editing starts after the load, when the controls already belong to the clicked entry.
    EXPECT_EQ(calls, (QStringList{"CheckEntrySaved", "Load", "EditEntry"}));
    EXPECT_EQ(ActiveKey(), "k0");
}

TEST_F(EntryListTest, RightClickOpensMenuAndMarksSelectedRows)
{
    Load(5);
    Click(1, 2);
    // Control adds row 3 to the selection made by the first click, so two separate rows are
    // selected before the menu opens.
    Click(3, 2, Qt::LeftButton, Qt::ControlModifier);
    Click(3, 2, Qt::RightButton, Qt::ControlModifier); // keeps both rows selected
    EXPECT_TRUE(list->pmEntries->isVisible());
    list->pmEntries->close();
    // This command sets the mark on the selected rows; selection and mark are different things,
    // and the counts here are of marks.
    list->itmSelectMarked->trigger();
    EXPECT_EQ(bib->SelectedCount(), 2);
    EXPECT_TRUE(bib->ReadItem(1)->Selected && bib->ReadItem(3)->Selected);

    list->itmSelectAll->trigger();
    EXPECT_EQ(bib->SelectedCount(), 5);
    list->itmClearSelect->trigger();
    EXPECT_EQ(bib->SelectedCount(), 0);
    // The marks changed without a click on an entry, so the controls are loaded again without a
    // page switch and then the count is brought up to date.
    EXPECT_EQ(calls.mid(calls.size() - 2), (QStringList{"Load", "UpdateMarkedCount"}));
}

TEST_F(EntryListTest, MoveEntriesUpAndDown)
{
    Load(3);
    struct Case
    {
        int row;
        bool up;
        QStringList keys;
        int selected;
        bool changes;
    } cases[] = {
        {0, true, {"k0", "k1", "k2"}, 0, false},  // first row up: nothing
        {2, false, {"k0", "k1", "k2"}, 2, false}, // last row down: nothing
        {1, true, {"k1", "k0", "k2"}, 0, true},
        {1, false, {"k1", "k2", "k0"}, 2, true},
    };
    // The cases build on each other. The third moves k0 and k1 past each other, giving k1, k0, k2;
    // the fourth then takes row 1, now k0, down to give k1, k2, k0.
    for (const Case &c : cases) {
        // Reset for each case, so that a move at either end, which does nothing, is seen not to
        // mark the bibliography as changed.
        session.Changed = false;
        list->SelectRow(c.row);
        list->SetActiveEntry(list->EntryAtRow(c.row));
        TBibItem *active = list->ActBibItem();
        c.up ? list->btUpClick() : list->btDownClick();
        // The indexes 0, 1, 2 read the bibliography itself and not the row map, so this proves
        // that the entries moved and not just the rows.
        EXPECT_EQ(KeysInOrder(*bib, {0, 1, 2}), c.keys);
        EXPECT_EQ(list->SelectedRow(), c.selected);
        EXPECT_EQ(list->ActBibItem(), active);
        // The entry keeps its identity and takes the index of its new place; a stale index would
        // make later commands hit its neighbour.
        EXPECT_EQ(active->Index, c.selected);
        EXPECT_EQ(session.Changed, c.changes);
    }

    // No selected row: nothing.
    list->lvEntries->selectionModel()->clearSelection();
    list->btUpClick();
    EXPECT_EQ(KeysInOrder(*bib, {0, 1, 2}), (QStringList{"k1", "k2", "k0"}));

    // After a move, deleting the active entry deletes that entry and no other.
    list->SelectRow(2);
    // Row 2 holds k0. Moving it up gives k1, k0, k2, so deleting by its old position would remove
    // k2 instead.
    list->SetActiveEntry(list->EntryAtRow(2));
    list->btUpClick();
    ASSERT_EQ(ActiveKey(), "k0");
    list->btnDeleteClick();
    EXPECT_EQ(questions, QStringList{"Delete selected entry?"});
    EXPECT_EQ(KeysInOrder(*bib, {0, 1}), (QStringList{"k1", "k2"}));
}

TEST_F(EntryListTest, DeleteSelectsThePreviousRow)
{
    struct Case
    {
        int row;
        int selected;
        QString active;
    } cases[] = {{5, 4, "k4"}, {0, -1, "<none>"}};
    for (const Case &c : cases) {
        // Loaded anew for each case, so both start from eight entries with an empty record of
        // calls.
        Load(8);
        list->SelectRow(c.row);
        list->SetActiveEntry(list->EntryAtRow(c.row));
        session.Changed = false;
        list->btnDeleteClick();
        EXPECT_TRUE(session.Changed);
        EXPECT_EQ(list->Model->rowCount(), 7);
        EXPECT_EQ(list->EntryIndex.size(), 7u);
        // The selection goes to the row above, 5 to 4. Above row 0 there is none, so nothing is
        // selected and no entry is active, although seven remain.
        EXPECT_EQ(list->SelectedRow(), c.selected);
        EXPECT_EQ(ActiveKey(), c.active);
        EXPECT_FALSE(RowKeys().contains(QStringLiteral("k%1").arg(c.row)));
        // The leaf is dropped while the entry still exists, then the controls are loaded for the
        // entry that is now active.
        EXPECT_EQ(calls, (QStringList{QStringLiteral("RemoveTreeLeaf:k%1").arg(c.row), "Load(switch)"}));
        // Entries behind the gap move up by one: after k5 is deleted, k6 has index 5 and k7 has 6.
        for (int i = 0; i < bib->ItemCount(); ++i)
            EXPECT_EQ(bib->ReadItem(i)->Index, i);
    }
}

TEST_F(EntryListTest, DeleteAnsweredNoOrWithoutActiveEntryChangesNothing)
{
    Load(3);
    host.answerYes = false;
    list->btnDeleteClick();
    EXPECT_EQ(bib->ItemCount(), 3);
    EXPECT_FALSE(session.Changed);

    // Without an active entry the command ends before the question, so even a yes cannot delete
    // anything.
    list->SetActiveEntry(nullptr);
    host.answerYes = true;
    questions.clear();
    list->btnDeleteClick();
    EXPECT_TRUE(questions.isEmpty());
    EXPECT_EQ(bib->ItemCount(), 3);
    // One below the first index and one past the last; both are ignored.
    list->DeleteEntry(-1);
    list->DeleteEntry(3);
    EXPECT_EQ(bib->ItemCount(), 3);
}

TEST_F(EntryListTest, DeleteKeepsTheSortOrder)
{
    Load(5);
    list->lvEntriesColumnClick(ColumnOf("Year"));
    list->SelectRow(1); // k3
    list->SetActiveEntry(list->EntryAtRow(1));
    list->btnDeleteClick();
    // By year the rows were k4, k3, k2, k1, k0. Without k3 the rest keep that order, and the row
    // above, k4, becomes active.
    EXPECT_EQ(RowKeys(), (QStringList{"k4", "k2", "k1", "k0"}));
    EXPECT_EQ(ActiveKey(), "k4");
}

TEST_F(EntryListTest, RebuildAndReselectKeepsTheSelectedEntry)
{
    Load(6);
    // This selects k2 while k5, the last entry, is still active; the rebuild then makes the
    // selected entry the active one.
    list->GotoEntry(2);
    list->RebuildAndReselect();
    EXPECT_EQ(ActiveKey(), "k2");
    EXPECT_EQ(list->SelectedRow(), 2);
    EXPECT_EQ(list->FindEntryRow(2), 2);
    // An entry index that no row shows gives -1.
    EXPECT_EQ(list->FindEntryRow(99), -1);
}

TEST_F(EntryListTest, GotoEntryDoesNotChangeTheActiveEntry)
{
    Load(4);
    list->GotoEntry(1);
    EXPECT_EQ(list->SelectedRow(), 1);
    EXPECT_EQ(ActiveKey(), "k3");
    // An index without a row leaves the selection where it was and does not clear it.
    list->GotoEntry(-1);
    EXPECT_EQ(list->SelectedRow(), 1);
}

TEST_F(EntryListTest, DraggedColumnMovesInTheColumnList)
{
    Load(3);
    const int year = ColumnOf("Year");
    list->lvEntriesColumnClick(year);
    QHeaderView *header = list->lvEntries->horizontalHeader();
    // The drag arrives as a move inside the header. The list moves the column in its own order and
    // undoes the header's move, so visual and logical positions stay equal, as the checks on
    // section 1 show.
    header->moveSection(year, 1);
    EXPECT_EQ(list->Columns().at(0).Caption, "Year");
    EXPECT_EQ(list->Columns().at(1).Caption, "Key");
    EXPECT_EQ(list->ActualColumn, 1); // the sort column follows its column
    EXPECT_EQ(header->logicalIndex(1), 1);
    EXPECT_EQ(list->Model->headerData(1, Qt::Horizontal).toString(), "Year");
    // The width travels with Year; the Key column that stood here has 100.
    EXPECT_EQ(header->sectionSize(1), 50);

    // "Nr." stays first.
    header->moveSection(0, 3);
    EXPECT_EQ(header->logicalIndex(0), 0);
    EXPECT_EQ(list->Columns().at(0).Caption, "Year");

    // A width dragged by the user is what the settings keep.
    header->resizeSection(2, 77);
    // Section 2 is Columns().at(1), again because "Nr." is not in the list.
    EXPECT_EQ(list->Columns().at(1).Width, 77);
}

TEST_F(EntryListTest, ColumnSettingsThroughTheList)
{
    QTemporaryDir dir;
    TIniFile ini(dir.filePath("s.ini"));
    Load(2);
    list->SetColumns({{"Title", 200, 0}, {"Volume", 40, 1}});
    // Written for a file in /x and read below for one in /y: the folder plays no part, as the
    // section goes by the file name.
    list->WriteColumnSettings(ini, "/x/refs.bib", {"Author"});
    list->DeleteColumns();
    // Deleting the columns leaves "Nr.", which does not belong to the settings.
    EXPECT_EQ(list->Model->columnCount(), 1);
    list->SetDefaultColumns();
    EXPECT_EQ(list->Columns(), DefaultColumns());
    // Reading sets the columns in the list itself, replacing the defaults set just before, and
    // returns the field names to the caller.
    EXPECT_EQ(list->ReadColumnSettings(ini, "/y/refs.bib"), QStringList{"Author"});
    EXPECT_EQ(list->Columns(), (TListColumns{{"Title", 200, 0}, {"Volume", 40, 1}}));
    // "Nr." is at least its designed 60 pixels and holds the mark box and six digits.
    const int nr = list->lvEntries->horizontalHeader()->sectionSize(0);
    EXPECT_GE(nr, 60);
    EXPECT_GE(nr, 18 + list->lvEntries->fontMetrics().horizontalAdvance(QStringLiteral("100000")) + 9);
    EXPECT_EQ(list->lvEntries->horizontalHeader()->sectionSize(1), 200);
}

TEST(EntryListElide, ShortensFromTheEnd)
{
    const QFont font;
    const QFontMetrics fm(font);
    const QString text = QStringLiteral("A rather long title of an article");
    const int full = fm.horizontalAdvance(text);
    // A width that fits exactly leaves the text whole; dots come only when something is cut off.
    EXPECT_EQ(ElideEnd(text, fm, full), text);

    const QString shortened = ElideEnd(text, fm, full / 2);
    ASSERT_TRUE(shortened.endsWith("..."));
    // Without the three dots the rest must be a beginning of the text, and the longest one that
    // fits.
    const QString kept = shortened.chopped(3);
    EXPECT_TRUE(text.startsWith(kept));
    EXPECT_LE(fm.horizontalAdvance(shortened), full / 2);
    // One more character would not fit.
    EXPECT_GT(fm.horizontalAdvance(text.left(kept.size() + 1) + "..."), full / 2);

    // Narrower than "..." itself: nothing, and no endless loop.
    for (int width : {-20, 0, 1, fm.horizontalAdvance("...") - 1})
        EXPECT_EQ(ElideEnd(text, fm, width), "") << width;
    // A single character gets no exception: with no room the result is empty.
    EXPECT_EQ(ElideEnd(QStringLiteral("x"), fm, 0), "");
}

TEST_F(EntryListTest, ColumnCommandsReplaceTheColumns)
{
    Load(2);
    // The session's field list fills the name box of the dialog; the check inside RunModal looks
    // for Doi there.
    session.FieldList.Clear();
    session.FieldList.Add("Title");
    session.FieldList.Add("Doi");
    // The hook runs inside the command in place of the user: it swaps the rows and answers OK, so
    // the list must take them over when the trigger returns.
    list->ColumnDialog->RunModal = [this] {
        EXPECT_GE(list->ColumnDialog->cbName->findText("Doi"), 0);
        list->ColumnDialog->SetRows({{"Doi", 20, 0}});
        return int(QDialog::Accepted);
    };
    EXPECT_EQ(list->itmEditColumns->shortcut(), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_C));
    list->itmEditColumns->trigger();
    EXPECT_EQ(list->Columns(), (TListColumns{{"Doi", 20, 0}}));
    EXPECT_EQ(list->Model->headerData(1, Qt::Horizontal).toString(), "Doi");
    EXPECT_EQ(list->SelectedRow(), 1); // the selection survives the new columns

    QTemporaryDir dir;
    {
        // No UpdateFile is called here, so the settings have to reach the disk when ini leaves the
        // block; the command then opens the file by the name the host gives.
        TIniFile ini(dir.filePath("s.ini"));
        ini.WriteInteger("old.bib", "ColCount", 1);
        ini.WriteString("old.bib", "ColCaption01", "Year");
    }
    host.inheritIni = dir.filePath("s.ini");
    // OK is answered without choosing anything, since the first section is already taken when the
    // dialog opens.
    list->ColumnDialog->RunModal = [] { return int(QDialog::Accepted); };
    list->itmInheritColumns->trigger();
    EXPECT_EQ(list->Columns(), (TListColumns{{"Year", 50, 0}}));
}

TEST_F(EntryListTest, CellsShowValuesNotStorageForms)
{
    Load(0, {{"k0",
              etArticle,
              {{"year", "#1986"},
               {"author", "{\\'{E}}douard Lucas"},
               {"title", "{\\\"U}ber {DNA}"},
               {"url", "#http://x.org/~me"}}}});
    list->SetColumns(
        {{"Year", 50, skNumber}, {"Author", 100, skText}, {"Title", 100, skText}, {"url", 20, skText}});
    // The cells drop the leading # and the braces and turn TeX accents into letters: \'{E} becomes
    // É and \"U becomes Ü.
    EXPECT_EQ(list->Model->CellText(0, 1), "1986");
    EXPECT_EQ(list->Model->CellText(0, 2), QString(QChar(0xC9)) + QStringLiteral("douard Lucas"));
    EXPECT_EQ(list->Model->CellText(0, 3), QString(QChar(0xDC)) + QStringLiteral("ber DNA"));
    // A link cell keeps the stored text for its click; the stored values are unchanged.
    EXPECT_EQ(list->Model->CellText(0, 4), "#http://x.org/~me");
    // The conversion is for display alone; writing it back would change the file when it is next
    // saved.
    EXPECT_EQ(bib->ReadItem(0)->GetField("year"), "#1986");
    EXPECT_EQ(bib->ReadItem(0)->GetField("title"), "{\\\"U}ber {DNA}");
}

TEST_F(EntryListTest, LastColumnStretchesAndCaptionsAreTranslatable)
{
    Load(2);
    QHeaderView *header = list->lvEntries->horizontalHeader();
    EXPECT_TRUE(header->stretchLastSection());
    const int stored = list->Columns().constLast().Width;
    window.resize(2400, 400);
    // The resize reaches the layout and the header through events, so they must be handled before
    // the lengths are compared.
    QCoreApplication::processEvents();
    EXPECT_EQ(header->length(), list->lvEntries->viewport()->width()); // no grey gap
    // The stretch changes the width of the last section just as a drag would, so the list has to
    // tell the two apart.
    EXPECT_EQ(list->Columns().constLast().Width, stored);              // the window's width is not stored
    // A known field name is shown with its capital, while a name of the user's own passes through
    // as it is.
    EXPECT_EQ(TEntryListModel::CaptionText("author"), "Author");
    EXPECT_EQ(TEntryListModel::CaptionText("MyField"), "MyField");
}
