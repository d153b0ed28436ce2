// The two import dialogs driven through their commands: the selection of entries (rows, sort,
// tool tips, marks, the empty selection) and the side-by-side confirmation (fields shown, copy
// buttons, the four answers and what they write back).

#include "exchange/BibImportDialog.h"
#include "exchange/ConfirmImportDialog.h"
#include "exchange/core/BibImport.h"

#include "bibdata/BibData.h"
#include "support/ScriptedPrompter.h"

#include <QCoreApplication>
#include <QDir>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <functional>

using TP = TScriptedPrompter;
using namespace Qt::StringLiterals;

// Each test replaces the modal loop of a dialog with a callback. Execute fills the controls and
// calls RunModal, the callback works the controls as a user would, and the result it leaves
// decides what Execute returns and whether the entries change. The fixtures load small BibTeX
// texts whose entries are read again afterwards; since Execute may write into them, the
// table-driven tests build a new fixture for each case. QString is printed through the PrintTo
// defined in TemplateTest.cpp, declared in the global namespace so that gtest finds it by
// argument-dependent lookup.
void PrintTo(const QString &s, std::ostream *os);

namespace {

// Runs Script on the shown controls instead of a modal loop; the answer is what the controls
// left in result() (Rejected unless a command ended the dialog).
template <class Base> class TScripted : public Base
{
public:
    using Base::Base;
    // May stay empty: RunModal then leaves the result at Rejected, which is enough for taking a
    // picture.
    std::function<void(TScripted &)> Script;
    QString Picture; // with a file name the dialog is also photographed

protected:
    int RunModal() override
    {
        // Reset first, so that an answer from an earlier run on the same object cannot pass for
        // one given now.
        this->setResult(QDialog::Rejected);
        if (!Picture.isEmpty()) {
            // Hidden again after the picture, so a script meets the same hidden dialog with or
            // without one.
            this->show();
            this->grab().save(Picture);
            this->hide();
        }
        if (Script)
            Script(*this);
        return this->result();
    }
};

// The columns sort differently on purpose: by author the entries come in the order 2, 3, 1, by
// title 1, 3, 2 and by type 1, 2, 3. Only the first entry has the journal, volume, pages and year
// that make up the last line of its tool tip.
const QByteArray ImportText = "@article{z1, author = {Zorn, Anna and Berg, Bob}, title = {Beta rays},"
                              " journal = {Phys. Rev. B}, volume = {3}, pages = {10--12}, year = {1999}}\n"
                              "@book{a2, author = {Adams, Carl}, title = {{A}lpha}}\n"
                              "@misc{m3, author = {Miller, Dan and Xu, E.}, title = {gamma}}\n";

struct TSelectFixture
{
    // Declared before Dlg, which is given its address: members are destroyed in reverse order, so
    // the prompter outlives the dialog.
    TScriptedPrompter Prompter;
    TScripted<TBibImportDialog> Dlg{&Prompter};
    TBibData Imp{u"% note"_s, true};
    TSelectFixture() { Imp.LoadFromBytes(ImportText); }

    // Reads the cells from top to bottom as displayed, so the result follows the current sort
    // order.
    QStringList Column(int C) const
    {
        QStringList out;
        for (int r = 0; r < Dlg.lvEntries->topLevelItemCount(); ++r)
            out << Dlg.lvEntries->topLevelItem(r)->text(C);
        return out;
    }
    // Goes by the data, not by the list: position i is entry i of the file, however the rows are
    // sorted.
    std::vector<bool> Marks() const
    {
        std::vector<bool> out;
        for (int i = 0; i < Imp.ItemCount(); ++i)
            out.push_back(Imp.ReadItem(i)->Selected);
        return out;
    }
};

} // namespace

TEST(BibImportDialog, RowsColumnsHintsAndSorting)
{
    TSelectFixture fx;
    std::vector<QStringList> seen;
    fx.Dlg.Script = [&](TScripted<TBibImportDialog> &d) {
        EXPECT_EQ(d.windowTitle(), u"Import BibTex data"_s);
        EXPECT_EQ(d.laFile->text(), u"/data/in.bib"_s);
        EXPECT_EQ(fx.Column(1), (QStringList{u"Article"_s, u"Book"_s, u"Misc"_s}));
        EXPECT_EQ(fx.Column(2),
                  (QStringList{u"Zorn, Anna et al."_s, u"Adams, Carl"_s, u"Miller, Dan et al."_s}));
        for (int r = 0; r < 3; ++r)
            EXPECT_FALSE(d.RowTicked(r));
        EXPECT_EQ(d.lvEntries->topLevelItem(0)->toolTip(3),
                  d.lvEntries->topLevelItem(0)->toolTip(0)); // one hint for the whole row
        const QStringList hint = d.lvEntries->topLevelItem(0)->toolTip(0).split(u"\r\n"_s);
        // A failed ASSERT leaves only the lambda, not the test; seen then stays empty and the
        // comparison after Execute fails too.
        ASSERT_EQ(hint.size(), 3);
        EXPECT_EQ(hint[1], u"Beta rays"_s);
        EXPECT_EQ(hint[2], u"Phys. Rev. B V. 3 P. 10--12 (1999)"_s);
        // Each click sorts ascending, also a second click on the same column.
        for (int col : {2, 2, 3, 1, 0}) {
            d.lvEntriesColumnClick(col);
            EXPECT_EQ(d.ColIndex, col);
            seen.push_back(fx.Column(0));
        }
    };
    // No command ends the dialog here, so the result stays Rejected and Execute returns false.
    EXPECT_FALSE(fx.Dlg.Execute(u"/data/in.bib"_s, fx.Imp));
    // One list of entry numbers for each click. By author, Adams, Miller, Zorn are entries 2, 3,
    // 1, twice because the second click does not reverse them. The orders by type and by number
    // are the same, so there only ColIndex shows that the click took effect.
    const std::vector<QStringList> expected = {
        {u"2"_s, u"3"_s, u"1"_s},
        {u"2"_s, u"3"_s, u"1"_s},
        {u"1"_s, u"3"_s, u"2"_s}, // as written: a brace sorts after letters
        {u"1"_s, u"2"_s, u"3"_s},
        {u"1"_s, u"2"_s, u"3"_s}};
    EXPECT_EQ(seen, expected);
}

TEST(BibImportDialog, ConfirmationSetsMarksFromBoxesCancelLeavesThem)
{
    const struct
    {
        const char *Name;
        std::function<void(TScripted<TBibImportDialog> &)> Script;
        bool Result;
        // Expected marks in file order once Execute has returned; the third is already set before
        // the dialog opens.
        std::vector<bool> Marks;
        int Errors;
    } cases[] = {
        {"cancel", [](auto &d) { d.SetRowTicked(1, true); }, false, {false, false, true}, 0},
        {"tick one after sorting",
         [](auto &d) {
             d.lvEntriesColumnClick(2); // Adams, Miller, Zorn
             // Row 2 of the sorted list is Zorn, entry 0 of the file, so the first mark is
             // expected and not the third.
             d.SetRowTicked(2, true);
             d.btnImportClick();
         },
         true,
         {true, false, false},
         0},
        {"nothing ticked stays open",
         [](auto &d) {
             // With no box ticked the click reports one error and leaves the dialog open; the
             // second click, with a tick, ends it.
             d.btnImportClick();
             EXPECT_EQ(d.result(), QDialog::Rejected);
             d.SetRowTicked(0, true);
             d.btnImportClick();
         },
         true,
         {true, false, false},
         1},
        {"mark all, then unmark all",
         [](auto &d) {
             d.btnMarkAllClick();
             d.btnUnmarkAllClick();
             // Execute returns false here, yet the earlier mark on the third entry is gone, unlike
             // in the cancel case, where no button is clicked.
             d.btnImportClick();
         },
         false,
         {false, false, false},
         1},
        {"mark all",
         [](auto &d) {
             d.btnMarkAllClick();
             d.btnImportClick();
         },
         true,
         {true, true, true},
         0},
        {"double click", [](auto &d) { d.lvEntriesDoubleClick(1); }, true, {false, true, false}, 0},
    };
    for (const auto &c : cases) {
        TSelectFixture fx;
        fx.Imp.ReadItem(2)->Selected = true; // a mark from before: the boxes start unticked anyway
        fx.Dlg.Script = c.Script;
        EXPECT_EQ(fx.Dlg.Execute(u"in.bib"_s, fx.Imp), c.Result) << c.Name;
        EXPECT_EQ(fx.Marks(), c.Marks) << c.Name;
        // The list holds the message c.Errors times, so 0 demands that no error was shown at all.
        EXPECT_EQ(fx.Prompter.Texts(TP::pkError), QStringList(c.Errors, u"No items selected!"_s)) << c.Name;
    }
}

namespace {

struct TConfirmFixture
{
    TScripted<TConfirmImportDialog> Dlg;
    TBibData Open{u"% note"_s, true};
    TBibData Imp{u"% note"_s, true};
    TConfirmFixture()
    {
        // The tests use o1, at index 1, as the counterpart of the imported entry. It is an article
        // with values for all the numbers, each different from those in ImportText, so a copied
        // value can be told from one that was already there.
        Open.LoadFromBytes("@book{b0, title = {Other}}\n"
                           "@article{o1, author = {Zorn, A.}, title = {Beta Rays}, journal = {PRB},"
                           " volume = {30}, pages = {1}, year = {2000}}\n");
        Imp.LoadFromBytes(ImportText);
    }
};

} // namespace

TEST(ConfirmImportDialog, ShowsBothSidesAndCopiesFromTheRight)
{
    TConfirmFixture fx;
    // A reference into Imp: the accepted edits are written straight into this entry, where the
    // checks after Execute read them.
    TBibItem &brNew = *fx.Imp.ReadItem(0);
    fx.Dlg.Script = [](TScripted<TConfirmImportDialog> &d) {
        EXPECT_EQ(d.windowTitle(), u"Confirm import"_s);
        EXPECT_EQ(d.laStatus->text(), u"Data set 2 from 5"_s);
        EXPECT_EQ(d.Imported.Group->title(), u"Imported data set"_s);
        EXPECT_EQ(d.Original.Group->title(), u"Original data set (2)"_s);
        EXPECT_EQ(d.Imported.laType->text(), u"article"_s);
        EXPECT_EQ(d.Imported.edPages->text(), u"10--12"_s);
        EXPECT_EQ(d.Original.edVolume->text(), u"30"_s);
        EXPECT_FALSE(d.Imported.edTitle->isReadOnly());
        EXPECT_TRUE(d.Original.edTitle->isReadOnly());
        // isHidden and not isVisible, because the dialog is never shown and isVisible would be
        // false for every control.
        EXPECT_FALSE(d.Imported.edJournal->isHidden());
        d.btnCopyAuthor->click();
        d.btnCopyJournal->click();
        d.btnCopyNumbers->click();
        // Blanks at the ends are cut and inner runs folded to one, so "Beta rays, again" is
        // stored.
        d.Imported.edTitle->setText(u"  Beta   rays, again "_s);
        // Must follow btnCopyNumbers, which has just put 2000 into this box.
        d.Imported.edYear->clear(); // an empty value takes the field away
        d.bbtAdd->click();
    };
    // The total comes before the current number: 5, 2 gives "Data set 2 from 5".
    EXPECT_EQ(fx.Dlg.Execute(5, 2, brNew, *fx.Open.ReadItem(1)), int(icAdd));
    const std::pair<const char *, const char *> fields[] = {
        {"author", "Zorn, A."}, {"title", "Beta rays, again"},
        {"journal", "PRB"},     {"volume", "30"},
        {"pages", "1"},         {"year", ""}};
    for (const auto &[name, value] : fields)
        EXPECT_EQ(brNew.GetField(QString::fromUtf8(name)), QString::fromUtf8(value)) << name;
}

TEST(ConfirmImportDialog, AnswersAndWhatTheyKeep)
{
    const struct
    {
        const char *Name;
        std::function<void(TConfirmImportDialog &)> Press;
        int Result;
        // Whether the edited title and the copied year reach the entry; for skip and cancel it
        // must keep its old values.
        bool Written;
    } cases[] = {
        {"add", [](auto &d) { d.bbtAdd->click(); }, icAdd, true},
        {"replace", [](auto &d) { d.bbtReplace->click(); }, icReplace, true},
        {"skip", [](auto &d) { d.bbtSkip->click(); }, icSkip, false},
        {"cancel", [](auto &d) { d.bbtCancel->click(); }, icCancel, false},
        {"escape skips",
         [](auto &d) {
             // Sent as a key event because Escape and reject() have different answers here: the
             // key skips this entry, while closing the window cancels. QDialog by itself would
             // turn Escape into reject().
             QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
             QCoreApplication::sendEvent(&d, &esc);
         },
         icSkip, false},
        {"window frame cancels", [](auto &d) { d.reject(); }, icCancel, false},
    };
    for (const auto &c : cases) {
        TConfirmFixture fx;
        TBibItem &brNew = *fx.Imp.ReadItem(1); // a book: no journal, volume or pages
        // A book hides the volume box, so this value checks that a field without a visible box is
        // neither replaced by the 30 on the right nor removed when the answer is written.
        brNew.SetField(u"volume"_s, u"7"_s);
        fx.Dlg.Script = [&](TScripted<TConfirmImportDialog> &d) {
            EXPECT_TRUE(d.Imported.edJournal->isHidden()) << c.Name;
            EXPECT_TRUE(d.Imported.edVolume->isHidden()) << c.Name;
            EXPECT_FALSE(d.Original.edVolume->isHidden()) << c.Name;
            d.Imported.edTitle->setText(u"New title"_s);
            d.btnCopyNumbers->click(); // year 2000 from the right; volume stays the book's own
            c.Press(d);
        };
        EXPECT_EQ(fx.Dlg.Execute(1, 1, brNew, *fx.Open.ReadItem(1)), c.Result) << c.Name;
        EXPECT_EQ(brNew.GetTitle(), c.Written ? u"New title"_s : u"{A}lpha"_s) << c.Name;
        EXPECT_EQ(brNew.GetField(u"year"_s), c.Written ? u"2000"_s : QString()) << c.Name;
        EXPECT_EQ(brNew.GetField(u"volume"_s), u"7"_s) << c.Name;
    }
}

TEST(ImportDialogs, Screenshot)
{
    // The pictures are for looking at; nothing in them is checked. The folder must exist, as
    // QPixmap::save does not create it.
    const QString dir = qEnvironmentVariable("LORVEX_SCREENSHOTS");
    if (dir.isEmpty())
        GTEST_SKIP() << "set LORVEX_SCREENSHOTS to a folder to get pictures";
    TSelectFixture fx;
    fx.Dlg.Picture = QDir(dir).filePath(u"import-dialog.png"_s);
    fx.Dlg.Execute(u"/home/user/Documents/colleague.bib"_s, fx.Imp);
    TConfirmFixture cf;
    cf.Dlg.Picture = QDir(dir).filePath(u"confirm-import-dialog.png"_s);
    cf.Dlg.Execute(3, 1, *cf.Imp.ReadItem(0), *cf.Open.ReadItem(1));
}
