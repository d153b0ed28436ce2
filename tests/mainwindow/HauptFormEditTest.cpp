// The "Edit entry" page in the window: fields edited row by row, the tool strip, discarding,
// the key command with its masks, the keyword commands and the bibliography's keyword and
// author lists through a save and a reload.

#include "FormFixture.h"

#include "bibdata/TexText.h"
#include "entrylist/EntryList.h"
#include "entrylist/EntryListModel.h"
#include "entrylist/EntryListView.h"
#include "entrypages/EntryEditPage.h"
#include "entrypages/InputBibTexKey.h"
#include "entrypages/SelectionsPage.h"
#include "entrytree/EntryTree.h"
#include "lists/EditAuthorDialog.h"
#include "lists/KeyWordDialog.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include <functional>

#include <gtest/gtest.h>

#include <ostream>

// Drives the edit page of a loaded main window with clicks, key strokes and direct command calls,
// then checks the entry, the page and the questions asked. The tests work on a TEditForm, which
// puts scripted dialogs in place of the window's own, so that no modal loop waits for a user. A
// test first sets what the dialog is to do, then triggers the command, then reads what the dialog
// recorded or the entry now holds. Yes and No answers are queued in Prompter before the step that
// asks. The helper here makes failed QString comparisons print as text.
static void PrintTo(const QString &Text, std::ostream *Out)
{
    *Out << '"' << Text.toStdString() << '"';
}

namespace {

// The key dialog: records what it showed, types Typed into a free-text key, then OK or Cancel.
class TKeyDialogScript : public TInputBibTexKey
{
public:
    using TInputBibTexKey::TInputBibTexKey;
    bool Accept = true;
    // Left empty, the key stays as the dialog offered it, which is how a plain OK is played.
    QString Typed;
    // Taken from displayText(), which keeps the mask's filler characters for unfilled places;
    // text() would strip them.
    QString Shown;
    bool ShownMasked = false;

protected:
    // Stands in for the modal loop and returns at once. Typed is entered even when Accept is
    // false, so a cancelled dialog really holds a different key that the caller must ignore.
    int RunModal() override
    {
        Shown = KeyEdit()->displayText();
        ShownMasked = IsMasked();
        // A masked key is left alone, since free text would be forced into the mask's places.
        if (!Typed.isEmpty() && !IsMasked())
            KeyEdit()->setText(Typed);
        return Accept ? QDialog::Accepted : QDialog::Rejected;
    }
};

// A list dialog whose modal loop runs Steps, then OK.
template <class TDialog> class TListDialogScript : public TDialog
{
public:
    using TDialog::TDialog;
    // Gets the dialog itself, so a step can fill its boxes and call its button handlers as a user
    // would. It stays set between commands until a test replaces it.
    std::function<void(TListDialogScript &)> Steps;

protected:
    int RunModal() override
    {
        // Calling an empty std::function throws, so no steps simply means OK.
        if (Steps)
            Steps(*this);
        return QDialog::Accepted;
    }
};
using TKeywordScript = TListDialogScript<TKeyWordDialog>;
using TAuthorScript = TListDialogScript<TEditAuthorDialog>;

// A loaded window with its three dialogs scripted. The pointers here name the same objects as the
// window's members, but under their script types, so tests can reach Typed, Shown and Steps.
struct TEditForm : TLoadedForm
{
    TKeyDialogScript *Keys = nullptr;
    TKeywordScript *Keywords = nullptr;
    TAuthorScript *Authors = nullptr;
    TEntryEditPage *Page = nullptr;

    TEditForm()
    {
        // The window reaches its dialogs through these members, so each one is swapped before a
        // test runs any command.
        delete F->KeyDialog;
        F->KeyDialog = Keys = new TKeyDialogScript(F);
        delete F->KeyWordDialog;
        F->KeyWordDialog = Keywords = new TKeywordScript(Prompter, F);
        delete F->EditAuthorDialog;
        F->EditAuthorDialog = Authors = new TAuthorScript(Prompter, F);
        Page = F->EditPage;
        // Shown before any click, because Edit works out its click position from the list's row
        // rectangles.
        F->show();
        F->WaitForTreeBuild();
        F->EntryTree->TreeBuildDone();
        // Forgets whatever loading and showing recorded, so that tests can expect an exact list of
        // questions.
        Prompter->Clear();
    }

    // Looks the entry up by its present key and gives null when there is none. After a key change
    // the old name no longer finds it, so tests that rename keep the pointer instead.
    TBibItem *Entry(const char *key) const
    {
        const int i = F->BibRep->FindKey(QString::fromUtf8(key));
        return i < 0 ? nullptr : F->BibRep->ReadItem(i);
    }
    // The entry's row clicked in the list, then "Edit entry".
    void Edit(const char *key) const { Edit(Entry(key)); }
    // Takes the item itself, so it also serves a test that has just changed the key. The item must
    // not be null and must have a row in the list.
    void Edit(const TBibItem *item) const
    {
        TEntryList &list = *F->EntryList;
        const int row = F->FindEntryRow(item->Index);
        const QPoint at = list.lvEntries->visualRect(list.Model->index(row, 1)).center();
        // visualRect gives viewport coordinates, so the click has to go to the viewport and not to
        // the view.
        QTest::mouseClick(list.lvEntries->viewport(), Qt::LeftButton, {}, at);
        F->btnEditClick();
    }
    // ASSERT_GE needs a function returning void, and on failure it leaves only this helper; the
    // calling test runs on.
    void ClickField(const char *caption) const
    {
        const int row = Page->FindRow(QString::fromUtf8(caption));
        ASSERT_GE(row, 0) << caption;
        Page->lvBibEntryClick(row);
    }
    QString Editor() const { return Page->meField->toPlainText(); }
};

TEST(HauptFormEdit, FieldsAreWrittenRowByRowAndDiscardedAsAWhole)
{
    TEditForm fx;
    THauptForm &form = *fx.F;
    TBibItem *k1 = fx.Entry("k1");
    // Set before the page opens, so the placeholder counts as the loaded text, both for the undo
    // step and for the later discard.
    k1->SetField(QStringLiteral("title"), QStringLiteral("<Title>"));
    fx.Edit("k1");
    ASSERT_EQ(form.CurrentPage(), THauptForm::epEdit);
    EXPECT_FALSE(form.btnEdit->isEnabled()); // waits while the page edits
    EXPECT_EQ(fx.Page->laKey->text(), QStringLiteral("k1"));
    EXPECT_EQ(fx.Page->laEntryType->text(), QStringLiteral("Article"));
    // Every name of the field list, then the entry's other fields.
    ASSERT_GE(fx.Page->Rows().size(), size_t(form.FieldList.Count()));
    EXPECT_EQ(fx.Page->Rows()[0].Caption, form.FieldList.Name(0));

    fx.ClickField("author");
    EXPECT_EQ(fx.Page->laField->text(), QStringLiteral("Author"));
    EXPECT_EQ(fx.Page->pcFields->currentWidget(), fx.Page->tsAuthor);
    EXPECT_EQ(fx.Editor(), QStringLiteral("A. Smith"));
    // Typed without moving the cursor: an ordinary value is loaded with the cursor at its end,
    // unlike the placeholder below.
    QTest::keyClicks(fx.Page->meField, QStringLiteral(" and B. Jones"));
    EXPECT_TRUE(fx.Page->Typed());

    // Another row: the typed text goes into the entry without a question.
    fx.ClickField("title");
    EXPECT_TRUE(fx.Prompter->Calls().empty());
    EXPECT_EQ(k1->GetField(QStringLiteral("author")), QStringLiteral("A. Smith and B. Jones"));
    // The entry keeps the BibTeX " and " between authors, while the row shows a comma.
    EXPECT_EQ(fx.Page->Rows()[size_t(fx.Page->FindRow(QStringLiteral("author")))].Contents,
              QStringLiteral("A. Smith, B. Jones"));
    EXPECT_TRUE(form.EntryModified());
    // A placeholder is selected whole, so typing replaces it.
    EXPECT_EQ(fx.Page->meField->textCursor().selectedText(), QStringLiteral("<Title>"));
    EXPECT_EQ(fx.Page->pcFields->currentWidget(), fx.Page->tsOther);
    QTest::keyClicks(fx.Page->meField, QStringLiteral("Real title"));
    fx.Page->btnUndoClick();
    EXPECT_EQ(fx.Editor(), QStringLiteral("<Title>")); // one step back is the loaded text
    QTest::keyClick(fx.Page->meField, Qt::Key_Return); // on to the next row
    EXPECT_EQ(fx.Page->Editor().Row(), fx.Page->FindRow(QStringLiteral("title")) + 1);

    // Discard: asked, the entry is back as it was shown, the view page follows.
    fx.Prompter->Answer(true);
    form.FormKeyDown(Qt::Key_Escape);
    EXPECT_EQ(fx.Prompter->Texts(TScriptedPrompter::pkAsk),
              QStringList{QStringLiteral("Discard all changes?")});
    // The author had already been written into the entry when the row changed, so discarding has
    // to undo more than the editor's text.
    EXPECT_EQ(k1->GetField(QStringLiteral("author")), QStringLiteral("A. Smith"));
    EXPECT_EQ(form.CurrentPage(), THauptForm::epView);
    EXPECT_FALSE(form.EntryModified());
}

TEST(HauptFormEdit, PickersAndButtonsFillTheEditorAndOkStoresIt)
{
    TEditForm fx;
    THauptForm &form = *fx.F;
    form.AuthorList = QStringList{QStringLiteral("Doe, Jane"), QStringLiteral("Smith, John")};
    form.KeywordList = QStringList{QStringLiteral("laser"), QStringLiteral("optics")};
    form.itmAuthorsClick(); // the dialogs' OK fills the pickers
    const bool tex = form.BibRep->TexStyle();
    // Added before the page opens, so that it is sure to have a keywords row to click.
    form.FieldList.Add(QStringLiteral("Keywords"));
    TBibItem *k3 = fx.Entry("k3");
    fx.Edit("k3");

    fx.ClickField("author");
    // Picks go by list index and are appended in the order picked: 1 is "Smith, John", 0 is "Doe,
    // Jane", so John comes first.
    fx.Page->btAddAuthorCloseUp(1);
    fx.Page->btAddAuthorCloseUp(0);
    EXPECT_EQ(fx.Editor(),
              tex ? QStringLiteral("John~Smith and Jane~Doe") : QStringLiteral("John Smith and Jane Doe"));
    // Takes off the last author, leaving John Smith alone.
    fx.Page->btRemAuthorClick();
    EXPECT_EQ(fx.Editor(), BibAuthorName(QStringLiteral("Smith, John"), tex));

    fx.ClickField("keywords");
    EXPECT_EQ(fx.Page->pcFields->currentWidget(), fx.Page->tsKeywords);
    fx.Page->cbKeywordsCloseUp(1);
    fx.Page->cbKeywordsCloseUp(0);
    EXPECT_EQ(fx.Editor(), QStringLiteral("optics,laser"));

    fx.ClickField("journal");
    EXPECT_EQ(fx.Page->pcFields->currentWidget(), fx.Page->tsJournal);
    // The index is looked up by text, so the test does not depend on the picker's order.
    fx.Page->cbJournalSelectCloseUp(fx.Page->cbJournalSelect->findText(QStringLiteral("Opt. Lett.")));
    fx.Page->btSubmClick();
    EXPECT_EQ(fx.Editor(), QStringLiteral("\\subm Opt. Lett."));
    EXPECT_TRUE(fx.Page->Typed());

    // OK asks for the typed field, writes the entry back and shows it.
    fx.Prompter->Answer(true);
    fx.Page->btUpdateEditEntry->click();
    // Only the journal is asked about: author and keywords went into the entry silently when
    // another row was clicked.
    EXPECT_EQ(fx.Prompter->Texts(TScriptedPrompter::pkAsk),
              QStringList{QStringLiteral("Save changes for field \"Journal\"?")});
    EXPECT_EQ(k3->GetField(QStringLiteral("journal")), QStringLiteral("\\subm Opt. Lett."));
    EXPECT_EQ(k3->GetField(QStringLiteral("keywords")), QStringLiteral("optics,laser"));
    // The journal is recognised although "\subm" stands before its name.
    EXPECT_EQ(k3->Tag, 1); // the journal of the list
    EXPECT_TRUE(form.Changed);
    EXPECT_EQ(form.CurrentPage(), THauptForm::epView);
}

// Opens the key dialog and confirms it untouched. "PRL" fills three of the four journal places, so
// it shows as "PRL*", yet the stored key must come back without the star. For the book, ISBN
// 978-3-540-12345-6 without its inner hyphens gives 978-3540123456, which matches the key after
// "i-", so that key is masked; "Smith-2001" is free text with or without an ISBN.
TEST(HauptFormEdit, KeyDialogConfirmedUnchangedKeepsEveryKey)
{
    struct
    {
        const char *Entry;
        const char *Key;
        const char *Isbn;
        const char *Shown;
        bool Masked;
    } cases[] = {
        {"k1", "ABCD-0012-000345", "", "ABCD-0012-000345", true},
        {"k1", "PRL-0012-000345", "", "PRL*-0012-000345", true},
        {"k1", "Smith-2001", "", "Smith-2001", false},
        {"b1", "i-978-3540123456", "978-3-540-12345-6", "i-978-3540123456****", true},
        {"b1", "Smith-2001", "978-3-540-12345-6", "Smith-2001", false},
        {"b1", "Smith-2001", "", "Smith-2001", false},
    };
    for (const auto &c : cases) {
        // A fresh window for each row, so no key or field carries over from the case before.
        TEditForm fx;
        TBibItem *item = fx.Entry(c.Entry);
        item->SetKey(QString::fromUtf8(c.Key));
        item->SetField(QStringLiteral("isbn"), QString::fromUtf8(c.Isbn));
        fx.Edit(item);
        fx.Page->btnNewKey->click();
        EXPECT_EQ(fx.Keys->Shown, QString::fromUtf8(c.Shown)) << c.Key;
        EXPECT_EQ(fx.Keys->ShownMasked, c.Masked) << c.Key;
        EXPECT_EQ(item->Key(), QString::fromUtf8(c.Key));
        // The entry's own key must not count as already taken, or a message would appear here.
        EXPECT_TRUE(fx.Prompter->Calls().empty()) << c.Key;
    }
}

TEST(HauptFormEdit, KeyCommandStoresBlanksAsUnderscoresAndCancelKeepsTheKey)
{
    TEditForm fx;
    THauptForm &form = *fx.F;
    TBibItem *b1 = fx.Entry("b1");
    fx.Edit("b1");
    fx.Keys->Accept = false;
    fx.Keys->Typed = QStringLiteral("other");
    // Cancel makes the command return false, and the typed "other" is dropped.
    EXPECT_FALSE(form.EditKey(true));
    EXPECT_EQ(b1->Key(), QStringLiteral("b1"));

    fx.Keys->Accept = true;
    fx.Keys->Typed = QStringLiteral(" my new key ");
    form.btnNewKeyClick();
    // The outer blanks are trimmed and the inner ones become underscores, while the label shows
    // the key with blanks.
    EXPECT_EQ(b1->Key(), QStringLiteral("my_new_key"));
    EXPECT_EQ(fx.Page->laKey->text(), QStringLiteral("my new key"));
    // The lookup by key must follow the rename and lead to the same entry index.
    EXPECT_EQ(form.BibRep->FindKey(QStringLiteral("my_new_key")), b1->Index);
    EXPECT_TRUE(form.Changed);

    // Another entry's key gets a number rather than a second entry with the same key.
    fx.Keys->Typed = QStringLiteral("k1");
    form.btnNewKeyClick();
    EXPECT_EQ(b1->Key(), QStringLiteral("k1-1"));
    EXPECT_EQ(fx.Prompter->Texts(TScriptedPrompter::pkInfo).size(), 1);

    // Without an active entry the command does nothing.
    form.Session->SetActiveEntry(nullptr);
    EXPECT_FALSE(form.EditKey(true));
}

TEST(HauptFormEdit, KeywordCommandsChangeTheEntryAndTheMarkedEntries)
{
    TEditForm fx;
    THauptForm &form = *fx.F;
    TBibItem *k1 = fx.Entry("k1");
    fx.Edit("k1");
    fx.Keywords->Steps = [](TKeywordScript &d) {
        d.SetInputText(QStringLiteral("quantum dots"));
        d.btAddKeywordClick();
    };
    form.itmAddKeywordClick();
    EXPECT_EQ(fx.Keywords->windowTitle(), QStringLiteral("Add/Remove keywords"));
    // Read back through ReadCommaText, since a keyword with a blank is stored in quotes, as the
    // editor text further down shows.
    EXPECT_EQ(ReadCommaText(k1->GetField(QStringLiteral("keywords"))),
              QStringList{QStringLiteral("quantum dots")});
    EXPECT_EQ(form.CurrentPage(), THauptForm::epView);

    // From the field list: the row shows the result and is loaded.
    fx.Edit("k1");
    fx.Keywords->Steps = [](TKeywordScript &d) {
        d.SetInputText(QStringLiteral("laser"));
        d.btAddKeywordClick();
    };
    form.itmAddKeyword2Click();
    const int row = fx.Page->FindRow(QStringLiteral("keywords"));
    EXPECT_EQ(fx.Page->SelectedRow(), row);
    // "laser" was added later but comes first, and only the keyword with a blank is quoted.
    EXPECT_EQ(fx.Editor(), QStringLiteral("laser,\"quantum dots\""));
    EXPECT_TRUE(form.EntryFlags.FieldMod);
    fx.Prompter->Answer(true);
    form.btnCancelEditEntryClick(); // discarded: the entry as it was shown
    // The first keyword stays: it was in the entry before the page was opened this second time,
    // and discarding goes back to that state.
    EXPECT_EQ(ReadCommaText(k1->GetField(QStringLiteral("keywords"))),
              QStringList{QStringLiteral("quantum dots")});

    // "Add keywords" of the Selections page: every marked entry, nothing else.
    form.BibRep->ReadItem(fx.Entry("k2")->Index)->Selected = true;
    fx.Entry("b1")->Selected = true;
    fx.Keywords->Steps = [](TKeywordScript &d) {
        d.SetInputText(QStringLiteral("Optics"));
        d.btAddKeywordClick();
    };
    emit form.SelectionsPage->addKeywordsRequested();
    EXPECT_EQ(fx.Keywords->windowTitle(), QStringLiteral("Add keywords"));
    EXPECT_EQ(fx.Entry("k2")->GetField(QStringLiteral("keywords")), QStringLiteral("Optics"));
    EXPECT_EQ(fx.Entry("b1")->GetField(QStringLiteral("keywords")), QStringLiteral("Optics"));
    // k1 is not marked, so it must not gain "Optics".
    EXPECT_EQ(ReadCommaText(k1->GetField(QStringLiteral("keywords"))),
              QStringList{QStringLiteral("quantum dots")});
}

TEST(HauptFormEdit, ListsAndEditsSurviveSaveAndReload)
{
    TEditForm fx;
    THauptForm &form = *fx.F;
    fx.Keywords->Steps = [](TKeywordScript &d) {
        d.SetInputText(QStringLiteral("quantum dots"));
        d.btAddKeywordClick();
        d.SetInputText(QStringLiteral("laser"));
        d.btAddKeywordClick();
    };
    form.itmKeywordsClick();
    EXPECT_EQ(fx.Keywords->windowTitle(), QStringLiteral("Edit list of keywords"));
    fx.Authors->Steps = [](TAuthorScript &d) {
        d.edLastName->setText(QStringLiteral("Müller"));
        d.edFirstName->setText(QStringLiteral("Jörg"));
        d.btAddAuthorClick();
        d.edLastName->setText(QStringLiteral("Doe"));
        d.edFirstName->setText(QStringLiteral("Jane"));
        d.btAddAuthorClick();
    };
    form.itmAuthorsClick();
    EXPECT_TRUE(form.Changed);
    EXPECT_EQ(fx.Page->cbKeywords->count(), 2);
    // Copies taken before other.bib is loaded, because that load empties the window's lists.
    const QStringList keywords = form.KeywordList;
    const QStringList authors = form.AuthorList;
    // Doe was added second but stands first; each name is kept as "Last, First".
    EXPECT_EQ(authors, (QStringList{QStringLiteral("Doe, Jane"), QStringLiteral("Müller, Jörg")}));

    fx.Edit("k2");
    fx.ClickField("Extra");
    // Goes after the loaded "x", giving the "xy" expected after the reload.
    QTest::keyClicks(fx.Page->meField, QStringLiteral("y"));
    fx.Prompter->Answer(true); // "Save changes for field ...?"
    fx.Page->btUpdateEditEntry->click();
    form.bbSaveClick();
    // Stops the test if the save did not go through, as the rest reads the file back.
    ASSERT_FALSE(form.Changed);

    // A file without lists shows none; the saved file gives its lists back.
    const QString other =
        fx.Write(QStringLiteral("docs/other.bib"), "@article{o1,\r\n  title = {O},\r\n}\r\n");
    form.LoadBibFile(other);
    EXPECT_TRUE(form.KeywordList.isEmpty());
    EXPECT_TRUE(form.AuthorList.isEmpty());
    EXPECT_EQ(fx.Page->cbAuthor->count(), 0);
    form.LoadBibFile(fx.Bib);
    EXPECT_EQ(form.KeywordList, keywords);
    EXPECT_EQ(form.AuthorList, authors);
    EXPECT_EQ(fx.Page->cbAuthor->count(), 2);
    EXPECT_EQ(fx.Entry("k2")->GetField(QStringLiteral("Extra")), QStringLiteral("xy"));
}

} // namespace

// Writes pictures of the page and both list dialogs for a look by eye, and is skipped unless
// LORVEX_SHOT_DIR names a folder.
TEST(HauptFormEdit, Screenshot)
{
    const QString dir = qEnvironmentVariable("LORVEX_SHOT_DIR");
    if (dir.isEmpty())
        GTEST_SKIP() << "LORVEX_SHOT_DIR not set";
    TEditForm fx;
    THauptForm &form = *fx.F;
    form.resize(1100, 760);
    form.AuthorList = QStringList{QStringLiteral("Doe, Jane"), QStringLiteral("Smith, John")};
    fx.Authors->Steps = nullptr;
    // With no steps the dialog is just confirmed, which fills the author picker from the list set
    // above.
    form.itmAuthorsClick();
    fx.Edit("k1");
    fx.ClickField("author");
    // Lets pending layout and paint events run before the window is grabbed.
    QApplication::processEvents();
    form.grab().save(dir + QStringLiteral("/edit-author.png"));
    fx.ClickField("journal");
    QApplication::processEvents();
    form.grab().save(dir + QStringLiteral("/edit-journal.png"));
    fx.Keywords->Steps = [&dir](TKeywordScript &d) {
        // The scripted RunModal never shows the dialog, so the step does it before taking the
        // picture.
        d.show();
        QApplication::processEvents();
        d.grab().save(dir + QStringLiteral("/keywords.png"));
    };
    form.itmAddKeywordClick();
    fx.Authors->Steps = [&dir](TAuthorScript &d) {
        d.show();
        QApplication::processEvents();
        d.grab().save(dir + QStringLiteral("/authors.png"));
    };
    form.itmAuthorsClick();
}
