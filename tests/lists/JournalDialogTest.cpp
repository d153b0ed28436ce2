/*
 * Works the journal dialog through its own commands and checks that the sorted rows, the edit
 * fields and the journal list behind them agree. The fixture loads three journals in an order that
 * differs from the rows, so a mix-up of row and list index shows. A test queues the prompter's
 * answers in the order the questions come, then passes its steps to run(), which gives back
 * whether the dialog ended with OK. After that it looks at the caller's list, the file name and
 * the questions and errors recorded.
 */
#include "lists/JournalDialog.h"

#include "support/ScriptedPrompter.h"
#include "support/TestSupport.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>

#include <functional>

#include <gtest/gtest.h>

namespace {

// The journal dialog with its modal loop replaced: Steps works the controls, then the dialog's
// own result counts ("OK" through btnOkClick, or Cancel when Steps leaves it open).
class TDrivenJournalDialog : public TJournalDialog
{
public:
    using TJournalDialog::TJournalDialog;
    std::function<void(TDrivenJournalDialog &)> Steps;

protected:
    int RunModal() override
    {
        // QDialog keeps its last result, so without this reset a run after an OK would count as OK
        // again even if Steps left the dialog open.
        setResult(QDialog::Rejected);
        if (Steps)
            Steps(*this);
        return result();
    }
};

TJournalItem journal(const char *l, const char *s, const char *abbrev)
{
    TJournalItem j;
    j.Long = QString::fromUtf8(l);
    j.Short = QString::fromUtf8(s);
    j.Abbrev = QString::fromUtf8(abbrev);
    return j;
}

struct JournalDialogFixture : ::testing::Test
{
    TScriptedPrompter prompter;
    TDrivenJournalDialog dlg{&prompter};
    TJournalList journals;
    // Not const, because Execute can put another name here, as it does after a save under a new
    // one.
    QString file = QStringLiteral("/nonexistent/journals.csv");

    void SetUp() override
    {
        // File order differs from the alphabetical order of the rows.
        journals.Add(journal("Gamma Journal", "Gamma J.", "GAM_"));
        // Rows and list indexes thus differ: row 0 is index 1 (Alpha), row 1 is index 2 (Beta) and
        // row 2 is index 0 (Gamma).
        journals.Add(journal("Alpha Journal", "Alpha J.", "ALP_"));
        journals.Add(journal("Beta Journal", "Beta J.", "JACS"));
    }

    bool run(const std::function<void(TDrivenJournalDialog &)> &steps)
    {
        dlg.Steps = steps;
        return dlg.Execute(QPoint(-1, -1), file, journals);
    }

    static QStringList rows(const TJournalDialog &d)
    {
        QStringList out;
        for (int i = 0; i < d.lbJournals->count(); ++i)
            out << d.lbJournals->item(i)->text();
        return out;
    }

    // Types into a field the way a user does (the field is then modified).
    static void type(QLineEdit *e, const QString &text)
    {
        e->setText(text);
        // Must follow setText, which clears the modified flag; without the flag the text would not
        // count as typed.
        e->setModified(true);
    }
};

} // namespace

TEST_F(JournalDialogFixture, ShowsSortedLongNamesAndTheFirstJournal)
{
    EXPECT_FALSE(run([](TDrivenJournalDialog &d) {
        EXPECT_EQ(rows(d), (QStringList{QStringLiteral("Alpha Journal"), QStringLiteral("Beta Journal"),
                                        QStringLiteral("Gamma Journal")}));
        // Counts rows: in the list itself Alpha has index 1.
        EXPECT_EQ(d.LastIndex, 0);
        EXPECT_EQ(d.edAbbrev->text(), QStringLiteral("ALP_"));
        EXPECT_EQ(d.edShort->text(), QStringLiteral("Alpha J."));
        EXPECT_FALSE(d.btnOk->isEnabled());
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Edit journal properties"));
        // Typed but never taken over: Cancel loses it, and the list stays as it was.
        type(d.edLong, QStringLiteral("Changed"));
    }));
    EXPECT_EQ(journals.GetJournal(1).Long, QStringLiteral("Alpha Journal"));
}

TEST_F(JournalDialogFixture, AddStoresFourPlacesAndRefusesDuplicates)
{
    prompter.Answer(false); // the closing save question
    EXPECT_TRUE(run([this](TDrivenJournalDialog &d) {
        d.btnClearClick();
        // Stands for "ALP_" once brought to capitals and four places, so it collides with Alpha.
        // The message still quotes it as typed.
        type(d.edAbbrev, QStringLiteral("alp"));
        type(d.edLong, QStringLiteral("Another"));
        d.btnAddClick();
        EXPECT_EQ(prompter.Texts(TScriptedPrompter::pkError),
                  QStringList{QStringLiteral(
                      "Abbreviations must be unique!\r\n\"alp\" is already used for \"Alpha Journal\"!")});
        // The refused entry reached neither the dialog's list nor its Changed flag.
        EXPECT_EQ(d.Editor().Journals().Count(), 3);
        EXPECT_FALSE(d.Changed);

        type(d.edAbbrev, QStringLiteral("DEL"));
        type(d.edShort, QStringLiteral("Delta J."));
        type(d.edTitLine, QStringLiteral("5"));
        type(d.edLong, QStringLiteral("Delta Journal"));
        d.btnAddClick();
        EXPECT_TRUE(d.Changed);
        EXPECT_TRUE(d.btnOk->isEnabled());
        EXPECT_EQ(d.lbJournals->currentItem()->text(), QStringLiteral("Delta Journal"));
        // Sorted between Beta (row 1) and Gamma (now row 3), while in the list the new journal
        // goes to the end, index 3.
        EXPECT_EQ(d.lbJournals->currentRow(), 2);
        EXPECT_EQ(d.edAbbrev->text(), QStringLiteral("DEL_"));
        // The fields now show the stored journal, so closing asks just the save question and none
        // about fields not taken over.
        EXPECT_FALSE(d.edLong->isModified());
        d.btnOkClick();
    }));
    // No to saving concerns the file alone: after OK the caller's list still has the new journal.
    ASSERT_EQ(journals.Count(), 4);
    EXPECT_EQ(journals.GetJournal(3).Abbrev, QStringLiteral("DEL_"));
    EXPECT_EQ(journals.GetJournal(3).TitLine, 5);
    EXPECT_EQ(prompter.Texts(TScriptedPrompter::pkAsk),
              QStringList{QStringLiteral("Journal data were changed - save to file?")});
}

TEST_F(JournalDialogFixture, RemovalThenClickOnTheFormerThirdRowShowsAndChangesThatJournal)
{
    prompter.Answer(true).Answer(false); // remove: yes; closing question: no
    EXPECT_TRUE(run([](TDrivenJournalDialog &d) {
        d.lbJournalsClick(1);
        d.btnRemoveClick(); // "Beta Journal"
        // The row number stays at 1 and the next journal moves up into it.
        EXPECT_EQ(d.lbJournals->currentRow(), 1);
        EXPECT_EQ(d.edLong->text(), QStringLiteral("Gamma Journal"));
        // Gamma was row 2 before the removal. The click must now lead from row 1 to index 0 of the
        // list, not to the place where Beta stood.
        d.lbJournalsClick(1);
        EXPECT_EQ(d.edAbbrev->text(), QStringLiteral("GAM_"));
        type(d.edShort, QStringLiteral("G."));
        d.btnChangeClick();
        d.btnOkClick();
    }));
    EXPECT_EQ(prompter.Texts(TScriptedPrompter::pkAsk).value(0),
              QStringLiteral("Beta Journal\r\nRemove journal from list?"));
    ASSERT_EQ(journals.Count(), 2);
    // Beta was the last in the list, so Gamma keeps index 0 and Alpha index 1. Alpha is checked
    // too, to show that the change hit one journal.
    EXPECT_EQ(journals.GetJournal(0).Short, QStringLiteral("G."));
    EXPECT_EQ(journals.GetJournal(1).Short, QStringLiteral("Alpha J."));
}

TEST_F(JournalDialogFixture, ClickingAwayAsksToTakeOverAndTheAbbreviationStays)
{
    // Accept changes: yes; other abbreviation: yes (keep the old one); closing question: no.
    prompter.Answer(true).Answer(true).Answer(false);
    EXPECT_TRUE(run([](TDrivenJournalDialog &d) {
        type(d.edAbbrev, QStringLiteral("XYZ"));
        type(d.edLong, QStringLiteral("Zeta Journal")); // sorts last now
        // The click means the row as seen before the change is taken over. The renamed Alpha then
        // moves to row 2, which makes Beta row 0 and Gamma row 1, so reading row 1 afterwards
        // would show Gamma.
        d.lbJournalsClick(1);                           // Beta
        EXPECT_EQ(d.edLong->text(), QStringLiteral("Beta Journal"));
        EXPECT_EQ(d.lbJournals->item(2)->text(), QStringLiteral("Zeta Journal"));
        d.btnOkClick();
    }));
    EXPECT_EQ(prompter.Texts(TScriptedPrompter::pkAsk).value(0),
              QStringLiteral("Accept changes for \"Zeta Journal\"?"));
    EXPECT_EQ(
        prompter.Texts(TScriptedPrompter::pkAsk).value(1),
        QStringLiteral("You cannot change the abbreviation of an existing journal!\r\nDo you want to accept "
                       "other changes to the original abbreviation (ALP_)?"));
    // Renaming moves the row but not the journal, which stays at index 1.
    EXPECT_EQ(journals.GetJournal(1).Long, QStringLiteral("Zeta Journal"));
    EXPECT_EQ(journals.GetJournal(1).Abbrev, QStringLiteral("ALP_"));
}

TEST_F(JournalDialogFixture, SaveAsWritesTheListAndAWriteErrorKeepsIt)
{
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("mine.csv"));
    prompter.Answer(target);
    prompter.Answer(true); // save at closing: fails, the folder is gone
    EXPECT_TRUE(run([&](TDrivenJournalDialog &d) {
        d.lbJournalsClick(0);
        type(d.edShort, QStringLiteral("A."));
        d.btnChangeClick();
        d.btnSaveAsClick();
        // The save under a new name clears Changed; the next change sets it again, and so the
        // closing question comes up.
        EXPECT_FALSE(d.Changed);
        EXPECT_EQ(d.FileName(), target);
        d.lbJournalsClick(2);
        type(d.edShort, QStringLiteral("G."));
        d.btnChangeClick();
        // A failed ASSERT leaves this lambda and not the whole test; the dialog then stays without
        // OK and run() gives false.
        ASSERT_TRUE(dir.remove());
        d.btnOkClick();
    }));
    const auto saves = prompter.Titles(TScriptedPrompter::pkSaveFile);
    EXPECT_EQ(saves, QStringList{QStringLiteral("Save journal list as ..")});
    EXPECT_EQ(prompter.Calls()[0].Text, QStringLiteral("Journal list|*.csv|all|*.*"));
    EXPECT_EQ(file, target); // the name shown above the list
    ASSERT_EQ(prompter.Texts(TScriptedPrompter::pkError).size(), 1);
    EXPECT_TRUE(prompter.Texts(TScriptedPrompter::pkError)[0].contains(target));
    // The list in memory holds both changes although the last write failed.
    EXPECT_EQ(journals.GetJournal(1).Short, QStringLiteral("A."));
    EXPECT_EQ(journals.GetJournal(0).Short, QStringLiteral("G."));
}

TEST_F(JournalDialogFixture, SavedFileReadsBackPadded)
{
    QTemporaryDir dir;
    file = dir.filePath(QStringLiteral("j.csv"));
    prompter.Answer(true);
    EXPECT_TRUE(run([](TDrivenJournalDialog &d) {
        d.btnClearClick();
        type(d.edAbbrev, QStringLiteral("eps"));
        type(d.edLong, QStringLiteral("Epsilon"));
        d.btnAddClick();
        d.btnOkClick();
    }));
    TJournalList back;
    // Read into a fresh list, so the check rests on the file and not on what the dialog left in
    // memory.
    ASSERT_TRUE(back.LoadFromFile(file));
    ASSERT_EQ(back.Count(), 4);
    EXPECT_EQ(back.GetJournal(3).Abbrev, QStringLiteral("EPS_"));
    // Looks at the raw bytes, because reading back alone could not tell whether "EPS_" was written
    // in full or completed while loading.
    EXPECT_TRUE(lorvex::test::readFileBytes(file).contains(";EPS_;"));
}
