// Conversion templates: the reader, placeholder expansion, the wrapped form and replacement lists.

#include "bibdata/BibData.h"
#include "exchange/core/ConvertTemplate.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

using namespace lorvex::test;
using namespace Qt::StringLiterals;

// Failures show texts as text.
void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace {

// Writes the sort keys as "name:width" with blanks between, such as "year:4 author:20"; no keys
// give an empty string.
QString Sorts(const TTemplate &t)
{
    QStringList keys;
    for (const TSortField &k : t.SortFields)
        keys << k.Desc + u':' + QString::number(k.Len);
    return keys.join(u' ');
}

// An entry with the given fields, in order; Owner resolves bare values when given.
std::unique_ptr<TBibItem> Entry(const QList<std::pair<QString, QString>> &fields)
{
    auto item = std::make_unique<TBibItem>(etArticle, true);
    // Added to Fields directly and not through SetField, so the order and spelling of the names
    // are the caller's.
    for (const auto &[name, value] : fields)
        item->Fields.push_back({name, TBibField(value)});
    return item;
}

// Expands a single line with a template that holds nothing but the pairs, so no section or sort
// key can play a part. The result has no line end; WriteSection is what adds those.
QString Expand(const QString &line, const TBibItem &item, const TReplList &pairs = {},
               const TBibData *owner = nullptr)
{
    TTemplate t;
    t.ReplList = pairs;
    QString out;
    TTemplateExpander(t).ExpandLine(out, line, item, owner);
    return out;
}

} // namespace

TEST(TemplateReader, SectionsCommentsMarkersAndSortLines)
{
    struct TCase
    {
        const char *Name;
        // LF, CR LF and a lone CR each end a line, so "b\rc" gives two lines.
        QString Text;
        QStringList Header, Group, Item, EndGroup, Trailer;
        // In the form Sorts gives. Blanks before a width are passed over and a width that is no
        // number counts as 0: $author( 20)$title(x) gives "author:20 title:0".
        QString SortKeys;
    };
    // A marker line selects the section that takes the lines after it; text before the first
    // marker or after an unknown # line goes nowhere. A #sort line only adds keys and leaves the
    // section as it is, so in the five-key case both x and y land in the item section.
    const QList<TCase> cases = {
        {"sections in any case, comments and blank lines skipped, lines kept as read",
         u"ignored before any marker\n#HEADER\n<h>\n; a comment\n   \n#BeginGroup\n  <g>\n#Item\n"
         "\t$title(,)  \n#endGROUP\n</g>\n#trailer\n</h>\n"_s,
         {u"<h>"_s},
         {u"  <g>"_s},
         {u"\t$title(,)  "_s},
         {u"</g>"_s},
         {u"</h>"_s},
         QString()},
        {"a marker seen again continues its section",
         u"#item\na\n#header\nh\n#item\nb\n"_s,
         {u"h"_s},
         {},
         {u"a"_s, u"b"_s},
         {},
         {},
         QString()},
        {"an unknown # line ends the section until the next marker",
         u"#item\na\n#remark\nlost\nlost too\n#item\nb\n"_s,
         {},
         {},
         {u"a"_s, u"b"_s},
         {},
         {},
         QString()},
        {"sort keys without blanks between them are all read, widths after blanks",
         u"#sort $year(4)$author( 20)$title(x)\n"_s,
         {},
         {},
         {},
         {},
         {},
         u"year:4 author:20 title:0"_s},
        {"a blank between two keys ends the sort line",
         u"#SORT $year(4) $author(20)\n"_s,
         {},
         {},
         {},
         {},
         {},
         u"year:4"_s},
        {"no blank after #sort: no key", u"#sort$year(4)\n"_s, {}, {}, {}, {}, {}, QString()},
        {"a second sort line adds its keys; more than five are kept; sort lines keep the section",
         u"#item\nx\n#sort $a(1)$b(2)$c(3)\ny\n#sort $d(4)$e(5)$f(6)\n"_s,
         {},
         {},
         {u"x"_s, u"y"_s},
         {},
         {},
         u"a:1 b:2 c:3 d:4 e:5 f:6"_s},
        {"CR LF and lone CR line ends",
         u"#header\r\na\r\nb\rc\r\n"_s,
         {u"a"_s, u"b"_s, u"c"_s},
         {},
         {},
         {},
         {},
         QString()},
    };
    for (const TCase &c : cases) {
        // A new template for each case, so no section or key can come from the case before.
        TTemplate t;
        t.LoadFromText(c.Text);
        EXPECT_EQ(t.Sections[tsHeader], c.Header) << c.Name;
        EXPECT_EQ(t.Sections[tsBeginGroup], c.Group) << c.Name;
        EXPECT_EQ(t.Sections[tsItem], c.Item) << c.Name;
        EXPECT_EQ(t.Sections[tsEndGroup], c.EndGroup) << c.Name;
        EXPECT_EQ(t.Sections[tsTrailer], c.Trailer) << c.Name;
        EXPECT_EQ(Sorts(t), c.SortKeys) << c.Name;
    }
}

TEST(TemplateReader, LoadKeepsContentsOnMissingFileAndReadsBothEncodings)
{
    QTemporaryDir dir;
    TTemplate t;
    t.LoadFromText(u"#header\nold\n"_s);
    t.ReplList.emplace_back(u"a"_s, u"b"_s);
    // Neither an empty name nor a missing file may touch what the template holds, so the header
    // "old" must still be there afterwards.
    EXPECT_FALSE(t.Load(QString()));
    EXPECT_FALSE(t.Load(dir.filePath(u"missing.bct"_s)));
    // Still false although LoadFromText has filled a section: of the two, only a successful Load
    // sets it.
    EXPECT_FALSE(t.Loaded);
    EXPECT_EQ(t.Sections[tsHeader], QStringList{u"old"_s});
    EXPECT_FALSE(t.Load(dir.path())); // a folder cannot be read
    EXPECT_FALSE(t.LastError().isEmpty());

    const QString ansi = dir.filePath(u"ansi.bct"_s);
    // The byte \xfc cannot occur in UTF-8, so the file is read as Windows-1252. \x93 and \x94 are
    // curly quotes there but control characters in Latin-1, which tells these two encodings apart.
    // In such literals no hex digit may follow an escape directly, or the compiler takes it as
    // part of the number.
    ASSERT_TRUE(writeFileBytes(ansi, "#sort $year(4)$author(0)\r\n#header\r\nM\xfcller \x93quoted\x94\r\n"));
    ASSERT_TRUE(t.Load(ansi));
    EXPECT_TRUE(t.Loaded);
    EXPECT_EQ(t.Sections[tsHeader], QStringList{u"Müller \u201Cquoted\u201D"_s});
    EXPECT_EQ(Sorts(t), u"year:4 author:0"_s);
    EXPECT_EQ(t.ReplList.size(), 1u) << "Clear leaves the replacement pairs";

    const QString utf8 = dir.filePath(u"utf8.bct"_s);
    // Starts with the UTF-8 byte order mark. It has to be dropped before the lines are read, or
    // the first line would not begin with # and the header marker would be missed.
    ASSERT_TRUE(writeFileBytes(utf8, "\xEF\xBB\xBF#header\nM\xC3\xBCller\n"));
    ASSERT_TRUE(t.Load(utf8));
    EXPECT_EQ(t.Sections[tsHeader], QStringList{u"Müller"_s});
    // The keys of the ANSI file are gone: a successful load replaces sections and sort keys,
    // though not the replacement pairs.
    EXPECT_TRUE(Sorts(t).isEmpty());
}

TEST(TemplateExpand, Placeholders)
{
    // The title and the note contain $ and parentheses to show that inserted values are not
    // expanded again. The authors are joined by "and" in both cases, and each joint becomes a
    // comma.
    const auto item = Entry({{u"author"_s, u"Ann Abel and Bob Baker AND Cy Cole"_s},
                             {u"title"_s, u"Fast $O(n)$ sorting"_s},
                             {u"volume"_s, u"12"_s},
                             {u"key"_s, u"k1"_s},
                             {u"note"_s, u"see $year(x,y) here"_s}});
    struct TCase
    {
        // A placeholder is $name(prefix,suffix); both texts appear only if the field has a value,
        // so $pages(', p. ',) vanishes when there are no pages. Blanks before an unquoted text are
        // skipped and those after it kept. Inside single quotes commas and parentheses are
        // ordinary characters and '' stands for one quote.
        QString Line;
        QString Expected;
    };
    // A name runs from $ to the next parenthesis, blanks included: in "costs $5 (approx) " the
    // part "$5 (approx)" is a field that does not exist and disappears, leaving two blanks before
    // 12. If another $ comes before any parenthesis, the first is plain text and stays. Names are
    // case-sensitive, so $Title finds nothing.
    const QList<TCase> cases = {
        {u"$author(By ,.)"_s, u"By Ann Abel, Bob Baker, Cy Cole."_s},
        {u"$volume('Vol. ','')$pages(', p. ',)!"_s, u"Vol. 12!"_s},
        {u"$title('(',')')"_s, u"(Fast $O(n)$ sorting)"_s},
        {u"$title(   lead,trail  )"_s, u"leadFast $O(n)$ sortingtrail  "_s},
        {u"$title('it''s: ', 'x,)y'  )"_s, u"it's: Fast $O(n)$ sortingx,)y"_s},
        {u"[$title()]"_s, u"[Fast $O(n)$ sorting]"_s},
        {u"$missing(<,>)end"_s, u"end"_s},
        {u"costs $5 (approx) $volume(,)"_s, u"costs  12"_s},
        {u"costs $5 for $volume(,)"_s, u"costs $5 for 12"_s},
        {u"no parenthesis $volume"_s, u"no parenthesis $volume"_s},
        {u"$note(,)"_s, u"see $year(x,y) here"_s},
        {u"$keywords(kw: ,)$key([,])"_s, u"[k1]"_s},
        {u"$Title(,)"_s, QString()},
    };
    for (const TCase &c : cases)
        EXPECT_EQ(Expand(c.Line, *item), c.Expected) << c.Line.toStdString();
}

TEST(TemplateExpand, ValuesAsTheyMean)
{
    TBibData bib(QString(), true);
    // The three kinds of value without braces: the name of a @string, a bare number, and a name
    // joined by # to a quoted text, which gives "April~1".
    ASSERT_TRUE(bib.LoadFromBytes("@string{jgg = {J. Great Gains}}\n@string{apr = {April}}\n"
                                  "@article{a, journal = jgg, year = 2001, month = apr # \"~1\"}\n"));
    const TBibItem &item = *bib.ReadItem(0);
    // The owner is passed because the @string definitions belong to the data set, not to the
    // entry.
    EXPECT_EQ(Expand(u"$journal(,) $year((,)) $month(,)"_s, item, {}, &bib),
              u"J. Great Gains (2001) April~1"_s);
}

TEST(TemplateExpand, ReplacementsInListOrderOnInsertedValuesOnly)
{
    const auto item = Entry({{u"title"_s, u"a & b"_s}, {u"year"_s, u"   "_s}});
    const TReplList pairs = {{u"&"_s, u"&amp;"_s}, {u"amp"_s, u"AMP"_s}, {u"b"_s, u"B"_s}, {u"A"_s, u"x"_s}};
    // Pairs apply one after the other (the second sees the first's result), case-sensitively,
    // and never to the template's own text or prefix.
    EXPECT_EQ(Expand(u"<b>$title('b:',)</b>"_s, *item, pairs), u"<b>b:a &xMP; B</b>"_s);
}

TEST(TemplateExpand, WrappedForm)
{
    const QString words = u"alpha  beta\tgamma "_s.repeated(12); // 216 characters, blanks folded to 17 a word
    // The abstract folds to 12 times 17 characters, 203 without the last blank, so it needs at
    // least three lines of 80. In the note, 170 letters without a blank break into 80, 80 and 10,
    // and " tail" still fits on the third line.
    const auto item = Entry({{u"abstract"_s, words}, {u"note"_s, u"x"_s.repeated(170) + u" tail"_s}});
    // A # as the prefix asks for the wrapped form; the suffix then ends each line but the last.
    const QString out = Expand(u"    $abstract(#,;)"_s, *item);
    const QStringList lines = out.split(u"\r\n"_s);
    ASSERT_GE(lines.size(), 3);
    for (int i = 0; i < lines.size(); ++i) {
        const QString &l = lines[i];
        // The four blanks of the first line are the template's own text and are cut off here; on
        // later lines the expander adds them, so they stay for the check of the indent.
        const QString text = i == 0 ? l.mid(4) : l;
        if (i > 0) {
            EXPECT_TRUE(text.startsWith(u"    "_s) && text.at(4) != u' ') << "indented under the $: " << i;
        }
        if (i + 1 < lines.size()) {
            EXPECT_TRUE(l.endsWith(u';')) << i;
            // The 1 taken off is the semicolon, which does not count towards the width.
            EXPECT_LE(text.trimmed().size() - 1, 79) << i;
        } else {
            EXPECT_FALSE(l.endsWith(u';'));
            EXPECT_LE(text.trimmed().size(), 80);
        }
    }
    QString joined;
    for (QString l : lines) {
        if (l.endsWith(u';'))
            l.chop(1);
        // Lines are joined again with one blank each, so a word split at a line end would show up
        // with a blank inside it.
        joined += l.trimmed() + u' ';
    }
    EXPECT_EQ(joined.trimmed(), u"alpha beta gamma "_s.repeated(12).trimmed()) << "no word lost or split";

    // A word longer than a line is broken at 80 characters.
    EXPECT_EQ(Expand(u"$note(#,)"_s, *item), u"x"_s.repeated(80) + u"\r\n"_s + u"x"_s.repeated(80) +
                                                 u"\r\n"_s + u"x"_s.repeated(10) + u" tail"_s);
}

TEST(TemplateWrite, HeaderUnchangedItemExpandedWithEmptyLine)
{
    TTemplate t;
    t.LoadFromText(u"#header\n<$title(,)>\n#item\n<$title(,)>\n"_s);
    const auto item = Entry({{u"title"_s, u"T"_s}});
    QString out;
    // Without an entry the lines are copied as they stand, placeholders included.
    t.WriteSection(out, tsHeader);
    t.WriteSection(out, tsItem, *item, nullptr);
    // This section has no lines, yet the form with an entry still writes its closing empty line;
    // hence the two line ends after the one of "<T>".
    t.WriteSection(out, tsEndGroup, *item, nullptr);
    EXPECT_EQ(out, u"<$title(,)>\r\n<T>\r\n\r\n\r\n"_s);
}

TEST(Replacements, FileFormatAndRoundTrip)
{
    // The first bar splits a line, so later bars belong to the second word, and blanks are kept on
    // both sides. Lines with an empty first word are dropped, which is how "|a comment"
    // disappears. Without a bar the second word is empty.
    const TReplList list = ParseReplacements(u"\u00e4|&auml;\r\n|a comment\r\nno bar\n  sp | x|y|z \n"_s
                                             u"\n"_s +
                                             u"w"_s.repeated(90) + u"|v\n"_s);
    ASSERT_EQ(list.size(), 4u);
    EXPECT_EQ(list[0].String1, u"\u00e4"_s);
    EXPECT_EQ(list[0].String2, u"&auml;"_s);
    EXPECT_EQ(list[1].String1, u"no bar"_s);
    EXPECT_EQ(list[1].String2, QString());
    EXPECT_EQ(list[2].String1, u"  sp "_s);
    EXPECT_EQ(list[2].String2, u" x|y|z "_s);
    // The 90 letters are cut to 79; the pair itself is kept.
    EXPECT_EQ(list[3].String1, u"w"_s.repeated(79));

    const auto item = Entry({{u"author"_s, u"J\u00e4ger"_s}});
    EXPECT_EQ(Expand(u"$author(,)"_s, *item, list), u"J&auml;ger"_s);

    QTemporaryDir dir;
    const QString file = dir.filePath(u"r.txt"_s);
    // Holds one pair beforehand, so that a failed load can be seen to keep it and a later one to
    // replace it: 4 pairs follow, not 5.
    TReplList kept = {{u"k"_s, u"v"_s}};
    EXPECT_FALSE(LoadReplacements(file, kept));
    ASSERT_EQ(kept.size(), 1u) << "a missing file leaves the list as it is";
    QString error;
    ASSERT_TRUE(SaveReplacements(file, list, &error)) << error.toStdString();
    // The file is UTF-8 without a byte order mark and has CR LF line ends. The bar is written even
    // when the second word is empty, as in "no bar|".
    EXPECT_TRUE(readFileBytes(file).startsWith("\xC3\xA4|&auml;\r\nno bar|\r\n"));
    ASSERT_TRUE(LoadReplacements(file, kept));
    ASSERT_EQ(kept.size(), list.size());
    for (size_t i = 0; i < list.size(); ++i) {
        EXPECT_EQ(kept[i].String1, list[i].String1);
        EXPECT_EQ(kept[i].String2, list[i].String2);
    }
    // \xe4 followed by a bar is not valid UTF-8, which brings the other encoding into play.
    ASSERT_TRUE(writeFileBytes(file, "\xe4|&auml;\r\n"));
    ASSERT_TRUE(LoadReplacements(file, kept)) << "Windows-1252 when not UTF-8";
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0].String1, u"\u00e4"_s);
}
