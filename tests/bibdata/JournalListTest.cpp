/*
 * Checks how journal entries are read from semicolon-separated lines, written back, searched and
 * stored on disk. The item tests exercise FromLine and ToLine on single lines. The list tests then
 * build a TJournalList in memory for the lookups, or go through LoadFromFile and SaveToFile with
 * files in a temporary folder. Expected values come from the Journal helper, which fills fields
 * directly, so a mistake in the parser cannot hide in them. The last test runs the real data file
 * through the whole path and demands the same bytes back.
 */
#include "bibdata/JournalList.h"
#include "bibdata/TextCompare.h"

#include "support/TestSupport.h"

#include <QDir>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using lorvex::test::readFileBytes;
using lorvex::test::writeFileBytes;

namespace {

// Copies the arguments as they are and never fills up a three-letter abbreviation. Expected values
// for parsed lines must therefore spell out JAP_ themselves, while entries meant for writing may
// hold plain JAP.
TJournalItem Journal(const QString &Long, const QString &Short, const QString &Abbrev = QString(),
                     const QString &ArtLink = QString(), const QString &JournalLink = QString(),
                     int TitLine = 0, int AutLine = 0)
{
    TJournalItem j;
    j.Long = Long;
    j.Short = Short;
    j.Abbrev = Abbrev;
    j.ArtLink = ArtLink;
    j.JournalLink = JournalLink;
    j.TitLine = TitLine;
    j.AutLine = AutLine;
    return j;
}

// The fixture macro must expand to a string literal, because it is joined to the relative part at
// compile time; cleanPath then folds the two parent steps away.
QString ShippedList()
{
    return QDir::cleanPath(QStringLiteral(LORVEX_FIXTURES "/../../data/journals.csv"));
}

} // namespace

// Lets failing comparisons show the journal as its file line.
void PrintTo(const TJournalItem &j, std::ostream *os)
{
    *os << j.ToLine().toStdString();
}

// Pins the tolerant parsing rules. Blanks before a field are skipped; blanks after an unquoted one
// stay, so "  Long name ;" gives "Long name " with its last blank. After a closing quote,
// everything up to the next semicolon is dropped. Numbers that do not parse or do not fit an int
// become 0, but a negative one is kept as read.
TEST(JournalItem, ParsesLines)
{
    // Long enough to expose a parser that recurses or takes quadratic time on one field. In the
    // stray-quotes case, 100000 quotes lose the outer two, and the remaining 99998 halve to 49999
    // because each doubled quote stands for one.
    const QString big(100000, QLatin1Char('x'));
    const struct
    {
        const char *what;
        // A field of two characters that starts with a quote comes out empty, whether it reads ""
        // or "b; a longer one without its closing quote swallows the rest of the line, semicolons
        // and numbers included.
        QString line;
        TJournalItem expected;
    } cases[] = {
        {"full line",
         QStringLiteral(
             "\"Journal of Applied Physics\";\"J. Appl. Phys.\";JAP;\"https://a/%doi%\";\"https://h\";5;6"),
         Journal(QStringLiteral("Journal of Applied Physics"), QStringLiteral("J. Appl. Phys."),
                 QStringLiteral("JAP_"), QStringLiteral("https://a/%doi%"), QStringLiteral("https://h"), 5,
                 6)},
        // Older lists hold three-letter abbreviations unfilled; keys and folders need four places.
        {"three-letter abbreviation filled up", QStringLiteral("a;b;PRL"),
         Journal(QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("PRL_"))},
        {"three digits filled up", QStringLiteral("a;b;\"123\""),
         Journal(QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("123_"))},
        {"filled abbreviation kept", QStringLiteral("a;b;PRL_"),
         Journal(QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("PRL_"))},
        {"four characters kept", QStringLiteral("a;b;JACS"),
         Journal(QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("JACS"))},
        {"three other characters kept", QStringLiteral("a;b;A B"),
         Journal(QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("A B"))},
        {"empty line", QString(), TJournalItem()},
        {"only separators", QStringLiteral(";;;;;;"), TJournalItem()},
        {"doubled quotes", QStringLiteral("\"A \"\"B\"\" C\";\"\"\"\"\"\";;;;;"),
         Journal(QStringLiteral("A \"B\" C"), QStringLiteral("\"\""))},
        {"semicolon inside quotes", QStringLiteral("\"A;B\";\"x\""),
         Journal(QStringLiteral("A;B"), QStringLiteral("x"))},
        {"missing fields", QStringLiteral("\"Only long\""), Journal(QStringLiteral("Only long"), QString())},
        {"unquoted with blanks", QStringLiteral("  Long name ;\t Short;  AB C ;x"),
         Journal(QStringLiteral("Long name "), QStringLiteral("Short"), QStringLiteral("AB C "),
                 QStringLiteral("x"))},
        {"quoted with blanks after", QStringLiteral("\"abc\"  ;  \"d\"\t;"),
         Journal(QStringLiteral("abc"), QStringLiteral("d"))},
        {"text after closing quote dropped", QStringLiteral("\"abc\"def;x"),
         Journal(QStringLiteral("abc"), QStringLiteral("x"))},
        {"two-character quoted field is empty", QStringLiteral("\"\";\"a\";\"b"),
         Journal(QString(), QStringLiteral("a"))},
        {"stray opening quote runs to the end", QStringLiteral("\"unterminated;rest;JAP;;;5;6"),
         Journal(QStringLiteral("\"unterminated;rest;JAP;;;5;6"), QString())},
        {"empty quoted part kept", QStringLiteral("\"\"abc;x"),
         Journal(QStringLiteral("\"\"abc"), QStringLiteral("x"))},
        {"numbers with blanks", QStringLiteral(";;;;; 7 ;\t8"),
         Journal(QString(), QString(), {}, {}, {}, 7, 8)},
        {"negative number", QStringLiteral(";;;;;-3;2"), Journal(QString(), QString(), {}, {}, {}, -3, 2)},
        {"bad numbers", QStringLiteral(";;;;;5x;0x10"), TJournalItem()},
        {"overflowing number", QStringLiteral(";;;;;99999999999;2147483647"),
         Journal(QString(), QString(), {}, {}, {}, 0, 2147483647)},
        {"extra fields ignored", QStringLiteral("a;b;c;d;e;1;2;3;4"),
         Journal(QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d"),
                 QStringLiteral("e"), 1, 2)},
        {"100 KB quoted field", QLatin1Char('"') + big + QStringLiteral("\";S"),
         Journal(big, QStringLiteral("S"))},
        {"100 KB stray quotes", QStringLiteral("a;") + QString(100000, QLatin1Char('"')),
         Journal(QStringLiteral("a"), QString(49999, QLatin1Char('"')))},
    };
    for (const auto &c : cases) {
        // Names the case in the failure output, since all cases share the same expectation.
        SCOPED_TRACE(c.what);
        EXPECT_EQ(TJournalItem::FromLine(c.line), c.expected);
    }
}

// Writing is not an exact mirror of reading: names are quoted with inner quotes doubled, while a
// plain abbreviation such as JAP goes out bare and is not filled up.
TEST(JournalItem, WritesTheFileFormatAndReadsItBack)
{
    // The documented example line.
    EXPECT_EQ(Journal(QStringLiteral("Journal of Applied Physics"), QStringLiteral("J. Appl. Phys."),
                      QStringLiteral("JAP"), {}, {}, 5, 6)
                  .ToLine(),
              QStringLiteral("\"Journal of Applied Physics\";\"J. Appl. Phys.\";JAP;;;5;6"));
    // Empty names are written without quotes and zero line numbers as nothing, so an empty entry
    // is just its six separators.
    EXPECT_EQ(TJournalItem().ToLine(), QStringLiteral(";;;;;;"));
    // A negative line number is dropped on writing although FromLine accepts one: -2 leaves an
    // empty field.
    EXPECT_EQ(Journal(QStringLiteral("Say \"hi\""), {}, {}, {}, {}, -2, 0).ToLine(),
              QStringLiteral("\"Say \"\"hi\"\"\";;;;;;"));

    // These entries must survive writing and reading unchanged, so none may have an abbreviation
    // of exactly three letters or digits: ABC would come back as ABC_ and compare unequal. The
    // names sit on the edges of the quoting rules: a lone quote, two quotes, one- and two-letter
    // names, outer blanks and inner semicolons.
    const TJournalItem items[] = {
        Journal(QStringLiteral("Zeitschrift f\u00fcr Physik"), QStringLiteral("Z. Phys."),
                QStringLiteral("ZP"), QStringLiteral("https://x/%vol%/%pag%"), QStringLiteral("https://x"), 3,
                4),
        Journal(QStringLiteral("\""), QStringLiteral("\"\""), QStringLiteral("A1")),
        Journal(QStringLiteral(" lead and trail "), QStringLiteral("a;b;c"), QStringLiteral("X")),
        Journal(QStringLiteral("ab"), QStringLiteral("a"), QStringLiteral("Q")),
        // Abbreviations the journal dialog would refuse still survive a save.
        Journal(QStringLiteral("L"), QStringLiteral("S"), QStringLiteral("A;B")),
        Journal(QStringLiteral("L"), QStringLiteral("S"), QStringLiteral("\"AB\"")),
        Journal(QStringLiteral("L"), QStringLiteral("S"), QStringLiteral(" AB")),
        Journal(QString(), QString(), QString(), QString(), QStringLiteral("h"), 0, 12),
    };
    for (const TJournalItem &j : items) {
        SCOPED_TRACE(j.ToLine().toStdString());
        EXPECT_EQ(TJournalItem::FromLine(j.ToLine()), j);
    }
}

// The file format has one entry per line, so a break inside a name would turn one entry into two
// on the next load. ToLine replaces breaks by a blank, and CR LF counts as one break:
// "Two\r\nLines" becomes "Two Lines" with a single blank.
TEST(JournalItem, LineBreaksInNamesCannotSplitTheLine)
{
    const TJournalItem j =
        Journal(QStringLiteral("Two\r\nLines"), QStringLiteral("a\nb"), QStringLiteral("X\rY"));
    const QString line = j.ToLine();
    EXPECT_FALSE(line.contains(QLatin1Char('\n')) || line.contains(QLatin1Char('\r')));
    EXPECT_EQ(TJournalItem::FromLine(line),
              Journal(QStringLiteral("Two Lines"), QStringLiteral("a b"), QStringLiteral("X Y")));
}

TEST(JournalList, PositionsOutsideGiveTheEmptyJournal)
{
    TJournalList list;
    EXPECT_EQ(list.GetJournal(0), TJournalItem());
    list.Add(Journal(QStringLiteral("L"), QStringLiteral("S"), QStringLiteral("ABC")));
    // Add stores the abbreviation as given; ABC stays three letters here, as filling up belongs to
    // reading lines.
    EXPECT_EQ(list.GetJournal(0).Abbrev, QStringLiteral("ABC"));
    EXPECT_EQ(list.GetJournal(-1), TJournalItem());
    EXPECT_EQ(list.GetJournal(1), TJournalItem());
    // GetJournal answers a bad position with an empty entry, but Journal gives a null pointer, so
    // its callers have to check before writing through it.
    EXPECT_EQ(list.Journal(1), nullptr);
}

// The lookups ignore case, also for letters outside ASCII, and return a position or -1. Find tries
// the long names of the whole list before any short name, and does not look at abbreviations:
// "bj1" is found by FindAbbrev at 1 but gives -1 from Find.
TEST(JournalList, ExactLookUps)
{
    TJournalList list;
    list.Add(Journal(QStringLiteral("Alpha Journal"), QStringLiteral("Beta"), QStringLiteral("ALJ")));
    list.Add(Journal(QStringLiteral("Beta"), QStringLiteral("B. J."), QStringLiteral("BJ1")));
    list.Add(Journal(QStringLiteral("Zeitschrift f\u00fcr Physik"), QStringLiteral("Z. Phys."),
                     QStringLiteral("ZFP")));
    // The only entry with empty fields, which is why empty text leads to position 3 in all four
    // lookups.
    list.Add(TJournalItem());
    const struct
    {
        QString s;
        // Expected positions, one for each lookup. For "beta", entry 0 matches by short name and
        // entry 1 by long name, so Find must answer 1 and not the earlier 0.
        int abbrev, longName, shortName, find;
    } cases[] = {
        // A long-name match wins over an earlier journal's short name.
        {QStringLiteral("beta"), -1, 1, 0, 1},
        {QStringLiteral("ALPHA JOURNAL"), -1, 0, -1, 0},
        {QStringLiteral("b. j."), -1, -1, 1, 1},
        {QStringLiteral("ZEITSCHRIFT F\u00dcR PHYSIK"), -1, 2, -1, 2},
        {QStringLiteral("bj1"), 1, -1, -1, -1},
        // The empty journal of an empty line is found by empty text.
        {QString(), 3, 3, 3, 3},
        {QStringLiteral("Gamma"), -1, -1, -1, -1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.s.toStdString());
        EXPECT_EQ(list.FindAbbrev(c.s), c.abbrev);
        EXPECT_EQ(list.FindLongName(c.s), c.longName);
        EXPECT_EQ(list.FindShortName(c.s), c.shortName);
        EXPECT_EQ(list.Find(c.s), c.find);
    }
}

// The rating is the percentage of positions with equal characters, relative to the length passed
// in. The exact halves show the rounding to the even neighbour: 1 of 8 is 12.5 and gives 12, 3 of
// 8 is 37.5 and gives 38, 5 of 8 is 62.5 and gives 62, 7 of 8 is 87.5 and gives 88.
TEST(JournalList, SimilarityRoundsHalfToEven)
{
    const struct
    {
        const char *a, *b;
        int expected;
    } cases[] = {
        {"ABCDEFGH", "Axxxxxxx", 12}, {"ABCDEFGH", "ABCxxxxx", 38}, {"ABCDEFGH", "ABCDExxx", 62},
        {"ABCDEFGH", "ABCDEFGx", 88}, {"ABC", "ABx", 67},           {"ABCDEFGH", "ABCDEFGH", 100},
        {"ABCDEFGH", "xxxxxxxx", 0},  {"ABCDEFGH", "ABC", 38},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.b);
        const QString a = QString::fromLatin1(c.a);
        // The length is that of the first text; where the second is shorter, the missing places
        // count as different, so ABC against ABCDEFGH gives 3 of 8, or 38.
        EXPECT_EQ(SoundSimilarity(a, QString::fromLatin1(c.b), int(a.size())), c.expected);
    }
}

// Each case uses a list with one entry, so the rating is the better result of its long and short
// name. The exact numbers are pinned: a change to the comparison that shifts a rating shows up
// here even if the same journal would still be found.
TEST(JournalList, FindSimilarRatings)
{
    const struct
    {
        QString s, longName, shortName;
        int rating;
    } cases[] = {
        {QStringLiteral("Phys. Rev. B"), QStringLiteral("Proceedings of the Royal Society"),
         QStringLiteral("Phys. Rev. B"), 100},
        {QStringLiteral("Physical Review Applied"), QStringLiteral("Physical Review Fluids"),
         QStringLiteral("Phys. Rev. Fluids"), 96},
        {QStringLiteral("Nat. Phys."), QStringLiteral("New Journal of Physics"),
         QStringLiteral("New J. Phys."), 90},
        {QStringLiteral("Physical Review Materials"), QStringLiteral("Physical Review Research"),
         QStringLiteral("Phys. Rev. Res."), 84},
        // Lengths more than 5 apart are never compared.
        {QStringLiteral("Phys. Rev. B"), QStringLiteral("Phys. Rev. B and more"), QStringLiteral("P"), 0},
        // Nothing in common: no match at all.
        {QStringLiteral("xyz"), QStringLiteral("Abc"), QStringLiteral("Abd"), 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.s.toStdString() + " / " + c.longName.toStdString());
        TJournalList list;
        list.Add(Journal(c.longName, c.shortName));
        // Start values that no case expects, so the test fails if FindSimilar leaves either output
        // unset.
        int index = 7, rating = 7;
        list.FindSimilar(c.s, index, rating);
        EXPECT_EQ(rating, c.rating);
        // Position and rating go together: a rating of 0 means no match and must come with -1,
        // never with position 0.
        EXPECT_EQ(index, c.rating > 0 ? 0 : -1);
    }
}

// Entries 1 and 2 both reach 100 through the same long name, so only a strictly better rating may
// replace an earlier hit. Entry 0 is similar but worse, which shows that the search does not stop
// at the first match.
TEST(JournalList, FindSimilarTakesTheFirstBest)
{
    TJournalList list;
    list.Add(Journal(QStringLiteral("Physical Review Research"), QStringLiteral("Phys. Rev. Res.")));
    list.Add(Journal(QStringLiteral("Physical Review Materials"), QStringLiteral("Phys. Rev. Mater.")));
    list.Add(Journal(QStringLiteral("Physical Review Materials"), QStringLiteral("PRM")));
    int index = 0, rating = 0;
    list.FindSimilar(QStringLiteral("physical review materials"), index, rating);
    EXPECT_EQ(index, 1);
    EXPECT_EQ(rating, 100);

    // The outputs still hold 1 and 100 from the search before; empty text has to reset them.
    list.FindSimilar(QString(), index, rating);
    EXPECT_EQ(index, -1);
    EXPECT_EQ(rating, 0);
}

// The target starts with two entries, so a count of 1 proves that Assign replaces the contents
// instead of appending. Changing the source afterwards shows that the copy shares no entries with
// it.
TEST(JournalList, AssignCopiesDeeply)
{
    TJournalList a;
    a.Add(Journal(QStringLiteral("L"), QStringLiteral("S"), QStringLiteral("ABC")));
    TJournalList b;
    b.Add(TJournalItem());
    b.Add(TJournalItem());
    b.Assign(a);
    a.Journal(0)->Abbrev = QStringLiteral("XYZ");
    ASSERT_EQ(b.Count(), 1);
    EXPECT_EQ(b.GetJournal(0).Abbrev, QStringLiteral("ABC"));
}

// An empty line must become an empty entry instead of being skipped, otherwise the positions of
// later journals would shift. CR LF counts as one line end, so the text gives five entries: A, the
// empty one, B, C and D.
TEST(JournalList, LoadKeepsEveryLine)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("j.csv"));
    // CR LF, LF and CR line ends, an empty line, a last line without line end.
    ASSERT_TRUE(
        writeFileBytes(path, "\"A\";\"a\";AAA;;;;\r\n\r\n\"B\";\"b\";BBB;;;;\n\"C\";\"c\";CCC;;;1;2\r\"D\""));
    TJournalList list;
    ASSERT_TRUE(list.LoadFromFile(path));
    ASSERT_EQ(list.Count(), 5);
    EXPECT_EQ(list.GetJournal(1), TJournalItem());
    EXPECT_EQ(list.GetJournal(3),
              Journal(QStringLiteral("C"), QStringLiteral("c"), QStringLiteral("CCC_"), {}, {}, 1, 2));
    EXPECT_EQ(list.GetJournal(4).Long, QStringLiteral("D"));

    // An empty file is a valid list with no entries; loading it also shows that a load discards
    // the five entries read before.
    ASSERT_TRUE(writeFileBytes(path, QByteArray()));
    ASSERT_TRUE(list.LoadFromFile(path));
    EXPECT_EQ(list.Count(), 0);
}

// A load that fails must not clear the list first, or the journals in memory would be lost with
// it.
TEST(JournalList, UnreadableFilesLeaveTheListAlone)
{
    QTemporaryDir dir;
    TJournalList list;
    list.Add(Journal(QStringLiteral("Kept"), QStringLiteral("K.")));
    // Two ways to fail: a path that does not exist, and one that exists but is a folder.
    for (const QString &path : {dir.filePath(QStringLiteral("missing.csv")), dir.path()}) {
        SCOPED_TRACE(path.toStdString());
        EXPECT_FALSE(list.LoadFromFile(path));
        EXPECT_FALSE(list.LastError().isEmpty());
        ASSERT_EQ(list.Count(), 1);
        EXPECT_EQ(list.GetJournal(0).Long, QStringLiteral("Kept"));
    }
}

TEST(JournalList, SaveKeepsTheEncodingItWasReadWith)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("j.csv"));
    // The bytes FC and 80 are u-umlaut and the euro sign in Windows-1252 but do not form valid
    // UTF-8 here. The abbreviations are already filled up and the lines end in CR LF, so that an
    // unchanged save can be compared byte for byte.
    const QByteArray ansi(
        "\"Zeitschrift f\xFCr Physik\";\"Z. Phys.\";ZFP_;;;;\r\n\"Euro \x80\";;EUR_;;;;\r\n");
    ASSERT_TRUE(writeFileBytes(path, ansi));
    TJournalList list;
    ASSERT_TRUE(list.LoadFromFile(path));
    EXPECT_EQ(list.Encoding(), TBibEncoding::Windows1252);
    EXPECT_EQ(list.GetJournal(0).Long, QStringLiteral("Zeitschrift f\u00fcr Physik"));
    EXPECT_EQ(list.GetJournal(1).Long, QStringLiteral("Euro \u20ac"));
    ASSERT_TRUE(list.SaveToFile(path));
    EXPECT_EQ(readFileBytes(path), ansi);

    // A name the old code page cannot hold switches the file to UTF-8 rather than losing it.
    list.Journal(1)->Long = QStringLiteral("\u7269\u7406");
    // The save succeeds by changing the encoding of the list itself, which Encoding then reports.
    // The second list starts fresh, so it has to recognise UTF-8 from the file alone.
    ASSERT_TRUE(list.SaveToFile(path));
    EXPECT_EQ(list.Encoding(), TBibEncoding::Utf8);
    TJournalList back;
    ASSERT_TRUE(back.LoadFromFile(path));
    EXPECT_EQ(back.GetJournal(0).Long, QStringLiteral("Zeitschrift f\u00fcr Physik"));
    EXPECT_EQ(back.GetJournal(1).Long, QStringLiteral("\u7269\u7406"));
}

// A plain file stands where the path needs a folder, so the save fails even for root, which a test
// based on permissions would not achieve.
TEST(JournalList, FailedSaveReportsAndKeepsTheOldFile)
{
    QTemporaryDir dir;
    ASSERT_TRUE(writeFileBytes(dir.filePath(QStringLiteral("blocker")), "old"));
    TJournalList list;
    list.Add(Journal(QStringLiteral("L"), QStringLiteral("S")));
    EXPECT_FALSE(list.SaveToFile(dir.filePath(QStringLiteral("blocker/j.csv"))));
    EXPECT_FALSE(list.LastError().isEmpty());
    EXPECT_EQ(readFileBytes(dir.filePath(QStringLiteral("blocker"))), QByteArray("old"));
}

// Guards the data file as well as the code: a hand-edited line that ToLine would write
// differently, such as one with an unfilled abbreviation or needless quotes, fails here.
TEST(JournalList, ShippedListReadsBackUnchanged)
{
    const QByteArray original = readFileBytes(ShippedList());
    ASSERT_FALSE(original.isEmpty());
    TJournalList list;
    ASSERT_TRUE(list.LoadFromFile(ShippedList()));

    const QList<QByteArray> lines = original.split('\n');
    ASSERT_TRUE(lines.last().isEmpty()); // every line ends with CR LF
    // The final CR LF leaves an empty piece after the split, hence one piece more than there are
    // entries.
    ASSERT_EQ(lines.size() - 1, list.Count());
    // Four places, of which only the last may be an underscore: JACS and PRL_ pass, PR__ does not.
    const QRegularExpression abbrevForm(QStringLiteral("^[A-Z0-9]{3}[A-Z0-9_]$"));
    QSet<QString> abbrevs, longNames;
    for (int i = 0; i < list.Count(); ++i) {
        const TJournalItem &j = list.GetJournal(i);
        SCOPED_TRACE(j.Long.toStdString());
        // Must stop the test on failure, because the next check cuts off the last byte on the
        // assumption that it is the CR.
        ASSERT_TRUE(lines[i].endsWith('\r'));
        EXPECT_EQ(j.ToLine(), QString::fromUtf8(lines[i].chopped(1)));
        EXPECT_TRUE(abbrevForm.match(j.Abbrev).hasMatch());
        EXPECT_FALSE(abbrevs.contains(j.Abbrev));
        abbrevs.insert(j.Abbrev);
        // Compared with case folded, as the lookups ignore case and could not tell two such names
        // apart.
        EXPECT_FALSE(longNames.contains(lorvex::FoldCase(j.Long)));
        longNames.insert(lorvex::FoldCase(j.Long));
        EXPECT_FALSE(j.Short.isEmpty());
        EXPECT_TRUE(j.JournalLink.startsWith(QStringLiteral("https://")));
        // An article link is optional, but one that is present needs placeholders that identify an
        // article: the DOI alone, or volume and page together.
        if (!j.ArtLink.isEmpty()) {
            EXPECT_TRUE(j.ArtLink.startsWith(QStringLiteral("https://")));
            EXPECT_TRUE(
                j.ArtLink.contains(QStringLiteral("%doi%")) ||
                (j.ArtLink.contains(QStringLiteral("%vol%")) && j.ArtLink.contains(QStringLiteral("%pag%"))));
        }
    }

    QTemporaryDir dir;
    const QString copy = dir.filePath(QStringLiteral("journals.csv"));
    ASSERT_TRUE(list.SaveToFile(copy));
    EXPECT_EQ(readFileBytes(copy), original);
}
