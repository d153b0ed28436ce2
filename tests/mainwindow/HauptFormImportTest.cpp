// "Import entries" on the window: the file choice and ImpName, an unreadable file, the selection
// and confirmation dialogs in the flow, the offer to convert journal names, and the state the
// window is left in (list, changed state).

#include "FormFixture.h"
#include "entrylist/EntryList.h"
#include "entrylist/EntryListModel.h"
#include "exchange/BibImportDialog.h"
#include "exchange/ConfirmImportDialog.h"
#include "exchange/core/BibImport.h"
#include "lists/ConvertJournalsDialog.h"

#include <QLabel>
#include <QMenu>
#include <QToolButton>

#include <gtest/gtest.h>

using TP = TScriptedPrompter;
using namespace Qt::StringLiterals;

namespace {

// Runs the window's import command from start to end without a user. TScripted puts a callback in
// place of a dialog's modal loop, and TImportForm swaps three of the form's dialogs for such
// versions before a test touches the command. A test then writes an import file, queues the
// prompter's answers in the order the questions come, calls the command and compares the entries,
// the list and Changed with what it expects. The Runs counters show whether the flow reached a
// dialog at all.
template <class Base> class TScripted : public Base
{
public:
    using Base::Base;
    // When left empty, the dialog ends as Rejected, which the import sees as a cancel.
    std::function<void(TScripted &)> Script;
    int Runs = 0;

protected:
    int RunModal() override
    {
        ++Runs;
        // Set before the script runs, so a script that ends without closing the dialog counts as a
        // cancel, and an Accepted from an earlier run cannot leak into this one. The this-> is
        // required because Base is a template parameter and its members are not found by plain
        // name.
        this->setResult(QDialog::Rejected);
        if (Script)
            Script(*this);
        return this->result();
    }
};

// refs.bib (k1 "Phys. Rev. Lett." by A. Smith, k2, k3, book b1) loaded; the import file
// docs/in/new.bib; the selection ticks every row, each confirmation answers from Answers.
struct TImportForm : TLoadedForm
{
    // The same objects the form's own dialog pointers refer to, kept here with their scripted type
    // so that tests can reach Script and Runs.
    TScripted<TBibImportDialog> *Select = nullptr;
    TScripted<TConfirmImportDialog> *Confirm = nullptr;
    TScripted<TConvertJournalsDialog> *Review = nullptr;
    // Used up from the front, one per confirmation; once it is empty, further confirmations answer
    // icSkip.
    std::vector<int> Answers;
    QString ConfirmStatus;
    QString SelectedBehind; // key of the list's selected entry while the question is asked

    TImportForm()
    {
        // The form's pointer dangles until the next line replaces it, so nothing may use the form
        // between the two.
        delete F->BibImportDialog;
        F->BibImportDialog = Select = new TScripted<TBibImportDialog>(Prompter, F);
        Select->Script = [](auto &d) {
            d.btnMarkAllClick();
            d.btnImportClick();
        };
        delete F->ConfirmImportDialog;
        F->ConfirmImportDialog = Confirm = new TScripted<TConfirmImportDialog>(F);
        // The script captures this and writes into the fixture, so a TImportForm must stay where
        // it was built and not be copied.
        Confirm->Script = [this](auto &d) {
            ConfirmStatus = d.laStatus->text();
            // Read while the confirmation is still open, since the selection may move once the
            // import goes on. With no entry at the selected row the key stays empty.
            const TBibItem *behind = F->EntryList->EntryAtRow(F->EntryList->SelectedRow());
            SelectedBehind = behind ? behind->Key() : QString();
            const int answer = Answers.empty() ? int(icSkip) : Answers.front();
            if (!Answers.empty())
                Answers.erase(Answers.begin());
            // Passes the answer on as the dialog result, which RunModal then returns instead of
            // Rejected.
            d.done(answer);
        };
        delete F->ConvertJournalsDialog;
        F->ConvertJournalsDialog = Review = new TScripted<TConvertJournalsDialog>(Prompter, F);
    }

    QString ImportFile(const QByteArray &Text) { return Write(u"docs/in/new.bib"_s, Text); }
    int Count() const { return F->BibRep->ItemCount(); }
};

} // namespace

TEST(ImportClick, MenuEntryAndButtonRunTheCommand)
{
    TImportForm fx;
    EXPECT_EQ(fx.F->miImport->text(), u"&Import entries .."_s);
    EXPECT_EQ(fx.F->miImport->shortcut(), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_I));
    EXPECT_TRUE(fx.F->miFile->actions().contains(fx.F->miImport));
    EXPECT_TRUE(fx.F->btnImport->isEnabled());
    fx.F->btnImport->click(); // the file dialog, cancelled
    fx.F->miImport->trigger();
    // Two equal entries, one from the button and one from the menu: both reach the same file
    // dialog. As no answer is queued, each is a cancel, and the selection dialog never runs.
    EXPECT_EQ(fx.Prompter->Texts(TP::pkOpenFile), QStringList(2, u"BibTex files|*.bib|all|*.*"_s));
    EXPECT_EQ(fx.Select->Runs, 0);
    EXPECT_FALSE(fx.F->Changed);
}

TEST(ImportClick, AddsNewEntriesAsksForCounterpartsAndRefreshes)
{
    TImportForm fx;
    THauptForm &form = *fx.F;
    // Three cases in one file: n1 is new, K1 differs from the loaded k1 only in case and so counts
    // as its counterpart, and n3 is new and brings the field Funding.
    const QString file = fx.ImportFile("@article{n1, author = {Zed, Q.}, title = {{\\\"U}ber $O(n)$},"
                                       " journal = {Phys. Rev. Lett.}, volume = {9}, pages = {5}}\n"
                                       "@article{K1, author = {Smith, A.}, title = {Other}, year = {2002}}\n"
                                       "@misc{n3, author = {Xu}, title = {Xu}, isbn = {3}, Funding = {f}}\n");
    // One answer is enough, because only K1 raises a question.
    fx.Answers = {icReplace};
    fx.Prompter->Answer(file);
    form.miImportClick();

    const auto &open = fx.Prompter->Calls().front();
    EXPECT_EQ(open.Title, u"Select BibTex file"_s);
    EXPECT_EQ(open.Extra, QStringList{QFileInfo(fx.Bib).absolutePath()}); // the open file's folder
    EXPECT_EQ(form.ImpName, file);
    EXPECT_EQ(fx.ConfirmStatus, u"Data set 2 from 3"_s);
    EXPECT_EQ(fx.SelectedBehind, u"k1"_s);
    EXPECT_TRUE(fx.Prompter->Texts(TP::pkError).isEmpty());

    // 4 loaded entries plus n1 and n3 give 6; the replaced K1 adds none. The new ones follow at
    // indexes 4 and 5.
    ASSERT_EQ(fx.Count(), 6);
    EXPECT_EQ(form.BibRep->GetKey(4), u"n1"_s);
    EXPECT_EQ(form.BibRep->ReadItem(4)->GetTitle(), u"{\\\"U}ber $O(n)$"_s); // TeX kept
    EXPECT_EQ(form.BibRep->ReadItem(4)->Tag, 0);                             // Physical Review Letters
    EXPECT_EQ(form.BibRep->GetKey(5), u"n3"_s);
    EXPECT_EQ(form.BibRep->ReadItem(0)->GetField(u"year"_s), u"2002"_s); // replaced in place
    // The entry takes the imported year but keeps its own spelling of the key, k1 and not K1.
    EXPECT_EQ(form.BibRep->GetKey(0), u"k1"_s);
    EXPECT_TRUE(form.FieldList.Names().contains(u"Funding"_s, Qt::CaseInsensitive));
    EXPECT_TRUE(form.Changed);
    EXPECT_EQ(form.EntryList->Model->rowCount(), 6);
    // The entry added last ends up selected.
    EXPECT_EQ(form.EntryList->EntryAtRow(form.EntryList->SelectedRow()), form.BibRep->ReadItem(5));

    // The next import starts in the folder of the last one.
    fx.Prompter->Clear();
    // Nothing is queued now, so this import is cancelled at the file dialog, but the folder it was
    // offered is still recorded.
    form.miImportClick();
    EXPECT_EQ(fx.Prompter->Calls().front().Extra, QStringList{QFileInfo(file).absolutePath()});
}

TEST(ImportClick, UnreadableFileOrCancelledSelectionChangesNothing)
{
    const struct
    {
        const char *Name;
        bool Readable;
        bool Select;
    } cases[] = {{"missing file", false, true}, {"selection cancelled", true, false}};
    for (const auto &c : cases) {
        TImportForm fx;
        const QString file = c.Readable ? fx.ImportFile("@misc{n1, title = {T}, isbn = {1}}\n")
                                        : fx.Path(u"docs/in/none.bib"_s);
        // Without a script the selection dialog returns Rejected.
        if (!c.Select)
            fx.Select->Script = nullptr;
        const QByteArray before = fx.F->BibRep->SaveToBytes();
        fx.Prompter->Answer(file);
        fx.F->miImportClick();
        // The chosen name is remembered even when the file cannot be read or the selection is
        // cancelled.
        EXPECT_EQ(fx.F->ImpName, file) << c.Name;
        EXPECT_EQ(fx.Prompter->Texts(TP::pkError),
                  c.Readable ? QStringList() : QStringList{u"Could not load BibTex file:\r\n"_s + file})
            << c.Name;
        EXPECT_EQ(fx.Select->Runs, c.Readable ? 1 : 0) << c.Name;
        EXPECT_EQ(fx.F->BibRep->SaveToBytes(), before) << c.Name;
        EXPECT_FALSE(fx.F->Changed) << c.Name;
    }
}

TEST(ImportClick, OnlySkippedKeepsAnEarlierChangeForTheSaveQuestion)
{
    TImportForm fx;
    fx.F->Changed = true; // an edit made before the import
    // k2 is already loaded, so a confirmation comes up, and the empty Answers makes it a skip. The
    // import adds nothing, yet it must not reset Changed, or the earlier edit would be lost on
    // closing without a question.
    fx.Prompter->Answer(fx.ImportFile("@misc{k2, title = {T}}\n"));
    fx.F->miImportClick();
    EXPECT_EQ(fx.Count(), 4);
    EXPECT_TRUE(fx.F->Changed);
    fx.Prompter->Clear();
    EXPECT_FALSE(fx.F->CloseBibFile()); // the question is asked; nothing queued cancels
    EXPECT_EQ(fx.Prompter->Texts(TP::pkAskCancel), QStringList{u"Save modified BibTex file?"_s});
}

TEST(ImportClick, JournalNamesOfferedInTheOpenFilesForm)
{
    // refs.bib names one journal by its short and one by its long name: the short form wins a tie.
    const QByteArray text = "@article{n1, author = {Zed}, title = {Zed}, volume = {77},"
                            " journal = {Physical Review Letters}}\n";
    const struct
    {
        const char *Name;
        // A QVariant because yes and no are bools while cancel is an int.
        QVariant Answer;
        int Count;
        QString Journal;
    } cases[] = {
        {"yes", true, 5, u"Phys. Rev. Lett."_s},
        {"no", false, 5, u"Physical Review Letters"_s},
        {"cancel", int(TPrompter::anCancel), 4, QString()},
    };
    for (const auto &c : cases) {
        TImportForm fx;
        // The order matters: the first answer goes to the file dialog, the second to the
        // conversion question.
        fx.Prompter->Answer(fx.ImportFile(text)).Answer(c.Answer);
        fx.F->miImportClick();
        EXPECT_EQ(fx.Prompter->Texts(TP::pkAskCancel),
                  QStringList{u"Convert journal names of 1 imported articles to short form?"_s})
            << c.Name;
        // Must be an ASSERT: with fewer entries than expected, ReadItem(4) below would have no
        // entry to return.
        ASSERT_EQ(fx.Count(), c.Count) << c.Name;
        if (c.Count == 5) {
            EXPECT_EQ(fx.F->BibRep->ReadItem(4)->GetJournal(), c.Journal) << c.Name;
            // Tag is 0 with either spelling, since the short and the long name belong to the same
            // journal in the list.
            EXPECT_EQ(fx.F->BibRep->ReadItem(4)->Tag, 0) << c.Name;
        }
        EXPECT_EQ(fx.F->Changed, c.Count == 5) << c.Name;
    }

    // An unknown name goes to the review; its Cancel ends the import.
    TImportForm fx;
    // Review has no script here, so its run ends as Rejected and the entry is not added.
    fx.Prompter->Answer(
        fx.ImportFile("@article{n1, author = {Zed}, title = {Zed}, journal = {Jrnl Nothing}}\n"));
    fx.F->miImportClick();
    EXPECT_EQ(fx.Review->Runs, 1);
    EXPECT_EQ(fx.Count(), 4);
    EXPECT_FALSE(fx.F->Changed);
}
