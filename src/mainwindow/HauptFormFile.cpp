// File commands of the main window: load, new, open, save, save as, recent files.

#include "mainwindow/HauptForm.h"

#include "entrylist/EntryList.h"
#include "entrylist/core/ColumnSettings.h"
#include "entrypages/EntryTypeDialog.h"
#include "mainwindow/LoadErrorDialog.h"
#include "util/IniFile.h"

#include <QAction>
#include <QCoreApplication>
#include <QCursor>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QToolButton>

// Opens, creates, saves and closes bibliographies, and keeps the file label, the column settings
// and the recent-file menus in step. Commands that replace the open bibliography first call
// CloseBibFile and stop if it returns false; only then does the session load or start a file.
// RepName, Loaded and Changed are the shared state: an empty RepName with Loaded set is a new
// bibliography without a file, while Loaded unset means nothing is open.
void THauptForm::ShowFileName()
{
    if (!Loaded && RepName.isEmpty()) {
        laBibFile->clear();
        laBibFile->setToolTip(QString());
    } else if (RepName.isEmpty()) {
        laBibFile->setText(tr("<New BibTex file>"));
        laBibFile->setToolTip(QString());
    } else {
        laBibFile->setText(ShortenPath(RepName));
        laBibFile->setToolTip(RepName);
    }
    UpdateStatus();
}

// With /home/u/refs/a.bib open this gives /home/u/refs; without a file name it falls back to the
// user folder.
QString THauptForm::StartFolder() const
{
    if (RepName.isEmpty())
        return BibSettings.UserDir;
    const QFileInfo info(RepName);
    return info.isDir() ? info.absoluteFilePath() : info.absolutePath();
}

QString THauptForm::BibFilter() const
{
    // Pairs of caption and pattern, here "BibTex files" with *.bib and "all" with *.*.
    return tr("BibTex files|*.%1|all|*.*").arg(QStringLiteral("bib"));
}

void THauptForm::LoadBibFile(const QString &FileName)
{
    // A large file takes a while: the user sees what is going on rather than a dead window.
    const TBusyScope busy(*this, tr("Loading %1 ...").arg(QFileInfo(FileName).fileName()));
    // The file's columns and stored field names: the columns go to the list, the names to
    // the session. The session then reads the file; the list and the tree follow it.
    lorvex::entrylist::TColumnSettings settings;
    {
        const TIniFile rd(RdIniName);
        settings = lorvex::entrylist::ReadColumnSettings(rd, FileName);
    }
    // The columns are set before the session reads the file, because the list follows the session
    // and would otherwise fill with the previous file's columns.
    EntryList->SetColumns(settings.Columns);
    const bool read = Session->LoadFromFile(FileName, settings.FieldNames);
    ShowFileName();
    if (!read) {
        const QString why = Session->LastError();
        Prompter().ShowError(why.isEmpty() ? tr("File not found: %1").arg(FileName) : why);
    }
    // Also runs after a failed read, so the pickers and the marked count match what the session
    // holds now.
    FillMetaPickers();
    UpdateMarkedCount();
    if (!BibRep->LoadErrors.empty())
        LoadErrorDialog->ShowErrors(*BibRep);
    if (Loaded && !BibRep->LoadWarning().isEmpty())
        Prompter().ShowInfo(BibRep->LoadWarning(), FileName);
}

// Returns true when the caller may replace the bibliography; it does not empty the session itself.
// The column settings are written first, so they are kept even if the user then cancels, and a
// failure to write them does not stop the closing.
bool THauptForm::CloseBibFile()
{
    if (!RepName.isEmpty()) {
        TIniFile ini(IniName);
        WriteColumnSettings(ini, RepName);
        if (ini.Modified() && !ini.UpdateFile())
            Prompter().ShowError(
                tr("Could not write the settings file %1:\r\n%2").arg(IniName, ini.LastError()));
    }
    // Must come before the test of Changed: saving a pending entry edit marks the bibliography as
    // changed, and that edit would otherwise be lost without a question.
    CheckEntrySaved(QCursor::pos());
    if (!Changed)
        return true;
    // Cancel (also Esc and the window frame) keeps the bibliography open and unchanged.
    const TPrompter::TAnswer answer = Prompter().AskYesNoCancel(tr("Save modified BibTex file?"), Caption());
    if (answer == TPrompter::anCancel)
        return false;
    if (answer == TPrompter::anNo)
        return true;
    bbSaveClick();
    // A failed or cancelled save keeps the bibliography, so no change is lost.
    return !Changed;
}

void THauptForm::StartNewFile()
{
    Session->NewFile(); // the list and the tree follow
    ShowFileName();
    UpdateMarkedCount();
}

void THauptForm::itmNewClick()
{
    if (!CloseBibFile())
        return;
    const int choice = Prompter().Select(
        tr("Create new BibTex file"),
        tr("Assign fields from %1\r\nor reset to default?").arg(QFileInfo(RepName).fileName()),
        {tr("Assign"), tr("Reset")});
    if (choice < 0)
        return;
    // Choice 0 keeps the present fields and columns for the new file. Choice 1 replaces both, but
    // only after the types are confirmed, so cancelling there leaves everything as it was.
    if (choice == 1) {
        TEntryTypes types = entryTypeBit(etArticle);
        if (!EntryTypeDialog->SelectMult(QCursor::pos(), false, tr("Select types"), types))
            return;
        FieldList.Create(types);
        BibRep->UsedEntryTypes = types;
        SetDefaultColumns();
    }
    StartNewFile();
}

// Does not ask about unsaved changes; the caller must have run CloseBibFile.
bool THauptForm::OpenDialogAndLoad()
{
    const QString f = Prompter().OpenFileName(tr("Select BibTex file"), BibFilter(), StartFolder());
    if (f.isEmpty())
        return false;
    LoadBibFile(f);
    FileList.Add(f);
    RebuildRecentMenus();
    return true;
}

void THauptForm::bbLoadClick()
{
    if (!CloseBibFile())
        return;
    OpenDialogAndLoad();
}

void THauptForm::bbSaveClick()
{
    // Nothing is open after a failed load: writing would put foreign data into a file.
    if (!Loaded)
        return;
    if (RepName.isEmpty()) {
        itmSaveAsClick();
        return;
    }
    // The inner block ends the busy display before an error message can appear.
    bool saved = false;
    {
        const TBusyScope busy(*this, tr("Saving %1 ...").arg(QFileInfo(RepName).fileName()));
        saved = Session->SaveToFile(BibRep->BibFilename());
    }
    if (!saved)
        Prompter().ShowError(Session->LastError());
    UpdateStatus();
}

void THauptForm::itmSaveAsClick()
{
    if (!Loaded)
        return;
    const QString f =
        Prompter().SaveFileName(tr("Save to BibTex file"), BibFilter(), QStringLiteral("bib"), StartFolder());
    if (f.isEmpty())
        return;
    bool saved = false;
    {
        const TBusyScope busy(*this, tr("Saving %1 ...").arg(QFileInfo(f).fileName()));
        saved = Session->SaveToFile(f);
    }
    if (!saved) {
        Prompter().ShowError(Session->LastError());
        return;
    }
    ShowFileName();
    FileList.Add(RepName);
    RebuildRecentMenus();
}

// The path is checked before CloseBibFile, so a missing file only loses its place in the list and
// the open bibliography stays untouched.
void THauptForm::LoadFromListClick(const QString &Path)
{
    if (!QFileInfo(Path).isFile()) {
        Prompter().ShowError(tr("File not found:\r\n%1").arg(Path));
        FileList.Remove(Path);
        RebuildRecentMenus();
        return;
    }
    if (!CloseBibFile())
        return;
    FileList.Add(Path);
    RebuildRecentMenus();
    LoadBibFile(Path);
}

void THauptForm::btnExitClick()
{
    close();
}

void THauptForm::RebuildRecentMenus()
{
    QMenu *popup = bbRecent->menu();
    if (!popup) {
        popup = new QMenu(bbRecent);
        bbRecent->setMenu(popup);
    }
    for (QMenu *m : {popup, miBibFiles}) {
        m->clear();
        const QStringList &items = FileList.Items();
        for (int i = 0; i < items.size(); ++i) {
            const QString path = items.at(i);
            QString caption = THistoryList::Caption(i, path);
            // Qt reads a single & as a shortcut mark, so "R&D.bib" becomes "R&&D.bib" and shows
            // correctly.
            caption.replace(QLatin1Char('&'), QStringLiteral("&&"));
            QAction *a = m->addAction(caption);
            // The path is captured by value, because the loop variable is gone when the action is
            // triggered.
            connect(a, &QAction::triggered, this, [this, path] { LoadFromListClick(path); });
        }
        m->setEnabled(!items.isEmpty());
    }
    bbRecent->setEnabled(!FileList.IsEmpty());
}
