/*
 * Checks the steps that build a new bibliography entry: author names are gathered into one field
 * text, the form's boxes are written into the fields of the chosen type, the remaining fields are
 * added with owner and time stamp, and a key is proposed. The fill functions write straight into a
 * TBibItem, while the key step also needs the journal list and the other entries, which
 * TCoreFixture supplies. An article's Tag links the steps, since it holds the position in the
 * journal list from which the key takes its abbreviation. Most tests run a table of cases and
 * print the case's name on failure.
 */
#include "entrypages/core/NewEntry.h"

#include "CoreFixture.h"
#include "bibdata/FieldList.h"

#include <QDate>

#include <gtest/gtest.h>

#include <ostream>

using namespace entrycore_test;

// gtest finds PrintTo through the argument's own namespace. It therefore stands at global scope,
// where QString lives, and not in the unnamed namespace below.
static void PrintTo(const QString &Text, std::ostream *Out)
{
    *Out << '"' << Text.toStdString() << '"';
}

namespace {

// One row for both ways of adding authors, from the picker and from the clipboard.
struct AuthorCase
{
    const char *name;
    // The author box before the call; new names are added behind this text.
    const char *box;
    const char *input; // picker name or clipboard text
    // When true, blanks inside a name become "~" and accented letters become TeX commands. The "
    // and " between authors keeps its plain blanks.
    bool tex;
    const char *expect;
};

} // namespace

// The picker gives "Last, First" and the field wants "First Last", so AppendAuthor turns the name
// round at the comma before joining it with " and ". A blank pick must not leave a dangling " and
// " behind.
TEST(NewEntryAuthors, PickerNamesJoinTheBoxInFieldForm)
{
    const AuthorCase cases[] = {
        {"first", "", "Smith, John", false, "John Smith"},
        {"second", "John Smith", "Miller, Ann", false, "John Smith and Ann Miller"},
        {"TeX style", "", "Smith, John", true, "John~Smith"},
        {"blank pick", "John Smith", "  ", false, "John Smith"},
    };
    for (const AuthorCase &c : cases)
        EXPECT_EQ(AppendAuthor(QString::fromUtf8(c.box), QString::fromUtf8(c.input), c.tex),
                  QString::fromUtf8(c.expect))
            << c.name;
}

// The cut is made at the last "and" that stands as a word of its own. In "Anderson and Sands" the
// letters also occur inside both names, and a plain search for them would cut "Sands" apart.
TEST(NewEntryAuthors, RemoveLastCutsAtTheLastAndIgnoringCase)
{
    const std::pair<const char *, const char *> cases[] = {
        {"A. Smith and B. Miller and C. Jones", "A. Smith and B. Miller"},
        {"A. Smith AND B. Miller", "A. Smith"},
        {"A. Smith", "A. Smith"}, // a single author stays
        {"Anderson and Sands", "Anderson"},
        {"", ""},
    };
    for (const auto &[box, expect] : cases)
        EXPECT_EQ(RemoveLastAuthor(QString::fromUtf8(box)), QString::fromUtf8(expect)) << box;
}

// Here a comma separates authors, unlike in the picker, so names are not turned round: "Smith,
// John" on the clipboard would count as two authors. Parts are trimmed and empty ones dropped
// before joining.
TEST(NewEntryAuthors, ClipboardTextSplitsAtCommas)
{
    const AuthorCase cases[] = {
        {"plain", "", "A. Smith, B. Miller", false, "A. Smith and B. Miller"},
        {"appended", "C. Jones", "A. Smith,B. Miller", false, "C. Jones and A. Smith and B. Miller"},
        {"empty parts dropped", "", "A. Smith,, ,B. Miller,", false, "A. Smith and B. Miller"},
        {"TeX letters and tied blanks", "", " J\xc3\xb6rg M\xc3\xbcller , A. Smith", true,
         "J\\\"org~M\\\"uller and A.~Smith"},
        {"nothing to add", "C. Jones", " , ", false, "C. Jones"},
    };
    for (const AuthorCase &c : cases)
        EXPECT_EQ(AppendClipboardAuthors(QString::fromUtf8(c.box), QString::fromUtf8(c.input), c.tex),
                  QString::fromUtf8(c.expect))
            << c.name;
}

// Volume and pages are passed for every status, but only a published article gets them. The other
// two get a status word in front of the journal name instead.
TEST(NewEntryFill, ArticleJournalFollowsTheStatus)
{
    TJournalList journals;
    fillJournals(journals);
    const struct
    {
        TNewStatus status;
        const char *journal;
        const char *volume; // expected
        const char *pages;
    } cases[] = {
        {nsSubmitted, "\\subm Appl. Phys. Lett.", "", ""},
        {nsInPrint, "\\acc Appl. Phys. Lett.", "", ""},
        {nsPublished, "Appl. Phys. Lett.", "7", "123-130"},
    };
    for (const auto &c : cases) {
        TBibItem item(etArticle, false);
        // The last arguments are the journal's short name source, its list position, volume and
        // pages. The position must match the journal passed, because it becomes the entry's Tag.
        FillNewArticle(item, {QStringLiteral("A. Smith"), QStringLiteral("T"), 987}, c.status,
                       journals.GetJournal(1), 1, QStringLiteral("7"), QStringLiteral("123-130"));
        EXPECT_EQ(item.GetJournal(), QString::fromUtf8(c.journal));
        EXPECT_EQ(item.Tag, 1);
        // The year is padded to four digits: 987 is stored as "0987".
        EXPECT_EQ(item.GetField(QStringLiteral("year")), QStringLiteral("0987"));
        EXPECT_EQ(item.GetField(QStringLiteral("author")), QStringLiteral("A. Smith"));
        EXPECT_EQ(item.GetField(QStringLiteral("volume")), QString::fromUtf8(c.volume));
        EXPECT_EQ(item.GetField(QStringLiteral("pages")), QString::fromUtf8(c.pages));
        // GetField gives an empty text for a missing field too, so the field's absence has to be
        // checked through its index.
        EXPECT_EQ(item.FieldIndex(QStringLiteral("volume")) >= 0, c.status == nsPublished);
    }
}

// The two source boxes mean different fields for different types: the first is the publisher of a
// book but the chapter of an etInBook entry. Rows with nullptr have no source fields, and text
// passed for them must not be stored.
TEST(NewEntryFill, SourceBoxesGoIntoTheirFieldsByType)
{
    const struct
    {
        TEntryType type;
        const char *field1;
        const char *field2;
        bool isbn;
    } cases[] = {
        {etBook, "publisher", "edition", true},          {etBooklet, "publisher", "edition", true},
        {etConference, "booktitle", "series", true},     {etInProceedings, "booktitle", "series", true},
        {etInBook, "chapter", "publisher", true},        {etInCollection, "booktitle", "publisher", true},
        {etManual, "organization", "edition", false},    {etMasterThesis, "school", "type", false},
        {etPhdThesis, "school", "type", false},          {etProceedings, "series", "organization", true},
        {etTechReport, "institution", "edition", false}, {etMisc, nullptr, nullptr, false},
        {etUnpublished, nullptr, nullptr, false},
    };
    for (const auto &c : cases) {
        const QString name = EntryTypeNames[size_t(c.type)];
        TBibItem item(c.type, false);
        // All boxes are filled whatever the type, so a type without an ISBN shows that it ignores
        // the box.
        FillNewOther(item, {QStringLiteral("A"), QStringLiteral("T"), 2013}, QStringLiteral("one"),
                     QStringLiteral("two"), QStringLiteral("978-3"));
        QStringList expect = {QStringLiteral("author"), QStringLiteral("title"), QStringLiteral("year")};
        if (c.field1)
            expect << QString::fromLatin1(c.field1) << QString::fromLatin1(c.field2);
        if (c.isbn)
            expect << QStringLiteral("isbn");
        QStringList names;
        for (const TBibFieldEntry &f : item.Fields)
            names << f.Name;
        // Comparing the whole list of names catches extra fields and a changed order as well as
        // missing ones.
        EXPECT_EQ(names, expect) << name.toStdString();
        if (c.field1) {
            EXPECT_EQ(item.GetField(QString::fromLatin1(c.field1)), QStringLiteral("one"));
            EXPECT_EQ(item.GetField(QString::fromLatin1(c.field2)), QStringLiteral("two"));
        }
        // Empty boxes leave their fields out.
        TBibItem empty(c.type, false);
        FillNewOther(empty, {QStringLiteral("A"), QStringLiteral("T"), 2013}, QString(), QStringLiteral("  "),
                     QString());
        // Author, title and year remain. The second box held two blanks, which count as empty.
        EXPECT_EQ(empty.Fields.size(), 3u) << name.toStdString();
    }
}

// Month and day are padded to two digits, so time stamps sort by date when compared as text.
TEST(NewEntryComplete, TimeStampIsYearMonthDayWithDots)
{
    EXPECT_EQ(TimeStampText(QDate(2013, 3, 5)), QStringLiteral("2013.03.05"));
    EXPECT_EQ(TimeStampText(QDate(1999, 12, 31)), QStringLiteral("1999.12.31"));
}

// InitNewEntryFields keeps the fields that are already there and adds the missing ones in list
// order, with names in lower case. That is why "title" comes first here although the list begins
// with "Author".
TEST(NewEntryComplete, EveryFieldListNameOwnerAndTimeStamp)
{
    TFieldList list;
    for (const char *n : {"Author", "Title", "Owner", "MyNotes", "Timestamp"})
        list.Add(QString::fromLatin1(n));
    TBibItem item(etBook, false);
    // Set before the call to show that neither the value nor the place of an existing field
    // changes.
    item.SetField(QStringLiteral("title"), QStringLiteral("Kept"));
    InitNewEntryFields(item, list, QStringLiteral("jane"), QDate(2013, 3, 5));
    QStringList names;
    for (const TBibFieldEntry &f : item.Fields)
        names << f.Name;
    EXPECT_EQ(names, (QStringList{QStringLiteral("title"), QStringLiteral("author"), QStringLiteral("owner"),
                                  QStringLiteral("mynotes"), QStringLiteral("timestamp")}));
    EXPECT_EQ(item.GetTitle(), QStringLiteral("Kept"));
    EXPECT_EQ(item.GetField(QStringLiteral("owner")), QStringLiteral("jane"));
    EXPECT_EQ(item.GetField(QStringLiteral("timestamp")), QStringLiteral("2013.03.05"));
    // An empty text alone would not prove that the field exists; the list of names above does.
    EXPECT_EQ(item.GetField(QStringLiteral("mynotes")), QString());
}

// AddUsedEntryType changes two things that must stay in step: the type bits in the bibliography
// and the field list with its mandatory marks. It returns true when the type was not in use
// before.
TEST(NewEntryComplete, AnUnusedTypeBringsItsFieldsAndMarks)
{
    TBibData bib(QString(), false);
    bib.UsedEntryTypes = entryTypeBit(etArticle);
    TFieldList list(bib.UsedEntryTypes);
    // The test means something only if "school" is not there yet, so this is checked before the
    // type is added.
    ASSERT_FALSE(list.Contains(QStringLiteral("school")));
    EXPECT_TRUE(AddUsedEntryType(bib, list, etPhdThesis));
    EXPECT_EQ(bib.UsedEntryTypes, entryTypeBit(etArticle) | entryTypeBit(etPhdThesis));
    const int school = list.IndexOf(QStringLiteral("school"));
    // Fatal, because the index is used in the next call and -1 would be no valid position.
    ASSERT_GE(school, 0);
    EXPECT_TRUE(list.Mandatory(school));
    EXPECT_TRUE(list.Contains(QStringLiteral("address")));                // optional names join too
    EXPECT_TRUE(list.Mandatory(list.IndexOf(QStringLiteral("journal")))); // the article's marks stay
    // A copy to compare with: adding a type already in use has to leave names and marks as they
    // are.
    const TFieldList before = list;
    EXPECT_FALSE(AddUsedEntryType(bib, list, etArticle));
    EXPECT_TRUE(list == before);
}

namespace {

// One new entry, the other keys in the bibliography and the key proposed for it.
struct KeyCase
{
    const char *name;
    TEntryType type;
    // Position in the fixture's journal list, or -1 for an entry without a list journal.
    int tag;
    TFieldValues fields;
    // Year and number of the tree leaf, used for the key of a submitted article, which has no
    // volume and page yet.
    TNewLeaf leaf;
    std::vector<const char *> otherKeys;
    const char *expect;
    // True when a number was added to a key made from an ISBN or from volume and page. A generated
    // key is numbered on its own: "Smith-2013-1" below reports false.
    bool madeUnique;
};

} // namespace

// A book with a full ISBN gets "i-", three digits, "-" and the rest. A published article gets
// abbreviation, volume in four places and first page in six, so Tag 2, " 7 " and "123-130" give
// NAT-0007-000123. A submitted one takes year and number from its leaf: PRB-2013-000003. Otherwise
// the key is generated from the author or the type.
TEST(NewEntryKey, RulesByTypeAndLeaf)
{
    auto leaf = [](bool prov, const char *year = "", const char *number = "") {
        return TNewLeaf{prov, QString::fromLatin1(year), QString::fromLatin1(number)};
    };
    const KeyCase cases[] = {
        {"ISBN-13 with hyphens",
         etBook,
         -1,
         {{"isbn", "978-3-16-148410-0"}, {"year", "2013"}},
         leaf(false),
         {},
         "i-978-3161484100",
         false},
        {"ISBN taken",
         etBook,
         -1,
         {{"isbn", "978-3-16-148410-0"}},
         leaf(false),
         {"i-978-3161484100"},
         "i-978-3161484100-1",
         true},
        {"no ISBN: generated",
         etBook,
         -1,
         {{"author", "John Smith"}, {"year", "2013"}},
         leaf(false),
         {"Smith-2013"},
         "Smith-2013-1",
         false},
        {"untitled without author: the type prefix",
         etBook,
         -1,
         {{"title", "<untitled #1>"}, {"isbn", "978-3-16"}, {"year", "2013"}},
         leaf(true),
         {},
         "book--2013",
         false},
        {"published article",
         etArticle,
         2,
         {{"volume", " 7 "}, {"pages", "123-130"}},
         leaf(false),
         {},
         "NAT-0007-000123",
         false},
        {"published article taken",
         etArticle,
         2,
         {{"volume", "7"}, {"pages", "123"}},
         leaf(false),
         {"NAT-0007-000123"},
         "NAT-0007-000123-1",
         true},
        {"submitted article",
         etArticle,
         0,
         {{"year", "2013"}},
         leaf(true, "2013", "000003"),
         {},
         "PRB-2013-000003",
         false},
    };
    for (const KeyCase &c : cases) {
        TCoreFixture fx;
        // The other entries go in first, so their keys are already known when the proposal is
        // checked against them.
        for (const char *k : c.otherKeys)
            fx.Add(makeItem(etMisc, k, {}));
        TBibItem &item = fx.Add(makeItem(c.type, "", c.fields, c.tag));
        const TKeyProposal p = NewEntryKey(item, c.leaf, fx.Journals, fx.Bib);
        EXPECT_TRUE(p.NewKey) << c.name;
        EXPECT_EQ(p.Key, QString::fromUtf8(c.expect)) << c.name;
        EXPECT_EQ(p.MadeUnique, c.madeUnique) << c.name;
    }
}

// NewEntryIsbnBox decides by the entry's key, not by whether the field is filled: both calls see
// the same ISBN. An empty result makes KeyDialogText show the key as free text, as a generated key
// like "book--2013" would not fit the ISBN mask.
TEST(NewEntryKey, TheIsbnMaskOnlyForAnIsbnKey)
{
    TBibItem item(etBook, false);
    item.SetField(QStringLiteral("isbn"), QStringLiteral("978-3-16-148410-0"));
    item.SetKey(QStringLiteral("i-978-3161484100"));
    EXPECT_EQ(NewEntryIsbnBox(item), QStringLiteral("978-3-16-148410-0"));
    item.SetKey(QStringLiteral("book--2013"));
    EXPECT_EQ(NewEntryIsbnBox(item), QString());
}

TEST(NewEntryComplete, AnEmptyOwnerLeavesTheFieldToFillIn)
{
    TFieldList list;
    list.Add(QStringLiteral("Author"));
    TBibItem item(etMisc, false);
    InitNewEntryFields(item, list, QString(), QDate(2013, 3, 5));
    // The field is created although the list names just "Author", so the user finds an empty owner
    // to fill in.
    EXPECT_GE(item.FieldIndex(QStringLiteral("owner")), 0);
    EXPECT_EQ(item.GetField(QStringLiteral("owner")), QString());
}
