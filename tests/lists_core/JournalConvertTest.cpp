/*
 * Checks the conversion of journal names without a dialog, from collecting candidates through
 * their review to writing the entries. ConvertJournalNames hands the candidates to a callback,
 * which stands in for the user and can build a TConvertReview on them; the review writes its
 * decisions back into those same candidates. True from the callback lets the names be written,
 * false gives -1 and leaves the entries alone. Two tests call CollectJournalNames themselves to
 * look at single candidates, and one of them ends with ApplyJournalNames.
 */
#include "lists/core/JournalConvert.h"
#include "lists/core/ConvertReview.h"

#include "ListsFixture.h"

#include <gtest/gtest.h>

using namespace lists_test;

namespace {

struct ConvertFixture : ::testing::Test
{
    TJournalList journals;
    TBibData bib{QString(), false};
    void SetUp() override { fillJournals(journals); }

    QString journalOf(int i) const { return bib.ReadItem(i)->GetJournal(); }
};

} // namespace

// The fixture's names must rate as their names say, or the cases below test something else.
TEST_F(ConvertFixture, FixtureNamesRateAsIntended)
{
    const struct
    {
        QString name;
        int rating;
    } cases[] = {{rated96(), 96}, {rated90(), 90}, {rated84(), 84}};
    for (const auto &c : cases) {
        // Preset to values that no case expects, so a search that sets nothing cannot pass.
        int index = -1, rating = 0;
        journals.FindSimilar(c.name, index, rating);
        EXPECT_EQ(index, 3);
        EXPECT_EQ(rating, c.rating);
    }
}

TEST_F(ConvertFixture, ShortFormLeavesShortNamesAndConvertsLongOnesWithoutRows)
{
    addArticle(bib, QStringLiteral("Phys. Rev. B"));
    addArticle(bib, QStringLiteral("applied physics letters"));
    addArticle(bib, QStringLiteral("Physical Review B"));
    addArticle(bib, QStringLiteral("Physical Review B"), false); // not marked
    addArticle(bib, QString());                                  // no journal

    // Stay at -1 if the callback is not called, which the checks below would notice.
    int rows = -1, counted = -1;
    const int result = ConvertJournalNames(bib, journals, true, [&](TJournalCandidates &c, bool AShort) {
        EXPECT_TRUE(AShort);
        const TConvertReview review(c, journals, AShort);
        rows = review.RowCount();
        counted = review.CandidateCount();
        return true;
    });
    // Of five articles, the first is short already, the fourth is not marked and the fifth has no
    // journal. That leaves the second and third.
    EXPECT_EQ(result, 2); // one candidate per entry of a known long name
    EXPECT_EQ(rows, 0);   // nothing to review: the yes/no question decides
    EXPECT_EQ(counted, 2);
    EXPECT_EQ(journalOf(0), QStringLiteral("Phys. Rev. B"));
    // Known names match without regard to case, and the result takes the spelling of the journal
    // list.
    EXPECT_EQ(journalOf(1), QStringLiteral("Appl. Phys. Lett."));
    EXPECT_EQ(journalOf(2), QStringLiteral("Phys. Rev. B"));
    EXPECT_EQ(journalOf(3), QStringLiteral("Physical Review B"));
    EXPECT_EQ(bib.ReadItem(1)->Tag, 1);

    // Once all are short, there is nothing left to do and no review.
    bool asked = false;
    // The assignment is also the callback's answer, so a call would both be noticed and count as
    // OK. The unmarked long name left in the list does not bring one about.
    EXPECT_EQ(
        ConvertJournalNames(bib, journals, true, [&](TJournalCandidates &, bool) { return asked = true; }),
        0);
    EXPECT_FALSE(asked);
}

TEST_F(ConvertFixture, LongFormAndMacros)
{
    TBibData parsed(QString(), false);
    ASSERT_TRUE(parsed.LoadFromBytes("@string{prb = {Phys. Rev. B}}\n"
                                     "@article{a, journal = prb}\n"
                                     "@article{b, journal = {Nature}}\n"));
    // Unmarked entries are passed over, so the parsed ones must be marked first.
    parsed.SelectAll(true);
    EXPECT_EQ(ConvertJournalNames(parsed, journals, false, [](TJournalCandidates &, bool) { return true; }),
              1);
    // The macro stands for the short name, and that text is what gets matched; the entry then
    // holds the long name.
    EXPECT_EQ(parsed.ReadItem(0)->GetJournal(), QStringLiteral("Physical Review B"));
    EXPECT_EQ(parsed.ReadItem(1)->GetJournal(), QStringLiteral("Nature")); // long and short alike
}

TEST_F(ConvertFixture, RatingsDecideBetweenTakenSuggestedAndUnknown)
{
    addArticle(bib, rated96());
    addArticle(bib, rated90());
    addArticle(bib, rated84());
    TJournalCandidates c = CollectJournalNames(bib, journals, true);
    ASSERT_EQ(c.size(), 3u);
    // A name taken without review has its new name filled in and its rating raised from 96 to 100.
    // At 90 the new name stays empty and just the abbreviation of the similar journal is noted.
    EXPECT_EQ(c[0].Hits.NewName, QStringLiteral("Q. B.")); // 96: the same journal
    EXPECT_EQ(c[0].Hits.Rating, 100);
    EXPECT_EQ(c[1].Hits.NewName, QString());
    EXPECT_EQ(c[1].Hits.Rating, 90);
    EXPECT_EQ(c[1].Hits.JournalAbbrev, QStringLiteral("QB__"));
    EXPECT_EQ(c[2].Hits.Rating, 84);

    const TConvertReview review(c, journals, true);
    // Three candidates but two rows: the one that already has a new name needs no review.
    ASSERT_EQ(review.RowCount(), 2);
    // Sorted by the name found: "Qbcd..." before "Qbcdlm...".
    EXPECT_EQ(review.Rows()[0].Found, rated90());
    EXPECT_EQ(review.Rows()[0].Shown, QStringLiteral("Q. B."));
    EXPECT_EQ(review.Rows()[0].Mark, TConvertReview::rmSuggestion);
    EXPECT_EQ(review.Rows()[1].Found, rated84());
    EXPECT_EQ(review.Rows()[1].Shown, QString());
    EXPECT_EQ(review.Rows()[1].Mark, TConvertReview::rmNoSuggestion);
    // The first row is selected from the start, so Accept works without a Select before it.
    EXPECT_EQ(review.Selected(), 0);
}

TEST_F(ConvertFixture, OneRowForOneUnknownNameAndAcceptRewritesEveryEntry)
{
    addArticle(bib, rated90());
    addArticle(bib, QStringLiteral("Nature"));
    // Differs in case alone, so it shares the candidate of the other two instead of getting a row
    // of its own.
    addArticle(bib, rated90().toUpper());
    addArticle(bib, rated90());
    const int result = ConvertJournalNames(bib, journals, true, [&](TJournalCandidates &c, bool AShort) {
        TConvertReview review(c, journals, AShort);
        EXPECT_EQ(review.RowCount(), 1);
        EXPECT_TRUE(review.Accept());
        EXPECT_EQ(review.Rows()[0].Mark, TConvertReview::rmChanged);
        return true;
    });
    // Counts the candidate, not the three entries rewritten through it.
    EXPECT_EQ(result, 1);
    for (const int i : {0, 2, 3}) {
        EXPECT_EQ(journalOf(i), QStringLiteral("Q. B."));
        // Tag ends as the journal's index in the list, the same 3 that FindSimilar gives for these
        // names.
        EXPECT_EQ(bib.ReadItem(i)->Tag, 3);
    }
    EXPECT_EQ(journalOf(1), QStringLiteral("Nature"));
}

TEST_F(ConvertFixture, CancelledReviewChangesNothing)
{
    addArticle(bib, QStringLiteral("Physical Review B"));
    addArticle(bib, rated90());
    EXPECT_EQ(ConvertJournalNames(bib, journals, true,
                                  [&](TJournalCandidates &c, bool AShort) {
                                      TConvertReview review(c, journals, AShort);
                                      // Changes the candidate alone. As the callback then returns
                                      // false, neither this name nor the known long one reaches
                                      // the entries.
                                      review.Accept();
                                      return false;
                                  }),
              -1);
    EXPECT_EQ(journalOf(0), QStringLiteral("Physical Review B"));
    EXPECT_EQ(journalOf(1), rated90());
}

TEST_F(ConvertFixture, ReviewStepsActOnTheSelectedRowOnly)
{
    addArticle(bib, rated90());
    addArticle(bib, rated84());
    TJournalCandidates c = CollectJournalNames(bib, journals, true);
    TConvertReview review(c, journals, true);
    // References into the vector show what the review writes to the caller's candidates. They hold
    // as long as the vector does not grow.
    TJournalHits &h90 = c[0].Hits;
    TJournalHits &h84 = c[1].Hits;

    // Undo right after Accept: suggestion shown again, not changed, not converted.
    ASSERT_TRUE(review.Accept());
    EXPECT_EQ(h90.NewName, QStringLiteral("Q. B."));
    ASSERT_TRUE(review.CanUndo());
    ASSERT_TRUE(review.Undo());
    EXPECT_FALSE(review.CanUndo());
    EXPECT_EQ(review.Rows()[0].Shown, QStringLiteral("Q. B."));
    EXPECT_EQ(review.Rows()[0].Mark, TConvertReview::rmSuggestion);
    EXPECT_EQ(h90.NewName, QString());
    // There is one step to take back, so a second Undo finds nothing.
    EXPECT_FALSE(review.Undo());

    // Replace by a known journal, then a click in the rows ends the chance to undo.
    review.Select(1);
    EXPECT_FALSE(review.Accept()); // no suggestion to take
    EXPECT_FALSE(review.CanUndo());
    // The number is an index in the journal list, where "Nature" has 2; the Tag checked at the end
    // is the same 2.
    ASSERT_TRUE(review.Replace(2));
    EXPECT_EQ(review.Rows()[1].Shown, QStringLiteral("Nature"));
    EXPECT_EQ(h84.NewName, QStringLiteral("Nature"));
    EXPECT_EQ(h84.JournalAbbrev, QStringLiteral("NAT_"));
    // Selecting the same row again is enough to end the undo, and the replacement stays.
    review.Select(1);
    EXPECT_FALSE(review.Undo());
    EXPECT_EQ(h84.NewName, QStringLiteral("Nature"));

    // Without a selected row nothing happens.
    review.Select(-1);
    EXPECT_FALSE(review.Accept());
    EXPECT_FALSE(review.Replace(0));
    EXPECT_FALSE(review.Undo());
    EXPECT_EQ(h90.NewName, QString());
    EXPECT_FALSE(review.Replace(99)); // and no journal outside the list

    // Writes the candidates as the review left them: the first has no new name after the undo, so
    // its entry keeps the old one.
    ApplyJournalNames(bib, journals, c);
    EXPECT_EQ(journalOf(0), rated90());
    EXPECT_EQ(journalOf(1), QStringLiteral("Nature"));
    EXPECT_EQ(bib.ReadItem(1)->Tag, 2);
}
