/*
 * Checks how a bibliography entry is turned into a sequence of styled text runs, and how plain
 * text, HTML and save questions are worded. Most tests add entries from makeItem to a TCoreFixture
 * and pass the added item, together with the fixture's bibliography, to EntryViewRuns. The
 * bibliography is needed because macros such as #PRB are resolved through it. The results are
 * compared with runs written out by hand through run(), including their separators and trailing
 * spaces, so a changed space or line break fails a test.
 */
#include "entrypages/core/EntryView.h"

#include "CoreFixture.h"

#include <gtest/gtest.h>

#include <ostream>

using namespace entrycore_test;

// Readable failures: the run as text/style/size/newline.
void PrintTo(const TViewRun &r, std::ostream *os)
{
    // The style value itself is the index, so the order of the names must follow the values of
    // TRunStyle, and a style added there needs a name here.
    static const char *styles[] = {"regular", "bold", "italic"};
    *os << '"' << r.Text.toStdString() << "\" " << styles[r.Style] << ' ' << r.Size
        << (r.NewLine ? " NL" : "");
}

namespace {

// With newLine left out the following run continues on the same line. The text is read as UTF-8,
// so expected values may hold non-ASCII letters.
TViewRun run(const char *text, TRunStyle style, int size, bool newLine = false)
{
    return TViewRun{QString::fromUtf8(text), style, size, newLine};
}

} // namespace

TEST(EntryView, ArticleRunsWithStatusWordAndBareYear)
{
    TCoreFixture f;
    TBibItem &item = f.Add(makeItem(etArticle, "k",
                                    {{"author", "John Smith and Ann Lee"},
                                     {"title", "Quantum dots"},
                                     {"journal", "\\acc Nature"},
                                     {"volume", "12"},
                                     {"pages", "345-350"},
                                     {"year", "#2013"}}));
    // Separators belong to the run before them: "Vol. 12 " carries the space that keeps it apart
    // from "P. 345-350 ". The prefix \acc in the journal turns into "In print at ", the "and"
    // between authors into a comma, and the year stored as #2013 loses its marker before it is put
    // in brackets.
    const std::vector<TViewRun> expected = {
        run("John Smith, Ann Lee", rsRegular, 10, true),
        run("Quantum dots", rsItalic, 10, true),
        run("In print at Nature, ", rsItalic, 9),
        run("Vol. 12 ", rsBold, 9),
        run("P. 345-350 ", rsRegular, 9),
        run("(2013)", rsBold, 9),
    };
    EXPECT_EQ(EntryViewRuns(item, &f.Bib), expected);
}

TEST(EntryView, MacroJournalShowsWithoutTexBackslashesWhileTheFieldStays)
{
    TCoreFixture f;
    // A leading # marks a value stored without braces: #PRB names a macro to look up, #12 is a
    // bare number. Both kinds have to lose the marker on display.
    TBibItem &item = f.Add(makeItem(
        etArticle, "k",
        {{"author", "A. Author"}, {"title", "T"}, {"journal", "#PRB"}, {"volume", "#12"}, {"pages", "1"}}));
    const std::vector<TViewRun> runs = EntryViewRuns(item, &f.Bib);
    // Stops the test here if the count is wrong, since the lines below index into the vector. The
    // five runs are author, title, journal, volume and pages; the missing year adds none.
    ASSERT_EQ(runs.size(), 5u);
    EXPECT_EQ(runs[2], run("Phys. Rev. B, ", rsItalic, 9));
    EXPECT_EQ(runs[3], run("Vol. 12 ", rsBold, 9));
    // Building the runs must leave the entry alone: the field still holds the macro reference, not
    // the text shown for it.
    EXPECT_EQ(item.GetJournal(), QStringLiteral("#PRB"));

    EXPECT_EQ(f.Bib.GetRefText(item.Index), QStringLiteral("Phys.\\ Rev. B - Vol. #12, Page 1"));
    EXPECT_EQ(DisplayRefText(f.Bib, item.Index), QStringLiteral("Phys. Rev. B - Vol. 12, Page 1"));

    // A braced journal keeps its text as stored.
    item.SetField(QStringLiteral("journal"), QStringLiteral("J.~Chem.\\ Phys."));
    // The backslash that disappears from the text of a macro stays here, as does the tie; only the
    // ", " separator is added.
    EXPECT_EQ(EntryViewRuns(item, &f.Bib)[2].Text, QStringLiteral("J.~Chem.\\ Phys., "));
    // Without a bibliography nothing is resolved.
    EXPECT_EQ(DisplayValue(nullptr, QStringLiteral("#PRB")), QStringLiteral("#PRB"));
    // Just one marker is taken off, so a value whose own text begins with # still shows it: ##5
    // becomes #5.
    EXPECT_EQ(DisplayValue(&f.Bib, QStringLiteral("##5")), QStringLiteral("#5"));
}

TEST(EntryView, BookRunsWithEditorsSeriesAndIsbnOnItsOwnLine)
{
    TCoreFixture f;
    TBibItem &item = f.Add(makeItem(etBook, "k",
                                    {{"author", "Max Born and Emil Wolf"},
                                     {"title", "Principles of Optics"},
                                     {"publisher", "Pergamon"},
                                     {"editor", "Ed One and Ed Two"},
                                     {"series", "Optics Library"},
                                     {"volume", "3"},
                                     {"isbn", "978-0-08-026482-0"},
                                     {"year", "1980"}}));
    // Publisher and editors each close their line, while series and volume share one. The suffix
    // "(ed.)" appears once, after the joined names, and not after each editor.
    const std::vector<TViewRun> expected = {
        run("Max Born, Emil Wolf", rsRegular, 10, true),
        run("Principles of Optics", rsItalic, 10, true),
        run("Pergamon", rsRegular, 9, true),
        run("Ed One, Ed Two (ed.)", rsItalic, 9, true),
        run("Optics Library, ", rsItalic, 9),
        run("Vol. 3 ", rsBold, 9, true), // the ISBN starts a line of its own
        run("ISBN: 978-0-08-026482-0 ", rsRegular, 9),
        run("(1980)", rsBold, 9),
    };
    EXPECT_EQ(EntryViewRuns(item, &f.Bib), expected);
    // NewLine becomes a line break after its run. The space ending "Vol. 3 " therefore stays in
    // front of the break, and the last run, which has no flag, leaves no break at the end.
    EXPECT_EQ(ViewRunsPlainText(expected),
              QStringLiteral("Max Born, Emil Wolf\nPrinciples of Optics\nPergamon\nEd One, Ed Two (ed.)\n"
                             "Optics Library, Vol. 3 \nISBN: 978-0-08-026482-0 (1980)"));

    // Only an ISBN and a year: no empty line before the ISBN.
    TBibItem &bare = f.Add(makeItem(etBook, "k2", {{"isbn", "1"}, {"year", "2000"}}));
    // Author and title keep their runs even when empty, so later runs do not move up. The empty
    // title already ends its line, which is why the ISBN follows directly without a further break.
    const std::vector<TViewRun> short_ = {
        run("", rsRegular, 10, true),
        run("", rsItalic, 10, true),
        run("ISBN: 1 ", rsRegular, 9),
        run("(2000)", rsBold, 9),
    };
    EXPECT_EQ(EntryViewRuns(bare, &f.Bib), short_);
}

TEST(EntryView, InProceedingsRunsWithAbstractKeywordsAndBooktitleLine)
{
    TCoreFixture f;
    TBibItem &item = f.Add(makeItem(etInProceedings, "k",
                                    {{"author", "Ann Lee"},
                                     {"title", "Fast lasers"},
                                     {"abstract", "We show lasers."},
                                     {"keywords", "laser,optics"},
                                     {"booktitle", "Proc. Laser Conf."},
                                     {"publisher", "IEEE"},
                                     {"series", "LNCS"},
                                     {"pages", "1-10"},
                                     {"year", "2005"}}));
    // The labels "Abstract:" and "Keywords:" stand on lines of their own above smaller text. The
    // publisher in brackets closes the booktitle line, so series, pages and year start a new one.
    const std::vector<TViewRun> expected = {
        run("Ann Lee", rsRegular, 10, true), run("Fast lasers", rsItalic, 10, true),
        run("Abstract:", rsBold, 9, true),   run("We show lasers.", rsRegular, 8, true),
        run("Keywords:", rsBold, 9, true),   run("laser,optics", rsRegular, 8, true),
        run("in: ", rsRegular, 9),           run("Proc. Laser Conf.", rsItalic, 9),
        run(" (IEEE)", rsRegular, 9, true),  run("LNCS, ", rsItalic, 9),
        run("P. 1-10 ", rsRegular, 9),       run("(2005)", rsBold, 9),
    };
    EXPECT_EQ(EntryViewRuns(item, &f.Bib), expected);
}

TEST(EntryView, SubmittedJournalAndTexStyleAuthors)
{
    TCoreFixture f;
    // Held in a variable first because TexStyle must be set before the item is handed to the
    // fixture. After the move only the reference returned by Add may be used.
    auto made = makeItem(etArticle, "k",
                         {{"author", "J.~M\\\"uller and A. Lee"}, {"journal", "\\subm Phys. Rev. B"}});
    made->TexStyle = true;
    TBibItem &item = f.Add(std::move(made));
    const std::vector<TViewRun> runs = EntryViewRuns(item, &f.Bib);
    // Author, an empty title and the journal: the missing title still takes its place, so the
    // journal is found at index 2.
    ASSERT_EQ(runs.size(), 3u);
    // With TexStyle set, the tie becomes a plain space and \"u becomes ü in the names.
    EXPECT_EQ(runs[0].Text, QStringLiteral("J. Müller, A. Lee"));
    EXPECT_EQ(runs[2], run("Submitted to Phys. Rev. B, ", rsItalic, 9));
}

TEST(EntryView, HtmlEscapesTextsAndKeepsStyles)
{
    // One run of each style, with characters that HTML reserves in the first. Only that run has
    // NewLine set, so exactly one <br> is expected, and the regular run gets a font size but no
    // weight or style.
    const std::vector<TViewRun> runs = {
        run("<untitled #3> & co", rsItalic, 10, true),
        run("Vol. 12 ", rsBold, 9),
        run("(2001)", rsRegular, 9),
    };
    EXPECT_EQ(ViewRunsHtml(runs, QStringLiteral("Sans")),
              QStringLiteral(
                  "<div style=\"white-space:pre-wrap; font-family:'Sans'\">"
                  "<span style=\"font-size:10pt; font-style:italic\">&lt;untitled #3&gt; &amp; co</span><br>"
                  "<span style=\"font-size:9pt; font-weight:bold\">Vol. 12 </span>"
                  "<span style=\"font-size:9pt\">(2001)</span></div>"));
}

TEST(EntryView, SaveQuestionsNameTheEntryWithoutTexBackslashes)
{
    TCoreFixture f;
    TBibItem &article =
        f.Add(makeItem(etArticle, "k", {{"journal", "#PRB"}, {"volume", "12"}, {"pages", "345"}}));
    // An article with journal data is named by its reference text, with the macro resolved and its
    // backslash removed.
    EXPECT_EQ(SaveEntryQuestion(f.Bib, article.Index),
              QStringLiteral("Save modified entry for \"Phys. Rev. B - Vol. 12, Page 345\"?"));
    TBibItem &book = f.Add(makeItem(etBook, "b", {{"title", "Optics"}}));
    EXPECT_EQ(SaveReferencesQuestion(f.Bib, book.Index),
              QStringLiteral("Save modified references for \"Optics\"?"));
    // Without journal, volume and pages there is no reference to quote, so the title names the
    // article, as it does for the book above.
    TBibItem &empty = f.Add(makeItem(etArticle, "e", {{"title", "Only a title"}}));
    EXPECT_EQ(SaveEntryQuestion(f.Bib, empty.Index),
              QStringLiteral("Save modified entry for \"Only a title\"?"));
}
