// The field editor's logic: rows of the field list, what the tool buttons make of a text,
// writing a row into the entry, undo and the "typed into" flag, the key dialog's texts and
// keywords merged from the keyword dialog.

#include "CoreFixture.h"

#include "entrypages/core/EntryEditor.h"
#include "util/EditMask.h"

#include <gtest/gtest.h>

#include <ostream>

// Has to be in the global namespace, where QString lives, for the test library to find it when it
// prints a failed comparison.
static void PrintTo(const QString &Text, std::ostream *Out)
{
    *Out << '"' << Text.toStdString() << '"';
}

using namespace entrycore_test;

namespace {

struct TTextCase
{
    const char *Name;
    // A plain function pointer from text to text. Functions with further arguments are therefore
    // wrapped below with those arguments fixed.
    QString (*Run)(const QString &);
    const char *Before;
    const char *After;
};

QString SmithPlain(const QString &t)
{
    return AddAuthorText(t, QStringLiteral("Smith, John"), false);
}
QString DoePlain(const QString &t)
{
    return AddAuthorText(t, QStringLiteral("Doe, Jane"), false);
}
QString DoeTex(const QString &t)
{
    return AddAuthorText(t, QStringLiteral("Doe, Jane"), true);
}
QString Laser(const QString &t)
{
    return AddKeywordText(t, QStringLiteral("laser"));
}

TEST(EntryEditor, ToolButtonsChangeTheEditorText)
{
    // Removing cuts at the last separator, an "and" in any case for authors and a comma for
    // keywords, so a single item without one stays. The status markers replace each other: "\acc
    // Nature" becomes "\subm Nature". A marker that is already there is not recognised by its own
    // button, so \subm applied twice stands twice.
    const TTextCase cases[] = {
        {"first author", SmithPlain, "", "John Smith"},
        {"second author", DoePlain, "John Smith", "John Smith and Jane Doe"},
        {"second author, TeX style", DoeTex, "John Smith", "John Smith and Jane~Doe"},
        {"remove last of one", RemoveLastAuthorText, "John Smith", "John Smith"},
        {"remove last of three", RemoveLastAuthorText, "A and B and C", "A and B"},
        {"remove last, any case", RemoveLastAuthorText, "A AND B", "A"},
        {"first keyword", Laser, "", "laser"},
        {"next keyword", Laser, "optics", "optics,laser"},
        {"remove last keyword", RemoveLastKeywordText, "optics, laser", "optics"},
        {"remove only keyword", RemoveLastKeywordText, "optics", "optics"},
        {"submitted after in print", AddSubmittedText, "\\acc Nature", "\\subm Nature"},
        {"submitted in front", AddSubmittedText, "Nature", "\\subm Nature"},
        {"submitted twice", AddSubmittedText, "\\subm Nature", "\\subm \\subm Nature"},
        {"in print after submitted", AddInPrintText, "\\subm Nature", "\\acc Nature"},
        {"in print in front", AddInPrintText, "Nature", "\\acc Nature"},
    };
    for (const TTextCase &c : cases)
        EXPECT_EQ(c.Run(QString::fromUtf8(c.Before)), QString::fromUtf8(c.After)) << c.Name;
}

TEST(EntryEditor, RowsAreTheFieldListThenTheEntrysOtherFields)
{
    auto item = makeItem(etArticle, "k", {{"Title", "T"}, {"author", "A and B"}, {"note", "n"}});
    // The names of the list and of the entry are matched without regard to case. Fields that the
    // list does not mention follow at the end, here just the note.
    const auto rows = EntryFieldRows(
        {QStringLiteral("Author"), QStringLiteral("Journal"), QStringLiteral("Title")}, item.get());
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0].Caption, QStringLiteral("Author"));
    EXPECT_EQ(rows[0].Contents, QStringLiteral("A, B")); // authors in their long form
    // Position counts the entry's fields from 1, which leaves 0 free for a field the entry lacks.
    // In this entry Title is 1, author 2 and note 3.
    EXPECT_EQ(rows[0].Position, 2);
    EXPECT_EQ(rows[1].Position, 0); // the entry lacks the journal
    EXPECT_EQ(rows[2].Position, 1);
    EXPECT_EQ(rows[3].Caption, QStringLiteral("note"));
    EXPECT_EQ(rows[3].Position, 3);
    // A null entry is allowed and gives the rows of the field list alone.
    EXPECT_EQ(EntryFieldRows({QStringLiteral("Author")}, nullptr).size(), 1u);

    EXPECT_EQ(FieldTabFor(QStringLiteral("AUTHOR")), ftAuthor);
    EXPECT_EQ(FieldTabFor(QStringLiteral("Journal")), ftJournal);
    EXPECT_EQ(FieldTabFor(QStringLiteral("keywords")), ftKeywords);
    EXPECT_EQ(FieldTabFor(QStringLiteral("editor")), ftOther);
    EXPECT_EQ(FieldLabelText(QStringLiteral("doi")), QStringLiteral("Doi"));
}

TEST(EntryEditor, WritingARowChangesTheEntryOnlyWhenTheTextDiffers)
{
    auto item = makeItem(etArticle, "k", {{"title", "Old"}});
    auto rows = EntryFieldRows({QStringLiteral("Title"), QStringLiteral("Year")}, item.get());

    // The final line break is dropped before the comparison, so "Old\n" equals the stored "Old"
    // and nothing is written.
    EXPECT_FALSE(WriteFieldRow(*item, rows[0], QStringLiteral("Old\n"))); // stored values are normalised
    EXPECT_TRUE(WriteFieldRow(*item, rows[0], QStringLiteral("old")));    // case counts
    EXPECT_EQ(item->GetField(QStringLiteral("title")), QStringLiteral("old"));
    // A write also updates the row, which therefore need not be built again.
    EXPECT_EQ(rows[0].Contents, QStringLiteral("old"));

    // Looking at a row the entry lacks adds nothing; text adds the field under a lower-case name.
    EXPECT_FALSE(WriteFieldRow(*item, rows[1], QString()));
    EXPECT_EQ(item->Fields.size(), 1u);
    EXPECT_TRUE(WriteFieldRow(*item, rows[1], QStringLiteral("2001")));
    EXPECT_EQ(item->Fields.back().Name, QStringLiteral("year"));
    // The row had position 0 and now points at the new second field, so it matches the entry
    // again.
    EXPECT_EQ(rows[1].Position, 2);
    EXPECT_EQ(rows[1].Contents, QStringLiteral("2001"));
}

TEST(EntryEditor, EditorUndoesOneStepAndKnowsWhenItWasTypedInto)
{
    TFieldEditor ed;
    EXPECT_FALSE(ed.Loaded());
    ed.Load(3, QStringLiteral("title"), QStringLiteral("a"));
    EXPECT_FALSE(ed.Typed());
    EXPECT_FALSE(ed.Undo());
    // Traced: the text goes from "a" to "ab" by the button. The first Type keeps "ab" for undo,
    // the second leaves that in place, and Undo goes from "abcd" straight back to "ab".
    ed.Change(QStringLiteral("ab")); // a tool button
    ed.Type(QStringLiteral("abc"));  // then a run of typing, undone as one change
    ed.Type(QStringLiteral("abcd"));
    EXPECT_TRUE(ed.Typed());
    EXPECT_TRUE(ed.Undo());
    EXPECT_EQ(ed.Text(), QStringLiteral("ab"));
    // Undo clears the flag as well, even though the restored text differs from the loaded "a".
    EXPECT_FALSE(ed.Typed());
    EXPECT_FALSE(ed.Undo());         // one step only
    ed.Change(QStringLiteral("ab")); // a button that leaves the text still counts as typing
    EXPECT_TRUE(ed.Typed());
    // Loading another field drops the kept text, so an undo cannot bring one field's text into
    // another.
    ed.Load(1, QStringLiteral("year"), QString());
    EXPECT_FALSE(ed.Typed());
    EXPECT_FALSE(ed.CanUndo());
}

// What a key dialog confirmed without an edit gives back: the dialog lays the text into the
// mask and returns it with the fixed characters.
QString ConfirmedUnchanged(const TKeyDialogText &Text)
{
    const TEditMask mask(Text.Mask);
    // A text that the mask cannot hold, or an empty mask, takes the path without a layout, as the
    // dialog does.
    QString display;
    if (mask.IsEmpty() || !mask.Fit(Text.Text, &display))
        return KeyFromLabel(KeyDialogLabel(Text.Text));
    // Traced for a short journal code: "PRL*0012000345" is laid out as "PRL*-0012-000345", and the
    // label step removes the '*', which gives back "PRL-0012-000345".
    return KeyFromLabel(KeyDialogLabel(mask.Result(display)));
}

TEST(EntryEditor, KeyDialogTextsGiveTheKeyBackUnchanged)
{
    // A mask is offered only for a key already in its form, so "Smith-2001" gets none even when
    // the book has an ISBN. The '*' in "PRL*0012000345" holds the fourth place open; without it
    // the digits would start one place too early.
    struct TKeyCase
    {
        TEntryType Type;
        const char *Key;
        const char *Isbn;
        const char *Mask;
        const char *Text;
    } cases[] = {
        {etArticle, "ABCD-0012-000345", "", "LLLC-0000-AAA000;1;*", "ABCD0012000345"},
        {etArticle, "PRL-0012-000345", "", "LLLC-0000-AAA000;1;*", "PRL*0012000345"},
        {etArticle, "Smith-2001", "", "", "Smith-2001"},
        {etBook, "i-978-3540123456", "978-3-540-12345-6", "i-000-0000000000cccc;1;*", "9783540123456"},
        {etBook, "Smith-2001", "978-3-540-12345-6", "", "Smith-2001"},
        {etBook, "Smith-2001", "", "", "Smith-2001"},
    };
    for (const TKeyCase &c : cases) {
        auto item = makeItem(c.Type, c.Key, {{"author", "John Smith"}, {"title", "T"}});
        const TKeyDialogText text = EditKeyDialogText(*item, QString::fromUtf8(c.Isbn));
        EXPECT_EQ(text.Mask, QString::fromUtf8(c.Mask)) << c.Key;
        EXPECT_EQ(text.Text, QString::fromUtf8(c.Text)) << c.Key;
        EXPECT_EQ(ConfirmedUnchanged(text), QString::fromUtf8(c.Key)) << c.Key;
        EXPECT_EQ(text.Description, QStringLiteral("John Smith: T"));
    }
}

TEST(EntryEditor, KeyLabelShowsBlanksAndTheKeyGetsUnderscores)
{
    // Outer blanks are trimmed and the '*' of an open place is removed.
    EXPECT_EQ(KeyDialogLabel(QStringLiteral(" PRL*-0012-000345 ")), QStringLiteral("PRL-0012-000345"));
    EXPECT_EQ(KeyFromLabel(QStringLiteral("my new key")), QStringLiteral("my_new_key"));
    EXPECT_EQ(KeyLabelText(QStringLiteral("my_new_key")), QStringLiteral("my new key"));
}

TEST(EntryEditor, KeywordsFromTheDialogKeepQuotedItemsWhole)
{
    auto item = makeItem(etArticle, "k", {{"keywords", "optics"}});
    // With true the dialog's keywords replace those of the entry, so "optics" goes. The quoted
    // item counts as one keyword, and the quotes do not affect the sorting: it comes after Laser.
    EXPECT_EQ(MergeEntryKeywords(*item, true, QStringLiteral("\"quantum dots\",Laser")), -1);
    EXPECT_EQ(item->GetField(QStringLiteral("keywords")), QStringLiteral("Laser,\"quantum dots\""));
    // With false the keywords are added to those present. "laser" equals the stored "Laser" apart
    // from case, so it is not added and the stored spelling stays.
    MergeEntryKeywords(*item, false, QStringLiteral("laser,optics"));
    EXPECT_EQ(item->GetField(QStringLiteral("keywords")), QStringLiteral("Laser,optics,\"quantum dots\""));
    // All keywords removed in the dialog: no field with an empty item is left behind.
    MergeEntryKeywords(*item, true, QString());
    EXPECT_LT(item->FieldIndex(QStringLiteral("keywords")), 0);
    // The field had been removed and is created anew, and the result is 0. The first call, which
    // found a field to change, gave -1.
    EXPECT_EQ(MergeEntryKeywords(*item, false, QStringLiteral("b,a")), 0);
    EXPECT_EQ(item->GetField(QStringLiteral("keywords")), QStringLiteral("a,b"));
}

} // namespace
