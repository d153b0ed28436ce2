// Article data from a PDF's first-page text: the filling rules, author lines, joined
// selections, the key proposal as the key mask shows it, and where a new article's PDF is filed.

#include "pdf/core/PdfText.h"

#include "bibdata/BibItem.h"
#include "util/EditMask.h"

#include "support/TestSupport.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

// Follows an article from the text of its first page to its place on disk. The text is decoded
// into lines, markers in the lines fill a TPdfFields, its volume and page give a key proposal, and
// the key then decides the file name and the reference stored in the entry. The fields are the
// shared state of these steps, and filling leaves alone what already has a value. Only the filing
// test at the end works with real folders.
void PrintTo(const QString &s, std::ostream *os);

namespace {

// The converter ends the page with a form feed line; the searches leave that line out.
QStringList page(std::initializer_list<QString> Lines)
{
    QStringList l(Lines);
    l << u"\f"_s;
    return l;
}

} // namespace

TEST(PdfText, FillFromPdfTextFindsTheMarkers)
{
    // Years count from 1900 to 2050 at most, judging by the rejected 1850, 1899 and 2051, and only
    // as four digits, so (12345) is none. A rejected match does not end the search: after 1850 the
    // bracket (1999) on the next line is still taken.
    struct
    {
        const char *What;
        QStringList Lines;
        // An empty value is an expectation too: the field must stay empty.
        QString Volume, Page, Year, Doi;
    } cases[] = {
        {"year after a blank at the end of the first line",
         page({u"Journal of Tests 2005"_s, u"Some title"_s}),
         {},
         {},
         u"2005"_s,
         {}},
        {"1850 at the end of the first line rejected, a later bracket taken",
         page({u"Proc. Ancient Soc. 1850"_s, u"Title (1999) x"_s}),
         {},
         {},
         u"1999"_s,
         {}},
        {"year in brackets when nothing else matched",
         page({u"A journal title"_s, u"Received (2003)"_s}),
         {},
         {},
         u"2003"_s,
         {}},
        {"year at the start of a line", page({u"abcdef"_s, u"2011 Elsevier B.V."_s}), {}, {}, u"2011"_s, {}},
        {"year in the last four characters", page({u"abcdef"_s, u"Copyright 2012"_s}), {}, {}, u"2012"_s, {}},
        {"years out of range are none",
         page({u"abcdefg"_s, u"Issue (2051) (12345) (1899)"_s}),
         {},
         {},
         {},
         {}},
        {"Vol. 12 ends the line", page({u"Journal, Vol. 12"_s}), u"12"_s, {}, {}, {}},
        {"Vol. x gives nothing", page({u"Journal, Vol. x"_s}), {}, {}, {}, {}},
        {"markers ignore letter case", page({u"VOL. 7, PP. 33-40"_s}), u"7"_s, u"33"_s, {}, {}},
        {"pages without pp.", page({u"Journal"_s, u"pages 45-52"_s}), {}, u"45"_s, {}, {}},
        {"pp. wins over an earlier pages", page({u"pages 1-2"_s, u"pp. 7-9"_s}), {}, u"7"_s, {}, {}},
        {"doi up to the first blank",
         page({u"xx"_s, u"doi: 10.1000/xyz123 (2005)"_s}),
         {},
         {},
         u"2005"_s,
         u"10.1000/xyz123"_s},
        {"an empty doi is not taken", page({u"doi:   "_s}), {}, {}, {}, {}},
        {"the last line is not searched", {u"Title line"_s, u"Vol. 3 pp. 4"_s}, {}, {}, {}, {}},
        {"a text of one line is searched", {u"Vol. 3 pp. 4"_s}, u"3"_s, u"4"_s, {}, {}},
    };
    for (const auto &c : cases) {
        TPdfFields f;
        // The two numbers choose the title and author lines, counted from 1. Zero chooses none, so
        // this table covers the markers alone.
        FillFromPdfText(f, c.Lines, 0, 0);
        EXPECT_EQ(f.Volume, c.Volume) << c.What;
        EXPECT_EQ(f.Page, c.Page) << c.What;
        EXPECT_EQ(f.Year, c.Year) << c.What;
        EXPECT_EQ(f.Doi, c.Doi) << c.What;
    }
}

TEST(PdfText, FillFromPdfTextTakesTitleAndAuthorLinesAndKeepsFilledFields)
{
    const QStringList lines = page({u"Journal of Tests 12 (2004) 100-110"_s, u"  A Study of Things  "_s,
                                    u"J. SMITH1, P. MÜLLER2"_s, u"Vol. 12, pp. 100"_s, u"doi:10.1/a"_s});
    TPdfFields f;
    FillFromPdfText(f, lines, 2, 3);
    EXPECT_EQ(f.Title, u"  A Study of Things  "_s); // as it stands
    // The author line goes through the same clean-up as AuthorsFromText: digits dropped, capitals
    // lowered after the first letter, the comma turned into "and".
    EXPECT_EQ(f.Authors, u"J. Smith and P. Müller"_s);
    EXPECT_EQ(f.Volume, u"12"_s);
    EXPECT_EQ(f.Page, u"100"_s);
    EXPECT_EQ(f.Doi, u"10.1/a"_s);

    // Filled fields stay; a line number beyond the text gives nothing.
    TPdfFields kept;
    kept.Title = u"Mine"_s;
    kept.Volume = u"9"_s;
    kept.Year = u"1999"_s;
    FillFromPdfText(kept, lines, 2, 99);
    EXPECT_EQ(kept.Title, u"Mine"_s);
    EXPECT_EQ(kept.Volume, u"9"_s);
    EXPECT_EQ(kept.Year, u"1999"_s);
    EXPECT_TRUE(kept.Authors.isEmpty());
    EXPECT_EQ(kept.Page, u"100"_s);

    // "Rebuild all fields" empties title, authors, abstract, year and DOI, then fills again.
    kept.Abstract = u"old"_s;
    // Must run before filling, because filling skips fields that have a value.
    ClearRebuiltFields(kept);
    FillFromPdfText(kept, lines, 2, 3);
    EXPECT_EQ(kept.Title, u"  A Study of Things  "_s);
    EXPECT_EQ(kept.Authors, u"J. Smith and P. Müller"_s);
    EXPECT_TRUE(kept.Abstract.isEmpty());
    // Volume is not among the cleared fields, so 9 stays although the text says 12.
    EXPECT_EQ(kept.Volume, u"9"_s);

    // No text: nothing is looked for, even by line number.
    for (const QStringList &none : {QStringList(), QStringList{u""_s, u"\f"_s}}) {
        TPdfFields empty;
        FillFromPdfText(empty, none, 1, 1);
        // Compares the whole structure, so a value in any field it compares would be noticed, not
        // just in title and authors.
        EXPECT_EQ(empty, TPdfFields());
    }
}

// The second argument is the position to start from. In "1 Vol. 12a3" a start at 2 skips the first
// digit, and the run ends at the letter. A start beyond the end gives an empty result.
TEST(PdfText, FirstDigitRun)
{
    EXPECT_EQ(FirstDigitRun(u"Vol. 12"_s, 0), u"12"_s);
    EXPECT_EQ(FirstDigitRun(u"1 Vol. 12a3"_s, 2), u"12"_s);
    EXPECT_EQ(FirstDigitRun(u"Vol. x"_s, 0), QString());
    EXPECT_EQ(FirstDigitRun(u"١٢ 7"_s, 0), u"7"_s); // only ASCII digits
    EXPECT_EQ(FirstDigitRun(u"12"_s, 5), QString());
}

TEST(PdfText, AuthorsFromText)
{
    // Commas and semicolons separate names and become "and", but only between two names, so
    // doubled or closing separators leave nothing behind. Words in capitals are lowered after
    // their first letter, in Greek as in Latin script. A word is matched as "and" only when it
    // stands alone: ", and B." gives one "and", while Anderson stays a name.
    const struct
    {
        QString Line, Expected;
    } cases[] = {
        {u"J. SMITH, P. MÜLLER and K. LEE"_s, u"J. Smith and P. Müller and K. Lee"_s},
        {u"Smith; Jones"_s, u"Smith and Jones"_s},
        {u"J. Smith1,2, P. Müller*,†"_s, u"J. Smith and P. Müller"_s}, // digits and marks dropped
        {u"A. Roe, , B. Poe;"_s, u"A. Roe and B. Poe"_s},              // no "and" without a name
        {u"A. Smith, and B. Jones"_s, u"A. Smith and B. Jones"_s},
        {u"A. Smith,, B. Jones"_s, u"A. Smith and B. Jones"_s},
        {u"K. LEE AND A. SMITH"_s, u"K. Lee and A. Smith"_s},
        {u"José García"_s, u"José García"_s},             // every letter is kept
        {u"Jose\u0301 Garci\u0301a"_s, u"José García"_s}, // accents written apart join
        {u"Ζ. ΝΙΚΟΛΆΟΥ, Ł. Wałęsa"_s, u"Ζ. Νικολάου and Ł. Wałęsa"_s},
        {u"A. Anderson"_s, u"A. Anderson"_s},                        // only "and" alone stays small
        {u"A. Smith, Anderson B."_s, u"A. Smith and Anderson B."_s}, // ", and" only as a word
        {u"  R. Roe ᵃ  "_s, u"R. Roe"_s},
    };
    for (const auto &c : cases)
        EXPECT_EQ(AuthorsFromText(c.Line), c.Expected) << c.Line.toStdString();
}

TEST(PdfText, JoinLines)
{
    // Each line break becomes one blank, with \r\n counted as a single break, so two breaks give
    // two blanks. Tabs and other control characters vanish without one. The literal is split after
    // \x01 because the c would otherwise be read as part of the hexadecimal escape.
    const struct
    {
        QString Text, Expected;
    } cases[] = {
        {u"a\r\nb"_s, u"a b"_s},
        {u"a\nb"_s, u"a b"_s},
        {u"a\rb"_s, u"a b"_s},
        {u"a\r\n\r\nb"_s, u"a  b"_s},
        {u"a\tb\x01"
         u"c"_s,
         u"abc"_s},
        {u"Ä ß"_s, u"Ä ß"_s},
    };
    for (const auto &c : cases)
        EXPECT_EQ(JoinLines(c.Text), c.Expected) << c.Text.toStdString();
}

TEST(PdfText, KeyProposalShowsInTheKeyMask)
{
    TPdfFields f;
    f.Volume = u"12"_s;
    f.Page = u"123-130"_s;
    // Volume 12 becomes 0012 and page "123-130" becomes 000123. They are joined without hyphens
    // because the mask puts those in itself.
    const QString proposal = PdfKeyProposal(f, u"JRN_"_s);
    EXPECT_EQ(proposal, u"JRN_0012000123"_s);
    QString shown;
    // ASSERT rather than EXPECT, since the following checks use the text that Fit writes to shown.
    ASSERT_TRUE(TEditMask(PdfKeyMask()).Fit(proposal, &shown));
    EXPECT_EQ(shown, u"JRN_-0012-000123"_s);
    EXPECT_EQ(PdfKeyFromDialog(shown), u"JRN_-0012-000123"_s);
    // Blanks around the text and the asterisks are dropped; hyphens stay.
    EXPECT_EQ(PdfKeyFromDialog(u" AB*-0012-00012* "_s), u"AB-0012-00012"_s);

    // Without volume or page the key label is proposed, its hyphens taken out.
    f.Page = u"  "_s;
    // A page of blanks counts as none, so the existing key is used although the volume is still
    // set.
    f.Key = u"PRL_-0001-000002"_s;
    EXPECT_EQ(PdfKeyProposal(f, u"JRN_"_s), u"PRL_0001000002"_s);
    // Blanks become underscores, which keeps the key in one piece.
    EXPECT_EQ(KeyOfLabel(u"My key 1"_s), u"My_key_1"_s);
}

TEST(PdfText, FieldsToAndFromTheEntry)
{
    TBibItem item(etArticle, false);
    item.SetKey(u"k1"_s);
    item.SetField(u"journal"_s, u"J. Test"_s);
    item.SetField(u"doi"_s, u"10.1/x"_s);
    item.SetField(u"note"_s, u"kept"_s);
    TPdfFields f = PdfFieldsOf(item);
    EXPECT_EQ(f.Key, u"k1"_s);
    EXPECT_EQ(f.Journal, u"J. Test"_s);
    EXPECT_EQ(f.Doi, u"10.1/x"_s);
    // The label has a blank, so storing it shows that the key is converted on the way into the
    // entry, just as KeyOfLabel does.
    f.Key = u"JRN 1"_s;
    f.Title = u"T"_s;
    f.Doi.clear();
    StorePdfFields(f, item);
    EXPECT_EQ(item.Key(), u"JRN_1"_s);
    EXPECT_EQ(item.GetField(u"title"_s), u"T"_s);
    EXPECT_EQ(item.FieldIndex(u"doi"_s), -1); // an empty field is removed
    // The note has no counterpart in the stored fields and must survive the round trip.
    EXPECT_EQ(item.GetField(u"note"_s), u"kept"_s);
}

TEST(PdfText, PdfTextLinesDecodesBigEndianUtf16)
{
    // Writes the high byte of each UTF-16 unit before the low one, so Ü, U+00DC, becomes 00 DC.
    // Bom puts the byte order mark in front.
    auto be = [](const QString &Text, bool Bom) {
        QByteArray b;
        if (Bom)
            b.append("\xFE\xFF", 2);
        for (const QChar c : Text) {
            b.append(char(c.unicode() >> 8));
            b.append(char(c.unicode() & 0xFF));
        }
        return b;
    };
    // Both kinds of line end are removed. The form feed after the last one stays as a line of its
    // own, which the searches rely on to leave it out.
    EXPECT_EQ(PdfTextLines(be(u"Über\nline 2\r\n\f"_s, true)),
              (QStringList{u"Über"_s, u"line 2"_s, u"\f"_s}));
    // Without the mark the bytes are still read high byte first. The closing line break adds no
    // empty line.
    EXPECT_EQ(PdfTextLines(be(u"a\n"_s, false) + QByteArray(1, '\0')),
              QStringList{u"a"_s}); // an odd byte is none
    // A text of nothing but the mark has no lines, not one empty line.
    EXPECT_TRUE(PdfTextLines(be(QString(), true)).isEmpty());
    EXPECT_TRUE(PdfTextLines(QByteArray()).isEmpty());
}

TEST(PdfText, FilingPlanAndReference)
{
    QTemporaryDir tmp;
    const QString root = tmp.path() + u"/root"_s;
    const QString download = tmp.path() + u"/dl"_s;
    const QString local = tmp.path() + u"/local"_s;
    const TPdfFolders folders{root, download, local};
    // The folder name begins like that of the download folder, so a plain comparison of path
    // beginnings would wrongly match it. The extension is in capitals to show when the original
    // name is kept.
    const QString outside = tmp.path() + u"/dl2/Journals/PRL/0012-000123.PDF"_s;

    // No download folder: the local one, made when the PDF is copied.
    TPdfFilingPlan plan = PlanPdfFiling(outside, u"PRL_-0012-000123"_s, u"PRL_"_s, folders);
    EXPECT_EQ(plan.FolderWord, u"local"_s);
    EXPECT_EQ(plan.Base, local + u"/Journals/"_s);
    EXPECT_EQ(plan.Folder, local + u"/Journals/PRL/"_s);
    EXPECT_EQ(plan.Name, u"0012-000123.pdf"_s);
    // True although the extensions differ in case: .PDF against .pdf.
    EXPECT_TRUE(plan.SameName);

    // From here on the download folder exists, and the plans change from local to download.
    ASSERT_TRUE(QDir().mkpath(download));
    // The folder comes from the abbreviation and the name from the key after its first hyphen. In
    // "x-../../a/b" the rest ../../a/b becomes .._.._a_b, so slashes in a key cannot lead to
    // another folder. An empty abbreviation files under misc.
    const struct
    {
        QString Key, Abbrev, Folder, Name;
    } cases[] = {
        {u"PRL_-0012-000123"_s, u"PRL_"_s, u"PRL/"_s, u"0012-000123.pdf"_s},
        {u"solo"_s, u"ABC"_s, u"ABC/"_s, u"solo.pdf"_s},             // a key without "-" is the name
        {u"PRL_-"_s, u"PRL_"_s, u"PRL/"_s, u"0012-000123.PDF"_s},    // nothing after "-": own name
        {u"x-../../a/b"_s, u"../"_s, u".._/"_s, u".._.._a_b.pdf"_s}, // never a way out
        {u"x-1"_s, QString(), u"misc/"_s, u"1.pdf"_s},
    };
    for (const auto &c : cases) {
        plan = PlanPdfFiling(outside, c.Key, c.Abbrev, folders);
        EXPECT_EQ(plan.FolderWord, u"download"_s);
        EXPECT_EQ(plan.Folder, download + u"/Journals/"_s + c.Folder) << c.Key.toStdString();
        EXPECT_EQ(plan.Name, c.Name) << c.Key.toStdString();
    }

    // The reference of a PDF in a kind folder is relative to it and finds the file again; one
    // outside every folder keeps its full path. "dl2" is no part of "dl".
    const QString filed = download + u"/Journals/PRL/0012-000123.pdf"_s;
    ASSERT_TRUE(QDir().mkpath(download + u"/Journals/PRL"_s));
    lorvex::test::writeFileBytes(filed, "%PDF-1.4");
    EXPECT_EQ(PdfBaseOf(filed, folders), download + u"/Journals/"_s);
    // An empty base tells that the file lies outside every kind folder; passed on to
    // PdfFileReference, it yields the full path.
    EXPECT_EQ(PdfBaseOf(outside, folders), QString());
    const QString reference = PdfFileReference(filed, PdfBaseOf(filed, folders));
    // The path part uses a backslash, the same form that ResolvePdfPath accepts and turns back
    // into a slash.
    EXPECT_EQ(reference, u"0012-000123.pdf:PRL\\0012-000123.pdf:PDF"_s);
    EXPECT_EQ(ResolvePdfPath(reference, etArticle, folders), filed);
    EXPECT_EQ(PdfFileReference(outside, QString()), u"0012-000123.PDF:"_s + outside + u":PDF"_s);
    // The colon separates the parts of a reference, so one in the file name is replaced in the
    // first part; otherwise that part would end at "a".
    EXPECT_EQ(PdfFileReference(tmp.path() + u"/a:b.pdf"_s, QString()).section(u':', 0, 0), u"a_b.pdf"_s);
}
