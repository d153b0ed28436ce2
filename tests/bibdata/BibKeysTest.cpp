/*
 * Checks the texts derived from an entry: author names, generated keys and references. Entries are
 * built in memory, each field going through SetField, and are then either asked directly or handed
 * to a TBibData that answers by position. Three tests walk a table of inputs and expected texts,
 * so a new rule there is one more row. A bibliography is normally started with NewFile or a load
 * before its entries are used; one key test skips that step to pin the behaviour without it. One
 * reference test loads a real file, since macros come from file text.
 */
#include "bibdata/BibData.h"
#include "bibdata/BibItem.h"

#include "support/TestSupport.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <utility>

namespace {

using Fields = std::initializer_list<std::pair<const char *, const char *>>;

// The caller owns the entry until it is moved into AddItem. The TeX style is given at
// construction, before the first field is set, and without a key argument the entry has an empty
// key.
std::unique_ptr<TBibItem> entry(TEntryType type, Fields fields, const QString &key = QString(),
                                bool texStyle = false)
{
    auto item = std::make_unique<TBibItem>(type, texStyle);
    item->SetKey(key);
    for (const auto &[name, value] : fields)
        item->SetField(QString::fromUtf8(name), QString::fromUtf8(value));
    return item;
}

// A started bibliography holding entries with these keys.
std::unique_ptr<TBibData> withKeys(std::initializer_list<const char *> keys)
{
    auto data = std::make_unique<TBibData>(QString(), false);
    // NewFile empties the bibliography, so it has to come before the entries are added; in the
    // other order the keys would be gone.
    data->NewFile(QString());
    for (const char *key : keys)
        data->AddItem(entry(etArticle, {}, QString::fromUtf8(key)));
    return data;
}

} // namespace

// One author value and the texts expected from it. The same value may appear twice, because
// texStyle changes how it is split into words.
struct NameCase
{
    const char *value;
    bool texStyle;
    const char *firstName;
    const char *longNames;
    const char *shortAuthor;
};

TEST(AuthorNames, FirstNameLongNamesShortAuthor)
{
    // FirstName yields the second blank-separated word, whatever it is: "John van Smith" gives
    // "van", and a single word gives nothing. In TeX style "J.~Smith" becomes "J. Smith" before
    // the split, so the second word is "Smith". LongNames turns each " and " into ", ", while
    // ShortAuthor keeps the text before the first one and adds " et al.", so "A and B and C" gives
    // "A et al.".
    const NameCase cases[] = {
        {"John Smith", false, "Smith", "John Smith", "John Smith"},
        {"J.~Smith and A. Miller", true, "Smith", "J. Smith, A. Miller", "J. Smith et al."},
        // without TeX style "~" is an ordinary character: the second word is "and"
        {"J.~Smith and A. Miller", false, "and", "J.~Smith, A. Miller", "J.~Smith et al."},
        {"Smith", false, "", "Smith", "Smith"},
        {"A and B and C", false, "and", "A, B, C", "A et al."},
        // " and " is matched in lower case only
        {"Anna And Bob", false, "And", "Anna And Bob", "Anna And Bob"},
        {"Hans M\\\"uller and Eva Ko", true, "Müller", "Hans Müller, Eva Ko", "Hans Müller et al."},
        {"Hans M\\\"uller", false, "M\\\"uller", "Hans M\\\"uller", "Hans M\\\"uller"},
        {"John van Smith", false, "van", "John van Smith", "John van Smith"},
        {"", false, "", "", ""},
    };
    for (const auto &c : cases) {
        const auto item = entry(etArticle, {{"author", c.value}, {"title", "T"}}, QString(), c.texStyle);
        // The field was set as "author" and is asked for as "Author", so this also relies on field
        // names being compared without case.
        EXPECT_EQ(item->FirstName(QStringLiteral("Author")), QString::fromUtf8(c.firstName)) << c.value;
        EXPECT_EQ(item->LongNames(QStringLiteral("author")), QString::fromUtf8(c.longNames)) << c.value;
        EXPECT_EQ(item->ShortAuthor(), QString::fromUtf8(c.shortAuthor)) << c.value;
        // GetInfo puts ": " between the short author and the title even when the author is empty,
        // which gives ": T" in the last row.
        EXPECT_EQ(item->GetInfo(), QString::fromUtf8(c.shortAuthor) + QStringLiteral(": T")) << c.value;
    }
}

// The entry's fields, the keys already taken and the key expected. The initializer lists do not
// own their elements; the arrays behind them live as long as the case table, so a list must not be
// kept beyond it.
struct KeyCase
{
    Fields fields;
    std::initializer_list<const char *> existing;
    const char *key;
};

TEST(GenerateKey, NameYearAndCounter)
{
    // The key is name, hyphen, year, tried first without a counter and then with -1, -2 and so on
    // until one is free. With "Smith-2001" and "Smith-2001-1" taken the result is "Smith-2001-2".
    // A missing year still leaves the hyphen, and a "#" in front of the year is kept.
    const KeyCase cases[] = {
        {{{"author", "John Smith"}, {"year", "2001"}}, {}, "Smith-2001"},
        {{{"author", "John Smith"}, {"year", "2001"}}, {"Other-2001"}, "Smith-2001"},
        {{{"author", "John Smith"}, {"year", "2001"}}, {"Smith-2001", "Smith-2001-1"}, "Smith-2001-2"},
        // keys compare ignoring case
        {{{"author", "John Smith"}, {"year", "2001"}}, {"SMITH-2001"}, "Smith-2001-1"},
        // a gap in the counters is reused
        {{{"author", "John Smith"}, {"year", "2001"}}, {"Smith-2001", "Smith-2001-2"}, "Smith-2001-1"},
        {{{"author", "John Smith"}}, {}, "Smith-"},
        {{{"author", "John Smith"}, {"year", "#2001"}}, {}, "Smith-#2001"},
        // single-word author: the editor, then the default
        {{{"author", "Smith"}, {"editor", "Jane Doe"}, {"year", "1999"}}, {}, "Doe-1999"},
        {{{"author", "Smith"}, {"year", "1999"}}, {}, "Anon-1999"},
        {{{"year", "1999"}}, {"Anon-1999"}, "Anon-1999-1"},
        // the name is not cleaned
        {{{"author", "Jean O'Brien-Müller"}, {"year", "2010"}}, {}, "O'Brien-Müller-2010"},
    };
    for (const auto &c : cases) {
        const auto data = withKeys(c.existing);
        // This entry is not added to the bibliography, so only the keys of the row can collide
        // with the new one.
        const auto item = entry(etArticle, c.fields);
        EXPECT_EQ(data->GenerateKey(item.get(), QStringLiteral("Anon")), QString::fromUtf8(c.key)) << c.key;
    }
}

// The entry being asked about gets no exemption: its own "Smith-2001" blocks the plain form, so a
// caller that generates a key for a stored entry again gets "-1" appended. GenerateKey only
// returns the text, and storing it is left to the caller.
TEST(GenerateKey, TheEntryItselfCountsAndTheKeyIsNotSet)
{
    const auto data = withKeys({});
    const int pos = data->AddItem(
        entry(etArticle, {{"author", "John Smith"}, {"year", "2001"}}, QStringLiteral("Smith-2001")));
    const TBibItem *item = data->ReadItem(pos);
    EXPECT_EQ(data->GenerateKey(item, QString()), QStringLiteral("Smith-2001-1"));
    EXPECT_EQ(item->Key(), QStringLiteral("Smith-2001"));
}

// No refresh call stands between the steps, so a cached set of keys would have to follow both
// SetKey on a stored entry and DeleteItem. Renaming position 1 frees "Smith-2001-1", and deleting
// position 0 then frees the plain "Smith-2001".
TEST(GenerateKey, FollowsKeyChangesAndDeletions)
{
    const auto data = withKeys({"Smith-2001", "Smith-2001-1"});
    const auto item = entry(etArticle, {{"author", "John Smith"}, {"year", "2001"}});
    EXPECT_EQ(data->GenerateKey(item.get(), QString()), QStringLiteral("Smith-2001-2"));
    data->ReadItem(1)->SetKey(QStringLiteral("Other"));
    EXPECT_EQ(data->GenerateKey(item.get(), QString()), QStringLiteral("Smith-2001-1"));
    data->DeleteItem(0);
    EXPECT_EQ(data->GenerateKey(item.get(), QString()), QStringLiteral("Smith-2001"));
}

TEST(GenerateKey, AvoidsKeysOfABibliographyNeverStarted)
{
    TBibData data(QString(), false);
    // FindKey reports -1 in this state even for a key that is present, so key generation cannot
    // rely on it alone to detect a collision.
    data.AddItem(entry(etArticle, {}, QStringLiteral("Smith-2001")));
    const auto item = entry(etArticle, {{"author", "John Smith"}, {"year", "2001"}});
    EXPECT_EQ(data.GenerateKey(item.get(), QString()), QStringLiteral("Smith-2001-1"));
}

// The reference proper and the text for display, which differ only when there is no reference:
// refText then falls back to the title, and without a title to "<unknown reference>".
struct RefCase
{
    TEntryType type;
    Fields fields;
    const char *ref;
    const char *refText;
};

TEST(References, ArticleBookAndFallbacks)
{
    // An article reference is the journal, " - Vol. " with the volume and ", Page " with the
    // pages; a part that is missing takes its label along. A volume alone therefore gives " - Vol.
    // 12" with the leading blank. A book answers with its ISBN instead.
    const RefCase cases[] = {
        {etArticle,
         {{"journal", "Phys. Rev. B"}, {"volume", "12"}, {"pages", "100-110"}, {"title", "T"}},
         "Phys. Rev. B - Vol. 12, Page 100-110",
         "Phys. Rev. B - Vol. 12, Page 100-110"},
        {etArticle, {{"volume", "12"}}, " - Vol. 12", " - Vol. 12"},
        {etArticle, {{"journal", "J"}, {"pages", "5"}}, "J, Page 5", "J, Page 5"},
        // a bare volume keeps its "#"; a bare journal loses it
        {etArticle, {{"journal", "#Nature"}, {"volume", "#7"}}, "Nature - Vol. #7", "Nature - Vol. #7"},
        {etArticle, {{"title", "Only a title"}}, "", "Only a title"},
        {etBook, {{"isbn", "978-3-540-12345-6"}, {"title", "T"}}, "978-3-540-12345-6", "978-3-540-12345-6"},
        // a book has no article reference even with journal fields
        {etBook, {{"journal", "J"}, {"volume", "1"}, {"title", "Book title"}}, "", "Book title"},
        {etBook, {}, "", "<unknown reference>"},
    };
    for (const auto &c : cases) {
        const auto data = withKeys({});
        data->AddItem(entry(c.type, c.fields));
        EXPECT_EQ(data->GetRef(0), QString::fromUtf8(c.ref)) << c.ref;
        EXPECT_EQ(data->GetRefText(0), QString::fromUtf8(c.refText)) << c.ref;
    }
}

TEST(References, JournalMacroIsResolved)
{
    // The folder is removed with its contents when the test ends, also when an ASSERT leaves
    // early.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("macro.bib"));
    // Only the journal and volume are written without braces. The journal is looked up among the
    // @string macros, while the bare volume is stored as "#12" and keeps that mark in the
    // reference; the braced pages get none.
    ASSERT_TRUE(lorvex::test::writeFileBytes(path,
                                             "@string{prb = {Phys. Rev. B}}\r\n"
                                             "@article{a, journal = prb, volume = 12, pages = {100}}\r\n"));
    TBibData data(QString(), false);
    ASSERT_TRUE(data.LoadFromFile(path));
    ASSERT_EQ(data.ItemCount(), 1);
    EXPECT_EQ(data.GetArtRef(0), QStringLiteral("Phys. Rev. B - Vol. #12, Page 100"));
}

TEST(References, FindRefIgnoresCase)
{
    const auto data = withKeys({});
    data->AddItem(entry(etBook, {{"isbn", "3-540-1234X"}}));
    data->AddItem(entry(etArticle, {{"journal", "Phys. Rev. B"}, {"volume", "12"}, {"pages", "100"}}));
    data->AddItem(entry(etArticle, {{"journal", "PHYS. REV. B"}, {"volume", "12"}, {"pages", "100"}}));
    // Positions 1 and 2 have the same reference apart from case, and the first one wins.
    EXPECT_EQ(data->FindRef(QStringLiteral("phys. rev. b - vol. 12, page 100")), 1);
    EXPECT_EQ(data->FindRef(QStringLiteral("3-540-1234x")), 0);
    EXPECT_EQ(data->FindRef(QStringLiteral("Phys. Rev. B - Vol. 13, Page 100")), -1);
    // an entry without any reference matches the empty one
    data->AddItem(entry(etMisc, {}));
    EXPECT_EQ(data->FindRef(QString()), 3);
}
