#include "EntryListTestUtil.h"

#include "bibdata/TextCompare.h"
#include "entrylist/core/EntrySort.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>

using namespace lorvex::entrylist;

namespace {

TIndexArray Identity(int n)
{
    TIndexArray index(size_t(n), 0);
    std::iota(index.begin(), index.end(), 0);
    return index;
}

QStringList Sorted(const TBibData &bib, const TListColumn &column)
{
    TIndexArray index = Identity(bib.ItemCount());
    SortEntryIndex(bib, index, column);
    return KeysInOrder(bib, index);
}

} // namespace

TEST(EntrySort, NumberTextTable)
{
    struct Case
    {
        QString text;
        int number;
    } cases[] = {
        {QStringLiteral("12"), 12},         {QStringLiteral("100"), 100},
        {QStringLiteral("12a"), 0},         {QString(), 0},
        {QStringLiteral("-3"), -3},         {QStringLiteral("1.5"), 0},
        {QStringLiteral("abc"), 0},         {QStringLiteral(" 7 "), 7},
        {QStringLiteral("99999999999"), 0},
    };
    for (const Case &c : cases)
        EXPECT_EQ(SortNumber(c.text), c.number) << c.text.toStdString();
}

TEST(EntrySort, NumberColumnVersusTextColumn)
{
    const auto bib =
        MakeBib({{QStringLiteral("v100"), etArticle, {{QStringLiteral("volume"), QStringLiteral("100")}}},
                 {QStringLiteral("v12"), etArticle, {{QStringLiteral("volume"), QStringLiteral("12")}}},
                 {QStringLiteral("v12a"), etArticle, {{QStringLiteral("volume"), QStringLiteral("12a")}}},
                 {QStringLiteral("v5"), etArticle, {{QStringLiteral("volume"), QStringLiteral("5")}}},
                 {QStringLiteral("none"), etArticle, {}}});

    // As numbers: 12a and the missing field count as 0 (in either order), then 5 < 12 < 100.
    const QStringList byNumber = Sorted(*bib, {QStringLiteral("Volume"), 50, skNumber});
    EXPECT_EQ(byNumber.mid(2), (QStringList{"v5", "v12", "v100"}));
    EXPECT_TRUE(byNumber.mid(0, 2).contains("v12a") && byNumber.mid(0, 2).contains("none"));

    // As text: "" < "100" < "12" < "12a" < "5".
    EXPECT_EQ(Sorted(*bib, {QStringLiteral("Volume"), 50, skText}),
              (QStringList{"none", "v100", "v12", "v12a", "v5"}));
}

TEST(EntrySort, SpecialCaptionsAndCase)
{
    const auto bib =
        MakeBib({{QStringLiteral("b"), etMisc, {{QStringLiteral("title"), QStringLiteral("beta")}}},
                 {QStringLiteral("C"), etArticle, {{QStringLiteral("title"), QStringLiteral("Alpha")}}},
                 {QStringLiteral("a"), etBook, {{QStringLiteral("title"), QStringLiteral("gamma")}}}});
    struct Case
    {
        TListColumn column;
        QStringList keys;
    } cases[] = {
        // The key column sorts by key, ignoring case, even when marked as a number column.
        {{QStringLiteral("KEY"), 100, skNumber}, {"a", "b", "C"}},
        {{QStringLiteral("Entrytype"), 60, skText}, {"C", "a", "b"}},
        {{QStringLiteral("Title"), 250, skText}, {"C", "b", "a"}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Sorted(*bib, c.column), c.keys) << c.column.Caption.toStdString();
}

TEST(EntrySort, AuthorSortsByWholeField)
{
    // The short author text of "Zoe Adams" would sort before "Brown"; the whole field does not.
    const auto bib = MakeBib(
        {{QStringLiteral("z"), etArticle, {{QStringLiteral("author"), QStringLiteral("Zoe Adams")}}},
         {QStringLiteral("b"), etArticle, {{QStringLiteral("author"), QStringLiteral("Brown, A.")}}}});
    EXPECT_EQ(Sorted(*bib, {QStringLiteral("Author"), 110, skText}), (QStringList{"b", "z"}));
}

TEST(EntrySort, EmptyAndStaleMapsAreSafe)
{
    const auto bib = MakeBib({{QStringLiteral("x"), etArticle, {}}});
    TIndexArray empty;
    SortEntryIndex(*bib, empty, {QStringLiteral("Title"), 50, skText});
    EXPECT_TRUE(empty.empty());

    // A map still holding positions of deleted entries sorts without reading outside the bibliography.
    TIndexArray stale = {5, 0, -1};
    SortEntryIndex(*bib, stale, {QStringLiteral("Title"), 50, skText});
    std::sort(stale.begin(), stale.end());
    EXPECT_EQ(stale, (TIndexArray{-1, 0, 5}));
}

TEST(EntrySort, ManyEqualValuesStayAPermutation)
{
    std::vector<TTestEntry> entries;
    for (int i = 0; i < 500; ++i)
        entries.push_back({QStringLiteral("k%1").arg(i),
                           etArticle,
                           {{QStringLiteral("year"), QString::number(2000 + i % 3)}}});
    const auto bib = MakeBib(entries);
    for (int kind : {int(skText), int(skNumber)}) {
        TIndexArray index = Identity(bib->ItemCount());
        SortEntryIndex(*bib, index, {QStringLiteral("Year"), 50, kind});
        for (size_t i = 1; i < index.size(); ++i)
            EXPECT_LE(bib->GetItemField(index[i - 1], "year"), bib->GetItemField(index[i], "year"));
        std::sort(index.begin(), index.end());
        EXPECT_EQ(index, Identity(bib->ItemCount()));
    }
}

// Enough entries for the collation keys to be made on several threads (one per 20,000 entries,
// up to the number of cores): the order must be the one CompareText gives, and under
// ThreadSanitizer the threads must only read the bibliography.
TEST(EntrySortThread, ParallelKeysGiveTheOrderOfCompareText)
{
    constexpr int Count = 41000;
    const QString words[] = {QStringLiteral("Zebra"),   QStringLiteral("apple"),
                             QStringLiteral("Émile"),   QStringLiteral("émile"),
                             QStringLiteral("Ölfeld"),  QStringLiteral("quantum dots"),
                             QStringLiteral("Quantum"), QStringLiteral("")};
    std::vector<TTestEntry> entries;
    entries.reserve(Count);
    for (int i = 0; i < Count; ++i) {
        const QString title = words[size_t(i % 8)] + QStringLiteral(" %1").arg((i * 7919) % 1000);
        entries.push_back({QStringLiteral("k%1").arg(i), etArticle, {{QStringLiteral("title"), title}}});
    }
    const std::unique_ptr<TBibData> bib = MakeBib(entries);
    TIndexArray index = Identity(Count);
    SortEntryIndex(*bib, index, {QStringLiteral("Title"), 100, skText});

    ASSERT_EQ(index.size(), size_t(Count));
    TIndexArray seen = index;
    std::sort(seen.begin(), seen.end());
    EXPECT_EQ(seen, Identity(Count)); // every entry once
    int wrong = 0;
    for (size_t i = 1; i < index.size(); ++i) {
        const QString a = bib->GetItemField(index[i - 1], QStringLiteral("title"));
        const QString b = bib->GetItemField(index[i], QStringLiteral("title"));
        if (lorvex::CompareText(a, b) > 0 && ++wrong <= 3)
            ADD_FAILURE() << a.toStdString() << " before " << b.toStdString();
    }
    EXPECT_EQ(wrong, 0);
}
