// Matching entries against a filter: relations, the left-to-right chain, empty masks, entry
// types, letter case and the value as the list shows it.

#include "FilterFixture.h"
#include "entrypages/core/Filter.h"

using namespace lorvex::test;

namespace {

const QString Author = QStringLiteral("Author");
const QString Title = QStringLiteral("Title");
const QString Year = QStringLiteral("Year");
const QString Journal = QStringLiteral("Journal");

// Builds a "contains" condition. The operator links it to the result of the conditions before it,
// so it has no effect on the first one in a filter.
TFilterItem Has(const QString &field, const QString &mask, TFilterOperator op = foAnd)
{
    return TFilterItem(field, mask, false, op);
}
// The same condition with the negation flag set; it also holds for an entry that lacks the field.
TFilterItem HasNot(const QString &field, const QString &mask, TFilterOperator op = foAnd)
{
    return TFilterItem(field, mask, true, op);
}

// One row of the table: the filter to build and the keys it must find. Expected is compared as an
// ordered list, so its keys must stand in the order of the entries in the bibliography.
struct TMatchCase
{
    const char *Name;
    std::vector<TFilterItem> Items;
    // A bit mask with one bit per entry type; 0 admits no type, whatever the conditions say.
    TEntryTypes Types;
    QStringList Expected;
};

} // namespace

TEST(FilterMatch, Table)
{
    const auto bib = LoadBib(FilterBib);
    ASSERT_EQ(bib->ItemCount(), 5);
    const QStringList all = {QStringLiteral("a1"), QStringLiteral("a2"), QStringLiteral("b1"),
                             QStringLiteral("c1"), QStringLiteral("m1")};
    const TEntryTypes articleBook = entryTypeBit(etArticle) | entryTypeBit(etBook);
    // The mask "19" stands for a year before 2000: it is contained in 1999 (a1) and 1987 (c1), but
    // not in 2005 (a2) or 2010 (b1). In the chain smith Or jones And 19, a2 passes the first two
    // conditions and then fails on its year, which leaves a1 and c1. The mask "xyz" occurs in no
    // author, so its negation holds for every entry and the entry types alone decide those rows.
    const std::vector<TMatchCase> cases = {
        {"contains, any case",
         {Has(Author, QStringLiteral("smith"))},
         AllEntryTypes,
         {QStringLiteral("a1"), QStringLiteral("a2")}},
        {"contains upper-case mask",
         {Has(Author, QStringLiteral("SMITH"))},
         AllEntryTypes,
         {QStringLiteral("a1"), QStringLiteral("a2")}},
        {"field name in another case",
         {Has(QStringLiteral("aUTHOR"), QStringLiteral("smith"))},
         AllEntryTypes,
         {QStringLiteral("a1"), QStringLiteral("a2")}},
        {"contains not: all others, missing field included",
         {HasNot(Author, QStringLiteral("smith"))},
         AllEntryTypes,
         {QStringLiteral("b1"), QStringLiteral("c1"), QStringLiteral("m1")}},
        {"empty mask is contained in nothing", {Has(Author, QString())}, AllEntryTypes, {}},
        {"contains not an empty mask holds always", {HasNot(Author, QString())}, AllEntryTypes, all},
        {"no conditions match nothing", {}, AllEntryTypes, {}},
        {"non-ASCII lower against upper",
         {Has(Title, QStringLiteral("\u00fcber \u00e4nderungen"))},
         AllEntryTypes,
         {QStringLiteral("a1")}},
        {"non-ASCII upper against lower",
         {Has(Author, QStringLiteral("M\u00dcLLER"))},
         AllEntryTypes,
         {QStringLiteral("b1")}},
        {"accented capital",
         {Has(Title, QStringLiteral("\u00e9tudes"))},
         AllEntryTypes,
         {QStringLiteral("b1")}},
        {"bare year read without its marker",
         {Has(Year, QStringLiteral("19"))},
         AllEntryTypes,
         {QStringLiteral("a1"), QStringLiteral("c1")}},
        {"storage marker is not part of the value", {Has(Year, QStringLiteral("#"))}, AllEntryTypes, {}},
        {"braced text beginning with # keeps its #",
         {Has(Title, QStringLiteral("#hash"))},
         AllEntryTypes,
         {QStringLiteral("m1")}},
        {"macro resolved",
         {Has(Journal, QStringLiteral("Geophysical"))},
         AllEntryTypes,
         {QStringLiteral("a1")}},
        {"macro name itself is not shown", {Has(Journal, QStringLiteral("jgg"))}, AllEntryTypes, {}},
        // (A or B) and C; with And binding first it would be A or (B and C) = a1, a2, c1.
        {"A, B (Or), C (And) is (A or B) and C",
         {Has(Author, QStringLiteral("smith")), Has(Author, QStringLiteral("jones"), foOr),
          Has(Year, QStringLiteral("19"), foAnd)},
         AllEntryTypes,
         {QStringLiteral("a1"), QStringLiteral("c1")}},
        // (A and B) or C; with Or binding first it would be A and (B or C) = a2.
        {"A, B (And), C (Or) is (A and B) or C",
         {Has(Author, QStringLiteral("smith")), Has(Year, QStringLiteral("2005"), foAnd),
          Has(Title, QStringLiteral("notes"), foOr)},
         AllEntryTypes,
         {QStringLiteral("a2"), QStringLiteral("m1")}},
        {"operator of the first condition is ignored",
         {Has(Author, QStringLiteral("jones"), foOr)},
         AllEntryTypes,
         {QStringLiteral("a2"), QStringLiteral("c1")}},
        {"negated condition in a chain",
         {Has(Author, QStringLiteral("jones")), HasNot(Year, QStringLiteral("19"), foAnd)},
         AllEntryTypes,
         {QStringLiteral("a2")}},
        {"entry types limit the result",
         {HasNot(Author, QStringLiteral("xyz"))},
         articleBook,
         {QStringLiteral("a1"), QStringLiteral("a2"), QStringLiteral("b1")}},
        {"no entry types: nothing", {HasNot(Author, QStringLiteral("xyz"))}, 0, {}},
    };
    for (const TMatchCase &c : cases) {
        TFilter filter;
        filter.EntryTypes = c.Types;
        filter.Items = c.Items;
        // Positions are turned into keys so that a failure names the entries, and c.Name tells
        // which row of the table failed.
        EXPECT_EQ(KeysOf(*bib, MatchingEntries(*bib, filter)), c.Expected) << c.Name;
        // The one-entry form agrees with the walk.
        QStringList single;
        // Goes through the entries in ascending order, because the list of keys built here is
        // compared in order too.
        for (int i = 0; i < bib->ItemCount(); ++i) {
            if (filter.Matches(*bib, *bib->ReadItem(i)))
                single << bib->GetKey(i);
        }
        EXPECT_EQ(single, c.Expected) << c.Name;
    }
}

TEST(FilterMatch, NewFilterAcceptsAllTypesAndHasNoConditions)
{
    const TFilter filter;
    EXPECT_EQ(filter.EntryTypes, AllEntryTypes);
    // Empty refers to the conditions alone: all types are admitted, yet such a filter matches
    // nothing, as the table shows.
    EXPECT_TRUE(filter.IsEmpty());
}

TEST(FilterMatch, ApplyMarksExactlyTheMatchesAndEmptyFilterUnmarksAll)
{
    const auto bib = LoadBib(FilterBib);
    // Everything is marked beforehand so that the test also proves marks are taken away: b1, c1
    // and m1 must lose theirs, not merely stay unmarked.
    bib->SelectAll(true);
    TFilter filter;
    filter.Add(Has(Author, QStringLiteral("smith")));
    // The return value is the number of matches, here a1 and a2, not the number of marks that
    // changed.
    EXPECT_EQ(MarkMatchingEntries(*bib, filter), 2);
    QStringList marked;
    for (int i = 0; i < bib->ItemCount(); ++i) {
        if (bib->ReadItem(i)->Selected)
            marked << bib->GetKey(i);
    }
    EXPECT_EQ(marked, (QStringList{QStringLiteral("a1"), QStringLiteral("a2")}));

    filter.Clear();
    EXPECT_EQ(filter.EntryTypes, AllEntryTypes);
    // The marks on a1 and a2 from the first call must go as well. SelectedCount then confirms this
    // from the bibliography itself, apart from the returned number.
    EXPECT_EQ(MarkMatchingEntries(*bib, filter), 0);
    EXPECT_EQ(bib->SelectedCount(), 0);
}

TEST(FilterMatch, MatcherSeesMacroValuesOfItsOwnBibliography)
{
    // The same stored value means different texts in two files: the cache is per bibliography.
    const auto one = LoadBib("@string{j = {Alpha Journal}}\n@article{x, journal = j}\n");
    // Both entries have the same key and the same journal reference j; only the @string text
    // differs. The first bibliography is searched before the second, so a resolved text kept by
    // stored value alone would still give "Alpha Journal" here and miss "beta".
    const auto two = LoadBib("@string{j = {Beta Journal}}\n@article{x, journal = j}\n");
    TFilter filter;
    filter.Add(Has(Journal, QStringLiteral("beta")));
    EXPECT_TRUE(MatchingEntries(*one, filter).empty());
    // The result holds positions in the bibliography, so its single entry is 0.
    EXPECT_EQ(MatchingEntries(*two, filter), std::vector<int>{0});
}

TEST(FilterMatch, MoveAndDeleteReorderConditions)
{
    TFilter filter;
    for (const char *m : {"a", "b", "c", "d"})
        filter.Add(Has(Author, QString::fromLatin1(m)));
    // Joins the one-letter masks into a word that shows the current order. The filter is captured
    // by reference, so each call sees the moves and deletions made since the last one.
    auto masks = [&filter] {
        QString s;
        for (const TFilterItem &i : filter.Items)
            s += i.Mask;
        return s;
    };
    // The second argument is the index the condition has afterwards, counted with it already taken
    // out: a leaves abcd, and put back at index 2 of bcd it gives bcad.
    filter.Move(0, 2);
    EXPECT_EQ(masks(), QStringLiteral("bcad"));
    // Moving towards the front works the same way: d goes from index 3 to index 1, and c and a
    // shift back by one.
    filter.Move(3, 1);
    EXPECT_EQ(masks(), QStringLiteral("bdca"));
    filter.Move(1, 99); // clamped to the end
    EXPECT_EQ(masks(), QStringLiteral("bcad"));
    filter.Move(-1, 0); // nothing selected: nothing moves
    // Index 7 lies past the four conditions, so nothing is deleted; the check below covers this
    // call and the move before it.
    filter.Delete(7);
    EXPECT_EQ(masks(), QStringLiteral("bcad"));
    // Removes c at index 1; the remaining conditions keep their order.
    filter.Delete(1);
    EXPECT_EQ(masks(), QStringLiteral("bad"));
}
