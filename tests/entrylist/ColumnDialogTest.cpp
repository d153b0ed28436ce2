/*
 * Drives the column dialog without a user: hooks take the place of its modal loop and its error
 * box, so a test can play the clicks while Edit or Import waits and then answer OK or Cancel. Edit
 * starts from the caller's columns, Import from the .bib sections of a settings file, and both
 * hand their rows back through the caller's list on OK and leave that list alone on Cancel. The
 * placing of a window on the screen is checked separately.
 */
#include "entrylist/ColumnDialog.h"
#include "util/IniFile.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QListWidget>
#include <QRadioButton>
#include <QScreen>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTreeWidget>

using namespace lorvex::entrylist;

namespace {

class ColumnDialogTest : public ::testing::Test
{
protected:
    TColumnDialog dlg;
    QStringList errors;
    QString titleSeen;

    void SetUp() override
    {
        // The text is collected instead of shown, so that no message box can stop the run.
        dlg.ShowError = [this](const QString &t) { errors << t; };
    }

    // Runs Edit with `script` standing in for the user; `accept` answers OK or Cancel.
    bool RunEdit(TListColumns &cols, const std::function<void()> &script, bool accept = true)
    {
        // The hook stays in the dialog after this function returns; script and accept are
        // therefore copied into it and not held by reference.
        dlg.RunModal = [&, script, accept] {
            titleSeen = dlg.windowTitle();
            script();
            return accept ? int(QDialog::Accepted) : int(QDialog::Rejected);
        };
        return dlg.Edit(QPoint(-1, -1), cols, {"Key", "Entrytype"}, {"Title", "Year", "Url"},
                        FixedWidthColumns());
    }
};

} // namespace

TEST_F(ColumnDialogTest, EditModeBoxesAndRows)
{
    // The numbers are the width and the sort kind, 0 for text and 1 for number. The row for Year
    // shows the latter as "N" in its third column.
    TListColumns cols = {{"Key", 100, 0}, {"Year", 50, 1}};
    const bool ok = RunEdit(cols, [&] {
        // Name box: sorted, both fixed names and the field list.
        QStringList names;
        for (int i = 0; i < dlg.cbName->count(); ++i)
            names << dlg.cbName->itemText(i);
        EXPECT_EQ(names, (QStringList{"Entrytype", "Key", "Title", "Url", "Year"}));
        EXPECT_EQ(dlg.lvColumns->topLevelItem(1)->text(2), "N");

        // A fixed-width name sets 20 and locks the width box; another name sets 50 and unlocks it.
        dlg.cbName->setCurrentText("url");
        EXPECT_EQ(dlg.seWidth->value(), 20);
        EXPECT_FALSE(dlg.seWidth->isEnabled());
        dlg.cbName->setCurrentText("Title");
        EXPECT_EQ(dlg.seWidth->value(), 50);
        EXPECT_TRUE(dlg.seWidth->isEnabled());

        // The width has to be set after the name, because choosing a name puts its own width into
        // the box.
        dlg.seWidth->setValue(300);
        dlg.btAddClick(); // Title 300 T, at the end and selected
        EXPECT_EQ(dlg.CurrentRow(), 2);
        dlg.btUpClick();
        dlg.btUpClick();
        // Title went from row 2 to 0 in two steps. The rows are now Title, Key, Year, which is why
        // row 2 below is Year and row 1 is Key.
        dlg.btUpClick(); // already first: stays

        // Clicking a row loads it into the boxes.
        dlg.SelectRow(2);
        dlg.lvColumnsClick();
        EXPECT_EQ(dlg.cbName->currentText(), "Year");
        EXPECT_TRUE(dlg.rbNumber->isChecked());
        dlg.rbText->setChecked(true);
        // Change writes the boxes back to the selected row: Year keeps its width of 50 and goes
        // from number to text.
        dlg.btChangeClick();
        dlg.SelectRow(1);
        dlg.btRemoveClick(); // removes Key
        // A name outside the list is accepted as typed; doi has a fixed width, so the new row gets
        // 20 although no width was set.
        dlg.cbName->setCurrentText("doi");
        dlg.btAddClick();
        dlg.btDownClick(); // last: stays
    });
    EXPECT_TRUE(ok);
    EXPECT_EQ(titleSeen, "Edit columns");
    EXPECT_EQ(cols, (TListColumns{{"Title", 300, 0}, {"Year", 50, 0}, {"doi", 20, 0}}));
}

TEST_F(ColumnDialogTest, EditCancelChangesNothing)
{
    const TListColumns before = {{"Key", 100, 0}};
    TListColumns cols = before;
    // There is one row and Remove is pressed twice, so one of the presses finds nothing to remove.
    // Whatever the dialog's own rows are by then, Cancel must keep them from the caller.
    EXPECT_FALSE(RunEdit(
        cols,
        [&] {
            dlg.btRemoveClick();
            dlg.SelectRow(0);
            dlg.btRemoveClick();
        },
        false));
    EXPECT_EQ(cols, before);
}

TEST_F(ColumnDialogTest, InheritModeListsBibSections)
{
    // Sections count by the ending .bib in either case, so a.bib and B.BIB are listed, while
    // Config and notes.bibx are not. Keys left out on purpose must read as width 50 and sort kind
    // 0.
    QTemporaryDir dir;
    TIniFile ini(dir.filePath("s.ini"));
    ini.WriteString("Config", "Journals", "j.csv");
    ini.WriteInteger("a.bib", "ColCount", 1);
    ini.WriteString("a.bib", "ColCaption01", "Title");
    ini.WriteInteger("B.BIB", "ColCount", 2);
    ini.WriteString("B.BIB", "ColCaption01", "Year");
    ini.WriteInteger("B.BIB", "ColSort01", 1);
    ini.WriteString("B.BIB", "ColCaption02", "Key");
    ini.WriteInteger("B.BIB", "ColWidth02", 90);
    ini.WriteString("notes.bibx", "ColCount", "1");

    TListColumns cols = {{"Old", 50, 0}};
    dlg.RunModal = [&] {
        titleSeen = dlg.windowTitle();
        EXPECT_EQ(dlg.lbSections->count(), 2);
        EXPECT_EQ(dlg.lbSections->item(1)->text(), "B.BIB");
        EXPECT_EQ(dlg.Rows(), (TListColumns{{"Title", 50, 0}})); // the first section, at once
        // Moving to another section loads its columns, so OK returns those of B.BIB and not the
        // ones shown first.
        dlg.lbSections->setCurrentRow(1);
        return int(QDialog::Accepted);
    };
    EXPECT_TRUE(dlg.Import(QPoint(10, 10), ini, cols));
    EXPECT_EQ(titleSeen, "Inherit column settings");
    EXPECT_EQ(cols, (TListColumns{{"Year", 50, 1}, {"Key", 90, 0}}));
    EXPECT_TRUE(errors.isEmpty());

    cols = {{"Old", 50, 0}};
    dlg.RunModal = [] { return int(QDialog::Rejected); };
    EXPECT_FALSE(dlg.Import(QPoint(10, 10), ini, cols));
    EXPECT_EQ(cols, (TListColumns{{"Old", 50, 0}}));
}

TEST_F(ColumnDialogTest, InheritWithoutSectionsShowsErrorOnly)
{
    QTemporaryDir dir;
    TIniFile ini(dir.filePath("s.ini"));
    ini.WriteString("Config", "Journals", "j.csv");
    bool shown = false;
    // Accepting here would let a wrongly opened dialog change cols; the flag shows that Import
    // gives up before it runs the dialog.
    dlg.RunModal = [&] {
        shown = true;
        return int(QDialog::Accepted);
    };
    TListColumns cols = {{"Old", 50, 0}};
    EXPECT_FALSE(dlg.Import(QPoint(10, 10), ini, cols));
    EXPECT_FALSE(shown);
    EXPECT_EQ(errors, QStringList{"No column settings found to inherit!"});
    EXPECT_EQ(cols, (TListColumns{{"Old", 50, 0}}));
}

TEST(PlaceOnScreen, KeepsWindowOnTheScreen)
{
    QWidget w;
    w.resize(200, 100);
    const QRect avail = w.screen()->availableGeometry();
    // The point asked for is 500 pixels beyond the far corner, so the window has to be pushed back
    // until all of its 200 by 100 pixels fit.
    PlaceOnScreen(&w, QPoint(avail.right() + 500, avail.bottom() + 500));
    EXPECT_TRUE(avail.contains(QRect(w.pos(), w.size())));
    // The point (-1, -1) stands for no position and centres the window; two pixels are allowed for
    // the rounding of halves.
    PlaceOnScreen(&w, QPoint(-1, -1));
    EXPECT_LE(std::abs(w.geometry().center().x() - avail.center().x()), 2);
}
