// The PDF commands of the window: viewing, attaching a file, moving downloads into the
// repository, copying the documents of marked entries.

#include "FormFixture.h"

#include "entrylist/EntryList.h"
#include "entrylist/EntryListModel.h"
#include "entrylist/EntryListView.h"
#include "entrypages/EntryViewPage.h"
#include "entrypages/SelectionsPage.h"
#include "pdf/SelectFromListDialog.h"
#include "pdf/StatusWindow.h"

#include <QAction>
#include <QApplication>
#include <QDateTime>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <ostream>

using TP = TScriptedPrompter;
using namespace Qt::StringLiterals;
using lorvex::test::readFileBytes;

// Must be in QString's own namespace, the global one, for GoogleTest to find it; inside the
// unnamed namespace below it would be missed. It prints QString values in failed comparisons as
// quoted text.
static void PrintTo(const QString &Text, std::ostream *Out)
{
    *Out << '"' << Text.toStdString() << '"';
}

namespace {

// The text starts with the PDF signature. MoveDownloadsReportsEveryFile sets it against an
// "<html>" file, which is reported as an error.
const QByteArray kPdf = "%PDF-1.4 document";

// One entry for each way of filing: a known journal with a document, a journal that is not in the
// list, a key without a dash, and a book with a document. The four backslashes in the source are
// two in the file.
const QByteArray kPdfBib = "@article{PRL-0012-000123,\r\n  journal = {Phys. Rev. Lett.},\r\n"
                           "  volume = {12},\r\n  pages = {123--130},\r\n"
                           "  file = {0012-000123.pdf:PRL\\\\0012-000123.pdf:PDF},\r\n}\r\n"
                           "@article{UNK-0001-000001,\r\n  journal = {Unknown J.},\r\n}\r\n"
                           "@article{nodash,\r\n  journal = {Phys. Rev. Lett.},\r\n}\r\n"
                           "@book{b1,\r\n  title = {T},\r\n  file = {b.pdf:b.pdf:PDF},\r\n}\r\n";

// The report list: records what it was asked to show.
class TRecordingList : public TSelectFromListDialog
{
public:
    using TSelectFromListDialog::TSelectFromListDialog;
    int Runs = 0;
    QStringList Shown;

protected:
    // Returns at once instead of waiting for a user. The lines are copied here because they are
    // what the dialog would show at this moment.
    int RunModal() override
    {
        ++Runs;
        Shown = Lines();
        return Accepted;
    }
};

// Every folder on one made-up disk kind, except those below FatPrefix.
class TFakeDisks : public TFileSystemProbe
{
public:
    // While this is empty, all paths lie on one and the same disk.
    QString FatPrefix;
    QString FileSystemType(const QString &Path) const override
    {
        // The test for an empty prefix is needed because every string starts with the empty one;
        // without it every folder would count as FAT.
        return !FatPrefix.isEmpty() && Path.startsWith(FatPrefix) ? u"vfat"_s : u"ntfs3"_s;
    }
    QString MountPoint(const QString &Path) const override
    {
        // Has to use the same condition as FileSystemType(), so that a path's disk kind and mount
        // point always belong together.
        return !FatPrefix.isEmpty() && Path.startsWith(FatPrefix) ? FatPrefix : u"/"_s;
    }
};

// A window with kPdfBib loaded and the three PDF folders below its temporary folder.
struct TPdfForm : TLoadedForm
{
    TEntryViewPage *Page = nullptr;
    TRecordingList *Report = nullptr;
    TFakeDisks *Disks = nullptr;
    // These initialisers call Path(), which works because the base class is fully constructed
    // before the members here are set.
    QString Root = Path(u"pdf"_s), Download = Path(u"download"_s), Local = Path(u"local"_s);

    TPdfForm()
    {
        // Only the settings and the three empty folders are made here. Each test puts in the
        // documents it needs.
        F->BibSettings.PdfRoot = Root;
        F->BibSettings.PdfDownload = Download;
        F->BibSettings.PdfLocal = Local;
        for (const QString &d : {Root, Download, Local})
            QDir().mkpath(d);
        F->LoadBibFile(Write(u"docs/pdf.bib"_s, kPdfBib));
        // The form's own dialog is replaced at once by the recording one, so that a report never
        // waits for a click.
        delete F->SelectFromListDialog;
        F->SelectFromListDialog = Report = new TRecordingList(F);
        auto disks = std::make_unique<TFakeDisks>();
        // The plain pointer is taken before the move, since the unique_ptr is empty afterwards.
        // The form owns the probe from then on; Disks only lets a test change its prefix.
        Disks = disks.get();
        F->FileSystemProbe = std::move(disks);
        Page = F->EntryView;
        Prompter->Clear();
    }

    // Makes the entry active and fills the page from it, so the PDF box shows the entry's own
    // reference again. The key must exist, as the result of FindKey() is used unchecked.
    TBibItem *Show(const QString &key)
    {
        TBibItem *item = F->BibRep->ReadItem(F->BibRep->FindKey(key));
        F->SetActiveEntry(item);
        F->LoadEntryControls(true);
        return item;
    }
    // Writes a file that is one day plus ageSeconds old. A greater ageSeconds means an older file:
    // of two files put with 0 and 100, the first is 100 seconds newer.
    QString Put(const QString &rel, const QByteArray &data = kPdf, qint64 ageSeconds = 0)
    {
        const QString p = Write(rel, data);
        // setFileTime() works only on an open file, so the file is opened again after it has been
        // written. Writing later would set the time back to now.
        QFile f(p);
        f.open(QIODevice::ReadWrite);
        f.setFileTime(QDateTime::currentDateTime().addSecs(-86400 - ageSeconds),
                      QFileDevice::FileModificationTime);
        return p;
    }
};

} // namespace

TEST(HauptFormPdf, ViewPdfOpensOrOffersToRemoveTheReference)
{
    TPdfForm fx;
    const QString inRoot = fx.Put(u"pdf/Journals/PRL/0012-000123.pdf"_s);
    const QString absolute = fx.Put(u"elsewhere/x.pdf"_s);
    const QString program = fx.Put(u"elsewhere/run.sh"_s, "#!/bin/sh\n");
    // The file is marked as executable, and its reference below still calls it a PDF. It must be
    // refused all the same.
    QFile::setPermissions(program, QFile::permissions(program) | QFileDevice::ExeOwner);
    // No folder holds this document; the question then names the path below the local folder.
    const QString missing = fx.Local + u"/Journals/PRL/0099-000001.pdf"_s;
    const struct
    {
        // The cases write the separator as two backslashes, one backslash or a slash, and all
        // three lead to the same kind of path below Journals.
        QString Reference;
        bool Answer;          // to "Remove reference?"
        QString Opened;       // handed to the desktop
        QStringList Errors;   // shown before
        QString Asked;        // the path in the question, empty for none
        // "=" stands for an unchanged box and an empty string for a cleared one. The box is
        // cleared only where the question was asked and answered with yes.
        QString BoxAfterward; // the PDF box afterwards
    } cases[] = {
        {u"0012-000123.pdf:PRL\\\\0012-000123.pdf:PDF"_s, true, inRoot, {}, {}, u"="_s},
        {u"x.pdf:"_s + absolute + u":pdf"_s, true, absolute, {}, {}, u"="_s},
        {u"0099-000001.pdf:PRL\\0099-000001.pdf:PDF"_s, false, {}, {}, missing, u"="_s},
        {u"0099-000001.pdf:PRL/0099-000001.pdf:PDF"_s, true, {}, {}, missing, QString()},
        {u"paper.doc"_s, true, {}, {u"No PDF file specified:\r\npaper.doc"_s}, u"paper.doc"_s, QString()},
        {u"run:"_s + program + u":PDF"_s,
         true,
         {},
         {u"This file is not opened, it could be a program:\r\n"_s + program},
         {},
         u"="_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Reference.toStdString());
        // Loads the entry again for each case, so that a reference removed in the case before does
        // not carry over.
        fx.Show(u"PRL-0012-000123"_s);
        fx.Page->SetPdfReference(c.Reference);
        fx.Prompter->Clear();
        fx.Prompter->Answer(c.Answer);
        fx.Page->btnViewPdf->click();
        // An empty Opened means that nothing at all may be handed to the desktop, so the expected
        // list is empty and not a list with one empty string.
        EXPECT_EQ(fx.Prompter->Texts(TP::pkOpenDocument),
                  c.Opened.isEmpty() ? QStringList{} : QStringList{c.Opened});
        EXPECT_EQ(fx.Prompter->Texts(TP::pkError), c.Errors);
        EXPECT_EQ(fx.Prompter->Texts(TP::pkAsk),
                  c.Asked.isEmpty()
                      ? QStringList{}
                      : QStringList{u"PDF file not found:\r\n"_s + c.Asked + u"\r\nRemove reference?"_s});
        const QString after = c.BoxAfterward == u"="_s ? c.Reference : c.BoxAfterward;
        EXPECT_EQ(fx.Page->edPdf->text(), after);
        EXPECT_TRUE(fx.Page->Panel().Pdf.Typed); // the entry takes it on the next update
        // The two buttons exclude each other: viewing needs a reference, attaching a file needs an
        // empty box.
        EXPECT_EQ(fx.Page->btnViewPdf->isEnabled(), !after.isEmpty());
        EXPECT_EQ(fx.Page->btnImportPdf->isEnabled(), after.isEmpty());
    }

    // A double click on the box views too; the entry's own reference is loaded with the entry.
    fx.Show(u"PRL-0012-000123"_s);
    EXPECT_FALSE(fx.Page->btnImportPdf->isEnabled());
    fx.Prompter->Clear();
    // The box holds the reference from the bibliography here, with its doubled backslash, and
    // still leads to the file in the repository.
    QTest::mouseDClick(fx.Page->edPdf, Qt::LeftButton);
    EXPECT_EQ(fx.Prompter->Texts(TP::pkOpenDocument), QStringList{inRoot});
    // Without an entry both buttons are off.
    fx.F->SetActiveEntry(nullptr);
    fx.F->LoadEntryControls(true);
    // Checked apart from the loop, because with an entry shown one of the two buttons is always on
    // there.
    EXPECT_FALSE(fx.Page->btnViewPdf->isEnabled());
    EXPECT_FALSE(fx.Page->btnImportPdf->isEnabled());
}

TEST(HauptFormPdf, ImportPdfFilesTheChosenFileByJournalOrType)
{
    const struct
    {
        QString Key, Chosen;
        bool DownloadExists;
        // The folder comes from the entry: journals go to Journals under their abbreviation, or
        // "misc" if the journal is unknown, and a book goes to Other/book. For PRL-0012-000123 the
        // name is the part of the key after "PRL-", which gives PRL/0012-000123.pdf.
        QString Stored;    // below the base folder used
        // The reference leaves out the base folder and "Journals" or "Other". It therefore stays
        // valid when the document moves from the download folder to the repository.
        QString Reference; // written into the PDF box
    } cases[] = {
        {u"PRL-0012-000123"_s, u"paper.pdf"_s, true, u"download/Journals/PRL/0012-000123.pdf"_s,
         u"0012-000123.pdf:PRL\\0012-000123.pdf:PDF"_s},
        {u"UNK-0001-000001"_s, u"p.pdf"_s, true, u"download/Journals/misc/0001-000001.pdf"_s,
         u"0001-000001.pdf:misc\\0001-000001.pdf:PDF"_s},
        // A key without journal part: the file keeps its name instead of becoming ".pdf".
        {u"nodash"_s, u"own name.pdf"_s, true, u"download/Journals/PRL/own name.pdf"_s,
         u"own name.pdf:PRL\\own name.pdf:PDF"_s},
        {u"b1"_s, u"Book.PDF"_s, true, u"download/Other/book/Book.PDF"_s, u"Book.PDF:book\\Book.PDF:PDF"_s},
        // No download folder: the local folder takes the file.
        {u"b1"_s, u"Book.pdf"_s, false, u"local/Other/book/Book.pdf"_s, u"Book.pdf:book\\Book.pdf:PDF"_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Key.toStdString());
        TPdfForm fx;
        if (!c.DownloadExists)
            QDir(fx.Download).removeRecursively();
        // The file's name is part of its content, so the comparison below shows that it was the
        // chosen file that was stored.
        const QByteArray content = kPdf + c.Chosen.toUtf8();
        const QString chosen = fx.Put(u"picked/"_s + c.Chosen, content);
        fx.Show(c.Key);
        // A click on a disabled button does nothing, and the button is off while the box holds a
        // reference.
        if (fx.Page->btnImportPdf->isEnabled() == false) // the book has a reference: clear it first
            fx.Page->SetPdfReference(QString());
        // This answers the file chooser, so it has to be set before the click.
        fx.Prompter->Answer(chosen);
        fx.Page->btnImportPdf->click();
        EXPECT_EQ(fx.Prompter->Titles(TP::pkOpenFile), QStringList{u"Select PDF file"_s});
        EXPECT_EQ(fx.Prompter->Texts(TP::pkError), QStringList{});
        EXPECT_EQ(readFileBytes(fx.Path(c.Stored)), content);
        EXPECT_EQ(fx.Page->edPdf->text(), c.Reference);
        EXPECT_TRUE(fx.Page->Panel().Pdf.Typed);
        EXPECT_TRUE(fx.Page->btnViewPdf->isEnabled());
        EXPECT_FALSE(fx.Page->btnImportPdf->isEnabled());
        // The folder of the chosen file is remembered, not the folder it was stored in.
        EXPECT_EQ(fx.F->LastPath, fx.Path(u"picked"_s));
    }
}

TEST(HauptFormPdf, ImportPdfStopsWhenTheFolderCannotBeMade)
{
    TPdfForm fx;
    // A plain file takes the name of the folder, so no folder can be made below it.
    fx.Write(u"download/Journals"_s, "a file where the kind folder should be");
    fx.Show(u"UNK-0001-000001"_s);
    fx.Prompter->Answer(fx.Put(u"picked/p.pdf"_s));
    fx.Page->btnImportPdf->click();
    EXPECT_EQ(fx.Prompter->Texts(TP::pkError),
              QStringList{u"Could not create directory:\r\n"_s + fx.Download + u"/Journals/misc"_s});
    // The reference must not be written when the file could not be stored, or the entry would
    // point to nothing.
    EXPECT_EQ(fx.Page->edPdf->text(), QString());
    // Cancel in the file chooser changes nothing either.
    fx.Prompter->Clear();
    fx.Page->btnImportPdf->click();
    EXPECT_EQ(fx.Prompter->Texts(TP::pkError), QStringList{});
    // Neither the failed attempt nor the cancelled one may mark the box as typed, since the entry
    // would then take the box over.
    EXPECT_FALSE(fx.Page->Panel().Pdf.Typed);
}

TEST(HauptFormPdf, MoveDownloadsReportsEveryFile)
{
    TPdfForm fx;
    // Three outcomes are set up: a download 100 seconds newer than its repository copy replaces
    // it, an older one is only removed, and one without PDF content is an error and stays where it
    // is.
    fx.Put(u"download/Journals/PRL/0012-000123.pdf"_s, kPdf + " new", 0);
    fx.Put(u"pdf/Journals/PRL/0012-000123.pdf"_s, kPdf, 100);
    fx.Put(u"download/Journals/PRL/0012-000124.pdf"_s, kPdf, 3601); // an hour older than...
    fx.Put(u"pdf/Journals/PRL/0012-000124.pdf"_s, kPdf, 0);         // ...its repository copy
    fx.Put(u"download/Journals/OL/0001-000001.pdf"_s, "<html>");

    // The first run declines the question: no report appears and the download is still there for
    // the second run.
    fx.Prompter->Answer(false);
    fx.F->itmMovePdf->trigger();
    EXPECT_EQ(fx.Report->Runs, 0);
    EXPECT_TRUE(QFileInfo::exists(fx.Download + u"/Journals/PRL/0012-000123.pdf"_s));

    fx.Prompter->Clear();
    fx.Prompter->Answer(true);
    fx.F->itmMovePdf->trigger();
    EXPECT_EQ(
        fx.Prompter->Texts(TP::pkAsk),
        QStringList{u"To move PDF files from download folders to repository\r\nyou need write permissions "
                    "to the repository folders!\r\nContinue?"_s});
    EXPECT_EQ(fx.Report->Runs, 1);
    EXPECT_EQ(fx.Report->windowTitle(), u"Moved PDF files"_s);
    EXPECT_EQ(fx.Report->laDescription->text(), u"Status:"_s);
    // The extra parentheses are needed because the preprocessor would otherwise split the macro's
    // arguments at the commas inside the braces. The headline counts the two PDF files, with the
    // third file given as the error.
    EXPECT_EQ(fx.Report->Shown,
              (QStringList{u"2 files found - 1 error"_s, u"* Error: Journals/OL/0001-000001.pdf"_s,
                           u"Journals/PRL/0012-000123.pdf"_s,
                           u"removed, repository copy is as new: Journals/PRL/0012-000124.pdf"_s}));
    EXPECT_EQ(readFileBytes(fx.Root + u"/Journals/PRL/0012-000123.pdf"_s), kPdf + " new");
    // A file with an error is left in place, so nothing is lost that did not reach the repository.
    EXPECT_TRUE(QFileInfo::exists(fx.Download + u"/Journals/OL/0001-000001.pdf"_s));
    // The status window is closed again once the move is done; its title shows that it was used.
    EXPECT_FALSE(fx.F->StatusWindow->isVisible());
    EXPECT_EQ(fx.F->StatusWindow->windowTitle(), u"Moving PDF files"_s);
}

TEST(HauptFormPdf, MoveAllowsAnHourBetweenFatAndOtherDisks)
{
    // One hour and one second newer: the same document seen from a disk that keeps local time.
    for (const bool fat : {true, false}) {
        TPdfForm fx;
        // The files really lie on the same disk; only the probe says otherwise. With the prefix
        // set, the download folder counts as vfat and the repository as ntfs3.
        fx.Disks->FatPrefix = fat ? fx.Download : QString();
        fx.Put(u"download/Journals/PRL/0012-000123.pdf"_s, kPdf + " new", 0);
        // The download is 3601 seconds newer. Between FAT and another disk this still counts as
        // the same age, so the repository keeps its copy; on equal disks the newer download
        // replaces it.
        fx.Put(u"pdf/Journals/PRL/0012-000123.pdf"_s, kPdf, 3601);
        fx.Prompter->Answer(true);
        fx.F->itmMovePdfClick();
        EXPECT_EQ(readFileBytes(fx.Root + u"/Journals/PRL/0012-000123.pdf"_s), fat ? kPdf : kPdf + " new")
            << fat;
        // The download is gone in both cases, whether it was moved or found to be no newer.
        EXPECT_FALSE(QFileInfo::exists(fx.Download + u"/Journals/PRL/0012-000123.pdf"_s));
    }
}

TEST(HauptFormPdf, CopyPdfOfMarkedEntries)
{
    const struct
    {
        const char *Target; // below the temporary folder
        // The second number counts the marked entries, the first the files copied. "nodash" has no
        // document, so three marked entries give at most two files.
        QString Info;
        QStringList Copied; // below the target
    } cases[] = {
        {"copies", u"2 PDF files from 3 copied to"_s, {u"PRL/0012-000123.pdf"_s, u"b.pdf"_s}},
        // The repository's own article folder: its article is not copied onto itself.
        {"pdf/Journals", u"1 PDF files from 3 copied to"_s, {u"b.pdf"_s}},
    };
    for (const auto &c : cases) {
        TPdfForm fx;
        // One document lies in the repository and the other in the download folder, so the copy
        // has to search more than one base folder.
        fx.Put(u"pdf/Journals/PRL/0012-000123.pdf"_s);
        fx.Put(u"download/Other/b.pdf"_s);
        for (const char *key : {"PRL-0012-000123", "b1", "nodash"})
            fx.F->BibRep->ReadItem(fx.F->BibRep->FindKey(QString::fromLatin1(key)))->Selected = true;
        const QString target = fx.Path(QString::fromLatin1(c.Target));
        QDir().mkpath(target);
        fx.Prompter->Answer(target);
        // Sends the page's own signal, so the connection between the page and the window is tested
        // as well.
        emit fx.F->SelectionsPage->copyPdfRequested();
        EXPECT_EQ(fx.Prompter->Titles(TP::pkFolder), QStringList{u"Select folder for PDF copy"_s});
        EXPECT_EQ(fx.Prompter->Calls().front().Extra.value(0), fx.Local);
        EXPECT_EQ(fx.Prompter->Texts(TP::pkInfo), QStringList{c.Info + u"\r\n"_s + target});
        // The article keeps its journal folder below the target, while b.pdf has none in its
        // reference and lands directly in it.
        for (const QString &copied : c.Copied)
            EXPECT_EQ(readFileBytes(target + u'/' + copied), kPdf) << copied.toStdString();
    }
}

TEST(HauptFormPdf, ListPdfColumnViewsOrRemovesTheReference)
{
    // b1 refers to b.pdf below the "Other" folders; Present puts it into the download folder.
    const struct
    {
        bool Present, Answer;
        // The reference is lost only if the file is missing and the question is answered with yes.
        bool Kept;
    } cases[] = {{true, true, true}, {false, false, true}, {false, true, false}};
    for (const auto &c : cases) {
        TPdfForm fx;
        const QString doc = fx.Download + u"/Other/b.pdf"_s;
        if (c.Present)
            fx.Put(u"download/Other/b.pdf"_s);
        // The window has to be shown so that the list is laid out and the cell has a real position
        // to click on.
        fx.F->show();
        TEntryList &list = *fx.F->EntryList;
        list.SetColumns({{u"file"_s, 30, 0}});
        TBibItem *item = fx.F->BibRep->ReadItem(fx.F->BibRep->FindKey(u"b1"_s));
        // The "file" column is the only one set, yet its index is 1, because column 0 comes before
        // the configured ones.
        const QModelIndex cell = list.Model->index(fx.F->FindEntryRow(item->Index), 1);
        fx.Prompter->Answer(c.Answer);
        // The click goes to the viewport, which is where an item view takes its mouse events;
        // visualRect() gives positions in the same coordinates.
        QTest::mouseClick(list.lvEntries->viewport(), Qt::LeftButton, {},
                          list.lvEntries->visualRect(cell).center());
        // Lets anything the click has queued run before the results are checked.
        QCoreApplication::processEvents();
        SCOPED_TRACE(testing::Message() << c.Present << c.Answer);
        EXPECT_EQ(fx.Prompter->Texts(TP::pkOpenDocument), c.Present ? QStringList{doc} : QStringList{});
        EXPECT_EQ(fx.Prompter->Texts(TP::pkAsk).size(), c.Present ? 0 : 1);
        EXPECT_EQ(item->GetField(u"file"_s).isEmpty(), !c.Kept);
        // Removing the reference from the list changes the entry at once and so marks the
        // bibliography as changed. Viewing or declining does not.
        EXPECT_EQ(fx.F->Changed, !c.Kept);
        EXPECT_EQ(fx.Page->edPdf->text(), item->GetField(u"file"_s)); // the page shows the entry as it is
    }
}

// Pictures for a look by eye: LORVEX_SHOT_DIR=folder writes pdf-status.png and pdf-moved.png
// there (run under xvfb-run with QT_QPA_PLATFORM=xcb for the real fonts).
TEST(HauptFormPdf, Screenshot)
{
    const QString dir = qEnvironmentVariable("LORVEX_SHOT_DIR");
    // Without the variable the test is reported as skipped, so a normal run writes no pictures.
    if (dir.isEmpty())
        GTEST_SKIP() << "LORVEX_SHOT_DIR not set";
    TPdfForm fx;
    TStatusWindow &status = *fx.F->StatusWindow;
    status.Start(u"Moving PDF files"_s, u"File:"_s, true);
    status.SetText(u"Journals/PRL/0012-000123.pdf"_s);
    // Pending layout and paint events have to run first, or the picture could show a half-built
    // window.
    QApplication::processEvents();
    status.grab().save(dir + u"/pdf-status.png"_s);
    status.Finish();

    // A plain dialog, filled by hand with the lines that MoveDownloadsReportsEveryFile expects, so
    // no files have to be moved for the picture.
    TSelectFromListDialog list;
    list.show();
    list.lbItems->addItems({u"2 files found - 1 error"_s, u"* Error: Journals/OL/0001-000001.pdf"_s,
                            u"Journals/PRL/0012-000123.pdf"_s,
                            u"removed, repository copy is as new: Journals/PRL/0012-000124.pdf"_s});
    list.setWindowTitle(u"Moved PDF files"_s);
    list.laDescription->setText(u"Status:"_s);
    QApplication::processEvents();
    list.grab().save(dir + u"/pdf-moved.png"_s);
}
