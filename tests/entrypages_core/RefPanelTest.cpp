/*
 * Checks the reference panel, which shows an entry's source data in boxes and writes them back.
 * LoadRefPanel fills the boxes from the fields and WriteRefPanel stores them; UpdateEntryData does
 * the same storing as part of a whole update with entry type, key and PDF folder. The status words
 * "\subm" and "\acc" live inside the journal field and are split off for the panel. JournalIndex
 * in the panel and Tag in the entry are both positions in the journal list, with -1 for none. The
 * last parts cover PDF folders, the number parts of keys, the undo copy and the journal pickers.
 */
#include "entrypages/core/RefPanel.h"
#include "entrypages/core/EntrySnapshot.h"
#include "entrypages/core/KeyProposal.h"

#include "CoreFixture.h"

#include <gtest/gtest.h>

using namespace entrycore_test;

// A status word counts only with its backslash and at the start of the field, in any letter case;
// "Acc. Chem. Res." is thus a plain name. The name is what follows the first blank. Joining writes
// the word in lower case, so "\SUBM" does not survive a round trip as typed.
TEST(StatusWords, SplitJoinAndViewText)
{
    struct Case
    {
        const char *field;
        TPubStatus status;
        const char *name;
    };
    const Case cases[] = {
        {"\\subm Phys. Rev. B", psSubmitted, "Phys. Rev. B"},
        {"\\SUBM Nature", psSubmitted, "Nature"},
        {"\\acc Nature", psInPrint, "Nature"},
        {"\\Acc", psInPrint, ""}, // no blank: nothing is left of the name
        {"Nature", psNone, "Nature"},
        {"Acc. Chem. Res.", psNone, "Acc. Chem. Res."},
    };
    for (const Case &c : cases) {
        const TJournalStatus s = SplitJournalStatus(QString::fromUtf8(c.field));
        EXPECT_EQ(s.Status, c.status) << c.field;
        EXPECT_EQ(s.Name, QString::fromUtf8(c.name)) << c.field;
    }
    EXPECT_EQ(JoinJournalStatus(psSubmitted, QStringLiteral("Nature")), QStringLiteral("\\subm Nature"));
    EXPECT_EQ(JoinJournalStatus(psInPrint, QStringLiteral("Nature")), QStringLiteral("\\acc Nature"));
    EXPECT_EQ(JoinJournalStatus(psNone, QStringLiteral("Nature")), QStringLiteral("Nature"));
    // Text for display, not for storing: the word is replaced by a phrase that reads on into the
    // journal's name.
    EXPECT_EQ(StatusWordsAsText(QStringLiteral("\\ACC Nature")), QStringLiteral("In print at Nature"));
    EXPECT_EQ(StatusWordsAsText(QStringLiteral("\\subm Nature")), QStringLiteral("Submitted to Nature"));
}

// The status word stays in the journal field while volume and page are empty, and
// goes when a volume is entered.
TEST(StatusWords, InAndOutOfTheJournalFieldOnUpdate)
{
    TCoreFixture f;
    TBibItem &item = f.Add(
        makeItem(etArticle, "PRB-2013-000001", {{"journal", "\\subm Phys. Rev. B"}, {"year", "2013"}}, 0));

    // The field holds the short name behind the status word, while the box shows the long one.
    // Writing back therefore has to go through JournalIndex, or the long name would end up in the
    // field.
    TRefPanel panel = LoadRefPanel(item, f.Journals);
    EXPECT_EQ(panel.Status, psSubmitted);
    EXPECT_EQ(panel.Journal.Text, QStringLiteral("Physical Review B")); // the list's long name
    EXPECT_EQ(panel.JournalIndex, 0);

    WriteRefPanel(item, panel, f.Journals, false);
    EXPECT_EQ(item.GetJournal(), QStringLiteral("\\subm Phys. Rev. B"));
    // The empty volume box must not create an empty field.
    EXPECT_EQ(item.FieldIndex(QStringLiteral("volume")), -1);

    // The user switches to "In print": still no volume, so the word changes.
    panel.Status = psInPrint;
    WriteRefPanel(item, panel, f.Journals, false);
    EXPECT_EQ(item.GetJournal(), QStringLiteral("\\acc Phys. Rev. B"));

    // The braces set the box's text and its Typed flag. The status is still psInPrint, but an
    // article with a volume has appeared, so the write drops the word.
    panel.Volume = {QStringLiteral("12"), true};
    WriteRefPanel(item, panel, f.Journals, false);
    EXPECT_EQ(item.GetJournal(), QStringLiteral("Phys. Rev. B"));
    EXPECT_EQ(item.GetField(QStringLiteral("volume")), QStringLiteral("12"));

    // A journal not in the list keeps its own text around the status word.
    TBibItem &other = f.Add(makeItem(etArticle, "x", {{"journal", "\\acc Some Local Bulletin"}}, -1));
    panel = LoadRefPanel(other, f.Journals);
    EXPECT_EQ(panel.JournalIndex, -1);
    EXPECT_EQ(panel.Status, psInPrint);
    EXPECT_EQ(panel.Journal.Text, QStringLiteral("Some Local Bulletin"));
    WriteRefPanel(other, panel, f.Journals, false);
    EXPECT_EQ(other.GetJournal(), QStringLiteral("\\acc Some Local Bulletin"));
}

// Articles have a page of their own; the other types share a second page on which the labels and
// fields behind the boxes depend on the type. OtherPageLayout gives that mapping, and LoadRefPanel
// must agree with it.
TEST(RefPanel, LoadsThePageAndBoxesOfEachType)
{
    TCoreFixture f;
    TBibItem &book = f.Add(makeItem(
        etBook, "b", {{"publisher", "Springer"}, {"isbn", "978-3"}, {"year", "2001"}, {"doi", "10.1/x"}}));
    TRefPanel p = LoadRefPanel(book, f.Journals);
    EXPECT_FALSE(p.ArticlePage);
    EXPECT_EQ(p.Source.Text, QStringLiteral("Springer"));
    EXPECT_EQ(p.Isbn.Text, QStringLiteral("978-3"));
    // Year1 is the year box of the page for other types; articles use Year.
    EXPECT_EQ(p.Year1.Text, QStringLiteral("2001"));
    EXPECT_EQ(p.Doi.Text, QStringLiteral("10.1/x"));
    EXPECT_EQ(p.JournalIndex, -1);

    TBibItem &inpr =
        f.Add(makeItem(etInProceedings, "c", {{"booktitle", "Proc. X"}, {"series", "LNCS"}, {"isbn", "1"}}));
    p = LoadRefPanel(inpr, f.Journals);
    EXPECT_EQ(p.Source.Text, QStringLiteral("Proc. X"));
    // The Publisher box is named after its use for books. For this type it holds the series.
    EXPECT_EQ(p.Publisher.Text, QStringLiteral("LNCS"));
    EXPECT_TRUE(p.Isbn.Text.isEmpty()); // no ISBN box for this type

    const TOtherPageLayout thesis = OtherPageLayout(etPhdThesis);
    EXPECT_EQ(thesis.Source.Label, QStringLiteral("School/University:"));
    EXPECT_EQ(thesis.Source.Field, QStringLiteral("school"));
    EXPECT_FALSE(thesis.Publisher.Shown);
    // A type without source fields hides the box rather than showing it empty.
    EXPECT_FALSE(OtherPageLayout(etMisc).Source.Shown);
    EXPECT_TRUE(OtherPageLayout(etInBook).IsbnShown);
    EXPECT_EQ(OtherPageLayout(etInBook).Publisher.Label, QStringLiteral("Publisher:"));

    // An article whose journal is not in the list takes a journal that sounds the same.
    TBibItem &similar = f.Add(makeItem(etArticle, "a", {{"journal", "Phys Rev B"}}, -1));
    // The Tag is -1 and the spelling lacks the dots, yet the journal at position 0 is found.
    EXPECT_EQ(LoadRefPanel(similar, f.Journals).JournalIndex, 0);
    TBibItem &unknown = f.Add(makeItem(etArticle, "a2", {{"journal", "Quarterly Gazette"}}, -1));
    p = LoadRefPanel(unknown, f.Journals);
    EXPECT_EQ(p.JournalIndex, -1);
    // With no match the box keeps the field's own text, so nothing is lost when it is written
    // back.
    EXPECT_EQ(p.Journal.Text, QStringLiteral("Quarterly Gazette"));
}

// Goes through UpdateEntryData to check the order of its steps: the boxes are written by the
// layout they were loaded with, and the new type decides the folder and the key.
TEST(RefPanel, WritesTheBoxesOfThePanelTypeIntoTheirFields)
{
    TCoreFixture f;
    TBibItem &item = f.Add(makeItem(etInBook, "k", {{"booktitle", "Old"}, {"publisher", "P"}, {"doi", "d"}}));
    TRefPanel p = LoadRefPanel(item, f.Journals);
    p.Source = {QStringLiteral("New Book"), true};
    // An emptied box removes its field. The same is done with the DOI below.
    p.Publisher = {QString(), true};
    p.Isbn = {QStringLiteral("978-1"), true};
    p.Year1 = {QStringLiteral("1999"), true};
    p.Pdf = {QStringLiteral(":b.pdf:PDF"), true};
    p.Doi = {QString(), true};
    // The type changes to a book on the way: the boxes still go where the panel showed them.
    TUpdateRequest request{true, true, etBook};
    const TUpdateOutcome out = UpdateEntryData(item, p, request, f.Journals, f.Bib, {});
    EXPECT_EQ(item.EntryType, etBook);
    // The folder follows the new type, not the etInBook the entry had before.
    EXPECT_EQ(out.SubDir, QStringLiteral("book"));
    EXPECT_EQ(item.GetField(QStringLiteral("booktitle")), QStringLiteral("New Book"));
    EXPECT_EQ(item.FieldIndex(QStringLiteral("publisher")), -1);
    EXPECT_EQ(item.GetField(QStringLiteral("isbn")), QStringLiteral("978-1"));
    EXPECT_EQ(item.GetField(QStringLiteral("year")), QStringLiteral("1999"));
    EXPECT_EQ(item.GetField(QStringLiteral("file")), QStringLiteral(":b.pdf:PDF"));
    EXPECT_EQ(item.FieldIndex(QStringLiteral("doi")), -1);
    // The first three digits, a hyphen and whatever is left: "978-1" gives "i-978-1" even though
    // the number is short.
    EXPECT_EQ(item.Key(), QStringLiteral("i-978-1")); // the ISBN proposes a key
}

// The steps build on each other: the entry keeps its journal and Tag from one write to the next,
// and the last check depends on what the earlier ones stored.
TEST(RefPanel, ArticleJournalIsTheListShortNameUnlessTyped)
{
    TCoreFixture f;
    // The short name is left empty on purpose.
    TJournalItem nameless;
    nameless.Long = QStringLiteral("Journal Without Short Name");
    nameless.Abbrev = QStringLiteral("JWS");
    f.Journals.Add(nameless); // index 3

    TBibItem &item = f.Add(makeItem(etArticle, "k", {{"journal", "Phys. Rev. B"}}, 0));
    TRefPanel p = LoadRefPanel(item, f.Journals);
    // The position alone decides what is written, since the Typed flag is not set. The box text
    // set next to it is just what the panel would show.
    p.JournalIndex = 2;
    p.Journal.Text = QStringLiteral("Nature");
    p.Url = {QStringLiteral("https://example.org/a"), true};
    WriteRefPanel(item, p, f.Journals, false);
    EXPECT_EQ(item.Tag, 2);
    EXPECT_EQ(item.GetJournal(), QStringLiteral("Nature"));
    EXPECT_EQ(item.GetField(QStringLiteral("url")), QStringLiteral("https://example.org/a"));

    // A list journal without a short name writes its long name rather than dropping the field.
    p.JournalIndex = 3;
    WriteRefPanel(item, p, f.Journals, false);
    EXPECT_EQ(item.GetJournal(), QStringLiteral("Journal Without Short Name"));

    // Typed text wins over the list, although JournalIndex still points to position 3.
    p.Journal = {QStringLiteral("Typed Journal"), true};
    WriteRefPanel(item, p, f.Journals, false);
    EXPECT_EQ(item.GetJournal(), QStringLiteral("Typed Journal"));

    // Declined journal change: journal and Tag stay, the rest is written.
    p.Journal = {QStringLiteral("Nature"), false};
    p.JournalIndex = 2;
    p.Year = {QStringLiteral("2020"), true};
    // The last argument keeps the journal, as after the answer "no" to the journal question. It
    // covers journal and Tag together, so the two cannot come to name different journals.
    WriteRefPanel(item, p, f.Journals, true);
    EXPECT_EQ(item.GetJournal(), QStringLiteral("Typed Journal"));
    // Still the position from the earlier writes; the 2 picked in the panel must not get through.
    EXPECT_EQ(item.Tag, 3);
    EXPECT_EQ(item.GetField(QStringLiteral("year")), QStringLiteral("2020"));
}

// EntryModified does not compare texts: it looks at the Typed flags of the boxes on the entry's
// own page, at the journal position and at the entry flags. A flag set on a box of the other page
// must not count, or the user would be asked to save a change that is not visible.
TEST(RefPanel, EntryModifiedFromTypedBoxesAndFlags)
{
    TCoreFixture f;
    TBibItem &article = f.Add(makeItem(etArticle, "a", {{"journal", "Phys. Rev. B"}}, 0));
    TBibItem &book = f.Add(makeItem(etBook, "b", {}));
    const TRefPanel articlePanel = LoadRefPanel(article, f.Journals);
    const TRefPanel bookPanel = LoadRefPanel(book, f.Journals);

    struct Case
    {
        const char *what;
        bool isArticle;
        // A plain function pointer is enough, because the lambdas in the table capture nothing.
        void (*change)(TRefPanel &, TEntryFlags &);
        bool modified;
    };
    const Case cases[] = {
        {"nothing (article)", true, [](TRefPanel &, TEntryFlags &) {}, false},
        {"nothing (book)", false, [](TRefPanel &, TEntryFlags &) {}, false},
        {"volume typed", true, [](TRefPanel &p, TEntryFlags &) { p.Volume.Typed = true; }, true},
        {"link typed", true, [](TRefPanel &p, TEntryFlags &) { p.Url.Typed = true; }, true},
        {"other journal picked", true, [](TRefPanel &p, TEntryFlags &) { p.JournalIndex = 2; }, true},
        {"status clicked", true, [](TRefPanel &, TEntryFlags &fl) { fl.StatChg = true; }, true},
        {"status clicked on a book", false, [](TRefPanel &, TEntryFlags &fl) { fl.StatChg = true; }, false},
        {"box of the other page", true, [](TRefPanel &p, TEntryFlags &) { p.Isbn.Typed = true; }, false},
        {"isbn typed", false, [](TRefPanel &p, TEntryFlags &) { p.Isbn.Typed = true; }, true},
        {"source typed", false, [](TRefPanel &p, TEntryFlags &) { p.Source.Typed = true; }, true},
        {"journal typed on a book", false, [](TRefPanel &p, TEntryFlags &) { p.Journal.Typed = true; },
         false},
        {"pdf typed", false, [](TRefPanel &p, TEntryFlags &) { p.Pdf.Typed = true; }, true},
        {"doi typed", true, [](TRefPanel &p, TEntryFlags &) { p.Doi.Typed = true; }, true},
        {"key set", true, [](TRefPanel &, TEntryFlags &fl) { fl.KeyMod = true; }, true},
        {"type changed", false, [](TRefPanel &, TEntryFlags &fl) { fl.EntryMod = true; }, true},
        {"field edited", false, [](TRefPanel &, TEntryFlags &fl) { fl.FieldMod = true; }, true},
    };
    for (const Case &c : cases) {
        // A fresh copy for each case, so one case's change cannot make the next one look modified.
        TRefPanel p = c.isArticle ? articlePanel : bookPanel;
        TEntryFlags flags;
        c.change(p, flags);
        // In "other journal picked" no box is typed; position 2 against the entry's Tag 0 is the
        // change.
        EXPECT_EQ(EntryModified(c.isArticle ? article : book, p, flags), c.modified) << c.what;
    }
}

// A search needs either a link or all three of list journal, volume and page. Blanks around a page
// do no harm, but a page of blanks counts as empty.
TEST(RefPanel, CanSearchPdf)
{
    TRefPanel p;
    p.JournalIndex = 0;
    p.Volume.Text = QStringLiteral("12");
    p.Page.Text = QStringLiteral(" 345 ");
    EXPECT_TRUE(CanSearchPdf(p));
    p.Page.Text = QStringLiteral("  ");
    EXPECT_FALSE(CanSearchPdf(p));
    p.Url.Text = QStringLiteral("https://example.org");
    EXPECT_TRUE(CanSearchPdf(p));
    // Starts again from an empty panel, since the link set above would be enough for a search by
    // itself.
    p = TRefPanel();
    p.Volume.Text = QStringLiteral("12");
    p.Page.Text = QStringLiteral("345");
    EXPECT_FALSE(CanSearchPdf(p)); // no journal from the list
}

// An article's folder is the part of its key before the first hyphen, without the underscores at
// its end. With an empty key the journal's abbreviation is used, and "xxxx" when nothing is left,
// so the folder name is never empty. Other types have a fixed short name.
TEST(RefPanel, PdfSubFolders)
{
    TJournalItem prb;
    prb.Abbrev = QStringLiteral("PRB");
    EXPECT_EQ(ArticleSubDir(QString(), prb), QStringLiteral("PRB"));
    // The key wins over the journal passed: APL and not PRB.
    EXPECT_EQ(ArticleSubDir(QStringLiteral("APL-0012-000345"), prb), QStringLiteral("APL"));
    EXPECT_EQ(ArticleSubDir(QStringLiteral("Smith__-2001"), prb), QStringLiteral("Smith"));
    EXPECT_EQ(ArticleSubDir(QStringLiteral("atcl"), prb), QStringLiteral("atcl"));
    EXPECT_EQ(ArticleSubDir(QStringLiteral("__-x"), prb), QStringLiteral("xxxx"));
    EXPECT_EQ(ArticleSubDir(QString(), TJournalItem()), QStringLiteral("xxxx"));

    TCoreFixture f;
    EXPECT_EQ(EntrySubDir(*makeItem(etPhdThesis, "t", {}), f.Journals), QStringLiteral("pths"));
    // Without a list journal the folder is "misc", even though the key begins with NAT.
    EXPECT_EQ(EntrySubDir(*makeItem(etArticle, "NAT-0001-000001", {}, -1), f.Journals),
              QStringLiteral("misc"));
    // The same key with a journal: the Tag merely has to be valid, and the name still comes from
    // the key, not from journal 0.
    EXPECT_EQ(EntrySubDir(*makeItem(etArticle, "NAT-0001-000001", {}, 0), f.Journals), QStringLiteral("NAT"));
    // UpdatedSubDir is given no key, so the journal's abbreviation names the folder. For a type
    // other than article the position is ignored.
    EXPECT_EQ(UpdatedSubDir(etArticle, 1, f.Journals), QStringLiteral("APL"));
    EXPECT_EQ(UpdatedSubDir(etTechReport, 1, f.Journals), QStringLiteral("trep"));
}

// Takes the letters and digits up to the first other character and fills up with zeros on the
// left, so "345-350" in six places becomes "000345". The width is a minimum: "12345" is not cut to
// four. When nothing stands before the stop, as in "-5", the result is empty rather than "0000",
// so that no key is built from it.
TEST(RefPanel, KeyNumberText)
{
    EXPECT_EQ(KeyNumberText(QStringLiteral(" 12 "), 4), QStringLiteral("0012"));
    EXPECT_EQ(KeyNumberText(QStringLiteral("345-350"), 6), QStringLiteral("000345"));
    EXPECT_EQ(KeyNumberText(QStringLiteral("A7 (3)"), 4), QStringLiteral("00A7"));
    EXPECT_EQ(KeyNumberText(QStringLiteral("12345"), 4), QStringLiteral("12345"));
    EXPECT_EQ(KeyNumberText(QStringLiteral("-5"), 4), QString());
}

// The undo copy brings back key and fields, keeps the entry's place and mark, and
// keeps the bibliography's key index right.
TEST(EntrySnapshot, RestoresContentButNotPlaceOrMark)
{
    TCoreFixture f;
    f.Add(makeItem(etArticle, "first", {}));
    TBibItem &item = f.Add(makeItem(etArticle, "Smith-2001", {{"title", "T"}, {"volume", "1"}}, 0));
    TEntrySnapshot last;
    EXPECT_TRUE(last.IsEmpty());
    // Restoring before anything was taken reports false.
    EXPECT_FALSE(last.RestoreInto(item));
    last.Take(item);

    item.SetKey(QStringLiteral("PRB-0001-000001"));
    item.SetField(QStringLiteral("title"), QString());
    // A field added after the copy was taken. Restoring has to remove it, not just put back the
    // old values.
    item.SetField(QStringLiteral("pages"), QStringLiteral("7"));
    item.Tag = 2;
    item.EntryType = etMisc;
    item.Selected = true;
    // The reference still names the same entry after the exchange, but its Index is now 0 instead
    // of 1. Restoring the old Index with the content would point it at its neighbour's place.
    f.Bib.ExchangeItems(0, 1); // the entry moved up meanwhile
    ASSERT_EQ(item.Index, 0);

    ASSERT_TRUE(last.RestoreInto(item));
    EXPECT_EQ(item.Key(), QStringLiteral("Smith-2001"));
    EXPECT_EQ(item.GetTitle(), QStringLiteral("T"));
    EXPECT_EQ(item.FieldIndex(QStringLiteral("pages")), -1);
    EXPECT_EQ(item.Tag, 0);
    EXPECT_EQ(item.EntryType, etArticle);
    EXPECT_EQ(item.Index, 0);
    EXPECT_TRUE(item.Selected);
    // The restored key has to be found at the new place, and the key it replaces must be gone from
    // the index, or a search would lead to an entry that no longer has it.
    EXPECT_EQ(f.Bib.FindKey(QStringLiteral("Smith-2001")), 0);
    EXPECT_EQ(f.Bib.FindKey(QStringLiteral("PRB-0001-000001")), -1);

    // The copy is deep: changing the entry again leaves it alone.
    item.SetField(QStringLiteral("volume"), QStringLiteral("99"));
    EXPECT_EQ(last.Item().GetField(QStringLiteral("volume")), QStringLiteral("1"));
    last.Clear();
    EXPECT_TRUE(last.IsEmpty());
    EXPECT_TRUE(last.Item().Fields.empty());
}

// The number beside each name is the journal's position in the unsorted list, the value that
// JournalIndex and Tag hold. The picker must hand back this number and not the row: Nature is in
// row 1 but at position 2.
TEST(RefPanel, JournalPickersSortByNameAndKeepListPositions)
{
    TJournalList list;
    fillJournals(list);
    using Items = std::vector<std::pair<QString, int>>;
    EXPECT_EQ(JournalPickerItems(list, false), (Items{{QStringLiteral("Applied Physics Letters"), 1},
                                                      {QStringLiteral("Nature"), 2},
                                                      {QStringLiteral("Physical Review B"), 0}}));
    // With true the short names are shown, and the sorting goes by them.
    EXPECT_EQ(JournalPickerItems(list, true), (Items{{QStringLiteral("Appl. Phys. Lett."), 1},
                                                     {QStringLiteral("Nature"), 2},
                                                     {QStringLiteral("Phys. Rev. B"), 0}}));
}
