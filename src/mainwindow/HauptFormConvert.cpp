// Conversion of entries to HTML, RTF and CSV: the menu commands and the conversion dialog's
// settings.

#include "mainwindow/HauptForm.h"

#include "entrylist/EntryList.h"
#include "exchange/ConvertDialog.h"
#include "util/IniFile.h"

#include <QAction>
#include <QFileInfo>
#include <QMenu>

// Sets up the conversion commands for HTML, RTF and CSV and passes each one to a shared dialog.
// The main menu's actions convert a set of entries, the list popup's actions a single one; both go
// through ConvertEntries, which picks the entries and calls the dialog. CreateConvertCommands has
// to run before settings are read or written, because those methods use ConvertDialog unchecked.
void THauptForm::CreateConvertCommands()
{
    ConvertDialog = new TConvertDialog(FPrompter.get(), this);

    itmHtml = miConvert->addAction(QString(), this, [this] { itmHtmlClick(); });
    itmHtml->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_H));
    itmRtf = miConvert->addAction(QString(), this, [this] { itmRtfClick(); });
    itmRtf->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_R));
    itmCsv = miConvert->addAction(QString(), this, [this] { itmCsvClick(); });
    itmCsv->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));

    QMenu *popup = EntryList->pmEntries;
    miConvertEntry = new QMenu(popup);
    popup->insertMenu(EntryList->pmEntriesMarkGroup, miConvertEntry);
    itmHtml1 = miConvertEntry->addAction(QString(), this, [this] { itmHtml1Click(); });
    itmRTF1 = miConvertEntry->addAction(QString(), this, [this] { itmRTF1Click(); });
    itmCSV1 = miConvertEntry->addAction(QString(), this, [this] { itmCSV1Click(); });
}

void THauptForm::RetranslateConvert()
{
    // One check covers all six actions and the submenu, since they are created together; their
    // texts stay empty until this method sets them.
    if (!itmHtml)
        return;
    itmHtml->setText(tr("&HTML .."));
    itmRtf->setText(tr("&RTF .."));
    itmCsv->setText(tr("&CSV .."));
    miConvertEntry->setTitle(tr("Convert bib entry to"));
    itmHtml1->setText(tr("&HTML .."));
    itmRTF1->setText(tr("&RTF .."));
    itmCSV1->setText(tr("&CSV .."));
}

void THauptForm::ReadConvertSettings()
{
    // Reading opens its own ini object from RdIniName, while writing uses the one its caller
    // passes in.
    const TIniFile ini(RdIniName);
    ConvertDialog->LoadFromIni(ini, BibSettings.UserDir, Folders.ProgramDir);
}

void THauptForm::WriteConvertSettings(TIniFile &Ini)
{
    ConvertDialog->SaveToIni(Ini);
}

// The marked entries, or all when none is marked; or the entry of the selected list row with
// only its item section written.
void THauptForm::ConvertEntries(TConvertFormat Format, bool SingleEntry)
{
    // -1 stands for all entries, -2 for the marked ones, and 0 or more for one entry's index.
    int mode = -1;
    if (SingleEntry) {
        const int row = EntryList->SelectedRow();
        if (row < 0 || row >= int(EntryList->EntryIndex.size()))
            return;
        // Rows follow the list's order, so EntryIndex maps them: if row 3 holds 17, mode becomes
        // 17.
        mode = EntryList->EntryIndex[size_t(row)];
    } else if (BibRep->SelectedCount() > 0) {
        mode = -2;
    }
    // A bibliography without a file name yields an empty folder; "/a/refs.bib" yields "/a".
    const QString folder = RepName.isEmpty() ? QString() : QFileInfo(RepName).absolutePath();
    ConvertDialog->ConvertData(Format, mode, SingleEntry, folder, BibRep.get(), RepName);
}

void THauptForm::itmHtmlClick()
{
    ConvertEntries(cfHtml, false);
}

void THauptForm::itmRtfClick()
{
    ConvertEntries(cfRtf, false);
}

void THauptForm::itmCsvClick()
{
    ConvertEntries(cfCsv, false);
}

void THauptForm::itmHtml1Click()
{
    ConvertEntries(cfHtml, true);
}

void THauptForm::itmRTF1Click()
{
    ConvertEntries(cfRtf, true);
}

void THauptForm::itmCSV1Click()
{
    ConvertEntries(cfCsv, true);
}
