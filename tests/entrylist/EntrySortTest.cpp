/*
 * These tests sort row maps, which are arrays of entry positions, by one list column and check the
 * resulting order through the entries' keys. Most build a small bibliography in memory, start from
 * the map 0, 1, 2 and so on, let SortEntryIndex rearrange it in place, and translate it back to
 * keys. Two tests parse BibTeX text instead, because the stored form of a value then depends on
 * how it was written in the source. The bibliography is not reordered by a sort; the map alone
 * carries the order, so each sort that relies on file order for ties needs a fresh map.
 */
#include "EntryListTestUtil.h"

#include "bibdata/TextCompare.h"
#include "entrylist/core/DisplayText.h"
#include "entrylist/core/EntrySort.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>

using namespace lorvex::entrylist;

namespace {

TIndexArray Identity(int n)
{
    // Parentheses pick the constructor taking a count and a value; the zeros are then overwritten
    // with 0 to n - 1. With n = 3 the map is 0, 1, 2, and with n = 0 it stays empty.
    TIndexArray index(size_t(n), 0);
    std::iota(index.begin(), index.end(), 0);
    return index;
}

// Leaves out the direction argument of SortEntryIndex, so this helper covers ascending order;
// tests of descending order build their own map.
QStringList Sorted(const TBibData &bib, const TListColumn &column)
{
    TIndexArray index = Identity(bib.ItemCount());
    SortEntryIndex(bib, index, column);
    return KeysInOrder(bib, index);
}

} // namespace

TEST(EntrySort, NumberTextTable)
{
    // The whole text has to be a number: "12a" gives 0, not 12, while blanks around the digits are
    // accepted. The last row is too large for a 32-bit int and also counts as 0 instead of
    // wrapping round.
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
    // Each key repeats its volume, so the expected lists below can be read directly as values.
    const auto bib =
        MakeBib({{QStringLiteral("v100"), etArticle, {{QStringLiteral("volume"), QStringLiteral("100")}}},
                 {QStringLiteral("v12"), etArticle, {{QStringLiteral("volume"), QStringLiteral("12")}}},
                 {QStringLiteral("v12a"), etArticle, {{QStringLiteral("volume"), QStringLiteral("12a")}}},
                 {QStringLiteral("v5"), etArticle, {{QStringLiteral("volume"), QStringLiteral("5")}}},
                 {QStringLiteral("none"), etArticle, {}}});

    // As numbers: 12a and the missing field count as 0 (in either order), then 5 < 12 < 100.
    const QStringList byNumber = Sorted(*bib, {QStringLiteral("Volume"), 50, skNumber});
    // Positions 0 and 1 hold the two entries that count as 0, so the strict comparison starts at
    // position 2.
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
    // The three columns each demand a different order from the same entries. A plain comparison of
    // character codes would put the key "C" before "a", so the first row also shows that case is
    // ignored; the second expects article, book, misc.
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
    // Compared from the first letter of the field, "Brown, A." comes before "Zoe Adams", so b
    // leads although z was added first.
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
    // With one entry in the bibliography, only position 0 exists; 5 and -1 lie outside on either
    // side.
    SortEntryIndex(*bib, stale, {QStringLiteral("Title"), 50, skText});
    // Where the stale positions end up is left open: the map is put in numeric order first, so the
    // check is that all three values survive.
    std::sort(stale.begin(), stale.end());
    EXPECT_EQ(stale, (TIndexArray{-1, 0, 5}));
}

TEST(EntrySort, ManyEqualValuesStayAPermutation)
{
    std::vector<TTestEntry> entries;
    // Years cycle through 2000, 2001 and 2002, so each value is shared by at least 166 entries and
    // nearly all comparisons within a group are ties.
    for (int i = 0; i < 500; ++i)
        entries.push_back({QStringLiteral("k%1").arg(i),
                           etArticle,
                           {{QStringLiteral("year"), QString::number(2000 + i % 3)}}});
    const auto bib = MakeBib(entries);
    // The same data goes through both the text and the number comparison, each time from a fresh
    // map.
    for (int kind : {int(skText), int(skNumber)}) {
        TIndexArray index = Identity(bib->ItemCount());
        SortEntryIndex(*bib, index, {QStringLiteral("Year"), 50, kind});
        // Comparing the years as strings is valid for both kinds because they all have four
        // digits, so text order and numeric order agree.
        for (size_t i = 1; i < index.size(); ++i)
            EXPECT_LE(bib->GetItemField(index[i - 1], "year"), bib->GetItemField(index[i], "year"));
        // This destroys the sorted order, so it has to follow the loop above. A lost or doubled
        // position would make the result differ from 0 to 499.
        std::sort(index.begin(), index.end());
        EXPECT_EQ(index, Identity(bib->ItemCount()));
    }
}

// Enough entries for the collation keys to be made on several threads (one per 20,000 entries,
// up to the number of cores): the order must be the one CompareText gives, and under
// ThreadSanitizer the threads must only read the bibliography.
TEST(EntrySortThread, ParallelKeysGiveTheOrderOfCompareText)
{
    // Just above twice 20,000, so the work exceeds one thread's share.
    constexpr int Count = 41000;
    // Upper and lower case, accented initials and an empty word are mixed because plain character
    // codes would order them differently from a collation: "É" has a higher code than "Z".
    const QString words[] = {QStringLiteral("Zebra"),   QStringLiteral("apple"),
                             QStringLiteral("Émile"),   QStringLiteral("émile"),
                             QStringLiteral("Ölfeld"),  QStringLiteral("quantum dots"),
                             QStringLiteral("Quantum"), QStringLiteral("")};
    std::vector<TTestEntry> entries;
    entries.reserve(Count);
    for (int i = 0; i < Count; ++i) {
        // For i = 1 this gives "apple 919", for i = 2 "Émile 838". Word and number both repeat
        // after 1000 steps, so there are 1000 distinct titles with 41 copies each, and ties are
        // frequent. The product stays below 325 million and fits an int.
        const QString title = words[size_t(i % 8)] + QStringLiteral(" %1").arg((i * 7919) % 1000);
        entries.push_back({QStringLiteral("k%1").arg(i), etArticle, {{QStringLiteral("title"), title}}});
    }
    const std::unique_ptr<TBibData> bib = MakeBib(entries);
    TIndexArray index = Identity(Count);
    SortEntryIndex(*bib, index, {QStringLiteral("Title"), 100, skText});

    ASSERT_EQ(index.size(), size_t(Count));
    // A copy is sorted because the loop below still needs index in title order.
    TIndexArray seen = index;
    std::sort(seen.begin(), seen.end());
    EXPECT_EQ(seen, Identity(Count)); // every entry once
    int wrong = 0;
    for (size_t i = 1; i < index.size(); ++i) {
        const QString a = bib->GetItemField(index[i - 1], QStringLiteral("title"));
        const QString b = bib->GetItemField(index[i], QStringLiteral("title"));
        // Equal neighbours are accepted, since only a result above 0 is a wrong order. The
        // increment runs for every wrong pair, but just the first three are printed, which keeps a
        // badly failing run readable.
        if (lorvex::CompareText(a, b) > 0 && ++wrong <= 3)
            ADD_FAILURE() << a.toStdString() << " before " << b.toStdString();
    }
    EXPECT_EQ(wrong, 0);
}

namespace {

// A bibliography read from BibTeX text, as a file would give it.
std::unique_ptr<TBibData> ReadBib(const char *text)
{
    // EXPECT_TRUE is used because the ASSERT macros need a function returning void. A failed load
    // therefore still returns the object, and callers assert the entry count before they rely on
    // its contents.
    auto bib = std::make_unique<TBibData>(QString(), true);
    EXPECT_TRUE(bib->LoadFromBytes(QByteArray(text)));
    return bib;
}

} // namespace

TEST(EntryDisplay, ValuesAsTheyRead)
{
    const auto bib = ReadBib("@string{stoc = {Symposium on Theory of Computing}}\r\n"
                             "@inproceedings{p1,\r\n  year = 1986,\r\n"
                             "  booktitle = \"Proc. Fifteenth Annual \" # stoc,\r\n"
                             "  author = {{\\'{E}}douard Lucas},\r\n  month = jan,\r\n"
                             "  note = {##1 hit},\r\n}\r\n");
    // Stops the test here if parsing gave another count, because entry 0 is read next.
    ASSERT_EQ(bib->ItemCount(), 1);
    const TBibItem *item = bib->ReadItem(0);
    // The cases cover a bare number, a quoted text joined to a defined macro, a LaTeX accent
    // turned into one character, an undefined macro and a field the entry lacks.
    const struct
    {
        const char *field;
        QString shown;
    } cases[] = {
        {"year", QStringLiteral("1986")},
        {"booktitle", QStringLiteral("Proc. Fifteenth Annual Symposium on Theory of Computing")},
        {"author", QString(QChar(0xC9)) + QStringLiteral("douard Lucas")},
        {"month", QStringLiteral("jan")}, // a macro the file does not define shows its name
        {"title", QString()},
    };
    for (const auto &c : cases)
        EXPECT_EQ(DisplayValue(*bib, item->GetField(QLatin1String(c.field))), c.shown) << c.field;
    // The stored forms are left as they are.
    EXPECT_EQ(item->GetField(QStringLiteral("year")), QStringLiteral("#1986"));
    // The joined value keeps its leading "#" in storage just like the bare year; DisplayValue
    // works out the readable text without changing the entry.
    EXPECT_TRUE(item->GetField(QStringLiteral("booktitle")).startsWith(QLatin1Char('#')));
}

TEST(EntrySort, BareYearsSortAsNumbers)
{
    // Bare, braced and quoted years are mixed so that their stored forms differ. The lengths
    // differ too: as text "987" would come last, as a number it comes second.
    const auto bib = ReadBib("@article{a, year = 1999}\r\n@article{b, year = {2001}}\r\n"
                             "@article{c, year = 987}\r\n@article{d, year = \"2000\"}\r\n"
                             "@article{e, year = 12}\r\n");
    ASSERT_EQ(bib->ItemCount(), 5);
    EXPECT_EQ(Sorted(*bib, {QStringLiteral("Year"), 50, skNumber}), (QStringList{"e", "c", "a", "d", "b"}));
    // The "#" marking a bare value is skipped; read as ordinary text it would make every such year
    // count as 0.
    EXPECT_EQ(SortNumber(QStringLiteral("#1986")), 1986);
}

TEST(EntrySort, StableInBothDirections)
{
    // Equal titles keep the file order, ascending and descending alike.
    const auto bib =
        MakeBib({{QStringLiteral("x1"), etArticle, {{QStringLiteral("title"), QStringLiteral("Same")}}},
                 {QStringLiteral("y1"), etArticle, {{QStringLiteral("title"), QStringLiteral("Other")}}},
                 {QStringLiteral("x2"), etArticle, {{QStringLiteral("title"), QStringLiteral("same")}}},
                 {QStringLiteral("y2"), etArticle, {{QStringLiteral("title"), QStringLiteral("Other")}}},
                 {QStringLiteral("x3"), etArticle, {{QStringLiteral("title"), QStringLiteral("Same")}}},
                 {QStringLiteral("n1"), etArticle, {{QStringLiteral("year"), QStringLiteral("5")}}},
                 {QStringLiteral("n2"), etArticle, {{QStringLiteral("year"), QStringLiteral("5")}}}});
    const TListColumn title{QStringLiteral("Title"), 50, skText};
    const TListColumn year{QStringLiteral("Year"), 50, skNumber};
    // The entries without a title come first as empty text, and "Same" and "same" are equal, so
    // x1, x2, x3 keep their file order.
    EXPECT_EQ(Sorted(*bib, title), (QStringList{"n1", "n2", "y1", "y2", "x1", "x2", "x3"}));
    TIndexArray index = Identity(bib->ItemCount());
    SortEntryIndex(*bib, index, title, true);
    // Groups are reversed but their members are not. Simply reading the ascending result backwards
    // would give x3, x2, x1 and fail.
    EXPECT_EQ(KeysInOrder(*bib, index), (QStringList{"x1", "x2", "x3", "y1", "y2", "n1", "n2"}));
    // Starting again from file order matters: a stable sort of the previous result would keep the
    // title order among equal years.
    index = Identity(bib->ItemCount());
    SortEntryIndex(*bib, index, year, true);
    EXPECT_EQ(KeysInOrder(*bib, index), (QStringList{"n1", "n2", "x1", "y1", "x2", "y2", "x3"}));
    // Many equal values: still the file order.
    std::vector<TTestEntry> many;
    // Keys are padded to three digits so that text order equals file order; unpadded, "k10" would
    // come before "k2".
    for (int i = 0; i < 500; ++i)
        many.push_back({QStringLiteral("k%1").arg(i, 3, 10, QLatin1Char('0')),
                        etArticle,
                        {{QStringLiteral("journal"), i % 2 ? QStringLiteral("B") : QStringLiteral("A")}}});
    const auto big = MakeBib(many);
    const QStringList keys = Sorted(*big, {QStringLiteral("Journal"), 50, skText});
    // The 250 even entries have journal "A" and fill positions 0 to 249, so the loop stays inside
    // that group. The next pair would be k498 and k001, where the keys rightly fall.
    for (int i = 1; i < 250; ++i)
        EXPECT_LT(keys.at(i - 1), keys.at(i));
}
