#include "FormFixture.h"

#include "lists/ConvertJournalsDialog.h"
#include "lists/JournalDialog.h"

#include <QAction>
#include <QListWidget>
#include <QMenu>
#include <QTreeWidget>

#include <functional>

#include <gtest/gtest.h>

namespace {

// The window's dialogs with their modal loops replaced by scripted steps.
class TScriptedJournalDialog : public TJournalDialog
{
public:
    using TJournalDialog::TJournalDialog;
    std::function<void(TScriptedJournalDialog &)> Steps;

protected:
    int RunModal() override
    {
        setResult(QDialog::Rejected);
        if (Steps)
            Steps(*this);
        return result();
    }
};

class TScriptedConvertDialog : public TConvertJournalsDialog
{
public:
    using TConvertJournalsDialog::TConvertJournalsDialog;
    std::function<bool(TScriptedConvertDialog &)> Steps;
    int Runs = 0;

protected:
    int RunModal() override
    {
        ++Runs;
        return Steps && Steps(*this) ? QDialog::Accepted : QDialog::Rejected;
    }
};

// refs.bib: k1 "Phys. Rev. Lett.", k2 "\subm Optics Letters", k3 "Unknown J.", book b1; the
// journal list: Physical Review Letters (PRL), Optics Letters (OL).
struct TJournalForm : TLoadedForm
{
    TScriptedJournalDialog *Journal = nullptr;
    TScriptedConvertDialog *Convert = nullptr;

    TJournalForm()
    {
        delete F->JournalDialog;
        F->JournalDialog = Journal = new TScriptedJournalDialog(Prompter, F);
        delete F->ConvertJournalsDialog;
        F->ConvertJournalsDialog = Convert = new TScriptedConvertDialog(Prompter, F);
    }

    TBibItem &Entry(int i) const { return *F->BibRep->ReadItem(i); }
};

} // namespace

TEST(MainWindowJournals, MenuEntries)
{
    TJournalForm fx;
    EXPECT_EQ(fx.F->itmJournal->text(), QStringLiteral("&Journals .."));
    EXPECT_EQ(fx.F->itmJournal->shortcut(), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_J));
    EXPECT_TRUE(fx.F->miPreferences->actions().contains(fx.F->itmJournal));
    EXPECT_EQ(fx.F->miJournalNames->actions(),
              (QList<QAction *>{fx.F->miJournalsShort, fx.F->miJournalsLong}));
    EXPECT_EQ(fx.F->miJournalsLong->text(), QStringLiteral("convert to &long form"));
}

// Three-letter abbreviations of an older list are read with four places.
TEST(MainWindowJournals, OlderListReadPadded)
{
    TJournalForm fx;
    EXPECT_EQ(fx.F->Journals.GetJournal(0).Abbrev, QStringLiteral("PRL_"));
    EXPECT_EQ(fx.F->Journals.GetJournal(1).Abbrev, QStringLiteral("OL"));
}

TEST(MainWindowJournals, RemovingAJournalMovesTheEntriesAlong)
{
    TJournalForm fx;
    ASSERT_EQ(fx.Entry(0).Tag, 0);
    ASSERT_EQ(fx.Entry(1).Tag, 1); // Optics Letters behind "\subm"
    fx.Journal->Steps = [](TScriptedJournalDialog &d) {
        d.lbJournalsClick(1); // rows: Optics Letters, Physical Review Letters
        d.btnRemoveClick();
        d.btnOkClick();
    };
    fx.Prompter->Answer(true).Answer(false); // remove: yes; save to file: no
    fx.F->itmJournalClick();
    ASSERT_EQ(fx.F->Journals.Count(), 1);
    EXPECT_EQ(fx.Entry(0).Tag, -1); // its journal is gone
    EXPECT_EQ(fx.Entry(1).Tag, 0);  // Optics Letters moved up
    ASSERT_EQ(fx.F->JournalIndex.size(), 1u);
    EXPECT_EQ(fx.F->JournalIndex[0].first, QStringLiteral("OL"));
}

TEST(MainWindowJournals, AllMarksEveryEntryAndConvertsWithReview)
{
    TJournalForm fx;
    fx.F->BibRep->SelectAll(false);
    fx.F->SetActiveEntry(&fx.Entry(0));
    fx.F->LastBibItem.Take(fx.Entry(0)); // the discard copy of the active entry
    fx.Convert->Steps = [](TScriptedConvertDialog &d) {
        // "\subm Optics Letters" and "Unknown J." are unknown to the list.
        EXPECT_EQ(d.lvNames->topLevelItemCount(), 2);
        return true;
    };
    fx.Prompter->Answer(0); // All
    fx.F->miJournalsLongClick();
    const auto &calls = fx.Prompter->Calls();
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls[0].Title, QStringLiteral("Convert Journals to long form"));
    EXPECT_EQ(calls[0].Text, QStringLiteral("Apply to all or only to marked entries?"));
    EXPECT_EQ(calls[0].Extra, (QStringList{QStringLiteral("All"), QStringLiteral("Marked")}));
    EXPECT_EQ(fx.Convert->Runs, 1);
    EXPECT_EQ(fx.Entry(0).GetJournal(), QStringLiteral("Physical Review Letters"));
    EXPECT_EQ(fx.Entry(0).Tag, 0);
    for (int i = 0; i < fx.F->BibRep->ItemCount(); ++i)
        EXPECT_TRUE(fx.Entry(i).Selected) << i;
    EXPECT_TRUE(fx.F->Changed);
    // A later discard of pending edits must not bring an old name back: the undo copy, if any,
    // holds the active entry's journal as it is now.
    const TBibItem *active = fx.F->Session->ActiveEntry();
    ASSERT_NE(active, nullptr);
    EXPECT_TRUE(fx.F->LastBibItem.IsEmpty() || fx.F->LastBibItem.Item().GetJournal() == active->GetJournal());
}

TEST(MainWindowJournals, NothingMarkedNothingToDoAndCancel)
{
    TJournalForm fx;
    fx.F->BibRep->SelectAll(false);
    fx.Prompter->Answer(1); // Marked
    fx.F->miJournalsShortClick();
    EXPECT_EQ(fx.Prompter->Texts(TScriptedPrompter::pkError),
              QStringList{QStringLiteral("No entries marked!")});

    fx.Prompter->Clear();
    fx.Entry(0).Selected = true; // already the short name
    fx.Prompter->Answer(1);
    fx.F->miJournalsShortClick();
    EXPECT_EQ(fx.Prompter->Texts(TScriptedPrompter::pkInfo),
              QStringList{QStringLiteral("No changes needed!")});

    fx.Prompter->Clear();
    fx.Prompter->Answer(-1); // Cancel
    fx.F->miJournalsLongClick();
    EXPECT_EQ(fx.Prompter->Calls().size(), 1u);
    EXPECT_EQ(fx.Convert->Runs, 0);
    EXPECT_FALSE(fx.Entry(1).Selected);
    EXPECT_FALSE(fx.F->Changed);
}

TEST(MainWindowJournals, NewJournalFromTheReview)
{
    TJournalForm fx;
    fx.Journal->Steps = [](TScriptedJournalDialog &d) {
        d.btnClearClick();
        d.edAbbrev->setText(QStringLiteral("UNK"));
        d.edLong->setText(QStringLiteral("Unknown Journal"));
        d.edShort->setText(QStringLiteral("Unknown J."));
        d.btnAddClick();
        d.btnOkClick();
    };
    fx.Convert->Steps = [](TScriptedConvertDialog &d) {
        d.btnNewClick();
        EXPECT_EQ(d.lbKnown->count(), 3);
        return false;
    };
    fx.Prompter->Answer(0).Answer(false); // All; save the journal list: no
    fx.F->miJournalsLongClick();
    EXPECT_EQ(fx.F->Journals.Count(), 3);
    // The new journal is known at once: the entry that names it follows it.
    EXPECT_EQ(fx.Entry(2).Tag, 2);
    EXPECT_EQ(fx.Entry(2).GetJournal(), QStringLiteral("Unknown J."));
}
