/*
 * Drives the window's load, open, save, new, recent-file, quit and settings commands and checks
 * the outcome in the form's state and in the files on disk. Each test builds its own loaded form,
 * so changes to the bibliography or the options don't carry over to another test. Answers have to
 * be queued before the command runs, because the dialogs take them in order during the call, and a
 * dialog that finds none counts as cancelled. Afterwards the recorded calls show what was asked,
 * while RepName, Changed and FileList show whether the command took effect.
 */
#include "FormFixture.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QToolButton>

#include <gtest/gtest.h>

using TP = TScriptedPrompter;

TEST(LoadBibFile, FillsFieldListJournalTagsAndLabel)
{
    TLoadedForm fx;
    THauptForm &form = *fx.F;
    ASSERT_TRUE(form.Loaded);
    EXPECT_FALSE(form.Changed);
    // Tag holds the journal's position in the journal list, or -1 when the entry's journal matches
    // none. The second entry shows that a "\subm " prefix doesn't prevent a match.
    EXPECT_EQ(form.BibRep->ReadItem(0)->Tag, 0);  // Phys. Rev. Lett.
    EXPECT_EQ(form.BibRep->ReadItem(1)->Tag, 1);  // "\subm Optics Letters"
    EXPECT_EQ(form.BibRep->ReadItem(2)->Tag, -1); // not in the list
    EXPECT_TRUE(form.FieldList.Contains(QStringLiteral("Extra")));
    // Mandatory marks follow the file's types: article and book.
    EXPECT_TRUE(form.FieldList.Mandatory(form.FieldList.IndexOf(QStringLiteral("journal"))));
    EXPECT_TRUE(form.FieldList.Mandatory(form.FieldList.IndexOf(QStringLiteral("isbn"))));
    // The label shows only a shortened path, so the tooltip has to carry the full one.
    EXPECT_EQ(form.laBibFile->text(), ShortenPath(fx.Bib));
    EXPECT_EQ(form.laBibFile->toolTip(), fx.Bib);
}

TEST(FileCommands, OpenAsksToSaveThenLoadsTheChosenFile)
{
    TLoadedForm fx;
    THauptForm &form = *fx.F;
    const QString other = fx.Write(QStringLiteral("other/two.bib"), "@misc{m,\r\n}\r\n");
    // Setting the flag is enough to bring up the save question; no entry needs to be edited for
    // it.
    form.Changed = true;
    // The false answers the save question with No, which drops the changes but lets the command go
    // on to the open dialog, which takes the path.
    fx.Prompter->Answer(false).Answer(other);
    form.bbLoadClick();
    ASSERT_EQ(fx.Prompter->Calls().size(), 2u);
    EXPECT_EQ(fx.Prompter->Calls()[0].Text, QStringLiteral("Save modified BibTex file?"));
    EXPECT_EQ(fx.Prompter->Calls()[0].Kind, TP::pkAskCancel);
    EXPECT_EQ(fx.Prompter->Calls()[0].Title, form.Caption());
    const auto &open = fx.Prompter->Calls()[1];
    EXPECT_EQ(open.Title, QStringLiteral("Select BibTex file"));
    EXPECT_EQ(open.Text, QStringLiteral("BibTex files|*.bib|all|*.*"));
    EXPECT_EQ(open.Extra.value(0), QFileInfo(fx.Bib).absolutePath());
    EXPECT_EQ(form.RepName, other);
    EXPECT_EQ(form.BibRep->ItemCount(), 1);
    EXPECT_FALSE(form.Changed);
    // The newest file comes first, and the file open before stays in the list behind it.
    EXPECT_EQ(form.FileList.Items(), (QStringList{other, fx.Bib}));
    // Both recent-file menus show the list with hexadecimal numbers.
    ASSERT_EQ(form.miBibFiles->actions().size(), 2);
    EXPECT_EQ(form.miBibFiles->actions()[0]->text(), QStringLiteral("1 ") + other);
    EXPECT_EQ(form.bbRecent->menu()->actions()[1]->text(), QStringLiteral("2 ") + fx.Bib);
    // The unchanged first file was not written.
    EXPECT_EQ(lorvex::test::readFileBytes(fx.Bib), SmallBib);
}

TEST(FileCommands, CancelledOpenKeepsTheBibliography)
{
    TLoadedForm fx;
    THauptForm &form = *fx.F;
    // Nothing is modified and nothing is queued, so the open dialog is the only call and ends as
    // cancelled.
    form.bbLoadClick();
    EXPECT_EQ(fx.Prompter->Calls().size(), 1u);
    EXPECT_EQ(form.RepName, fx.Bib);
    EXPECT_EQ(form.BibRep->ItemCount(), 4);
}

TEST(FileCommands, SaveWritesMetaListsAndClearsChanged)
{
    TLoadedForm fx;
    THauptForm &form = *fx.F;
    form.KeywordList = QStringList{QStringLiteral("laser"), QStringLiteral("optics")};
    form.Changed = true;
    form.bbSaveClick();
    // The bibliography already has a file name, so saving needs no dialog at all.
    EXPECT_TRUE(fx.Prompter->Calls().empty());
    EXPECT_FALSE(form.Changed);
    const QByteArray written = lorvex::test::readFileBytes(fx.Bib);
    // Each keyword is followed by a semicolon, the last one included.
    EXPECT_TRUE(written.contains("jabref-meta: selector_keywords:laser;optics;"));
    // Either letter case of the entry type is accepted; the key must follow unchanged.
    EXPECT_TRUE(written.contains("@article{k1,") || written.contains("@Article{k1,"));
}

TEST(FileCommands, SaveOfANewBibliographyIsSaveAs)
{
    TLoadedForm fx;
    THauptForm &form = *fx.F;
    fx.Prompter->Answer(1); // New: "Reset"
    // Must be set before the click, because the type dialog opens within it. With no type ticked,
    // "Reset" leaves the field list empty.
    fx.Types->Ticked = 0;
    form.itmNewClick();
    // The loaded file is unmodified, so the assign/reset choice is the first call and no save
    // question precedes it.
    EXPECT_EQ(fx.Prompter->Calls()[0].Title, QStringLiteral("Create new BibTex file"));
    EXPECT_EQ(fx.Prompter->Calls()[0].Text,
              QStringLiteral("Assign fields from refs.bib\r\nor reset to default?"));
    EXPECT_EQ(fx.Prompter->Calls()[0].Extra,
              (QStringList{QStringLiteral("Assign"), QStringLiteral("Reset")}));
    EXPECT_EQ(form.FieldList.Count(), 0); // "Reset" with no type ticked
    EXPECT_EQ(form.BibRep->UsedEntryTypes, 0);
    EXPECT_EQ(form.laBibFile->text(), QStringLiteral("<New BibTex file>"));

    form.Changed = true;
    fx.Prompter->Clear();
    form.bbSaveClick(); // the save dialog is cancelled
    ASSERT_EQ(fx.Prompter->Calls().size(), 1u);
    const auto &save = fx.Prompter->Calls()[0];
    EXPECT_EQ(save.Kind, TP::pkSaveFile);
    EXPECT_EQ(save.Title, QStringLiteral("Save to BibTex file"));
    // A new bibliography has no folder of its own, so the save dialog starts in the user folder.
    EXPECT_EQ(save.Extra, (QStringList{fx.Folders.UserDir(), QStringLiteral("bib")}));
    // A cancelled save must leave the bibliography marked as changed and without a name, or a
    // later close would lose it without asking.
    EXPECT_TRUE(form.Changed);
    EXPECT_TRUE(form.RepName.isEmpty());

    const QString target = fx.Path(QStringLiteral("docs/new.bib"));
    fx.Prompter->Answer(target);
    form.bbSaveClick();
    EXPECT_FALSE(form.Changed);
    EXPECT_EQ(form.RepName, target);
    EXPECT_TRUE(QFileInfo::exists(target));
    // Saving under a new name also enters that file at the front of the recent files.
    EXPECT_EQ(form.FileList.Items().first(), target);
}

TEST(FileCommands, NewWithAssignKeepsTheFieldList)
{
    TLoadedForm fx;
    THauptForm &form = *fx.F;
    const QStringList before = form.FieldList.Names();
    fx.Prompter->Answer(0);
    form.itmNewClick();
    // "Assign" keeps the existing fields, so the type dialog must not run.
    EXPECT_EQ(fx.Types->Runs, 0);
    EXPECT_EQ(form.FieldList.Names(), before);
    EXPECT_TRUE(form.RepName.isEmpty());
    EXPECT_EQ(form.BibRep->ItemCount(), 0);

    // Cancel in the choice changes nothing.
    TLoadedForm fx2;
    fx2.F->itmNewClick();
    EXPECT_EQ(fx2.F->RepName, fx2.Bib);
    EXPECT_EQ(fx2.F->BibRep->ItemCount(), 4);
}

TEST(FileCommands, FailedWriteKeepsOldFileAndChanges)
{
    TLoadedForm fx;
    THauptForm &form = *fx.F;
    form.Changed = true;
    // The folders in this path don't exist and saving doesn't create them, so the write is bound
    // to fail.
    fx.Prompter->Answer(fx.Path(QStringLiteral("no/such/folder/x.bib")));
    form.itmSaveAsClick();
    ASSERT_EQ(fx.Prompter->Texts(TP::pkError).size(), 1);
    EXPECT_FALSE(fx.Prompter->Texts(TP::pkError).first().isEmpty());
    EXPECT_TRUE(form.Changed);
    // The name changes only after a successful write; otherwise the next plain save would go to
    // the path that just failed.
    EXPECT_EQ(form.RepName, fx.Bib);

    EXPECT_EQ(lorvex::test::readFileBytes(fx.Bib), SmallBib);

    // Closing: the user wants it saved, the save fails (a folder now stands where the
    // file was, which even root cannot replace), so the window stays open.
    ASSERT_TRUE(QFile::remove(fx.Bib));
    ASSERT_TRUE(QDir().mkpath(fx.Bib + QStringLiteral("/inner")));
    fx.Prompter->Clear();
    fx.Prompter->Answer(true);
    // False means the close is refused. Without that, the changes would be lost although the user
    // asked to save them.
    EXPECT_FALSE(form.FormClose());
    EXPECT_FALSE(form.IsShutDown());
    EXPECT_TRUE(form.Changed);
    EXPECT_EQ(fx.Prompter->Texts(TP::pkError).size(), 1);
    EXPECT_TRUE(QFileInfo(fx.Bib + QStringLiteral("/inner")).isDir());
}

TEST(FileCommands, RecentFileLoadsOrIsDropped)
{
    TLoadedForm fx;
    THauptForm &form = *fx.F;
    const QString two = fx.Write(QStringLiteral("docs/two.bib"), "@misc{m,\r\n}\r\n");
    const QString gone = fx.Path(QStringLiteral("docs/gone.bib"));
    form.FileList.Add(gone);
    form.FileList.Add(two);
    // Add puts a name at the front and moves one that is already there: from [refs] the three
    // calls give [gone, refs], [two, gone, refs] and finally [refs, two, gone].
    form.FileList.Add(fx.Bib);

    form.LoadFromListClick(gone);
    EXPECT_EQ(fx.Prompter->Texts(TP::pkError), QStringList{QStringLiteral("File not found:\r\n") + gone});
    // Only the missing file is dropped; the order of the others and the open bibliography stay as
    // they were.
    EXPECT_EQ(form.FileList.Items(), (QStringList{fx.Bib, two}));
    EXPECT_EQ(form.RepName, fx.Bib);

    form.LoadFromListClick(two); // moves to the front
    EXPECT_EQ(form.RepName, two);
    EXPECT_EQ(form.FileList.Items(), (QStringList{two, fx.Bib}));
    EXPECT_EQ(form.miBibFiles->actions().size(), 2);
}

TEST(FileCommands, QuitAsksToSaveAndSavesOnYes)
{
    TLoadedForm fx;
    THauptForm &form = *fx.F;
    // A real edit in the last entry, so the file read back later can be told apart from the one
    // loaded at the start.
    form.BibRep->SetItemField(3, QStringLiteral("title"), QStringLiteral("A changed title"));
    form.Changed = true;
    fx.Prompter->Answer(true);
    form.btnExitClick();
    EXPECT_TRUE(form.IsShutDown());
    EXPECT_EQ(fx.Prompter->Texts(TP::pkAskCancel), QStringList{QStringLiteral("Save modified BibTex file?")});

    // What was written is the bibliography as the window held it: the change and every entry.
    TBibData saved(QString(), true);
    ASSERT_TRUE(saved.LoadFromFile(fx.Bib));
    // Must stop the test on a mismatch, because the loop uses the same index on both sides.
    ASSERT_EQ(saved.ItemCount(), form.BibRep->ItemCount());
    for (int i = 0; i < saved.ItemCount(); ++i) {
        EXPECT_EQ(saved.GetKey(i), form.BibRep->GetKey(i));
        EXPECT_EQ(saved.GetEntryType(i), form.BibRep->GetEntryType(i));
        for (const QString &field :
             {QStringLiteral("author"), QStringLiteral("journal"), QStringLiteral("year"),
              QStringLiteral("Extra"), QStringLiteral("title")})
            EXPECT_EQ(saved.GetItemField(i, field), form.BibRep->GetItemField(i, field))
                << i << field.toStdString();
    }
    // Checked against the literal as well, since the loop only shows that file and window agree,
    // not that the edit is in them.
    EXPECT_EQ(saved.GetItemField(3, QStringLiteral("title")), QStringLiteral("A changed title"));
}

TEST(GlobalSettings, OkReloadsTheJournalListAndChoosersStartWhereTheyShould)
{
    TLoadedForm fx;
    THauptForm &form = *fx.F;
    const QString other = fx.Write(QStringLiteral("docs/other.csv"), "\"Nature\";\"Nature\";NAT;;;;\r\n");
    // Only one answer for two choosers: the journal chooser takes it, and the download folder
    // chooser finds the queue empty.
    fx.Prompter->Answer(other);
    // Runs while the settings dialog is open, before it is accepted, so the choosers it starts are
    // recorded within btnOptionsClick.
    fx.Settings->Fill = [&](TScriptedSettingsDialog &d) {
        d.btnJournalFileClick();
        d.edPdfDownload->clear();
        d.btnPdfDownloadClick(); // cancelled: starts at the repository folder
        d.btnSamePathClick();
        d.edPdfLocal->setText(QStringLiteral("/local"));
        d.edOwner->setText(QStringLiteral("  Carol "));
    };
    form.btnOptionsClick();
    EXPECT_EQ(fx.Settings->windowTitle(), QStringLiteral("Global settings"));
    ASSERT_EQ(fx.Prompter->Calls().size(), 2u);
    EXPECT_EQ(fx.Prompter->Calls()[0].Title, QStringLiteral("Load journal list"));
    EXPECT_EQ(fx.Prompter->Calls()[0].Text, QStringLiteral("Journal list|*.csv|all|*.*"));
    EXPECT_EQ(fx.Prompter->Calls()[0].Extra.value(0), fx.Path(QStringLiteral("docs")));
    EXPECT_EQ(fx.Prompter->Calls()[1].Title, QStringLiteral("Select PDF Download folder"));
    EXPECT_EQ(fx.Prompter->Calls()[1].Extra.value(0), fx.Path(QStringLiteral("pdf")));
    EXPECT_EQ(form.BibSettings.JournalFile, other);
    // Comes from btnSamePathClick, which copies the repository folder into the field; the
    // cancelled chooser had left it empty.
    EXPECT_EQ(form.BibSettings.PdfDownload, fx.Path(QStringLiteral("pdf")));
    EXPECT_EQ(form.BibSettings.PdfLocal, QStringLiteral("/local"));
    // Blanks around the owner are removed when the settings are taken over.
    EXPECT_EQ(form.BibSettings.Owner, QStringLiteral("Carol"));
    EXPECT_EQ(form.Journals.Count(), 1);
    // A three-letter abbreviation of the file is kept with four places.
    EXPECT_EQ(form.JournalIndex.front().first, QStringLiteral("NAT_"));

    // Cancel changes nothing.
    const TUserOptions before = form.BibSettings;
    fx.Settings->Accept = false;
    fx.Settings->Fill = [](TScriptedSettingsDialog &d) { d.edOwner->setText(QStringLiteral("Mallory")); };
    form.btnOptionsClick();
    EXPECT_EQ(form.BibSettings, before);
}
