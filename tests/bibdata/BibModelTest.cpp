// The in-memory model: entry types, field values, entries and the bibliography.

#include "bibdata/BibUtils.h"

#include <gtest/gtest.h>

namespace {

// Qt's == treats a null and an empty string as equal, so the comparisons with QString() below
// prove only that a text is empty. Where null itself matters, as in SetField, the tests pass
// QString() directly.
QString S(const char *s)
{
    return QString::fromUtf8(s);
}

// The result is owned by the caller, ready to be moved into AddItem. TeX style is off here, so
// tests that need it construct the item themselves.
std::unique_ptr<TBibItem> entry(const char *key,
                                std::initializer_list<std::pair<const char *, const char *>> fields,
                                TEntryType t = etArticle)
{
    auto bi = std::make_unique<TBibItem>(t, false);
    bi->SetKey(S(key));
    for (const auto &[name, value] : fields)
        bi->SetField(S(name), S(value));
    return bi;
}

TEST(EntryTypes, NamesAndLookup)
{
    // The name tables are indexed by the enum value, so their order has to match the enum.
    EXPECT_EQ(EntryTypeNames[etMasterThesis], S("mastersthesis"));
    EXPECT_EQ(EntryTypeShortNames[etInProceedings], S("inpr"));
    EXPECT_EQ(EntryTypeDisplayName(etInProceedings), S("Inproceedings"));
    EXPECT_EQ(StandardFields[0], S("author"));
    EXPECT_EQ(StandardFields[28], S("timestamp"));
    bool ok = false;
    EXPECT_EQ(EntryTypeFromName(S("PhdThesis"), &ok), etPhdThesis);
    EXPECT_TRUE(ok);
    // An unknown name also returns etArticle, so only ok separates it from a real article.
    EXPECT_EQ(EntryTypeFromName(S("online"), &ok), etArticle);
    EXPECT_FALSE(ok);
    // The mask has its fourteen lowest bits set, one for each entry type; a new type would change
    // this value.
    EXPECT_EQ(AllEntryTypes, TEntryTypes(0x3FFF));
    EXPECT_TRUE(hasEntryType(entryTypeBit(etBook), etBook));
}

TEST(BibField, Normalisation)
{
    // A CR and LF pair gives one blank in either order, a run of plain blanks shrinks to one, and
    // blanks and tabs are trimmed from both ends. A tab inside the text stays as it is.
    const struct
    {
        const char *in, *out;
    } cases[] = {
        {"a\r\nb", "a b"}, {"a \r\n b", "a  b"}, // the blank after LF follows LF, not a blank
        {"x\ny", "x y"},   {"x\n\ry", "x y"},    {"  a   b  ", "a b"}, {" \r\n \n ", ""},
        {"a\tb", "a\tb"},  {"\ta\t", "a"},       {"plain", "plain"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(TBibField(S(c.in)).Contents(), S(c.out)) << c.in;
}

TEST(BibItem, FieldsIgnoreCaseAndKeepOrder)
{
    TBibItem bi(etArticle, false);
    bi.SetField(S("title"), S("T1"));
    EXPECT_EQ(bi.GetField(S("Title")), S("T1"));
    // Setting under another spelling replaces the value in place and keeps the name as first
    // stored.
    bi.SetField(S("TITLE"), S("T2"));
    ASSERT_EQ(bi.Fields.size(), 1u);
    EXPECT_EQ(bi.Fields[0].Name, S("title"));
    EXPECT_EQ(bi.GetTitle(), S("T2"));

    // A null value means "no such field": it creates nothing here, and further down it removes the
    // existing note. A value of blanks is not null, so it does create a field, whose contents
    // normalise to empty.
    bi.SetField(S("note"), QString());
    EXPECT_EQ(bi.Fields.size(), 1u);
    bi.SetField(S("note"), S("  "));
    ASSERT_EQ(bi.Fields.size(), 2u);
    EXPECT_EQ(bi.Fields[1].Value.Contents(), QString());
    bi.SetField(S("Note"), QString());
    EXPECT_EQ(bi.Fields.size(), 1u);

    // InitField adds an empty field once; the second call finds the first despite the different
    // case.
    bi.InitField(S("journal"));
    bi.InitField(S("Journal"));
    ASSERT_EQ(bi.Fields.size(), 2u);
    // An empty field and a missing one read the same through GetField, so the size of Fields is
    // what tells them apart.
    EXPECT_EQ(bi.GetJournal(), QString());
    EXPECT_EQ(bi.GetField(S("missing")), QString());
}

TEST(BibItem, CopiesSkipEmptyFields)
{
    auto src = entry("k", {{"title", "T"}, {"year", "#2001"}}, etBook);
    // This third field is empty, which is why both copies below end up with two fields.
    src->InitField(S("note"));
    src->Selected = true;
    src->Tag = 3;
    src->ForeignTypeName = S("online");

    // CreateFrom takes the tag from its argument and starts outside any list: Index is -1 and the
    // selection is off, although the source is selected.
    auto copy = TBibItem::CreateFrom(*src, 7);
    EXPECT_EQ(copy->EntryType, etBook);
    EXPECT_EQ(copy->Key(), S("k"));
    EXPECT_EQ(copy->Tag, 7);
    EXPECT_EQ(copy->Index, -1);
    EXPECT_FALSE(copy->Selected);
    ASSERT_EQ(copy->Fields.size(), 2u);
    EXPECT_EQ(copy->GetField(S("year")), S("#2001"));

    TBibItem other(etMisc, true);
    other.SetField(S("old"), S("x"));
    // Assign, unlike CreateFrom, takes over the tag, the selection and the TeX style of the
    // source. The old fields are replaced, not merged.
    other.Assign(*src);
    EXPECT_EQ(other.EntryType, etBook);
    EXPECT_EQ(other.Tag, 3);
    EXPECT_TRUE(other.Selected);
    EXPECT_FALSE(other.TexStyle);
    EXPECT_EQ(other.Fields.size(), 2u);
    EXPECT_EQ(other.GetField(S("old")), QString());
}

TEST(BibItem, ForeignTypeNameWrittenWhileTheTypeStays)
{
    TBibItem bi(etMisc, false);
    EXPECT_EQ(bi.WrittenTypeName(), S("misc"));
    bi.ForeignTypeName = S("Online");
    EXPECT_EQ(bi.WrittenTypeName(), S("Online"));
    // Changing the type is enough to make the standard name come back; the test does not clear the
    // foreign name first.
    bi.EntryType = etBook;
    EXPECT_EQ(bi.WrittenTypeName(), S("book"));
}

TEST(BibItem, KeywordMerge)
{
    // Old and new keywords are joined without regard to case, sorted and written as comma text.
    // The stored text is also split at unquoted blanks, so "quantum dots" becomes two keywords
    // when merged, while the added text is split at commas only and keeps it as one. Replacing
    // with an empty text leaves a single empty keyword, written as a pair of quotes.
    const struct
    {
        const char *before; // null: no keywords field
        bool replace;
        const char *add;
        const char *after;
    } cases[] = {
        {nullptr, false, "b,a", "a,b"},
        {"a,b", false, "A", "a,b"},
        {"laser, quantum dots", false, "optics", "dots,laser,optics,quantum"},
        {"x", true, "laser,quantum dots", "laser,\"quantum dots\""},
        {"x", true, "", "\"\""},
        {"\"say \"\"hi\"\"\",b", false, "c", "b,c,\"say \"\"hi\"\"\""},
    };
    for (const auto &c : cases) {
        TBibItem bi(etArticle, false);
        bi.SetField(S("title"), S("t"));
        if (c.before)
            bi.SetField(S("keywords"), S(c.before));
        const int r = bi.NewKeywords(c.replace, S(c.add));
        // The result tells whether the field had to be created (1) or was there already (-1), also
        // when its contents are replaced.
        EXPECT_EQ(r, c.before ? -1 : 1) << c.add;
        EXPECT_EQ(bi.GetField(S("keywords")), S(c.after)) << c.add;
    }
}

TEST(CommaText, ReadAndWrite)
{
    // Blanks separate items just as commas do, unless quoted. A comma at the very end opens one
    // more empty item, but a comma followed by a blank does not. A doubled quote inside quotes
    // stands for one quote, and an unclosed quote runs to the end of the text.
    const struct
    {
        const char *text;
        QStringList items;
    } reads[] = {
        {"", {}},
        {"  a,b", {S("a"), S("b")}},
        {"a b", {S("a"), S("b")}},
        {"a,", {S("a"), S("")}},
        {"a, ", {S("a")}},
        {"\"x, y\",z", {S("x, y"), S("z")}},
        {"\"a\"\"b\"", {S("a\"b")}},
        {"\"open", {S("open")}},
        {",,", {S(""), S(""), S("")}},
    };
    for (const auto &c : reads)
        EXPECT_EQ(ReadCommaText(S(c.text)), c.items) << c.text;

    // An empty list and a list with one empty item are written differently, so reading can tell
    // them apart.
    EXPECT_EQ(WriteCommaText({}), QString());
    EXPECT_EQ(WriteCommaText({QString()}), S("\"\""));
    EXPECT_EQ(WriteCommaText({S("a"), S("b c"), S("d,e"), S("q\"")}), S("a,\"b c\",\"d,e\",\"q\"\"\""));
}

TEST(TexText, Conversions)
{
    EXPECT_EQ(UmlautTable.size(), 61u);
    // A "~" after a backslash can be part of a letter, so that form has to be tried before a plain
    // "~" becomes a blank: "Pe\~na~J." has one of each. If the letter takes no tilde, as in "\~x",
    // the backslash is dropped and the blank remains. An umlaut is also recognised without its
    // backslash, and braces stay in the text.
    const struct
    {
        const char *tex, *text;
    } toText[] = {
        {"M\\\"uller", "Müller"},
        {"J.~Smith", "J. Smith"},
        {"\\&", "&"},
        {"\\ss", "ß"},
        {"Sch\"on", "Schön"},
        {"{\\\"u}", "{ü}"},
        {"Pe\\~na", "Peña"},
        {"\\~N\\~a\\~O", "ÑãÕ"},
        {"Pe\\~na~J.", "Peña J."},
        {"\\~x", " x"},
        {"\\copyright\\pounds", "©£"},
        {"end\\", "end"},
        {"\\\"s", "ß"},
    };
    for (const auto &c : toText)
        EXPECT_EQ(TexToText(S(c.tex)), S(c.text)) << c.tex;

    EXPECT_EQ(TextToTex(S("Ørsted")), S("\\Orsted"));
    EXPECT_EQ(TextToTex(S("Müß")), S("M\\\"u\\ss"));
    EXPECT_EQ(TextToTex(S("plain")), S("plain"));
    // Every letter comes back from its own form.
    for (const TUmlaut &u : UmlautTable)
        EXPECT_EQ(TexToText(TextToTex(QString(u.Umlaut))), QString(u.Umlaut)) << u.Tex.toStdString();
}

TEST(TexText, BibAuthorName)
{
    EXPECT_EQ(BibAuthorName(QString(), false), QString());
    EXPECT_EQ(BibAuthorName(S("Smith, John"), false), S("John Smith"));
    EXPECT_EQ(BibAuthorName(S("Smith, John"), true), S("John~Smith"));
    // Without a comma the whole name stands before the separator and nothing follows it, so the
    // separator is left at the end.
    EXPECT_EQ(BibAuthorName(S("Smith"), false), S("Smith "));
    EXPECT_EQ(BibAuthorName(S("Smith"), true), S("Smith~"));
    // The extra blank after the comma is dropped, and both parts are converted to TeX.
    EXPECT_EQ(BibAuthorName(S("Müller,  Jörg"), true), S("J\\\"org~M\\\"uller"));
}

TEST(SoundCode, Codes)
{
    // These are Soundex codes: the first letter, then digits for consonant groups, with neighbours
    // of the same group counted once. In "Ashcraft" the h does not separate s and c, so they share
    // one 2, then r gives 6 and f gives 1: A261. The length pads with zeros or cuts; 0 leaves the
    // code as long as it is, and an empty text is not padded.
    const struct
    {
        const char *text;
        int n;
        const char *code;
    } cases[] = {
        {"Robert", 4, "R163"},
        {"Rupert", 4, "R163"},
        {"Tymczak", 4, "T522"},
        {"Pfister", 4, "P236"},
        {"Ashcraft", 4, "A261"},
        {"lee", 4, "L000"},
        {"", 4, ""},
        {"abc", 0, "A12"},
        {"abc", 1, "A"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(SoundCode(S(c.text), c.n), S(c.code)) << c.text;
}

TEST(BibData, EntriesKeysAndPositions)
{
    TBibData bd(S("% note"), false);
    EXPECT_FALSE(bd.Loaded());
    EXPECT_EQ(bd.AddItem(entry("a", {{"title", "First"}})), 0);
    EXPECT_TRUE(bd.Modified());
    EXPECT_EQ(bd.FindKey(S("a")), -1); // nothing loaded yet
    EXPECT_FALSE(bd.IsEntry(S("a")));

    // Starting a file discards the entry added before and clears the modified flag.
    bd.NewFile(QString());
    EXPECT_TRUE(bd.Loaded());
    EXPECT_FALSE(bd.Modified());
    EXPECT_EQ(bd.ItemCount(), 0);
    bd.AddItem(entry("a", {{"title", "First"}}));
    // Keys that differ only in case may coexist, and FindKey then reports the first position.
    bd.AddItem(entry("A", {{"title", "Second"}}, etBook));
    bd.AddItem(entry("c", {}));
    for (const char *k : {"a", "A"})
        EXPECT_EQ(bd.FindKey(S(k)), 0) << k;
    EXPECT_TRUE(bd.IsEntry(S("C")));
    EXPECT_EQ(bd.GetEntryType(1), S("book"));
    EXPECT_EQ(bd.GetKey(1), S("A"));

    // A key change reaches the index.
    bd.ReadItem(2)->SetKey(S("zz"));
    EXPECT_EQ(bd.FindKey(S("c")), -1);
    EXPECT_EQ(bd.FindKey(S("ZZ")), 2);

    // The entries behind the deleted one move up, so "A" is now found at 0. Both the key lookup
    // and each entry's Index have to be renumbered.
    bd.DeleteItem(0);
    EXPECT_EQ(bd.FindKey(S("a")), 0);
    EXPECT_EQ(bd.GetItemField(0, S("title")), S("Second"));
    for (int i = 0; i < bd.ItemCount(); ++i)
        EXPECT_EQ(bd.ReadItem(i)->Index, i);
    // A position out of range is ignored.
    bd.DeleteItem(-1);
    EXPECT_EQ(bd.ItemCount(), 2);

    bd.SelectAll(true);
    EXPECT_EQ(bd.SelectedCount(), 2);
    // The flag is changed on the entry itself, so the count has to be taken from the entries and
    // not from a stored total.
    bd.ReadItem(0)->Selected = false;
    EXPECT_EQ(bd.SelectedCount(), 1);

    // A fresh file drops the two remaining entries, so that the next deletion goes from one entry
    // to none.
    bd.NewFile(QString());
    bd.AddItem(entry("x", {}));
    bd.DeleteItem(0);
    EXPECT_EQ(bd.ItemCount(), 0);
}

TEST(BibData, SetItemField)
{
    TBibData bd(QString(), false);
    bd.NewFile(QString());
    bd.AddItem(entry("k", {}));
    bd.SetItemField(0, S("note"), S("n"));
    EXPECT_EQ(bd.GetItemField(0, S("Note")), S("n"));
    EXPECT_TRUE(bd.Modified());
}

// FindItem compares sound codes and returns the first match: "Rupert" and "Robert" both give R163.
// A null text has an empty code and so finds the first entry without a title, at position 1. In
// "Optikal latises" the k and c, like the s and c, fall in the same group, so the misspelling
// still matches.
TEST(BibData, FindItemBySound)
{
    TBibData bd(QString(), false);
    bd.NewFile(QString());
    bd.AddItem(entry("a", {{"title", "Optical lattices"}}));
    bd.AddItem(entry("b", {}));
    bd.AddItem(entry("c", {{"title", "Robert"}}));
    bd.AddItem(entry("d", {}));
    EXPECT_EQ(bd.FindItem(S("title"), S("Rupert")), 2);
    EXPECT_EQ(bd.FindItem(S("title"), QString()), 1);
    EXPECT_EQ(bd.FindItem(S("title"), S("Optikal latises")), 0);
    EXPECT_EQ(bd.FindItem(S("title"), S("Zebra")), -1);
}

} // namespace
