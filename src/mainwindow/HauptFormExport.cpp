// "Start export": the marked entries into another BibTeX file, their PDF documents into a
// folder. The steps that need no window are in exchange/core/BibExport.

#include "mainwindow/HauptForm.h"

#include "exchange/core/BibExport.h"

#include <QApplication>
#include <QFileInfo>

namespace {

// The busy cursor while documents are copied; back to normal on every way out.
struct TBusyCursor
{
    TBusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~TBusyCursor() { QApplication::restoreOverrideCursor(); }
    TBusyCursor(const TBusyCursor &) = delete;
    TBusyCursor &operator=(const TBusyCursor &) = delete;
};

} // namespace

void THauptForm::btnExportClick()
{
    [this] {
        // The replace-or-append choice below is the only question about an existing file.
        const QString target = Prompter().SaveFileName(tr("Export to BibTex file"), BibFilter(),
                                                       QStringLiteral("bib"), BibSettings.UserDir, false);
        if (target.isEmpty())
            return;
        // Replacing the open file by its marked entries would lose the others without a save
        // question; appending would put its entries in twice.
        if (!RepName.isEmpty() && QFileInfo(target) == QFileInfo(RepName)) {
            Prompter().ShowError(tr("The open bibliography cannot take the export:\r\n%1").arg(target));
            return;
        }

        TExportOptions options;
        options.IncludeMeta = ExportIncludeMeta;
        options.ProgramNote = BibRep->ProgramNote();
        options.AuthorList = &AuthorList;
        options.KeywordList = &KeywordList;
        if (QFileInfo::exists(target)) {
            const int choice =
                Prompter().Select(windowTitle(), tr("Bib file already exists:\r\n%1!").arg(target),
                                  {tr("Replace"), tr("Append")});
            if (choice < 0)
                return;
            options.Mode = choice == 1 ? emAppend : emReplace;
        }

        const TExportResult result = ::ExportMarkedEntries(*BibRep, target, options);
        if (!result.Written) {
            Prompter().ShowError(result.Error);
            return;
        }
        QString report = ExportReport(result, target);

        if (ExportIncludePdf) {
            const QString folder = Prompter().FolderName(tr("Select folder for PDF export"),
                                                         PdfExportStartFolder(BibSettings.PdfLocal, target));
            if (!folder.isEmpty()) {
                TPdfExportResult copied;
                {
                    const TBusyCursor busy;
                    copied =
                        CopyMarkedPdfs(*BibRep, folder,
                                       {BibSettings.PdfRoot, BibSettings.PdfDownload, BibSettings.PdfLocal});
                }
                if (copied.Error.Failed()) {
                    Prompter().ShowError(copied.Error.Text());
                    return;
                }
                report += PdfExportReport(copied.Copied, folder);
            }
        }
        Prompter().ShowInfo(report);
    }();
    // Whatever happened, the pages show the active entry again.
    LoadEntryControls(true);
}
