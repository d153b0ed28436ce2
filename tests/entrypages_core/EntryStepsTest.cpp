// Stepping through the list: search hits and marked entries, forward and backward, at the ends,
// and after the list was sorted again.

#include "entrypages/core/EntrySteps.h"
#include "FilterFixture.h"
#include "entrypages/core/Filter.h"

#include <algorithm>
#include <numeric>

using namespace lorvex::test;

namespace {

// Eight entries; the ones with "hit" in their title match the search filter.
const char *const StepBib = "@misc{e0, title = {plain}}\n"
                            "@misc{e1, title = {hit one}}\n"
                            "@misc{e2, title = {plain}}\n"
                            "@misc{e3, title = {hit three}}\n"
                            "@misc{e4, title = {plain}}\n"
                            "@misc{e5, title = {plain}}\n"
                            "@misc{e6, title = {hit six}}\n"
                            "@misc{e7, title = {plain}}\n";

class EntrySteps : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Bib = LoadBib(StepBib);
        ASSERT_EQ(Bib->ItemCount(), 8);
        Index.resize(8);
        std::iota(Index.begin(), Index.end(), 0);
        Search.Add(TFilterItem(QStringLiteral("Title"), QStringLiteral("HIT"), false, foAnd));
    }
    void Mark(std::initializer_list<int> entries)
    {
        for (const int e : entries)
            Bib->ReadItem(e)->Selected = true;
    }
    // Key of the entry at a row, "-" for no row.
    QString KeyAt(int row) const { return row < 0 ? QStringLiteral("-") : Bib->GetKey(Index[size_t(row)]); }

    std::unique_ptr<TBibData> Bib;
    std::vector<int> Index;
    TFilter Search;
};

} // namespace

TEST(FindRow, WalksEachRowAtMostOnce)
{
    const std::vector<int> index = {0, 1, 2, 3, 4};
    struct TCase
    {
        int Start;
        bool Forward;
        bool Wrap;
        int Expected;     // row found for entries 1 and 3 accepted
        int ExpectedSeen; // rows looked at
    };
    const std::vector<TCase> cases = {
        {0, true, false, 1, 2},  {2, true, false, 3, 2},    {4, true, false, -1, 1}, {4, true, true, 1, 3},
        {4, false, false, 3, 2}, {0, false, false, -1, 1},  {0, false, true, 3, 3},  {2, false, true, 1, 2},
        {5, true, false, -1, 0}, {-1, false, false, -1, 0}, {5, true, true, 1, 2},   {-1, false, true, 3, 2},
        {-3, true, true, 1, 2},
    };
    for (const TCase &c : cases) {
        int seen = 0;
        const int row = FindRow(index, c.Start, c.Forward, c.Wrap, [&seen](int entry) {
            ++seen;
            return entry == 1 || entry == 3;
        });
        const std::string name =
            "start " + std::to_string(c.Start) + (c.Forward ? " fwd" : " back") + (c.Wrap ? " wrap" : "");
        EXPECT_EQ(row, c.Expected) << name;
        EXPECT_EQ(seen, c.ExpectedSeen) << name;
    }
    // Nothing accepted: with wrap every row is seen exactly once, whatever the start.
    for (const int start : {0, 3, 4, 9, -2}) {
        std::vector<int> visits(5, 0);
        EXPECT_EQ(
            FindRow(index, start, start % 2 == 0, true, [&visits](int e) { return ++visits[size_t(e)] < 0; }),
            -1);
        EXPECT_EQ(visits, std::vector<int>(5, 1)) << start;
    }
    EXPECT_EQ(FindRow({}, 0, true, true, [](int) { return true; }), -1);
}

TEST_F(EntrySteps, SearchForwardAndBackwardWithoutWrapStopsAtTheEnds)
{
    TEntrySteps steps(*Bib, Index);
    steps.Wrap = false;
    EXPECT_EQ(steps.LastSearchItem(), -2);
    EXPECT_EQ(KeyAt(steps.FindFirst(Search)), QStringLiteral("e1"));
    EXPECT_EQ(KeyAt(steps.FindNext(Search, true)), QStringLiteral("e3"));
    EXPECT_EQ(KeyAt(steps.FindNext(Search, true)), QStringLiteral("e6"));
    EXPECT_EQ(steps.LastSearchItem(), 6);
    // Past the last hit: nothing, and the last hit stays where it was...
    EXPECT_EQ(steps.FindNext(Search, true), -1);
    EXPECT_EQ(steps.LastSearchItem(), 6);
    // ...so "previous" still steps back from it.
    EXPECT_EQ(KeyAt(steps.FindNext(Search, false)), QStringLiteral("e3"));
    EXPECT_EQ(KeyAt(steps.FindNext(Search, false)), QStringLiteral("e1"));
    EXPECT_EQ(steps.FindNext(Search, false), -1);

    // A new search set-up forgets the hit.
    steps.SetUpSearch();
    EXPECT_EQ(steps.LastSearchItem(), -1);
    EXPECT_EQ(steps.FindNext(Search, false), -1);
    EXPECT_EQ(KeyAt(steps.FindNext(Search, true)), QStringLiteral("e1"));
}

TEST_F(EntrySteps, SearchWithWrapGoesOnAtTheOtherEndOnce)
{
    TEntrySteps steps(*Bib, Index);
    // A step stops at the end of the list unless asked to wrap.
    ASSERT_FALSE(steps.Wrap);
    steps.Wrap = true;
    steps.SetUpSearch();
    EXPECT_EQ(KeyAt(steps.FindNext(Search, false)), QStringLiteral("e6")); // from the top, backward
    EXPECT_EQ(KeyAt(steps.FindNext(Search, true)), QStringLiteral("e1"));  // past the end to the top
    EXPECT_EQ(KeyAt(steps.FindNext(Search, false)), QStringLiteral("e6"));

    // A single match is found again from itself; none at all gives -1 with the hit kept.
    TFilter one;
    one.Add(TFilterItem(QStringLiteral("Title"), QStringLiteral("three"), false, foAnd));
    EXPECT_EQ(KeyAt(steps.FindNext(one, true)), QStringLiteral("e3"));
    EXPECT_EQ(KeyAt(steps.FindNext(one, true)), QStringLiteral("e3"));
    TFilter none;
    none.Add(TFilterItem(QStringLiteral("Title"), QStringLiteral("absent"), false, foAnd));
    EXPECT_EQ(steps.FindNext(none, true), -1);
    EXPECT_EQ(KeyAt(steps.LastSearchItem()), QStringLiteral("e3"));

    // Entry types set to none: nothing is found.
    Search.EntryTypes = 0;
    EXPECT_EQ(steps.FindFirst(Search), -1);
}

TEST_F(EntrySteps, SearchGoesOnFromTheSameRowAfterAResort)
{
    TEntrySteps steps(*Bib, Index);
    steps.FindFirst(Search);
    EXPECT_EQ(KeyAt(steps.FindNext(Search, true)), QStringLiteral("e3"));
    // Sorted the other way round: row 3 now holds e4; the hits e6, e3, e1 stand on rows 1, 4, 6.
    std::reverse(Index.begin(), Index.end());
    EXPECT_EQ(steps.LastSearchItem(), 3);
    EXPECT_EQ(KeyAt(steps.FindNext(Search, true)), QStringLiteral("e3"));
    EXPECT_EQ(KeyAt(steps.FindNext(Search, true)), QStringLiteral("e1"));
    EXPECT_EQ(KeyAt(steps.FindNext(Search, false)), QStringLiteral("e3"));
    EXPECT_EQ(KeyAt(steps.FindNext(Search, false)), QStringLiteral("e6"));
}

TEST_F(EntrySteps, MarkedStepsAndCount)
{
    TEntrySteps steps(*Bib, Index);
    steps.Wrap = false;
    EXPECT_EQ(steps.MarkedCount(), 0);
    EXPECT_EQ(steps.NextMarked(true), -1);
    Mark({2, 5, 7});
    EXPECT_EQ(steps.MarkedCount(), 3);
    EXPECT_EQ(steps.LastCheckedItem(), -1);
    EXPECT_EQ(KeyAt(steps.NextMarked(true)), QStringLiteral("e2"));
    EXPECT_EQ(KeyAt(steps.NextMarked(true)), QStringLiteral("e5"));
    EXPECT_EQ(KeyAt(steps.NextMarked(true)), QStringLiteral("e7"));
    EXPECT_EQ(steps.NextMarked(true), -1);
    EXPECT_EQ(KeyAt(steps.NextMarked(false)), QStringLiteral("e5"));

    // A click on a row moves the starting point.
    steps.SetLastCheckedItem(6);
    EXPECT_EQ(KeyAt(steps.NextMarked(false)), QStringLiteral("e5"));
    steps.SetLastCheckedItem(6);
    EXPECT_EQ(KeyAt(steps.NextMarked(true)), QStringLiteral("e7"));

    steps.Wrap = true;
    EXPECT_EQ(KeyAt(steps.NextMarked(true)), QStringLiteral("e2"));
    EXPECT_EQ(KeyAt(steps.NextMarked(false)), QStringLiteral("e7"));

    // Re-sorted: the step goes on from the same row 7, which now holds e0.
    std::reverse(Index.begin(), Index.end());
    steps.Wrap = false;
    EXPECT_EQ(steps.LastCheckedItem(), 7);
    EXPECT_EQ(KeyAt(steps.NextMarked(false)), QStringLiteral("e2"));
}

TEST_F(EntrySteps, RemovedRowsKeepTheRememberedRowsRight)
{
    TEntrySteps steps(*Bib, Index);
    steps.FindFirst(Search);
    EXPECT_EQ(KeyAt(steps.FindNext(Search, true)), QStringLiteral("e3"));
    steps.SetLastCheckedItem(5);
    // A row above the hit goes: the hit is still e3, one row up.
    Bib->DeleteItem(0);
    steps.RowRemoved(0);
    Index.resize(7);
    std::iota(Index.begin(), Index.end(), 0);
    EXPECT_EQ(KeyAt(steps.LastSearchItem()), QStringLiteral("e3"));
    EXPECT_EQ(KeyAt(steps.LastCheckedItem()), QStringLiteral("e5"));
    // The hit's own row goes: the step continues from that row.
    Bib->DeleteItem(2);
    steps.RowRemoved(2);
    Index.resize(6);
    EXPECT_EQ(steps.LastSearchItem(), 2);
    EXPECT_EQ(KeyAt(steps.FindNext(Search, true)), QStringLiteral("e6"));
    // A list that shrank below the remembered row: the step starts from its last row.
    Index.resize(3);
    EXPECT_EQ(steps.LastSearchItem(), 2);

    // A row map longer than the bibliography (a view not yet rebuilt) is walked safely.
    Index.resize(6);
    std::iota(Index.begin(), Index.end(), 0);
    Index.push_back(42);
    Mark({5});
    steps.Wrap = true;
    EXPECT_EQ(KeyAt(steps.NextMarked(true)), QStringLiteral("e7"));
    EXPECT_EQ(KeyAt(steps.NextMarked(true)), QStringLiteral("e7"));
}

TEST(MarkedCountText, Label)
{
    EXPECT_EQ(MarkedCountText(0, 120), QStringLiteral("No entries"));
    EXPECT_EQ(MarkedCountText(3, 120), QStringLiteral("3 entries from 120"));
}
