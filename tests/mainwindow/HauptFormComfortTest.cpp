// First use and everyday comfort: the three-way save question, a first start without errors,
// no dead ends at start-up, and what the window shows around the commands.

#include "FormFixture.h"

#include "entrylist/EntryList.h"
#include "entrylist/EntryListView.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>

using TP = TScriptedPrompter;

namespace {

// A command that replaces or closes the open bibliography, with what it asks after the save
// question when it goes on.
struct TReplacingCommand
{
    // Names the command in failure messages and selects the expected next step in the second test.
    const char *name;
    // The path is used only by "recent", which is given its file directly; "open" gets it from the
    // prompter.
    std::function<void(TLoadedForm &, const QString &other)> run;
};

const TReplacingCommand ReplacingCommands[] = {
    {"quit", [](TLoadedForm &fx, const QString &) { fx.F->btnExitClick(); }},
    {"open", [](TLoadedForm &fx, const QString &) { fx.F->bbLoadClick(); }},
    {"new", [](TLoadedForm &fx, const QString &) { fx.F->itmNewClick(); }},
    {"recent", [](TLoadedForm &fx, const QString &other) { fx.F->LoadFromListClick(other); }},
};

} // namespace

TEST(SaveQuestion, CancelOrEscKeepsEverythingForEveryCommand)
{
    for (const TReplacingCommand &c : ReplacingCommands) {
        // Each command needs a fresh window, since one that goes through closes it or replaces its
        // bibliography.
        TLoadedForm fx;
        THauptForm &form = *fx.F;
        const QString other = fx.Write(QStringLiteral("other/two.bib"), "@misc{m,\r\n}\r\n");
        const QByteArray before = lorvex::test::readFileBytes(fx.Bib);
        // The entry is changed directly in the data, so the test sets the Changed flag itself on
        // the next line.
        form.BibRep->SetItemField(0, QStringLiteral("title"), QStringLiteral("Unsaved work"));
        form.Changed = true;
        // Esc and the window frame answer Cancel; so does an empty script.
        c.run(fx, other);
        EXPECT_EQ(fx.Prompter->Texts(TP::pkAskCancel),
                  QStringList{QStringLiteral("Save modified BibTex file?")})
            << c.name;
        // The only recorded call is the save question, so neither an open dialog nor a choice has
        // followed it.
        EXPECT_EQ(fx.Prompter->Calls().size(), 1u) << c.name; // no dialog after the question
        EXPECT_FALSE(form.IsShutDown()) << c.name;
        EXPECT_EQ(form.RepName, fx.Bib) << c.name;
        EXPECT_TRUE(form.Changed) << c.name;
        EXPECT_EQ(form.BibRep->GetItemField(0, QStringLiteral("title")), QStringLiteral("Unsaved work"))
            << c.name;
        // Compared byte for byte with the copy read before the edit: cancelling must not write the
        // file, not even with the same entries.
        EXPECT_EQ(lorvex::test::readFileBytes(fx.Bib), before) << c.name;
        form.Changed = false; // let the fixture close the window
    }
}

TEST(SaveQuestion, NoGoesOnWithoutSavingYesSavesFirst)
{
    for (const TReplacingCommand &c : ReplacingCommands) {
        // Both answers run the same steps; only the state of the file on disk may differ between
        // them.
        for (const bool yes : {false, true}) {
            TLoadedForm fx;
            THauptForm &form = *fx.F;
            const QString other = fx.Write(QStringLiteral("other/two.bib"), "@misc{m,\r\n}\r\n");
            const QByteArray before = lorvex::test::readFileBytes(fx.Bib);
            form.BibRep->SetItemField(0, QStringLiteral("title"), QStringLiteral("Unsaved work"));
            form.Changed = true;
            // Answers are used up in order: the first goes to the save question, the second is the
            // path that "open" gets from its file dialog.
            fx.Prompter->Answer(int(yes ? TPrompter::anYes : TPrompter::anNo)).Answer(other);
            c.run(fx, other);
            const std::string what = std::string(c.name) + (yes ? " yes" : " no");
            EXPECT_EQ(fx.Prompter->Texts(TP::pkAskCancel).size(), 1) << what;
            // Read back from disk, as the title in memory would be there whether or not it had
            // been saved.
            const bool saved = lorvex::test::readFileBytes(fx.Bib).contains("Unsaved work");
            EXPECT_EQ(saved, yes) << what;
            if (!yes) {
                EXPECT_EQ(lorvex::test::readFileBytes(fx.Bib), before) << what;
            }
            // The command went on: the window closed, or the next step was offered.
            if (QByteArray(c.name) == "quit") {
                EXPECT_TRUE(form.IsShutDown()) << what;
            } else if (QByteArray(c.name) == "new") {
                // "new" is recognised by the choice it offers next, while "open" and "recent" show
                // the other file's name as the current one.
                EXPECT_EQ(fx.Prompter->Texts(TP::pkSelect).size(), 1) << what;
            } else {
                EXPECT_EQ(form.RepName, other) << what;
            }
            form.Changed = false;
        }
    }
}

TEST(FirstStart, EmptyHomeGoesStraightToTheLoadOrNewChoice)
{
    // The plain fixture writes no settings file, so the window has to find its own defaults.
    TFormFixture fx;
    // This list holds a single journal and is the only one on disk, so the count of 1 below shows
    // that it was the source.
    fx.Write(QStringLiteral("prog/journals.csv"), "\"Optics Letters\";\"Opt. Lett.\";OL;;;;\r\n");
    THauptForm &form = fx.Make();
    const QString userDir = fx.Folders.UserPath + QStringLiteral("Lorvex/");
    EXPECT_EQ(form.BibSettings.JournalFile, userDir + QStringLiteral("journals.csv"));
    EXPECT_EQ(form.BibSettings.PdfRoot, userDir + QStringLiteral("pdf/"));
    EXPECT_EQ(form.BibSettings.PdfDownload, userDir + QStringLiteral("downloads/"));
    EXPECT_EQ(form.BibSettings.PdfLocal, userDir + QStringLiteral("local/"));
    // -1 stands for leaving the choice without picking anything; FormShow then returns false.
    fx.Prompter->Answer(-1);
    EXPECT_FALSE(form.FormShow());
    ASSERT_EQ(fx.Prompter->Calls().size(), 1u);
    EXPECT_EQ(fx.Prompter->Calls()[0].Kind, TP::pkSelect);
    EXPECT_EQ(fx.Prompter->Calls()[0].Text, QStringLiteral("Load existing BibTex file or create new?"));
    // The defaults must be complete enough that the settings dialog is not needed at a first
    // start.
    EXPECT_EQ(fx.Settings->Runs, 0);
    EXPECT_EQ(form.Journals.Count(), 1);
    // The folders are made only when something is first put there.
    EXPECT_FALSE(QFileInfo::exists(userDir + QStringLiteral("pdf")));
    // The call itself creates the missing folder, which is why its absence is checked just before.
    EXPECT_TRUE(PdfFolderReady(form.BibSettings.PdfRoot));
    EXPECT_TRUE(QFileInfo(userDir + QStringLiteral("pdf")).isDir());
    // The defaults are stored, so the next start reads them back.
    EXPECT_EQ(fx.Ini(QStringLiteral("Config"), QStringLiteral("Journals")),
              userDir + QStringLiteral("journals.csv"));
}

TEST(FirstStart, SettingsThatPointNowhereAreStillReported)
{
    TFormFixture fx;
    fx.Write(QStringLiteral("prog/journals.csv"), "x;y;Z;;;;\r\n");
    // A journal file that is set but missing must not be quietly replaced by the list in the
    // program folder, although one is there.
    fx.Write(QStringLiteral("app/lorvex.ini"), "[Config]\r\nJournals=/nowhere/list.csv\r\n");
    THauptForm &form = fx.Make();
    // The settings dialog that follows the error is cancelled, so the start cannot go on and
    // FormShow returns false.
    fx.Settings->Accept = false;
    EXPECT_FALSE(form.FormShow());
    EXPECT_EQ(fx.Prompter->Texts(TP::pkError),
              QStringList{QStringLiteral("Journal file not found!\r\nPlease modify settings!")});
}

TEST(StartUp, MissingFileOrFolderLeadsToTheLoadOrNewChoice)
{
    TFormFixture fx;
    // Everything else is in order, so each error can come only from the argument.
    fx.Write(QStringLiteral("app/lorvex.ini"), fx.ValidConfig());
    const QString folder = fx.Path(QStringLiteral("papers"));
    QDir().mkpath(folder);
    const struct
    {
        QString arg;
        QString error;
    } cases[] = {
        {fx.Path(QStringLiteral("gone.bib")),
         QStringLiteral("File not found: ") + fx.Path(QStringLiteral("gone.bib"))},
        {folder, folder + QStringLiteral(" is a folder, not a BibTex file.")},
    };
    for (const auto &c : cases) {
        // Make puts a new window, prompter and set of dialogs into the fixture, so the recorded
        // calls start from nothing in each round.
        THauptForm &form = fx.Make({c.arg});
        fx.Prompter->Answer(QString()).Answer(1); // open dialog cancelled, then "New"
        ASSERT_TRUE(form.FormShow()) << c.arg.toStdString();
        EXPECT_EQ(fx.Prompter->Texts(TP::pkError), QStringList{c.error});
        // The order is the error, the open dialog and then the choice; a cancelled dialog leads on
        // to the next offer instead of ending the start.
        ASSERT_EQ(fx.Prompter->Calls().size(), 3u);
        EXPECT_EQ(fx.Prompter->Calls()[1].Kind, TP::pkOpenFile);
        EXPECT_EQ(fx.Prompter->Calls()[2].Kind, TP::pkSelect);
        EXPECT_TRUE(form.Loaded);
        // A new bibliography counts as loaded but has no file name until it is saved.
        EXPECT_TRUE(form.RepName.isEmpty());
        // Closed properly here, before the next Make replaces the window.
        ASSERT_TRUE(form.FormClose());
    }
    // The folder itself is where the open dialog starts.
    THauptForm &form = fx.Make({folder});
    // No answers are scripted this time; only the folder handed to the open dialog matters.
    form.FormShow();
    // Stops the test here if the open dialog did not come, as the next line reads the second call.
    ASSERT_GE(fx.Prompter->Calls().size(), 2u);
    EXPECT_EQ(fx.Prompter->Calls()[1].Extra.value(0), folder);
}

TEST(WindowComfort, TitleStatusShortcutsAndUnbuiltControls)
{
    TLoadedForm fx;
    THauptForm &form = *fx.F;
    // "[*]" is Qt's placeholder for the modified mark. windowTitle() returns it as it was set, and
    // the mark itself follows isWindowModified().
    EXPECT_EQ(form.windowTitle(), QStringLiteral("refs.bib[*] - ") + form.Caption());
    EXPECT_FALSE(form.isWindowModified());
    form.Changed = true;
    // UpdateStatus carries the Changed flag over to the window, in both directions.
    form.UpdateStatus();
    EXPECT_TRUE(form.isWindowModified());
    form.Changed = false;
    form.UpdateStatus();
    EXPECT_FALSE(form.isWindowModified());

    // SmallBib holds three articles and one book.
    EXPECT_EQ(form.laEntryCount->text(), QStringLiteral("Entries: 4"));
    EXPECT_EQ(form.laMarkedCount->text(), QStringLiteral("Marked: 0"));
    form.EntryList->MarkAllEntries(true);
    // The label has to follow the marking by itself, as the test does not call UpdateStatus in
    // between.
    EXPECT_EQ(form.laMarkedCount->text(), QStringLiteral("Marked: 4"));

    // Looks through all shortcuts of an action, since Open and Save each have two and shortcut()
    // would return only the first.
    const auto has = [](QAction *a, const QKeySequence &k) { return a->shortcuts().contains(k); };
    EXPECT_TRUE(has(form.itmOpen, QKeySequence(Qt::CTRL | Qt::Key_O)));
    EXPECT_TRUE(has(form.itmOpen, QKeySequence(Qt::SHIFT | Qt::Key_F2)));
    EXPECT_TRUE(has(form.itmSave, QKeySequence(Qt::CTRL | Qt::Key_S)));
    EXPECT_TRUE(has(form.itmSave, QKeySequence(Qt::Key_F2)));
    EXPECT_TRUE(has(form.itmSaveAs, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S)));
    EXPECT_TRUE(has(form.itmNew, QKeySequence(Qt::CTRL | Qt::Key_N)));
    EXPECT_TRUE(has(form.itmQuit, QKeySequence(Qt::CTRL | Qt::Key_Q)));

    // Delete in the list asks to remove the active entry.
    auto *del = form.EntryList->lvEntries->findChild<QAction *>(QStringLiteral("itmDeleteEntryKey"));
    // The action is found by its object name, so renaming it ends the test here, before the
    // pointer is used.
    ASSERT_NE(del, nullptr);
    EXPECT_EQ(del->shortcut(), QKeySequence(Qt::Key_Delete));
    EXPECT_EQ(del->shortcutContext(), Qt::WidgetWithChildrenShortcut); // never taken from a text box
    EXPECT_TRUE(form.EntryList->lvEntries->actions().contains(del));
    // No answer is scripted, so only the question is checked, not the removal.
    del->trigger();
    EXPECT_EQ(fx.Prompter->Texts(TP::pkAsk), QStringList{QStringLiteral("Delete selected entry?")});

    for (QToolButton *b : {form.bbLoad, form.bbSave, form.btnDelete, form.btnExit, form.btnExportEntries,
                           form.btnImport, form.btnNew, form.btnNewFromPdf, form.btnEdit})
        EXPECT_TRUE(b->isEnabled()) << b->objectName().toStdString();
}
