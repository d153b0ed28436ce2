// "Add new entry" in the window: the entry's key and place in the tree, the list back in
// file order, the completed fields, no trace after Cancel, and the entry through a save.

#include "FormFixture.h"

#include "entrylist/EntryList.h"
#include "entrylist/EntryListModel.h"
#include "entrypages/EntryEditPage.h"
#include "entrypages/EntryViewPage.h"
#include "entrypages/InputBibTexKey.h"
#include "entrypages/NewEntryDialog.h"
#include "entrypages/core/NewEntry.h"
#include "entrytree/EntryTree.h"
#include "entrytree/EntryTreeModel.h"
#include "entrytree/core/TreeNode.h"

#include <QComboBox>
#include <QDate>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

// GoogleTest finds this overload through the argument's namespace, so it has to stand in the
// global namespace like QString itself. A failed comparison then shows the text in quotes and not
// one character at a time. It is static because the other test file defines the same function.
static void PrintTo(const QString &Text, std::ostream *Out)
{
    *Out << '"' << Text.toStdString() << '"';
}

namespace {

// The new-entry dialog: runs Fill on its controls, then OK (or Cancel).
class TScriptedNewEntry : public TNewEntryDialog
{
public:
    using TNewEntryDialog::TNewEntryDialog;
    // The dialog's answer: true stands for OK, false for Cancel.
    bool Accept = true;
    // Counts the openings, so that a test can prove the dialog was never reached.
    int Runs = 0;
    std::function<void(TScriptedNewEntry &)> Fill;

protected:
    // Takes the place of the modal loop, so no test waits for a user. Fill runs before the answer
    // is returned, so the controls already hold the typed values when the caller reads them.
    int RunModal() override
    {
        ++Runs;
        // Calling an empty std::function throws, and a test may leave Fill unset.
        if (Fill)
            Fill(*this);
        return Accept ? QDialog::Accepted : QDialog::Rejected;
    }
};

// The key dialog: records how it showed the key, then OK (or Escape).
class TScriptedKeys : public TInputBibTexKey
{
public:
    using TInputBibTexKey::TInputBibTexKey;
    bool Accept = true;
    QStringList Shown;
    // ReadOnly and CancelShown start with the opposite of what KeysAndPlacesInTheTree expects, so
    // a key dialog that never ran fails there too.
    bool ReadOnly = false;
    bool CancelShown = true;

protected:
    int RunModal() override
    {
        // The state is copied while the dialog is "open"; a test only looks at it after the
        // command has returned.
        Shown << KeyEdit()->displayText();
        ReadOnly = KeyEdit()->isReadOnly();
        // isHidden() tells whether the button itself was hidden. isVisible() would not do, as it
        // is false for all children of a dialog that is not on screen.
        CancelShown = !CancelButton()->isHidden();
        return Accept ? QDialog::Accepted : QDialog::Rejected;
    }
};

// The tree as text, one line per node, indented by level; "*" marks a leaf with an entry.
void dumpTree(const TTreeNode &Node, int Depth, QStringList &Out)
{
    // Only children are written, so the root passed in gets no line. A node's line comes before
    // those of its children; a node reached with Depth 2 starts with four spaces.
    for (const auto &child : Node.Children) {
        Out << QString(Depth * 2, QLatin1Char(' ')) + child->Text +
                   (child->Item ? QStringLiteral(" *") : QString());
        dumpTree(*child, Depth + 1, Out);
    }
}

struct TNewForm : TLoadedForm
{
    // Entry and Keys point to the same objects as the form's own dialog members, so a test can
    // script a dialog and read its records afterwards.
    TScriptedNewEntry *Entry = nullptr;
    TScriptedKeys *Keys = nullptr;

    explicit TNewForm(const QByteArray &BibText = {})
    {
        if (!BibText.isEmpty()) {
            // The text has to be on disk before the load, and the load has to come before the tree
            // steps below, so that the tree is built from this bibliography.
            Write(QStringLiteral("docs/refs.bib"), BibText);
            F->LoadBibFile(Bib);
        }
        // The form's own dialog is deleted and the member reassigned at once, so the form never
        // uses the dangling pointer. The key dialog is exchanged in the same way.
        delete F->NewEntryDialog;
        F->NewEntryDialog = Entry = new TScriptedNewEntry(F);
        delete F->KeyDialog;
        F->KeyDialog = Keys = new TScriptedKeys(F);
        // The tests look for this name in the "owner" field of each new entry.
        F->BibSettings.Owner = QStringLiteral("jane");
        F->show();
        // The tree has to be complete before a test adds to it or takes a copy with Tree().
        // TreeBuildDone() is called directly after the wait, so no test has to spin the event loop
        // for it.
        F->WaitForTreeBuild();
        F->EntryTree->TreeBuildDone();
        // Drops whatever loading recorded, so that a test sees only its own questions and
        // messages.
        Prompter->Clear();
    }

    QStringList Tree() const
    {
        QStringList out;
        dumpTree(F->EntryTree->Model()->Root(), 0, out);
        return out;
    }
    // A new entry is appended, so after a successful command it has the highest index. The
    // bibliography must not be empty, or the index would be -1.
    TBibItem *Last() const { return F->BibRep->ReadItem(F->BibRep->ItemCount() - 1); }
    // The path from the type node to the node that refers to Item; empty when none does.
    QStringList PathOf(const TBibItem *Item) const
    {
        // A depth-first search that uses path as a stack: each node's text is pushed before its
        // children are searched. The lambda is held in a std::function so that it can call itself
        // by name.
        std::function<bool(const TTreeNode &, QStringList &)> find = [&](const TTreeNode &n,
                                                                         QStringList &path) {
            for (const auto &c : n.Children) {
                path << c->Text;
                // The comparison is by pointer, so two entries with the same texts on their paths
                // are still told apart. Item must not be null: a node without an entry would match
                // it at once.
                if (c->Item == Item || find(*c, path))
                    return true;
                // Reached only when this branch does not hold the entry. On success the function
                // has already returned, with the whole path still on the stack.
                path.removeLast();
            }
            return false;
        };
        QStringList path;
        find(F->EntryTree->Model()->Root(), path);
        return path;
    }
};

// What the user types into the new-entry dialog.
struct TTyped
{
    // The cases fill this struct by position, so the order of the members is fixed. {"John Smith",
    // "Big Book", 2013} sets the first three and leaves the rest at their defaults. None of the
    // pointers may be null, as type() reads through them.
    const char *authors = "";
    const char *title = "";
    int year = 2013;
    TNewStatus status = nsSubmitted;
    const char *journal = ""; // long name
    const char *volume = "";
    const char *page = "";
    // What field1 and field2 mean depends on the entry type; for a book they end up as publisher
    // and edition.
    const char *field1 = "";
    const char *field2 = "";
    const char *isbn = "";
};

void type(TScriptedNewEntry &d, const TTyped &t)
{
    d.meAuthor->setPlainText(QString::fromUtf8(t.authors));
    d.edTitle->setText(QString::fromUtf8(t.title));
    d.seYear->setValue(t.year);
    d.SetStatus(t.status);
    // An empty name leaves the combo box as the dialog set it. Any other name must be in the list,
    // because findText() gives -1 for an unknown one and that would clear the selection.
    if (*t.journal)
        d.cbJournals->setCurrentIndex(d.cbJournals->findText(QString::fromUtf8(t.journal)));
    d.edVolume->setText(QString::fromUtf8(t.volume));
    d.edPage->setText(QString::fromUtf8(t.page));
    d.edField1->setText(QString::fromUtf8(t.field1));
    d.edField2->setText(QString::fromUtf8(t.field2));
    d.edIsbn->setText(QString::fromUtf8(t.isbn));
}

// The first entry is a submitted article that already has number 2, so the next one for that
// journal and year gets 000003. The second holds exactly the key that a published article in
// volume 7, page 123 would get.
const QByteArray kNumberedBib =
    "@article{OL-2013-000002,\r\n  journal = {\\subm Opt. Lett.},\r\n  year = {2013},\r\n}\r\n"
    "@article{PRL_-0007-000123,\r\n  journal = {Phys. Rev. Lett.},\r\n  volume = {7},\r\n"
    "  pages = {123},\r\n}\r\n";

struct NewCase
{
    const char *name;
    QByteArray bib; // empty: the small fixture bibliography
    TEntryType entryType;
    TTyped typed;
    const char *key;
    QStringList path;
    // Only the fields named here are compared; an empty value means that the field must read as
    // empty.
    std::vector<std::pair<const char *, const char *>> fields;
};

} // namespace

TEST(HauptFormNew, KeysAndPlacesInTheTree)
{
    // Published articles get a key from abbreviation, volume and first page: volume 7 and pages
    // "123-125" give PRL_-0007-000123, and "-1" is added if that key is taken. Submitted ones
    // count per journal and year: OL-2013-000001. A book with an ISBN uses its digits; otherwise
    // surname and year serve, as in Smith-2013. The untitled book without an author gets
    // book--2013, the middle part staying empty.
    const NewCase cases[] = {
        {"published article",
         {},
         etArticle,
         {"", "Waves", 2013, nsPublished, "Physical Review Letters", "7", "123-125"},
         "PRL_-0007-000123", // the journal list pads three-letter abbreviations
         {"Article", "Phys. Rev. Lett.", "Vol. 0007", "P. 000123"},
         {{"journal", "Phys. Rev. Lett."}, {"volume", "7"}, {"pages", "123-125"}}},
        {"published article whose key another entry has",
         kNumberedBib,
         etArticle,
         {"", "Waves", 2013, nsPublished, "Physical Review Letters", "7", "123"},
         "PRL_-0007-000123-1",
         {"Article", "Phys. Rev. Lett.", "Vol. 0007", "P. 000123"},
         {}},
        {"first submitted article of a journal and year",
         {},
         etArticle,
         {"A. Smith", "Waves", 2013, nsSubmitted, "Optics Letters"},
         "OL-2013-000001",
         {"Article", "Opt. Lett.", "2013", "000001"},
         {{"journal", "\\subm Opt. Lett."}, {"volume", ""}}},
        {"submitted after number 2",
         kNumberedBib,
         etArticle,
         {"A. Smith", "Waves", 2013, nsInPrint, "Optics Letters"},
         "OL-2013-000003",
         {"Article", "Opt. Lett.", "2013", "000003"},
         {{"journal", "\\acc Opt. Lett."}}},
        {"book with ISBN-13",
         {},
         etBook,
         {"John Smith", "Theory", 2013, nsSubmitted, "", "", "", "Springer", "", "978-3-16-148410-0"},
         "i-978-3161484100",
         {"Book", "Theory"},
         {{"publisher", "Springer"}, {"isbn", "978-3-16-148410-0"}, {"edition", ""}}},
        {"untitled book",
         {},
         etBook,
         {"", "", 2013},
         "book--2013",
         {"Book", "<untitled #1>"},
         {{"title", "<untitled #1>"}}},
        {"inbook without chapter",
         {},
         etInBook,
         {"John Smith", "Big Book", 2013},
         "Smith-2013",
         {"Inbook", "Big Book", "<untitled #1>"},
         {{"title", "Big Book"}, {"chapter", "<untitled #1>"}}},
    };
    const QString today = TimeStampText(QDate::currentDate());
    for (const NewCase &c : cases) {
        // Each case starts with a fresh window, because a new entry changes the used types, the
        // tree and the numbering that later cases would meet.
        TNewForm fx(c.bib);
        THauptForm &form = *fx.F;
        // The old count is also the index and the list row of the new entry: with n entries
        // before, it lands in row n.
        const int before = form.BibRep->ItemCount();
        fx.Types->Pick = c.entryType;
        fx.Entry->Fill = [&c](TScriptedNewEntry &d) { type(d, c.typed); };
        form.btnNew->click();

        // Has to stop the test on failure, since Last() would otherwise return an old entry and
        // the checks below would be about the wrong one.
        ASSERT_EQ(form.BibRep->ItemCount(), before + 1) << c.name;
        TBibItem *entry = fx.Last();
        EXPECT_EQ(fx.Types->Prompt, QStringLiteral("Select entry type")) << c.name;
        // The type dialog starts on article in every case, even where the case then picks another
        // type.
        EXPECT_EQ(fx.Types->PresetType, int(etArticle)) << c.name;
        EXPECT_EQ(entry->EntryType, c.entryType) << c.name;
        EXPECT_EQ(entry->Key(), QString::fromUtf8(c.key)) << c.name;
        EXPECT_EQ(form.BibRep->FindKey(entry->Key()), entry->Index) << c.name; // the key index knows it
        EXPECT_EQ(fx.PathOf(entry), c.path) << c.name;
        for (const auto &[field, value] : c.fields)
            EXPECT_EQ(entry->GetField(QString::fromUtf8(field)), QString::fromUtf8(value))
                << c.name << " " << field;
        // completed: every field of the list, the owner and today's time stamp
        for (const QString &name : form.FieldList.Names())
            EXPECT_GE(entry->FieldIndex(name), 0) << c.name << " " << name.toStdString();
        EXPECT_EQ(entry->GetField(QStringLiteral("owner")), QStringLiteral("jane")) << c.name;
        EXPECT_EQ(entry->GetField(QStringLiteral("timestamp")), today) << c.name;
        EXPECT_EQ(entry->GetField(QStringLiteral("year")), QStringLiteral("2013")) << c.name;
        EXPECT_TRUE(hasEntryType(form.BibRep->UsedEntryTypes, c.entryType)) << c.name;
        // active, last row selected, nothing pending
        EXPECT_EQ(form.Session->ActiveEntry(), entry) << c.name;
        EXPECT_EQ(form.EntryList->SelectedRow(), before) << c.name;
        EXPECT_EQ(form.EntryList->Model->rowCount(), before + 1) << c.name;
        // Two separate states: the bibliography differs from its file, but the entry page holds no
        // edits that still wait to be taken over.
        EXPECT_TRUE(form.Changed) << c.name;
        EXPECT_FALSE(form.EntryModified()) << c.name;
        // the key dialog only showed the key
        EXPECT_EQ(fx.Keys->Shown.size(), 1) << c.name;
        EXPECT_TRUE(fx.Keys->ReadOnly) << c.name;
        EXPECT_FALSE(fx.Keys->CancelShown) << c.name;
    }
}

TEST(HauptFormNew, CancelLeavesNoTrace)
{
    const struct
    {
        const char *name;
        // False cancels the first dialog, so the new-entry dialog must not open at all; true lets
        // the command go on to that dialog, which is then cancelled.
        bool typeOk;
        TEntryType entryType;
    } cases[] = {
        {"entry type cancelled", false, etArticle},
        {"article dialog cancelled", true, etArticle},
        {"thesis dialog cancelled", true, etPhdThesis},
    };
    for (const auto &c : cases) {
        TNewForm fx;
        THauptForm &form = *fx.F;
        TBibItem *active = form.Session->ActiveEntry();
        // Copies of the state before the command; the checks below compare against them.
        const QStringList tree = fx.Tree();
        const int count = form.BibRep->ItemCount();
        const TEntryTypes used = form.BibRep->UsedEntryTypes;
        const QStringList fields = form.FieldList.Names();
        fx.Types->Accept = c.typeOk;
        fx.Types->Pick = c.entryType;
        fx.Entry->Accept = false;
        // The dialog is filled in completely before Cancel, so that any value taken over too early
        // would show up in the tree, the list or the field names.
        fx.Entry->Fill = [](TScriptedNewEntry &d) {
            type(d, {"A. Smith", "Waves", 2013, nsPublished, "Optics Letters", "7", "1"});
        };
        form.NewEntry();
        EXPECT_EQ(fx.Entry->Runs, c.typeOk ? 1 : 0) << c.name;
        EXPECT_EQ(form.BibRep->ItemCount(), count) << c.name;
        EXPECT_FALSE(form.Changed) << c.name;
        EXPECT_EQ(fx.Tree(), tree) << c.name;
        EXPECT_EQ(form.EntryList->Model->rowCount(), count) << c.name;
        EXPECT_EQ(form.Session->ActiveEntry(), active) << c.name;
        EXPECT_EQ(form.BibRep->UsedEntryTypes, used) << c.name;
        EXPECT_EQ(form.FieldList.Names(), fields) << c.name;
        EXPECT_TRUE(fx.Keys->Shown.isEmpty()) << c.name;
    }
}

TEST(HauptFormNew, ListReturnsToFileOrderAndEscapeKeepsTheKey)
{
    TNewForm fx;
    THauptForm &form = *fx.F;
    // The list is sorted by another column first; without that, the return to column 0 checked
    // below would prove nothing.
    form.EntryList->SortEntries(1);
    ASSERT_EQ(form.EntryList->ActualColumn, 1);
    fx.Types->Pick = etMisc;
    fx.Keys->Accept = false; // Escape in the key dialog
    fx.Entry->Fill = [](TScriptedNewEntry &d) { type(d, {"John Smith", "Notes", 2001}); };
    form.NewEntry();
    EXPECT_EQ(form.EntryList->ActualColumn, 0);
    const int n = form.BibRep->ItemCount();
    // In file order, row and entry index are the same number for every entry.
    for (int row = 0; row < n; ++row)
        EXPECT_EQ(form.EntryList->EntryAtRow(row), form.BibRep->ReadItem(row)) << row;
    EXPECT_EQ(form.EntryList->SelectedRow(), n - 1);
    // Escape in the key dialog does not undo the entry; it keeps the generated key of surname and
    // year.
    EXPECT_EQ(fx.Last()->Key(), QStringLiteral("Smith-2001"));
    // The new entry opens for editing, its first field row in the field editor.
    EXPECT_EQ(form.CurrentPage(), THauptForm::epEdit);
    EXPECT_EQ(form.EditPage->SelectedRow(), 0);
}

TEST(HauptFormNew, NewEntrySurvivesSaveAndReload)
{
    TNewForm fx;
    THauptForm &form = *fx.F;
    fx.Types->Pick = etBook;
    fx.Entry->Fill = [](TScriptedNewEntry &d) {
        type(d,
             {"John Smith", "Theory", 2013, nsSubmitted, "", "", "", "Springer", "2nd", "978-3-16-148410-0"});
    };
    form.NewEntry();
    const int count = form.BibRep->ItemCount();
    form.bbSaveClick();
    // If the save had not gone through, the reload below would read a file without the new entry.
    ASSERT_FALSE(form.Changed);
    form.LoadBibFile(fx.Bib);
    ASSERT_EQ(form.BibRep->ItemCount(), count);
    // The entry is looked up again by its key, because the load reads the bibliography anew and
    // the old index or pointer should not be relied on.
    const int i = form.BibRep->FindKey(QStringLiteral("i-978-3161484100"));
    ASSERT_GE(i, 0);
    const TBibItem *book = form.BibRep->ReadItem(i);
    EXPECT_EQ(book->EntryType, etBook);
    for (const auto &[field, value] :
         std::vector<std::pair<const char *, const char *>>{{"author", "John Smith"},
                                                            {"title", "Theory"},
                                                            {"year", "2013"},
                                                            {"publisher", "Springer"},
                                                            {"edition", "2nd"},
                                                            {"isbn", "978-3-16-148410-0"},
                                                            {"owner", "jane"}})
        EXPECT_EQ(book->GetField(QString::fromUtf8(field)), QString::fromUtf8(value)) << field;
    EXPECT_EQ(book->GetField(QStringLiteral("timestamp")), TimeStampText(QDate::currentDate()));
}

TEST(HauptFormNew, PendingEditsAreOfferedFirst)
{
    TNewForm fx;
    THauptForm &form = *fx.F;
    TBibItem *k1 = form.BibRep->ReadItem(form.BibRep->FindKey(QStringLiteral("k1")));
    form.SetActiveEntry(k1);
    form.LoadEntryControls(true);
    // With the old text selected, the key strokes replace it. They reach the box as user input,
    // which is what makes the entry count as modified.
    form.EntryView->edVolume->selectAll();
    QTest::keyClicks(form.EntryView->edVolume, QStringLiteral("12"));
    ASSERT_TRUE(form.EntryModified());
    fx.Prompter->Answer(false);
    // The type dialog is cancelled, so the test ends after the question and no new entry blurs the
    // result.
    fx.Types->Accept = false;
    form.NewEntry();
    EXPECT_EQ(fx.Prompter->Texts(TScriptedPrompter::pkAsk),
              QStringList{QStringLiteral("Save modified entry for \"Phys. Rev. Lett.\"?")});
    // Declining to save does not stop the command: the type dialog still opens.
    EXPECT_EQ(fx.Types->Runs, 1);
    EXPECT_LT(k1->FieldIndex(QStringLiteral("volume")), 0); // declined: the entry stays as it was
    EXPECT_FALSE(form.Changed);
}
