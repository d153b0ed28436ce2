// The conversion: which entries are taken, their order, groups, and the shipped templates.

#include "exchange/core/Convert.h"
#include "bibdata/BibData.h"
#include "exchange/core/Converter.h"
#include "support/TestSupport.h"
#include "util/IniFile.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <QDir>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <algorithm>

using namespace lorvex::test;
using namespace Qt::StringLiterals;

// Declared in the global namespace, where GoogleTest's lookup finds it for QString, so failed
// comparisons print through this function.
void PrintTo(const QString &s, std::ostream *os);

namespace {

// Uses EXPECT because ASSERT cannot stand in a function that returns a value. After a failed load
// the caller still gets an object, and the test goes on.
std::unique_ptr<TBibData> Bib(const QByteArray &text)
{
    auto bib = std::make_unique<TBibData>(QString(), true);
    EXPECT_TRUE(bib->LoadFromBytes(text));
    return bib;
}

// Parses the template from memory, so these tests need no files. No replacement pairs are filled
// in here.
TTemplate Tpl(const QString &text)
{
    TTemplate t;
    t.LoadFromText(text);
    return t;
}

// The converted text with CR LF shown as "|" and empty lines dropped, for short comparisons.
QString Converted(const TBibData &bib, const TTemplate &t, const TConvertOptions &o = {},
                  int *count = nullptr)
{
    // ConvertEntries reports the number of entries through a reference, so a variable is needed
    // even when the caller passes no count.
    int n = 0;
    QString out = ConvertEntries(bib, t, o, n);
    if (count)
        *count = n;
    // Has to run before the next step, which turns the line ends into "|" and would hide the empty
    // lines.
    out.replace(u"\r\n\r\n"_s, u"\r\n"_s);
    out.replace(u"\r\n"_s, u"|"_s);
    return out;
}

// The shipped files are looked up relative to the test program's own folder, not the working
// directory.
QString ShippedFile(const QString &name)
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(name);
}

// A template and its replacement pairs are separate files. Both have to be loaded, or values would
// reach the output without the format's escapes.
TTemplate Shipped(TConvertFormat f)
{
    TTemplate t;
    EXPECT_TRUE(t.Load(ShippedFile(TConverter::DefaultTemplate(f))));
    EXPECT_TRUE(LoadReplacements(ShippedFile(TConverter::DefaultReplacements(f)), t.ReplList));
    return t;
}

// Covers a bare number, a braced one, a missing year and one with a letter. Cole stands before
// Abel with the same year, which shows whether equal keys keep the file's order.
const QByteArray kYears = "@article{c, author = {Cole}, year = 2001}\n"
                          "@article{a, author = {Abel}, year = {2001}}\n"
                          "@article{n, author = {Nemo}}\n"
                          "@article{b, author = {Baker}, year = 1999}\n"
                          "@article{d, author = {Dunn}, year = {2003a}}\n";

} // namespace

// Groups are formed only when the template has at least two sort keys; the first key then
// separates them.
TEST(Convert, GroupsFollowTheFirstSortKey)
{
    const auto bib = Bib(kYears);
    const TTemplate t = Tpl(u"#sort $year(4)$author(0)\n#header\nH\n#begingroup\n<$year(,)>\n#item\n"
                            "$author(,)\n#endgroup\n</$author(,)>\n#trailer\nT\n"_s);
    // The entry without a year sorts first (its key starts with blanks) and stands before any
    // group; the end of a group is expanded for the first entry of the next group, the last
    // end for the last entry.
    EXPECT_EQ(Converted(*bib, t),
              u"H|Nemo|<1999>|Baker|</Abel>|<2001>|Abel|Cole|</Dunn>|<2003a>|Dunn|</Dunn>|T|"_s);

    // Drops header, group lines and trailer, while selection and order of the entries stay the
    // same.
    TConvertOptions only;
    only.OnlyEntries = true;
    EXPECT_EQ(Converted(*bib, t, only), u"Nemo|Baker|Abel|Cole|Dunn|"_s);

    // Without an author key nothing orders the two entries from 2001, so Cole stays before Abel.
    // Nemo had an author to sort by above, but has only a blank key here.
    const TTemplate single = Tpl(u"#sort $year(4)\n#begingroup\n<$year(,)>\n#item\n$author(,)\n"_s);
    EXPECT_EQ(Converted(*bib, single), u"Baker|Cole|Abel|Dunn|"_s)
        << "one sort key: no groups; equal keys keep the bibliography's order; a blank key is left out";
}

TEST(Convert, GroupValuesCompareWithCase)
{
    const auto bib =
        Bib("@article{a, journal = {Nature}, title = {A}}\n@article{b, journal = {nature}, title = {B}}\n"
            "@article{c, journal = {Nature}, title = {C}}\n");
    const TTemplate t =
        Tpl(u"#sort $journal(0)$title(0)\n#begingroup\n[$journal(,)\n#item\n$title(,)\n#endgroup\n]\n"_s);
    // Sorting ignores case, so the title decides the order A, B, C. The group check respects case
    // and sees Nature, nature, Nature: three groups, not one or two.
    EXPECT_EQ(Converted(*bib, t), u"[Nature|A|]|[nature|B|]|[Nature|C|]|"_s);
}

// The filter compares the meaning of the year field: a macro is resolved first, and of a list of
// years the first one counts.
TEST(Convert, YearFilterReadsValuesAsTheyMean)
{
    const auto bib =
        Bib("@string{y = 2003}\n" + kYears +
            "@article{m, author = {Macro}, year = y}\n@article{e, author = {Eve}, year = {2001, 2002}}\n");
    const TTemplate t = Tpl(u"#sort $author(0)\n#item\n$author(,)\n"_s);
    struct TCase
    {
        int Year;
        QString Expected;
    };
    for (const TCase &c : QList<TCase>{
             {2001, u"Abel|Cole|Eve|"_s}, {1999, u"Baker|"_s}, {2003, u"Macro|"_s}, {2002, QString()}}) {
        TConvertOptions o;
        // Year has an effect only together with this flag.
        o.UseYear = true;
        o.Year = c.Year;
        // Starts at -1, so a count that was never set cannot pass for an empty result of 0.
        int count = -1;
        // For 2003 only Macro matches, through the string y. Dunn's "2003a" is not a plain number
        // and counts as 0. Eve's "2001, 2002" is found under 2001 but not 2002.
        EXPECT_EQ(Converted(*bib, t, o, &count), c.Expected) << c.Year;
        // Each converted entry is one line here, so the number of "|" is the number of entries.
        EXPECT_EQ(count, int(c.Expected.count(u'|'))) << c.Year;
    }
    EXPECT_EQ(YearNumber(u"2003a"_s), 0);
    EXPECT_EQ(YearNumber(u" 2001 , 2002"_s), 2001);
}

// The same five entries are sorted by number and by name, then narrowed to the marked ones and to
// a single one.
TEST(Convert, SelectionSortKeysAndEqualKeys)
{
    const auto bib =
        Bib("@article{k1, author = {same}, volume = 10}\n@article{k2, author = {Same}, volume = 9}\n"
            "@article{k3, author = {SAME}, volume = 10}\n@article{k4, volume = 100}\n"
            "@article{k5, title = {no key}}\n");
    // The 5 is the width keys are padded to on the left: "    9" sorts before "   10" and "  100",
    // while unpadded text would put 10 and 100 before 9.
    const TTemplate byVolume = Tpl(u"#sort $volume(5)\n#item\n$volume(,)$author(-,)\n"_s);
    // Right-aligned numbers sort as numbers; the entry without any key value is left out.
    EXPECT_EQ(Converted(*bib, byVolume), u"9-Same|10-same|10-SAME|100|"_s);
    // k4 and k5 have no author and therefore no key, so they do not appear.
    const TTemplate byAuthor = Tpl(u"#sort $author(0)\n#item\n$author(,)$volume(-,)\n"_s);
    // Keys equal ignoring case: every entry is written, in the bibliography's order.
    EXPECT_EQ(Converted(*bib, byAuthor), u"same-10|Same-9|SAME-10|"_s);

    // Marks k3 and k4; the indexes count from 0 in file order.
    bib->ReadItem(2)->Selected = true;
    bib->ReadItem(3)->Selected = true;
    TConvertOptions marked;
    marked.SelMode = -2;
    EXPECT_EQ(Converted(*bib, byVolume, marked), u"10-SAME|100|"_s);
    TConvertOptions one;
    // A value of 0 or more is the index of a single entry, here k2.
    one.SelMode = 1;
    one.OnlyEntries = true;
    EXPECT_EQ(Converted(*bib, byVolume, one), u"9-Same|"_s);

    int count = -1;
    EXPECT_TRUE(Converted(*bib, Tpl(u"#item\n$author(,)\n"_s), {}, &count).isEmpty())
        << "no sort key: nothing";
    EXPECT_EQ(count, 0);
}

// Only the last extension is cut off, so my.refs.bib keeps "my.refs". A missing name leaves its
// half empty, but the hyphen stays.
TEST(Convert, OutputName)
{
    EXPECT_EQ(MakeOutputName(u"/home/u/my.refs.bib"_s, u"/t/html-list.bct"_s, cfHtml),
              u"my.refs-html-list.html"_s);
    EXPECT_EQ(MakeOutputName(QString(), u"table.bct"_s, cfCsv), u"-table.csv"_s);
    EXPECT_EQ(MakeOutputName(u"a.bib"_s, QString(), cfRtf), u"a-.rtf"_s);
}

// Follows the histories from the settings file into the converter and back, with defaults, limit
// and order.
TEST(Converter, HistoriesInTheSettingsFile)
{
    QTemporaryDir dir;
    const QString iniName = dir.filePath(u"lorvex.ini"_s);
    {
        // The inner block matters: the values must be in the file before the next TIniFile reads
        // it, and this test relies on that happening when ini goes out of scope.
        TIniFile ini(iniName);
        ini.WriteString(u"CsvReplacments"_s, u"History0"_s, u"/lists/csv.txt"_s);
        ini.WriteString(u"HtmlTemplates"_s, u"History0"_s, u"/t/mine.bct"_s);
        ini.WriteString(u"HtmlTemplates"_s, u"History1"_s, u"/t/old.bct"_s);
    }
    TConverter conv;
    {
        TIniFile ini(iniName);
        // No folder is stored, so the second argument is used. The third is where the shipped
        // files are found for histories that are empty.
        conv.LoadFromIni(ini, u"/home/u"_s, QCoreApplication::applicationDirPath());
    }
    EXPECT_EQ(conv.Folder, u"/home/u"_s);
    EXPECT_EQ(conv.CurrentReplacements(cfCsv), u"/lists/csv.txt"_s);
    EXPECT_EQ(conv.TemplateHistory[cfHtml].Items(), (QStringList{u"/t/mine.bct"_s, u"/t/old.bct"_s}));
    // Empty histories start with the shipped files.
    EXPECT_EQ(conv.CurrentTemplate(cfRtf), ShippedFile(TConverter::DefaultTemplate(cfRtf)));
    EXPECT_EQ(conv.CurrentReplacements(cfHtml), ShippedFile(TConverter::DefaultReplacements(cfHtml)));

    // Names are compared without case: /T/OLD.bct replaces /t/old.bct and moves to the top in its
    // new spelling. The empty name after it is ignored.
    AddToHistory(conv.TemplateHistory[cfHtml], u"/T/OLD.bct"_s);
    AddToHistory(conv.TemplateHistory[cfHtml], QString());
    EXPECT_EQ(conv.TemplateHistory[cfHtml].Items(), (QStringList{u"/T/OLD.bct"_s, u"/t/mine.bct"_s}));
    // Ten names more than a history holds. The oldest fall out, leaving out59 on top down to
    // out10.
    for (int i = 0; i < 60; ++i)
        AddToHistory(conv.OutputHistory, u"out%1.html"_s.arg(i));
    EXPECT_EQ(conv.OutputHistory.Count(), 50);
    EXPECT_EQ(conv.CurrentOutput(), u"out59.html"_s);
    conv.RemoveReplacements(cfCsv);
    conv.Folder = u"/dest"_s;
    {
        TIniFile ini(iniName);
        conv.SaveToIni(ini);
    }
    TIniFile ini(iniName);
    EXPECT_EQ(ini.ReadString(u"Convert"_s, u"Folder"_s, QString()), u"/dest"_s);
    EXPECT_EQ(ini.ReadString(u"CsvReplacments"_s, u"History0"_s, QString()), u"<none>"_s);
    EXPECT_EQ(ini.ReadString(u"CsvReplacments"_s, u"History1"_s, QString()), u"/lists/csv.txt"_s);
    // The section keeps the spelling CsvReplacments, so saving must not create a second one under
    // the other spelling.
    EXPECT_FALSE(ini.SectionExists(u"CsvReplacements"_s));
    EXPECT_EQ(ini.ReadSection(u"ConvertedFiles"_s).size(), 50);
    // Position 49 counts down from out59, and 59 - 49 = 10.
    EXPECT_EQ(ini.ReadString(u"ConvertedFiles"_s, u"History49"_s, QString()), u"out10.html"_s);
    EXPECT_EQ(ini.ReadString(u"HtmlTemplates"_s, u"History2"_s, QString()), QString());
}

// Goes through choosing, converting, an empty result, a bad folder and reloading with one
// converter, so each step starts from the state the previous one left.
TEST(Converter, ConvertWritesTheFileSafelyAndKeepsPairsWithoutReplacementFile)
{
    QTemporaryDir dir;
    TConverter conv;
    conv.Folder = dir.path();
    const QString tplFile = dir.filePath(u"list.bct"_s);
    ASSERT_TRUE(writeFileBytes(tplFile, "#sort $title(0)\n#header\nhead\n#item\n$title(,)\n"));
    const QString replFile = dir.filePath(u"r.txt"_s);
    ASSERT_TRUE(writeFileBytes(replFile, "a|4\n"));
    // A file that cannot be loaded is refused and does not enter the history.
    EXPECT_FALSE(conv.ChooseTemplate(cfCsv, dir.filePath(u"none.bct"_s)));
    EXPECT_TRUE(conv.CurrentTemplate(cfCsv).isEmpty());
    ASSERT_TRUE(conv.ChooseTemplate(cfCsv, tplFile));
    ASSERT_TRUE(conv.ChooseReplacements(cfCsv, replFile));
    conv.RemoveReplacements(cfCsv);
    EXPECT_TRUE(conv.ReloadReplacements(cfCsv));
    EXPECT_EQ(conv.Template(cfCsv).ReplList.size(), 1u) << "<none> keeps the pairs in memory";
    EXPECT_EQ(conv.MakeOutputName(cfCsv, dir.filePath(u"refs.bib"_s)), u"refs-list.csv"_s);

    const auto bib = Bib("@misc{x, title = {banana}}\n");
    const QString out = dir.filePath(u"refs-list.csv"_s);
    ASSERT_TRUE(writeFileBytes(out, "old contents"));
    int count = 0;
    QString error;
    ASSERT_TRUE(conv.Convert(cfCsv, *bib, {}, count, error)) << error.toStdString();
    EXPECT_EQ(count, 1);
    // The old contents are replaced completely. The pair turns banana into b4n4n4, line ends
    // become CR LF, and an empty line follows the item.
    EXPECT_EQ(readFileBytes(out), QByteArray("head\r\nb4n4n4\r\n\r\n"));

    TConvertOptions year;
    year.UseYear = true;
    year.Year = 2000;
    // An empty result is not a failure: Convert returns true, and the caller has to look at the
    // count to tell the difference.
    ASSERT_TRUE(conv.Convert(cfCsv, *bib, year, count, error));
    EXPECT_EQ(count, 0);
    EXPECT_EQ(readFileBytes(out), QByteArray("head\r\nb4n4n4\r\n\r\n")) << "nothing taken: nothing written";

    conv.Folder = dir.filePath(u"no/such/folder"_s);
    EXPECT_FALSE(conv.Convert(cfCsv, *bib, {}, count, error));
    EXPECT_FALSE(error.isEmpty());

    conv.PickTemplate(cfCsv, tplFile);
    // Picking only marks the template as not loaded; EnsureTemplate then reads the file.
    EXPECT_FALSE(conv.Template(cfCsv).Loaded);
    EXPECT_TRUE(conv.EnsureTemplate(cfCsv));
}

// The fixture through each shipped template and replacement list, byte for byte.
TEST(ShippedTemplates, SmallFixturePerFormat)
{
    TBibData bib(QString(), true);
    ASSERT_TRUE(bib.LoadFromFile(fixturePath(u"convert/small.bib"_s)));
    for (const TConvertFormat f : {cfHtml, cfRtf, cfCsv}) {
        const TTemplate t = Shipped(f);
        int count = 0;
        // Compared as UTF-8 bytes, so line ends and special characters count as well.
        const QByteArray got = ConvertEntries(bib, t, {}, count).toUtf8();
        EXPECT_EQ(count, 5);
        const QString expectedFile = fixturePath(u"convert/small.expected."_s + FormatExtension(f));
        EXPECT_EQ(got, readFileBytes(expectedFile)) << expectedFile.toStdString();
    }
}

namespace {
// Values that would break a document if written as they stand.
const QByteArray kNasty =
    "@article{n1, author = {A \"B\" <C> & D and E{\\'e} F and {\\L}{\\'o}d{\\'z}}, title = {{x}{y} \\{z\\} "
    "a\\\\b \\& \"q\" $m(1)$ -- {\\\"{o}} ß € 日本}, journal = {J & K, \"L\"}, "
    "volume = {1}, pages = {2--3}, year = 2020, doi = {10.1/a\"b<c>&d}}\n"
    "@book{n2, editor = {Ed,, Itor}, title = {Plain}, publisher = {P}, year = {1990}}\n"
    "@misc{n3, title = {Only \\emph{a} title}}\n";
} // namespace

// Reads the HTML with an XML parser, which stops at any unescaped character or unclosed tag.
TEST(ShippedTemplates, HtmlIsWellFormed)
{
    TBibData bib(QString(), true);
    ASSERT_TRUE(bib.LoadFromFile(fixturePath(u"convert/small.bib"_s)));
    const auto nasty = Bib(kNasty);
    for (const TBibData *b : {&bib, nasty.get()}) {
        int count = 0;
        const QString html = ConvertEntries(*b, Shipped(cfHtml), {}, count);
        // A document without entries would satisfy the checks below trivially.
        ASSERT_GT(count, 0);
        QXmlStreamReader xml(html);
        int paragraphs = 0;
        // atEnd() also becomes true after a parse error, so the loop ends on bad input too and the
        // error is checked afterwards.
        while (!xml.atEnd()) {
            if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == u"p"_s)
                ++paragraphs;
        }
        EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString() << " at line " << xml.lineNumber();
        // The template writes one paragraph per entry, so a lost or split entry shows up here.
        EXPECT_EQ(paragraphs, count);
    }
}

TEST(ShippedTemplates, CsvParsesBackToTheValues)
{
    const auto nasty = Bib(kNasty);
    int count = 0;
    const QString csv = ConvertEntries(*nasty, Shipped(cfCsv), {}, count);
    // A strict reader of quoted fields: every field quoted, "" inside for a quote.
    QList<QStringList> rows;
    for (const QString &line : csv.split(u"\r\n"_s)) {
        if (line.isEmpty())
            continue;
        QStringList row;
        qsizetype i = 0;
        while (i < line.size()) {
            ASSERT_EQ(line.at(i), u'"') << line.toStdString();
            QString field;
            // Starts after the opening quote and ends only at the closing one. A doubled quote
            // gives one character: "a""b" is read as a"b.
            for (++i;; ++i) {
                ASSERT_LT(i, line.size()) << "unterminated field: " << line.toStdString();
                if (line.at(i) == u'"') {
                    if (i + 1 < line.size() && line.at(i + 1) == u'"') {
                        field += u'"';
                        ++i;
                        continue;
                    }
                    ++i;
                    break;
                }
                field += line.at(i);
            }
            row << field;
            if (i < line.size()) {
                ASSERT_EQ(line.at(i), u',') << line.toStdString();
                ++i;
            }
        }
        rows << row;
    }
    // The header line adds one row to the entries.
    ASSERT_EQ(rows.size(), count + 1);
    for (const QStringList &row : rows)
        EXPECT_EQ(row.size(), 10);
    EXPECT_EQ(rows[0][0], u"Author"_s);
    // The row is found by its DOI in the last column, because sorting decides where the entry ends
    // up.
    const auto n1 = std::find_if(rows.begin(), rows.end(),
                                 [](const QStringList &r) { return r[9].startsWith(u"10.1/"_s); });
    ASSERT_NE(n1, rows.end());
    EXPECT_EQ((*n1)[9], u"10.1/a\"b<c>&d"_s);
    EXPECT_EQ((*n1)[0], u"A \"B\" <C> & D, E\u00e9 F, \u0141\u00f3d\u017a"_s);
    // Protecting braces vanish, escaped ones stay, "--" becomes an en dash, and the double
    // backslash and $m(1)$ pass through unchanged.
    EXPECT_EQ((*n1)[1], u"xy {z} a\\\\b & \"q\" $m(1)$ \u2013 \u00f6 \u00df \u20ac \u65e5\u672c"_s);
    EXPECT_EQ((*n1)[2], u"J & K, \"L\""_s);
}

// Checks the group structure by counting braces, then how characters outside ASCII are written.
TEST(ShippedTemplates, RtfIsBalancedAndAscii)
{
    const auto nasty = Bib(kNasty);
    int count = 0;
    const QString rtf = ConvertEntries(*nasty, Shipped(cfRtf), {}, count);
    ASSERT_EQ(count, 3);
    int depth = 0;
    for (qsizetype i = 0; i < rtf.size(); ++i) {
        const QChar c = rtf.at(i);
        if (c == u'\\') {
            // Skipping the next character keeps escaped braces such as \{ out of the count.
            ++i; // an escaped character or the first letter of a control word
            continue;
        }
        if (c == u'{')
            ++depth;
        else if (c == u'}')
            --depth;
        ASSERT_GE(depth, 0) << "closed too early at " << i;
        // The depth may return to zero only at the last brace; earlier would mean text outside the
        // document's group.
        if (depth == 0 && c == u'}') {
            EXPECT_EQ(i, rtf.lastIndexOf(u'}')) << "the document ends with its group";
        }
    }
    EXPECT_EQ(depth, 0);
    // Code-page letters as hex escapes, others as braced Unicode escapes.
    EXPECT_TRUE(rtf.contains(u"E\\'e9 F"_s) && rtf.contains(u"\\'f6"_s) && rtf.contains(u"\\'80"_s));
    // 7b and 7d are the hexadecimal codes of the two braces, which written plainly would open or
    // close a group.
    EXPECT_TRUE(rtf.contains(u"\\'7bz\\'7d"_s)) << "escaped TeX braces stay braces";
    // Letters beyond the lists' range stay as they are (here: Japanese).
    QString rest = rtf;
    rest.remove(u"\u65e5\u672c"_s);
    for (const QChar c : rest)
        ASSERT_LT(c.unicode(), 128) << "non-ASCII left: " << QString(c).toStdString();
    // The numbers are decimal code points: 321 is U+0141 and 378 is U+017A, while the letter
    // between them fits the code page as f3.
    EXPECT_TRUE(rtf.contains(u"{\\u321?}\\'f3d{\\u378?}"_s));
}
