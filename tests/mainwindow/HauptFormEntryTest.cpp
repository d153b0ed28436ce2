// The "View entry" page in the window: what it shows for the active entry, pending changes
// offered when the entry or the page is left, writing back with the key dialog, Escape.

#include "FormFixture.h"

#include "entrylist/EntryList.h"
#include "entrylist/EntryListModel.h"
#include "entrylist/EntryListView.h"
#include "entrypages/EntryViewPage.h"
#include "entrypages/InputBibTexKey.h"
#include "entrytree/EntryTree.h"
#include "entrytree/EntryTreeModel.h"
#include "entrytree/core/TreeNode.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTest>
#include <QTextEdit>
#include <QToolButton>
#include <QTreeView>

#include <gtest/gtest.h>

#include <ostream>

// Readable failures: texts printed as texts.
static void PrintTo(const QString &Text, std::ostream *Out)
{
    *Out << '"' << Text.toStdString() << '"';
}

namespace {

// The key dialog: records the text it was opened with, then OK (or Cancel), after typing
// Typed when the key is free text.
class TScriptedKeyDialog : public TInputBibTexKey
{
public:
    using TInputBibTexKey::TInputBibTexKey;
    bool Accept = true;
    QStringList Shown;
    QString Typed;

protected:
    int RunModal() override
    {
        Shown << KeyEdit()->text();
        if (!Typed.isEmpty() && !IsMasked())
            KeyEdit()->setText(Typed);
        return Accept ? QDialog::Accepted : QDialog::Rejected;
    }
};

// A loaded window on the screen (offscreen), its key dialog scripted.
struct TEntryForm : TLoadedForm
{
    TScriptedKeyDialog *Keys = nullptr;
    TEntryViewPage *Page = nullptr;

    TEntryForm()
    {
        delete F->KeyDialog;
        F->KeyDialog = Keys = new TScriptedKeyDialog(F);
        Page = F->EntryView;
        F->show();
        F->WaitForTreeBuild();
        F->EntryTree->TreeBuildDone();
        Prompter->Clear();
    }

    TEntryList &List() const { return *F->EntryList; }
    TBibItem *Entry(const char *key) const
    {
        const int i = F->BibRep->FindKey(QString::fromUtf8(key));
        return i < 0 ? nullptr : F->BibRep->ReadItem(i);
    }
    // A click on the key cell of the entry's row.
    void ClickRow(const TBibItem *item) const
    {
        const int row = F->FindEntryRow(item->Index);
        const QPoint at = List().lvEntries->visualRect(List().Model->index(row, 1)).center();
        QTest::mouseClick(List().lvEntries->viewport(), Qt::LeftButton, {}, at);
    }
    void ClickTreeLeaf(const char *type, const char *leaf) const
    {
        TEntryTree &tree = *F->EntryTree;
        TTreeNode *node =
            tree.FindChildNode(tree.FindRootNode(QString::fromUtf8(type)), QString::fromUtf8(leaf));
        ASSERT_NE(node, nullptr);
        F->tvEntries->setCurrentIndex(tree.Model()->IndexOf(node));
        tree.tvEntriesClick();
    }
    static void Type(QLineEdit *box, const QString &text)
    {
        box->selectAll();
        QTest::keyClicks(box, text);
    }
};

} // namespace

TEST(HauptFormEntry, ViewAndPanelShowArticlesAndBooks)
{
    TEntryForm fx;
    THauptForm &form = *fx.F;
    TEntryViewPage &page = *fx.Page;

    fx.ClickRow(fx.Entry("k1"));
    EXPECT_EQ(form.Session->ActiveEntry(), fx.Entry("k1"));
    EXPECT_EQ(form.CurrentPage(), THauptForm::epView);
    EXPECT_EQ(page.pcRef->currentWidget(), page.tsArticle);
    // A journal of the list shows its long name; the view shows the field as stored.
    EXPECT_EQ(page.edJournal->text(), QStringLiteral("Physical Review Letters"));
    EXPECT_EQ(page.JournalIndex(), 0);
    EXPECT_EQ(page.edYear->text(), QStringLiteral("2001"));
    EXPECT_TRUE(page.rgStatus->isHidden());
    EXPECT_EQ(page.ViewText(), QStringLiteral("A. Smith\n\nPhys. Rev. Lett., (2001)"));
    EXPECT_TRUE(page.reEntry->isReadOnly());
    EXPECT_EQ(form.SubDir, QStringLiteral("k1"));
    EXPECT_EQ(form.LastJournal, QStringLiteral("Physical Review Letters"));
    EXPECT_FALSE(form.EntryModified());

    // A submitted article: the status choice shows, the box holds the name without it.
    fx.ClickRow(fx.Entry("k2"));
    EXPECT_FALSE(page.rgStatus->isHidden());
    EXPECT_TRUE(page.rbSubmitted->isChecked());
    EXPECT_EQ(page.edJournal->text(), QStringLiteral("Optics Letters"));
    EXPECT_TRUE(page.ViewText().contains(QStringLiteral("Submitted to Optics Letters, ")));

    // A journal not in the list keeps its text; SubDir "misc".
    fx.ClickRow(fx.Entry("k3"));
    EXPECT_EQ(page.edJournal->text(), QStringLiteral("Unknown J."));
    EXPECT_EQ(page.JournalIndex(), -1);
    EXPECT_EQ(form.SubDir, QStringLiteral("misc"));

    // A book: the other page with publisher and ISBN; the tree label is emptied.
    TBibItem *book = fx.Entry("b1");
    book->SetField(QStringLiteral("publisher"), QStringLiteral("Springer"));
    book->SetField(QStringLiteral("isbn"), QStringLiteral("978-3-16-148410-0"));
    fx.ClickRow(book);
    EXPECT_EQ(page.pcRef->currentWidget(), page.tsOther);
    EXPECT_EQ(page.laSourceBox->text(), QStringLiteral("Publisher:"));
    EXPECT_EQ(page.edSource->text(), QStringLiteral("Springer"));
    EXPECT_FALSE(page.edIsbn->isHidden());
    EXPECT_TRUE(page.edPublisher->isHidden());
    EXPECT_EQ(page.edIsbn->text(), QStringLiteral("978-3-16-148410-0"));
    EXPECT_EQ(form.SubDir, QStringLiteral("book"));
    EXPECT_TRUE(form.laSource->text().isEmpty());
    EXPECT_EQ(page.ViewText(), QStringLiteral("\nT\nSpringer\nISBN: 978-3-16-148410-0 "));

    // The journal picker holds the long names of the list.
    ASSERT_EQ(page.cbJournals->count(), 2);
    EXPECT_EQ(page.cbJournals->itemText(0), QStringLiteral("Optics Letters"));
    EXPECT_EQ(page.cbJournals->itemData(0).toInt(), 1);
}

TEST(HauptFormEntry, ListClickOffersPendingChanges)
{
    TEntryForm fx;
    THauptForm &form = *fx.F;
    TBibItem *k1 = fx.Entry("k1");
    fx.ClickRow(k1);
    TEntryForm::Type(fx.Page->edVolume, QStringLiteral("12"));
    EXPECT_TRUE(form.EntryModified());

    // No: the entry stays as it was, the new entry shows.
    fx.Prompter->Answer(false);
    fx.ClickRow(fx.Entry("b1"));
    EXPECT_EQ(fx.Prompter->Texts(TScriptedPrompter::pkAsk),
              QStringList{QStringLiteral("Save modified entry for \"Phys. Rev. Lett.\"?")});
    EXPECT_LT(k1->FieldIndex(QStringLiteral("volume")), 0);
    EXPECT_EQ(form.Session->ActiveEntry(), fx.Entry("b1"));
    EXPECT_FALSE(form.Changed);

    // Yes: volume and page are written and the article gets its key from them.
    fx.ClickRow(k1);
    TEntryForm::Type(fx.Page->edVolume, QStringLiteral("12"));
    TEntryForm::Type(fx.Page->edPage, QStringLiteral("345-350"));
    fx.Prompter->Clear();
    fx.Prompter->Answer(true);
    fx.ClickRow(fx.Entry("b1"));
    EXPECT_EQ(fx.Prompter->Texts(TScriptedPrompter::pkAsk).size(), 1);
    EXPECT_EQ(k1->GetField(QStringLiteral("volume")), QStringLiteral("12"));
    EXPECT_EQ(k1->GetField(QStringLiteral("pages")), QStringLiteral("345-350"));
    EXPECT_EQ(fx.Keys->Shown.size(), 1);
    EXPECT_EQ(k1->Key(), QStringLiteral("PRL_-0012-000345"));
    EXPECT_EQ(form.BibRep->FindKey(QStringLiteral("PRL_-0012-000345")), k1->Index);
    EXPECT_EQ(form.Session->ActiveEntry(), fx.Entry("b1"));
    EXPECT_TRUE(form.Changed);

    // Nothing typed: no question, and a change another command made stays.
    fx.Prompter->Clear();
    fx.ClickRow(k1);
    k1->SetField(QStringLiteral("note"), QStringLiteral("set elsewhere"));
    fx.ClickRow(fx.Entry("b1"));
    EXPECT_TRUE(fx.Prompter->Calls().empty());
    EXPECT_EQ(k1->GetField(QStringLiteral("note")), QStringLiteral("set elsewhere"));
}

TEST(HauptFormEntry, TreeClickOffersPendingChangesAndNoRestoresTheCopy)
{
    TEntryForm fx;
    THauptForm &form = *fx.F;
    TBibItem *k1 = fx.Entry("k1");
    fx.ClickRow(k1);
    // A field written by the field editor goes into the entry at once; No takes it back.
    k1->SetField(QStringLiteral("title"), QStringLiteral("Changed"));
    form.EntryFlags.FieldMod = true;
    fx.Prompter->Answer(false);
    fx.ClickTreeLeaf("book", "T");
    EXPECT_EQ(fx.Prompter->Texts(TScriptedPrompter::pkAsk).size(), 1);
    EXPECT_LT(k1->FieldIndex(QStringLiteral("title")), 0);
    EXPECT_EQ(form.Session->ActiveEntry(), fx.Entry("b1"));
    EXPECT_FALSE(form.EntryFlags.FieldMod);

    // Yes keeps it and writes the panel: a changed year.
    fx.ClickRow(k1);
    k1->SetField(QStringLiteral("title"), QStringLiteral("Changed"));
    form.EntryFlags.FieldMod = true;
    TEntryForm::Type(fx.Page->edYear, QStringLiteral("2002"));
    fx.Prompter->Clear();
    fx.Prompter->Answer(true);
    fx.ClickTreeLeaf("book", "T");
    EXPECT_EQ(k1->GetField(QStringLiteral("title")), QStringLiteral("Changed"));
    EXPECT_EQ(k1->GetField(QStringLiteral("year")), QStringLiteral("2002"));
    EXPECT_EQ(k1->Key(), QStringLiteral("k1")); // no volume: the key stays
    EXPECT_TRUE(fx.Keys->Shown.isEmpty());
}

TEST(HauptFormEntry, LeavingTheViewPageOffersPendingReferences)
{
    TEntryForm fx;
    THauptForm &form = *fx.F;
    TBibItem *k1 = fx.Entry("k1");
    fx.ClickRow(k1);

    TEntryForm::Type(fx.Page->edDoi, QStringLiteral("10.1000/xyz"));
    fx.Prompter->Answer(false);
    form.ShowPage(THauptForm::epSelect);
    EXPECT_EQ(fx.Prompter->Texts(TScriptedPrompter::pkAsk),
              QStringList{QStringLiteral("Save modified references for \"Phys. Rev. Lett.\"?")});
    EXPECT_EQ(form.CurrentPage(), THauptForm::epSelect);
    EXPECT_LT(k1->FieldIndex(QStringLiteral("doi")), 0);
    EXPECT_TRUE(form.btnSearchEntry->isEnabled());

    form.ShowPage(THauptForm::epView);
    EXPECT_TRUE(fx.Page->edDoi->text().isEmpty());
    TEntryForm::Type(fx.Page->edDoi, QStringLiteral("10.1000/xyz"));
    fx.Prompter->Answer(true);
    form.ShowPage(THauptForm::epEdit);
    EXPECT_EQ(k1->GetField(QStringLiteral("doi")), QStringLiteral("10.1000/xyz"));
    EXPECT_EQ(form.CurrentPage(), THauptForm::epEdit);
    // The bottom buttons that pick or change entries wait on the editing pages.
    EXPECT_FALSE(form.btnEdit->isEnabled());
    EXPECT_FALSE(form.btnNew->isEnabled());
    EXPECT_FALSE(form.btnSearchEntry->isEnabled());

    // Nothing pending: no question.
    fx.Prompter->Clear();
    form.ShowPage(THauptForm::epView);
    form.ShowPage(THauptForm::epRetrieve);
    EXPECT_TRUE(fx.Prompter->Calls().empty());
}

TEST(HauptFormEntry, EscapeOnEachPage)
{
    struct TCase
    {
        int From;
        int To;
    };
    for (const TCase c : {TCase{THauptForm::epView, THauptForm::epView},
                          {THauptForm::epEdit, THauptForm::epView},
                          {THauptForm::epRetrieve, THauptForm::epView},
                          {THauptForm::epSelect, THauptForm::epView}}) {
        TEntryForm fx;
        THauptForm &form = *fx.F;
        TBibItem *k1 = fx.Entry("k1");
        fx.ClickRow(k1);
        form.ShowPage(c.From);
        QApplication::setActiveWindow(&form);
        QTest::keyClick(form.focusWidget() ? form.focusWidget() : &form, Qt::Key_Escape);
        EXPECT_EQ(form.CurrentPage(), c.To) << c.From;
    }

    // On "Edit entry" Escape discards the entry's field edits after asking.
    TEntryForm fx;
    THauptForm &form = *fx.F;
    TBibItem *k1 = fx.Entry("k1");
    fx.ClickRow(k1);
    form.ShowPage(THauptForm::epEdit);
    k1->SetField(QStringLiteral("title"), QStringLiteral("Changed"));
    form.EntryFlags.FieldMod = true;
    fx.Prompter->Answer(true);
    form.FormKeyDown(Qt::Key_Escape);
    EXPECT_EQ(fx.Prompter->Texts(TScriptedPrompter::pkAsk),
              QStringList{QStringLiteral("Discard all changes?")});
    EXPECT_LT(k1->FieldIndex(QStringLiteral("title")), 0);
    EXPECT_EQ(form.CurrentPage(), THauptForm::epView);
}

TEST(HauptFormEntry, PickedJournalNumbersTheKeyUnderTheTree)
{
    TEntryForm fx;
    THauptForm &form = *fx.F;
    TBibItem *k3 = fx.Entry("k3");
    fx.ClickRow(k3);
    TEntryViewPage &page = *fx.Page;
    TEntryForm::Type(page.edYear, QStringLiteral("2013"));
    page.PickJournal(page.cbJournals->findText(QStringLiteral("Optics Letters")));
    EXPECT_EQ(page.edJournal->text(), QStringLiteral("Optics Letters"));
    EXPECT_TRUE(form.CanSearchPdf() == false); // no volume and page yet

    fx.Prompter->Answer(true);
    page.btUpdateEntry->click();
    EXPECT_EQ(fx.Prompter->Texts(TScriptedPrompter::pkAsk),
              QStringList{QStringLiteral("Journal has changed - Key must be modified!\r\nEdit new key?")});
    EXPECT_EQ(k3->Key(), QStringLiteral("OL-2013-000001"));
    EXPECT_EQ(k3->GetField(QStringLiteral("journal")), QStringLiteral("Opt. Lett."));
    EXPECT_EQ(k3->Tag, 1);
    EXPECT_EQ(form.LastJournal, QStringLiteral("Optics Letters"));
    // The entry moved in the tree to its new journal and volume.
    TEntryTree &tree = *form.EntryTree;
    TTreeNode *journal =
        tree.FindChildNode(tree.FindRootNode(QStringLiteral("article")), QStringLiteral("Opt. Lett."));
    ASSERT_NE(journal, nullptr);
    EXPECT_NE(tree.FindChildNode(journal, QStringLiteral("2013")), nullptr);
    // OK shows the entry again.
    EXPECT_EQ(page.edJournal->text(), QStringLiteral("Optics Letters"));
    EXPECT_FALSE(form.EntryModified());
}

TEST(HauptFormEntry, HandTypedJournalsGetUniqueKeys)
{
    TEntryForm fx;
    THauptForm &form = *fx.F;
    TEntryViewPage &page = *fx.Page;
    // The placeholder "atcl" is offered as free text, numbered once it is taken.
    for (const char *key : {"k1", "k3"}) {
        fx.ClickRow(fx.Entry(key));
        TEntryForm::Type(page.edJournal, QStringLiteral("J. Handmade"));
        page.btUpdateEntry->click();
    }
    EXPECT_EQ(fx.Keys->Shown, (QStringList{QStringLiteral("atcl"), QStringLiteral("atcl-1")}));
    EXPECT_EQ(form.BibRep->GetKey(0), QStringLiteral("atcl"));
    EXPECT_EQ(form.BibRep->GetKey(2), QStringLiteral("atcl-1"));
    EXPECT_EQ(fx.Entry("atcl-1")->GetField(QStringLiteral("journal")), QStringLiteral("J. Handmade"));

    // A key typed into the dialog that another entry has is numbered too, and the user told.
    fx.ClickRow(fx.Entry("k2"));
    TEntryForm::Type(page.edJournal, QStringLiteral("J. Handmade"));
    fx.Keys->Typed = QStringLiteral("ATCL");
    page.btUpdateEntry->click();
    EXPECT_EQ(form.BibRep->GetKey(1), QStringLiteral("ATCL-2"));
    EXPECT_EQ(fx.Prompter->Texts(TScriptedPrompter::pkInfo),
              QStringList{QStringLiteral(
                  "Another entry already has the key \"ATCL\"; the entry gets the key \"ATCL-2\".")});
}

TEST(HauptFormEntry, ChangedVolumeAndPageSurviveSaveAndReload)
{
    TEntryForm fx;
    THauptForm &form = *fx.F;
    fx.ClickRow(fx.Entry("k1"));
    TEntryForm::Type(fx.Page->edVolume, QStringLiteral("7"));
    TEntryForm::Type(fx.Page->edPage, QStringLiteral("123"));
    EXPECT_TRUE(form.CanSearchPdf());
    fx.Page->btUpdateEntry->click();
    EXPECT_EQ(fx.Keys->Shown, QStringList{QStringLiteral("PRL_-0007-000123")});
    form.bbSaveClick();
    EXPECT_FALSE(form.Changed);

    form.LoadBibFile(fx.Bib);
    TBibItem *item = fx.Entry("PRL_-0007-000123");
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->GetField(QStringLiteral("volume")), QStringLiteral("7"));
    EXPECT_EQ(item->GetField(QStringLiteral("pages")), QStringLiteral("123"));
    EXPECT_EQ(item->GetField(QStringLiteral("journal")), QStringLiteral("Phys. Rev. Lett."));
    EXPECT_EQ(fx.Entry("k1"), nullptr);
    EXPECT_EQ(form.BibRep->ItemCount(), 4);

    // Right after the load the page shows the last entry, ready for edits.
    EXPECT_EQ(fx.Page->pcRef->currentWidget(), fx.Page->tsOther);
    TEntryForm::Type(fx.Page->edYear1, QStringLiteral("2020"));
    EXPECT_TRUE(form.EntryModified());
    fx.Page->btUpdateEntry->click();
    EXPECT_EQ(fx.Entry("b1")->GetField(QStringLiteral("year")), QStringLiteral("2020"));
}

TEST(HauptFormEntry, ClosingTheFileOffersThePendingEntryFirst)
{
    TEntryForm fx;
    THauptForm &form = *fx.F;
    fx.ClickRow(fx.Entry("k1"));
    TEntryForm::Type(fx.Page->edUrl, QStringLiteral("https://example.org/a"));
    // Yes to the entry, No to saving the file: the entry question comes first.
    fx.Prompter->Answer(true).Answer(false);
    EXPECT_TRUE(form.CloseBibFile());
    EXPECT_EQ(fx.Prompter->Texts(TScriptedPrompter::pkAsk),
              QStringList{QStringLiteral("Save modified entry for \"Phys. Rev. Lett.\"?")});
    EXPECT_EQ(fx.Prompter->Texts(TScriptedPrompter::pkAskCancel),
              QStringList{QStringLiteral("Save modified BibTex file?")});
    EXPECT_EQ(fx.Entry("k1")->GetField(QStringLiteral("url")), QStringLiteral("https://example.org/a"));
}

// A picture of the page for a look by eye: LORVEX_SHOT_DIR=folder writes view-article.png and
// view-book.png there (run under xvfb-run with QT_QPA_PLATFORM=xcb for the real fonts).
TEST(HauptFormEntry, Screenshot)
{
    const QString dir = qEnvironmentVariable("LORVEX_SHOT_DIR");
    if (dir.isEmpty())
        GTEST_SKIP() << "LORVEX_SHOT_DIR not set";
    TEntryForm fx;
    THauptForm &form = *fx.F;
    form.resize(1100, 760);
    TBibItem *k2 = fx.Entry("k2");
    k2->SetField(QStringLiteral("author"), QStringLiteral("Lee, Ann and Tim Berg"));
    k2->SetField(QStringLiteral("title"), QStringLiteral("Slow light in coupled resonators"));
    k2->SetField(QStringLiteral("year"), QStringLiteral("2013"));
    k2->SetField(QStringLiteral("abstract"), QStringLiteral("We show that light slows down."));
    k2->SetField(QStringLiteral("keywords"), QStringLiteral("optics, resonators"));
    fx.ClickRow(k2);
    QApplication::processEvents();
    form.grab().save(dir + QStringLiteral("/view-article.png"));

    TBibItem *book = fx.Entry("b1");
    book->SetField(QStringLiteral("booktitle"), QStringLiteral("Proceedings of Optics"));
    book->SetField(QStringLiteral("publisher"), QStringLiteral("Springer"));
    book->SetField(QStringLiteral("isbn"), QStringLiteral("978-3-16-148410-0"));
    book->SetField(QStringLiteral("volume"), QStringLiteral("3"));
    book->SetField(QStringLiteral("year"), QStringLiteral("1999"));
    fx.ClickRow(book);
    QApplication::processEvents();
    form.grab().save(dir + QStringLiteral("/view-book.png"));
}
