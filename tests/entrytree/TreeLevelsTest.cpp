/*
 * Checks how a bibliography entry is turned into the path of levels that places it in the tree,
 * and how tree nodes are then numbered and sorted. The parameterised test takes each row of
 * pathCases, builds an entry with makeItem, lets GetTreeLevels fill a TTreeLevels and compares the
 * flattened result of pathText with the row's text. The other tests call the journal name lookup,
 * the path comparison, the child numbering, the sorting and the number padding directly with small
 * hand-made data. No state is shared between tests, since each builds its own entries, lists and
 * nodes.
 */
#include "entrytree/core/TreeLevels.h"
#include "bibdata/BibItem.h"
#include "bibdata/JournalList.h"
#include "entrytree/core/TreeNode.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

namespace {

using TFieldValues = std::vector<std::pair<const char *, const char *>>;

std::unique_ptr<TBibItem> makeItem(TEntryType type, const char *key, const TFieldValues &fields)
{
    auto item = std::make_unique<TBibItem>(type, false);
    item->SetKey(QString::fromUtf8(key));
    for (const auto &[name, value] : fields)
        item->SetField(QString::fromUtf8(name), QString::fromUtf8(value));
    return item;
}

TJournalShortNames testJournals()
{
    // One long name is the beginning of the other, so the rows that use them also show that the
    // whole name is matched: "physical review b" has to give "Phys. Rev. B" and not "Phys. Rev.".
    TJournalShortNames j;
    j.Add(QStringLiteral("Physical Review B"), QStringLiteral("Phys. Rev. B"));
    j.Add(QStringLiteral("Physical Review"), QStringLiteral("Phys. Rev."));
    return j;
}

// A path written as "Text/image | Text/image ..." for compact comparison.
QString pathText(const TTreeLevels &l)
{
    // Only the first LevelCount levels enter the text. The two arg calls run one after the other,
    // so a Desc must not hold a marker like %1, which the second call would fill; the "%u" of the
    // untitled placeholder is no such marker and passes through.
    QStringList parts;
    for (int i = 0; i < l.LevelCount; ++i)
        parts << QStringLiteral("%1/%2").arg(l.Levels[size_t(i)].Desc).arg(l.Levels[size_t(i)].ImageIndex);
    return parts.join(QStringLiteral(" | "));
}

struct TPathCase
{
    // Becomes part of the test name, so it has to be unique in the table and made of letters and
    // digits.
    const char *name;
    TEntryType type;
    const char *key;
    TFieldValues fields;
    const char *path;
    // Expected Prov flag. It is true in the rows that end in the untitled placeholder and in those
    // where an accepted article's key has nothing after a dash, so that the page level is missing.
    bool prov;
};

class TreePathTest : public ::testing::TestWithParam<TPathCase>
{
};

TEST_P(TreePathTest, PathOfEntry)
{
    const TPathCase &c = GetParam();
    const auto item = makeItem(c.type, c.key, c.fields);
    const TJournalShortNames journals = testJournals();
    TTreeLevels levels;
    // Simulates a TTreeLevels reused from an earlier entry. In paths of three levels or fewer this
    // text lies behind the end, and the loop below fails unless GetTreeLevels clears it.
    levels.Levels[3].Desc = QStringLiteral("stale");
    GetTreeLevels(*item, &journals, levels);
    EXPECT_EQ(pathText(levels), QString::fromUtf8(c.path));
    EXPECT_EQ(levels.Prov, c.prov);
    // Levels behind LevelCount must be reset to an empty text and image -1, not just left out of
    // the count.
    for (size_t i = size_t(levels.LevelCount); i < levels.Levels.size(); ++i) {
        EXPECT_TRUE(levels.Levels[i].Desc.isEmpty());
        EXPECT_EQ(levels.Levels[i].ImageIndex, -1);
    }
}

// Volumes are padded to four characters and pages to six: " A7 (3)" is trimmed and cut at the
// blank to give 00A7, e1234 gives 0e1234, and 12345 stays whole. A volume of "(3)" leaves nothing,
// so the year takes that level. With a \subm or \acc mark in the journal, year and number come
// from the key instead: PRA-2013-000004-x gives 2013 and 000004, and an empty year part falls back
// to the year field.
const TPathCase pathCases[] = {
    {"ArticleLongNameBecomesShort",
     etArticle,
     "PRB-0012-000345",
     {{"journal", "physical review b"}, {"volume", "12"}, {"pages", "345-350"}, {"year", "1990"}},
     "Article/0 | Phys. Rev. B/2 | Vol. 0012/3 | P. 000345/4",
     false},
    {"ArticleUnknownJournalCutsVolumeAndPage",
     etArticle,
     "x",
     {{"journal", "J. Odd"}, {"volume", " A7 (3)"}, {"pages", "e1234"}},
     "Article/0 | J. Odd/2 | Vol. 00A7/3 | P. 0e1234/4",
     false},
    {"ArticleLongNumbersStay",
     etArticle,
     "x",
     {{"journal", "J"}, {"volume", "12345"}, {"pages", "1234567"}},
     "Article/0 | J/2 | Vol. 12345/3 | P. 1234567/4",
     false},
    {"ArticleWithoutVolumeAndPagesUsesYear",
     etArticle,
     "x",
     {{"journal", "J"}, {"volume", "(3)"}, {"year", "2010"}},
     "Article/0 | J/2 | 2010/3 | <unknown Page>/4",
     false},
    {"ArticleWithoutJournalKeepsEmptyLevel",
     etArticle,
     "x",
     {{"volume", "1"}, {"pages", "2"}},
     "Article/0 | /2 | Vol. 0001/3 | P. 000002/4",
     false},
    {"SubmittedKeyWithoutNumber",
     etArticle,
     "PRA-2013",
     {{"journal", "\\subm Phys. Rev."}, {"year", "2012"}},
     "Article/0 | Phys. Rev./2 | 2013/3 | /4",
     false},
    {"SubmittedKnownByLongName",
     etArticle,
     "PRA-2013-000004-x",
     {{"journal", "\\SUBM Physical Review"}},
     "Article/0 | Phys. Rev./2 | 2013/3 | 000004/4",
     false},
    {"InPrintKeyWithoutDashIsProvisional",
     etArticle,
     "PRA",
     {{"journal", "\\acc Nature"}, {"year", "2011"}},
     "Article/0 | Nature/2 | 2011/3",
     true},
    {"InPrintKeyEndingInDashIsProvisional",
     etArticle,
     "PRA-",
     {{"journal", "\\Acc Nature"}, {"year", "2011"}},
     "Article/0 | Nature/2 | 2011/3",
     true},
    {"SubmittedEmptyYearPartUsesYearField",
     etArticle,
     "PRA--000007",
     {{"journal", "\\subm Nature"}, {"year", "2011"}},
     "Article/0 | Nature/2 | 2011/3 | 000007/4",
     false},
    {"SubmittedWithoutBlankLosesJournal",
     etArticle,
     "PRA-2013-000001",
     {{"journal", "\\submitted"}},
     "Article/0 | /2 | 2013/3 | 000001/4",
     false},
    {"ConferenceWithBooktitle",
     etConference,
     "c",
     {{"booktitle", "Proc. X"}, {"title", "T"}},
     "Conference/0 | Proc. X/3 | T/4",
     false},
    {"ConferenceUntitled", etConference, "c", {}, "Conference/0 | <untitled #%u>/4", true},
    {"InbookTitleAndChapter",
     etInBook,
     "b",
     {{"title", "Book"}, {"chapter", "3"}},
     "Inbook/0 | Book/3 | 3/4",
     false},
    {"InbookWithoutChapter",
     etInBook,
     "b",
     {{"title", "Book"}},
     "Inbook/0 | Book/3 | <untitled #%u>/4",
     true},
    {"InbookWithoutTitle", etInBook, "b", {{"chapter", "3"}}, "Inbook/0 | 3/4", false},
    {"IncollectionAllLevels",
     etInCollection,
     "i",
     {{"series", "S"}, {"booktitle", "B"}, {"title", "T"}},
     "Incollection/0 | S/2 | B/3 | T/4",
     false},
    {"InproceedingsSeriesOnly",
     etInProceedings,
     "i",
     {{"series", "S"}, {"title", "T"}},
     "Inproceedings/0 | S/2 | T/4",
     false},
    {"InproceedingsBooktitleOnly",
     etInProceedings,
     "i",
     {{"booktitle", "B"}},
     "Inproceedings/0 | B/3 | <untitled #%u>/4",
     true},
    {"MasterthesisWithSchool",
     etMasterThesis,
     "m",
     {{"school", "ETH"}, {"title", "T"}},
     "Mastersthesis/0 | ETH/1 | T/3",
     false},
    {"PhdthesisWithoutSchool", etPhdThesis, "p", {{"title", "T"}}, "Phdthesis/0 | T/3", false},
    {"MiscTitle", etMisc, "m", {{"title", "T"}, {"author", "A and B"}}, "Misc/0 | T/4", false},
    {"MiscWithoutTitleUsesShortAuthor",
     etMisc,
     "m",
     {{"author", "Smith, J. and Doe, A."}},
     "Misc/0 | Smith, J. et al./4",
     false},
    {"MiscWithoutTitleAndAuthor", etMisc, "m", {}, "Misc/0 | <untitled #%u>/4", true},
    {"Unpublished", etUnpublished, "u", {{"title", "T"}}, "Unpublished/0 | T/4", false},
    {"BookUntitled", etBook, "b", {{"author", "A"}}, "Book/0 | <untitled #%u>/3", true},
    {"Booklet", etBooklet, "b", {{"title", "T"}}, "Booklet/0 | T/3", false},
    {"Manual", etManual, "b", {{"title", "T"}}, "Manual/0 | T/3", false},
    {"Proceedings", etProceedings, "b", {{"title", "T"}}, "Proceedings/0 | T/3", false},
    {"Techreport", etTechReport, "b", {{"title", "T"}}, "Techreport/0 | T/3", false},
};

// Names each instance after its row, so a failure reads AllTypes/TreePathTest.PathOfEntry/Booklet
// instead of ending in a bare index.
INSTANTIATE_TEST_SUITE_P(AllTypes, TreePathTest, ::testing::ValuesIn(pathCases),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(TreeLevels, WithoutJournalListTheNameStays)
{
    const auto item = makeItem(etArticle, "x", {{"journal", "Physical Review B"}});
    TTreeLevels levels;
    // A null journal list is allowed and turns the abbreviation off; with testJournals the same
    // field would give "Phys. Rev. B".
    GetTreeLevels(*item, nullptr, levels);
    EXPECT_EQ(levels.Levels[1].Desc, QStringLiteral("Physical Review B"));
}

TEST(TreeLevels, JournalNamesPreferLongNameAndFirstJournal)
{
    TJournalList list;
    // Beta is the short name of the first journal and the long name of the second, Alpha is a long
    // name twice, and the last journal has no names at all.
    for (const auto &[longName, shortName] : {std::pair("Alpha", "Beta"), std::pair("Beta", "B."),
                                              std::pair("Alpha", "Second"), std::pair("", "")}) {
        TJournalItem journal;
        journal.Long = QString::fromUtf8(longName);
        journal.Short = QString::fromUtf8(shortName);
        list.Add(journal);
    }
    const TJournalShortNames j(list);
    // Both the first and the second journal know this name; the match on the long name wins, hence
    // "B.".
    EXPECT_EQ(j.Find(QStringLiteral("beta")), QStringLiteral("B."));
    EXPECT_EQ(j.Find(QStringLiteral("ALPHA")), QStringLiteral("Beta"));
    // The nameless journal makes the empty name a hit with an empty short name. A result without a
    // value would not compare equal here.
    EXPECT_EQ(j.Find(QString()), QString());
    EXPECT_FALSE(j.Find(QStringLiteral("Gamma")).has_value());
}

TEST(TreeLevels, SamePathIgnoresCase)
{
    TTreeLevels a;
    TTreeLevels b;
    a.Levels[1].Desc = QStringLiteral("Phys. Rev.");
    b.Levels[1].Desc = QStringLiteral("PHYS. REV.");
    EXPECT_TRUE(SameTreePath(a, b));
    // A text in a single further level is enough to make the paths differ, although LevelCount was
    // not touched in either.
    b.Levels[3].Desc = QStringLiteral("x");
    EXPECT_FALSE(SameTreePath(a, b));
}

struct TNumberCase
{
    std::vector<const char *> children;
    // Zero when no child text yields a number.
    int highest;
};

TEST(HighestChildNumber, ReadsNumbersOfChildTexts)
{
    // A number counts when it starts the text and stands alone, as in " \t7 x", or follows the #
    // of a placeholder. "12abc" does not count, or its case would give 12 instead of 5, and a
    // value too large for an int counts as 0.
    const TNumberCase cases[] = {
        {{}, 0},
        {{"000012", "000003"}, 12},
        {{"<untitled #3>", "<untitled #%u>", "<untitled #11>"}, 11},
        {{"Vol. 0012", "<unknown Page>", "P. 000345"}, 0},
        {{"2013", "x"}, 2013},
        {{" \t7 x"}, 7},
        {{"<a#5", "12abc", "-4"}, 5},
        {{"99999999999"}, 0},
    };
    for (const TNumberCase &c : cases) {
        TTreeNode node;
        for (const char *text : c.children)
            node.AddChild(QString::fromUtf8(text), 4);
        // The cases have no names, so the first child text identifies a failing one.
        EXPECT_EQ(HighestChildNumber(node), c.highest) << (c.children.empty() ? "" : c.children.front());
    }
}

TEST(TreeNode, SortsChildrenByTextIgnoringCaseOnAllLevels)
{
    TTreeNode root;
    TTreeNode *j = root.AddChild(QStringLiteral("J"), 2);
    // The order is that of text, not of value: "Vol. 12345" comes before "Vol. 1235" because 4 is
    // less than 5 at the fourth digit. Only the padding to four digits puts 0099 before 0100.
    for (const char *t : {"Vol. 1235", "Vol. 0100", "vol. 0099", "Vol. 12345"})
        j->AddChild(QString::fromUtf8(t), 3);
    root.AddChild(QStringLiteral("b"), 2);
    root.AddChild(QStringLiteral("A"), 2);
    root.SortChildren(true);
    QStringList top;
    for (const auto &c : root.Children)
        top << c->Text;
    EXPECT_EQ(top, QStringList({QStringLiteral("A"), QStringLiteral("b"), QStringLiteral("J")}));
    QStringList vols;
    // J is at index 2 because case is ignored; a plain comparison by character code would put it
    // before b. Passing true above has sorted its children too.
    for (const auto &c : root.Children[2]->Children) {
        vols << c->Text;
        // Row must match the position after sorting, not the order of insertion.
        EXPECT_EQ(c->Row, int(vols.size()) - 1);
    }
    EXPECT_EQ(vols, QStringList({QStringLiteral("vol. 0099"), QStringLiteral("Vol. 0100"),
                                 QStringLiteral("Vol. 12345"), QStringLiteral("Vol. 1235")}));
}

TEST(TreeNode, LargeGroupsSortLikeSmallOnes)
{
    // Large sibling groups are sorted through collation keys; the order must be the same.
    TTreeNode root;
    for (int i = 0; i < 40; ++i) {
        // The factor scatters the numbers, and since 101 is prime all 40 are different: i = 1, 2,
        // 3 give 41, 82, 22. Letter case is mixed in two ways, so a sort that minds case would
        // fail.
        const QString text = QStringLiteral("%1 Vol. %2")
                                 .arg(i % 3 ? QStringLiteral("b") : QStringLiteral("B"))
                                 .arg((i * 7919) % 101);
        root.AddChild(i % 2 ? text.toUpper() : text, 3);
    }
    root.SortChildren(false);
    // Checks each neighbouring pair with the comparison function itself, which ties the result for
    // a large group to the same rule.
    for (size_t i = 1; i < root.Children.size(); ++i)
        EXPECT_LE(tvEntriesCompare(*root.Children[i - 1], *root.Children[i]), 0)
            << root.Children[i]->Text.toStdString();
}

TEST(PaddedNumberText, TrimsCutsAndPads)
{
    EXPECT_EQ(PaddedNumberText(QStringLiteral(" 12-15 "), 4), QStringLiteral("0012"));
    EXPECT_EQ(PaddedNumberText(QStringLiteral("345-350"), 6), QStringLiteral("000345"));
    // Nothing stands before the dash, so the result is empty and is not padded to 0000.
    EXPECT_EQ(PaddedNumberText(QStringLiteral("-3"), 4), QString());
    EXPECT_EQ(PaddedNumberText(QStringLiteral("12345"), 4), QStringLiteral("12345"));
    // The escape takes exactly four hex digits, so the text is an accented e followed by 12. That
    // letter ends the number at once, unlike the plain A in A7.
    EXPECT_EQ(PaddedNumberText(QStringLiteral("\u00e912"), 4), QString());
}

} // namespace
