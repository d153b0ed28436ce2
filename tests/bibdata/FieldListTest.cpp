/*
 * Checks the ordered list of field names that TFieldList builds from a set of entry types, and how
 * later calls change it. The expected lists are written as one line of names, split at blanks and
 * compared with the list in described form, where "*" marks a mandatory field; order, capitals and
 * marks are thus tested together. Lists come from the constructor or from Assign, Merge and Add,
 * which differ in how they treat capitals and repeats. The lookup tests then move and remove names
 * to see that positions stay right.
 */
#include "bibdata/FieldList.h"

#include "support/FieldListText.h"

#include <gtest/gtest.h>

namespace {

using lorvex::test::described;

QStringList split(const char *text)
{
    const QString s = QString::fromUtf8(text);
    // Splitting an empty string would give one empty item, which would not equal the empty list
    // expected when no entry type is given.
    return s.isEmpty() ? QStringList() : s.split(QLatin1Char(' '));
}

} // namespace

// A set of type bits and the names expected from it, in order.
struct CreateCase
{
    TEntryTypes types;
    const char *expected;
};

// The fixture has no state of its own; it only carries the parameter to the test.
class FieldListCreate : public ::testing::TestWithParam<CreateCase>
{
};

TEST_P(FieldListCreate, MandatoryNamesOfAllTypesComeFirst)
{
    EXPECT_EQ(described(TFieldList(GetParam().types)), split(GetParam().expected));
}

// The mandatory names of all given types come before the first optional one. For article and book,
// the ten mandatory names of the article are followed by the book's Isbn and Publisher, then by
// the article's optional names and last by those the book adds. A name shared by both appears
// once.
INSTANTIATE_TEST_SUITE_P(
    Types, FieldListCreate,
    ::testing::Values(
        CreateCase{entryTypeBit(etArticle), "Author* Title* Journal* Volume* Pages* Year* Doi* Url* Owner* "
                                            "Timestamp* Note Abstract Keywords"},
        CreateCase{
            TEntryTypes(entryTypeBit(etArticle) | entryTypeBit(etBook)),
            "Author* Title* Journal* Volume* Pages* Year* Doi* Url* Owner* Timestamp* Isbn* Publisher* "
            "Note Abstract Keywords Series Edition Editor"},
        // "editor" is mandatory and optional for proceedings: mandatory wins, listed once.
        CreateCase{
            entryTypeBit(etProceedings),
            "Title* Year* Editor* Owner* Timestamp* Series Edition Publisher Organization Note Keywords"},
        CreateCase{entryTypeBit(etUnpublished),
                   "Author* Title* Year* Note* Owner* Timestamp* Month Keywords"},
        CreateCase{entryTypeBit(etTechReport),
                   "Author* Title* Year* Institution* Owner* Timestamp* Number Type Address Note Keywords"},
        CreateCase{0, ""}));

TEST(FieldList, FileFieldIsInNoDefaultList)
{
    EXPECT_FALSE(TFieldList(AllEntryTypes).Contains(QStringLiteral("file")));
    // With the check above this means that "file" is the only standard field left out, so a
    // standard field that belongs to no type would upset the count.
    EXPECT_EQ(TFieldList(AllEntryTypes).Count(), StandardFieldCount - 1);
}

TEST(FieldList, SetMandatoryFieldsMovesMarksAndAppendsMissingNames)
{
    TFieldList list(entryTypeBit(etArticle));
    // Names already present keep their places and only their marks change: Journal loses its mark,
    // Title keeps it. Isbn and Publisher were missing and go to the end.
    list.SetMandatoryFields(entryTypeBit(etBook));
    EXPECT_EQ(described(list), split("Author* Title* Journal Volume Pages Year* Doi Url Owner* Timestamp* "
                                     "Note Abstract Keywords Isbn* Publisher*"));
    list.SetMandatoryFields(0);
    for (const auto &item : list.Items())
        EXPECT_FALSE(item.Mandatory) << item.Name.toStdString();
}

TEST(FieldList, AssignDropsRepeatsCapitalisesAndMarks)
{
    TFieldList list(entryTypeBit(etBook));
    // Assign replaces the book's list. "EPRINT" repeats "eprint" and is dropped, while the empty
    // name stays as an item. Title and Author are marked where they stand, and the remaining
    // mandatory names of the type are appended.
    list.Assign({QStringLiteral("eprint"), QStringLiteral("title"), QStringLiteral("EPRINT"), QString(),
                 QStringLiteral("Author")},
                entryTypeBit(etMisc));
    EXPECT_EQ(described(list),
              QStringList({QStringLiteral("Eprint"), QStringLiteral("Title*"), QString(),
                           QStringLiteral("Author*"), QStringLiteral("Howpublished*"),
                           QStringLiteral("Year*"), QStringLiteral("Owner*"), QStringLiteral("Timestamp*")}));
}

TEST(FieldList, MergeAppendsOnlyNewNamesAndKeepsMarks)
{
    TFieldList list(entryTypeBit(etArticle));
    const QStringList before = described(list);
    // Only "eprint" is new, and its second spelling is caught as a repeat of the name just added.
    // It arrives capitalised and without a mark.
    list.Merge({QStringLiteral("Author"), QStringLiteral("eprint"), QStringLiteral("EPRINT"),
                QStringLiteral("url")});
    EXPECT_EQ(described(list), before + QStringList{QStringLiteral("Eprint")});
}

TEST(FieldList, UserNamesKeepTheirCaseAndLookUpsIgnoreIt)
{
    TFieldList list;
    // Add stores the name as given, whereas Merge and Assign capitalise it.
    list.Add(QStringLiteral("eprint"));
    list.Add(QStringLiteral("Note"), true);
    EXPECT_EQ(list.Name(0), QStringLiteral("eprint"));
    EXPECT_EQ(list.IndexOf(QStringLiteral("EPRINT")), 0);
    EXPECT_EQ(list.IndexOf(QStringLiteral("note")), 1);
    EXPECT_EQ(list.IndexOf(QStringLiteral("title")), -1);
    // The stored form drops the marks; reading it back capitalises.
    TFieldList reread;
    reread.Merge(list.Names());
    EXPECT_EQ(described(reread), split("Eprint Note"));
}

TEST(FieldList, LookUpsFollowMovesAndRemovals)
{
    TFieldList list;
    for (const char *name : {"A", "B", "C", "D"})
        list.Add(QString::fromLatin1(name));
    // The order is now D, B, C, A, and deleting position 1 leaves D, C, A. A lookup that remembers
    // positions has to be updated by both calls, or "c" would still be reported at 2.
    list.Exchange(0, 3);
    EXPECT_EQ(list.IndexOf(QStringLiteral("a")), 3);
    EXPECT_EQ(list.IndexOf(QStringLiteral("d")), 0);
    list.Delete(1);
    EXPECT_EQ(list.IndexOf(QStringLiteral("c")), 1);
    EXPECT_EQ(list.IndexOf(QStringLiteral("b")), -1);
    list.Add(QStringLiteral("b"));
    EXPECT_EQ(list.IndexOf(QStringLiteral("B")), 3);
    // A repeated name (possible through Add) is found at its first place.
    list.Add(QStringLiteral("D"));
    EXPECT_EQ(list.IndexOf(QStringLiteral("d")), 0);
}

TEST(FieldList, CapitalizeTouchesOnlyAsciiLowerCase)
{
    // Only a first letter from a to z is raised, so "über" and "_x" come back unchanged, and an
    // empty name is accepted.
    const std::pair<QString, QString> cases[] = {
        {QStringLiteral("author"), QStringLiteral("Author")},
        {QStringLiteral("Author"), QStringLiteral("Author")},
        {QStringLiteral("über"), QStringLiteral("über")},
        {QStringLiteral("_x"), QStringLiteral("_x")},
        {QString(), QString()},
    };
    for (const auto &[in, out] : cases)
        EXPECT_EQ(TFieldList::Capitalize(in), out) << in.toStdString();
}
