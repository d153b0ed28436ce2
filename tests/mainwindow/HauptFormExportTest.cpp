// "Start export" on the window: the save dialog, the replace/append choice, the folder
// chooser for the PDF copies and the report, all through the scripted prompter.

#include "FormFixture.h"
#include "entrypages/SelectionsPage.h"

#include <gtest/gtest.h>

using TP = TScriptedPrompter;
using namespace Qt::StringLiterals;

namespace {

// Loaded form with entries 0 and 3 of its four marked, so an export through it writes k1 and b1
// and reports "2 entries".
struct TExportForm : TLoadedForm
{
    TExportForm()
    {
        for (int i = 0; i < F->BibRep->ItemCount(); ++i)
            F->BibRep->ReadItem(i)->Selected = i == 0 || i == 3; // k1 and b1
    }
    // Creates the export folder but not the file, so a test begins with a missing target unless it
    // writes one itself. Only "export" is created, so a different name must still lie directly in
    // that folder.
    QString Target(const QString &name = u"export/out.bib"_s)
    {
        QDir().mkpath(Path(u"export"_s));
        return Path(name);
    }
};

} // namespace

TEST(ExportClick, NewFileAsksNoOverwriteQuestionAndReports)
{
    TExportForm fx;
    THauptForm &form = *fx.F;
    const QString target = fx.Target();
    // A single answer is enough: the path goes to the save dialog, and because the file doesn't
    // exist yet no replace/append choice follows. The second recorded call is the report.
    fx.Prompter->Answer(target);
    form.btnExportClick();

    ASSERT_EQ(fx.Prompter->Calls().size(), 2u);
    const auto &save = fx.Prompter->Calls()[0];
    EXPECT_EQ(save.Kind, TP::pkSaveFile);
    EXPECT_EQ(save.Title, u"Export to BibTex file"_s);
    EXPECT_EQ(save.Text, u"BibTex files|*.bib|all|*.*"_s);
    EXPECT_EQ(save.Extra, (QStringList{form.BibSettings.UserDir, u"bib"_s, u"no overwrite question"_s}));
    EXPECT_EQ(fx.Prompter->Texts(TP::pkInfo), QStringList{u"2 entries exported to\r\n"_s + target});

    // Reads the result back with a separate TBibData, so the checks see what is on disk and not
    // the form's own list.
    TBibData out(QString(), false);
    ASSERT_TRUE(out.LoadFromFile(target));
    EXPECT_EQ(out.ItemCount(), 2);
    EXPECT_EQ(out.GetKey(0), u"k1"_s);
    EXPECT_EQ(out.GetKey(1), u"b1"_s);
    EXPECT_TRUE(lorvex::test::readFileBytes(target).startsWith(
        (u"% This file was last modified with "_s + form.ProgVersName).toUtf8()));
    // The open bibliography and its marks are as they were.
    EXPECT_FALSE(form.Changed);
    EXPECT_TRUE(form.BibRep->ReadItem(0)->Selected);
}

TEST(ExportClick, ExistingFileOffersReplaceAppendCancel)
{
    TExportForm fx;
    THauptForm &form = *fx.F;
    const QString target = fx.Target();
    // The old file deliberately uses the key k1 as well, so appending has to cope with a key that
    // is then there twice.
    const QByteArray old = "@misc{k1,\r\n  title = {Old},\r\n}\r\n";
    ASSERT_TRUE(lorvex::test::writeFileBytes(target, old));

    // Cancel: nothing written, no report.
    fx.Prompter->Answer(target).Answer(-1);
    form.btnExportClick();
    ASSERT_EQ(fx.Prompter->Calls().size(), 2u);
    const auto &choice = fx.Prompter->Calls()[1];
    EXPECT_EQ(choice.Kind, TP::pkSelect);
    EXPECT_EQ(choice.Title, form.windowTitle());
    EXPECT_EQ(choice.Text, u"Bib file already exists:\r\n"_s + target + u"!"_s);
    EXPECT_EQ(choice.Extra, (QStringList{u"Replace"_s, u"Append"_s}));
    EXPECT_EQ(lorvex::test::readFileBytes(target), old);

    // Append: the old k1 stays first, the exported k1 and b1 follow.
    fx.Prompter->Clear();
    fx.Prompter->Answer(target).Answer(1);
    form.btnExportClick();
    TBibData out(QString(), false);
    ASSERT_TRUE(out.LoadFromFile(target));
    // One old entry plus two exported ones gives three: appending neither merges nor drops the
    // second k1.
    ASSERT_EQ(out.ItemCount(), 3);
    EXPECT_EQ(out.GetItemField(0, u"title"_s), u"Old"_s);
    EXPECT_EQ(out.GetKey(1), u"k1"_s);
    EXPECT_EQ(out.GetKey(2), u"b1"_s);

    // Replace: only the exported entries.
    fx.Prompter->Clear();
    fx.Prompter->Answer(target).Answer(0);
    form.btnExportClick();
    // Loads into the same object that held three entries; a count of 2 also relies on LoadFromFile
    // discarding what was there before.
    ASSERT_TRUE(out.LoadFromFile(target));
    EXPECT_EQ(out.ItemCount(), 2);
    EXPECT_EQ(fx.Prompter->Texts(TP::pkInfo), QStringList{u"2 entries exported to\r\n"_s + target});
}

TEST(ExportClick, FailedReadShowsTheMessageAndNoReport)
{
    TExportForm fx;
    THauptForm &form = *fx.F;
    const QString target = fx.Target(u"export/binary.bib"_s);
    // The explicit length is needed because of the zero byte inside the title: built from the
    // literal alone, the array would end right after "{a" and the case would not be tested.
    const QByteArray bytes("@misc{x,\r\n  title = {a\0b},\r\n}\r\n", 30);
    ASSERT_TRUE(lorvex::test::writeFileBytes(target, bytes));
    // Chooses "Append", which has to take over the existing entries. When they can't be read, the
    // export must stop before writing, or the old content would be lost.
    fx.Prompter->Answer(target).Answer(1);
    form.btnExportClick();
    ASSERT_EQ(fx.Prompter->Texts(TP::pkError).size(), 1);
    EXPECT_TRUE(fx.Prompter->Texts(TP::pkError)[0].contains(target));
    EXPECT_TRUE(fx.Prompter->Texts(TP::pkInfo).isEmpty());
    EXPECT_EQ(lorvex::test::readFileBytes(target), bytes);
}

TEST(ExportClick, OpenBibliographyIsNoTarget)
{
    TExportForm fx;
    THauptForm &form = *fx.F;
    // The 0 would mean "Replace" and is queued as a probe: if the export got as far as the choice,
    // it would use up this answer and overwrite the open file.
    fx.Prompter->Answer(fx.Bib).Answer(0);
    form.btnExportClick();
    EXPECT_EQ(fx.Prompter->Texts(TP::pkError).size(), 1);
    EXPECT_EQ(fx.Prompter->PendingAnswers(), 1); // the replace/append choice was never asked
    EXPECT_EQ(lorvex::test::readFileBytes(fx.Bib), SmallBib);
}

TEST(ExportClick, PdfFolderChooserStartsAtLocalFolderElseAtTheExportFile)
{
    TExportForm fx;
    THauptForm &form = *fx.F;
    form.ExportIncludePdf = true;
    const QString target = fx.Target();

    // No local folder: the chooser starts beside the export file; cancelling it keeps the
    // report's first part.
    form.BibSettings.PdfLocal.clear();
    // No answer is queued for the folder chooser, which counts as cancelling it. The target is
    // new, so the chooser is call 1, directly after the save dialog.
    fx.Prompter->Answer(target);
    form.btnExportClick();
    ASSERT_EQ(fx.Prompter->Titles(TP::pkFolder), QStringList{u"Select folder for PDF export"_s});
    EXPECT_EQ(fx.Prompter->Calls()[1].Extra.value(0), QFileInfo(target).absolutePath());
    EXPECT_EQ(fx.Prompter->Texts(TP::pkInfo), QStringList{u"2 entries exported to\r\n"_s + target});

    // With a local folder it starts there; a chosen folder adds the count of copies.
    const QString local = fx.Path(u"local"_s);
    const QString copies = fx.Path(u"copies"_s);
    QDir().mkpath(copies);
    form.BibSettings.PdfLocal = local;
    fx.Prompter->Clear();
    // The first export has created the target, so the choice now comes between the save dialog and
    // the folder chooser: path, 0 for "Replace", then the folder. With the report that makes four
    // calls.
    fx.Prompter->Answer(target).Answer(0).Answer(copies);
    form.btnExportClick();
    const auto &calls = fx.Prompter->Calls();
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_EQ(calls[2].Kind, TP::pkFolder);
    EXPECT_EQ(calls[2].Extra.value(0), local);
    // The second part of the report appears as soon as a folder is chosen, even when the number of
    // copies is 0.
    EXPECT_EQ(fx.Prompter->Texts(TP::pkInfo), QStringList{u"2 entries exported to\r\n"_s + target +
                                                          u"\r\n0 PDF files copied to\r\n"_s + copies});
}

TEST(ExportClick, StartExportOfTheSelectionsPageTakesItsTwoBoxes)
{
    TExportForm fx;
    THauptForm &form = *fx.F;
    form.SelectionsPage->cbMetaInfo->setChecked(false);
    form.SelectionsPage->cbPdfFiles->setChecked(true);
    EXPECT_FALSE(form.SelectionsPage->cbMetaInfo->toolTip().isEmpty());
    // The save dialog is cancelled: only the flags are taken over.
    emit form.SelectionsPage->exportRequested();
    EXPECT_FALSE(form.ExportIncludeMeta);
    EXPECT_TRUE(form.ExportIncludePdf);
    ASSERT_EQ(fx.Prompter->Calls().size(), 1u);
    EXPECT_EQ(fx.Prompter->Calls()[0].Kind, TP::pkSaveFile);
}
