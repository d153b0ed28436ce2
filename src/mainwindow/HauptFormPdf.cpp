// The PDF documents of the entries: viewing one, attaching one from disk, moving downloads into
// the repository and copying the documents of marked entries. The file work is in pdf/core.

#include "mainwindow/HauptForm.h"

#include "entrypages/EntryViewPage.h"
#include "entrypages/SelectionsPage.h"
#include "exchange/core/BibExport.h"
#include "mainwindow/HauptFormHosts.h"
#include "pdf/SelectFromListDialog.h"
#include "pdf/StatusWindow.h"
#include "pdf/core/PdfNames.h"

#include <QAction>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QThread>

#include <atomic>

namespace {

const QString kLineBreak = QStringLiteral("\r\n");

// Files that the desktop would start rather than show: not handed over unless they are PDFs.
bool isLaunchable(const QFileInfo &File)
{
    return File.isExecutable() || File.suffix().compare(QLatin1String("desktop"), Qt::CaseInsensitive) == 0;
}

} // namespace

void THauptForm::TListHost::ViewPdf(TBibItem *Item)
{
    if (!Item || F.ViewPdf(QString(), *Item))
        return;
    // "Remove reference?" answered Yes from the list: the entry loses its reference at once;
    // the list shows this entry's controls again right afterwards.
    F.Session->WaitForReaders();
    Item->SetField(QStringLiteral("file"), QString());
    F.Session->EntryChanged(Item);
}

void THauptForm::CreatePdfCommands()
{
    StatusWindow = new TStatusWindow(this);
    SelectFromListDialog = new TSelectFromListDialog(this);
    FileSystemProbe = std::make_unique<TFileSystemProbe>();

    miActions->addSeparator();
    itmMovePdf = miActions->addAction(QString(), this, [this] { itmMovePdfClick(); });
    itmMovePdf->setObjectName(QStringLiteral("itmMovePdf"));

    connect(EntryView, &TEntryViewPage::viewPdfClicked, this, [this] { btnViewPdfClick(); });
    connect(EntryView, &TEntryViewPage::importPdfClicked, this, [this] { btnImportPdfClick(); });
    connect(SelectionsPage, &TSelectionsPage::copyPdfRequested, this, [this] { btCopyPdfClick(); });
}

void THauptForm::RetranslatePdf()
{
    if (!itmMovePdf)
        return;
    itmMovePdf->setText(tr("&Move downloaded PDF files .."));
    SelectionsPage->btCopyPdf->setToolTip(tr("Copy PDF files of marked entries to local folder"));
}

TPdfFolders THauptForm::PdfFolders() const
{
    return {BibSettings.PdfRoot, BibSettings.PdfDownload, BibSettings.PdfLocal};
}

bool THauptForm::ViewPdf(const QString &Reference, const TBibItem &Entry)
{
    bool isPdfReference = true;
    const QString path = ResolvePdfPath(Reference, Entry, PdfFolders(), &isPdfReference);
    if (path.isEmpty())
        return true;
    if (!isPdfReference)
        Prompter().ShowError(tr("No PDF file specified:") + kLineBreak + path);
    const QFileInfo file(path);
    if (file.isFile()) {
        // The path comes from the bibliography: a program it names is not started.
        if (isLaunchable(file) && !HasPdfSignature(path))
            Prompter().ShowError(tr("This file is not opened, it could be a program:") + kLineBreak + path);
        else if (!Prompter().OpenDocument(path))
            Prompter().ShowError(tr("No program could open the file:") + kLineBreak + path);
        return true;
    }
    return !Prompter().Ask(tr("PDF file not found:\r\n%1\r\nRemove reference?").arg(path));
}

void THauptForm::btnViewPdfClick()
{
    const QString reference = EntryView->edPdf->text();
    if (!FShownEntry || reference.isEmpty())
        return;
    if (!ViewPdf(reference, *FShownEntry))
        EntryView->SetPdfReference(QString()); // the entry loses it at the next update
}

void THauptForm::btnImportPdfClick()
{
    TBibItem *item = FShownEntry;
    if (!item)
        return;
    const QString chosen = Prompter().OpenFileName(
        tr("Select PDF file"), tr("PDF files|*.%1|all|*.*").arg(QStringLiteral("pdf")), LastPath);
    if (chosen.isEmpty())
        return;
    const QFileInfo source(chosen);
    LastPath = source.absolutePath();

    const bool other = IsOtherKind(item->EntryType);
    // The local folder stands in for a download folder that is not there; a download folder
    // whose kind folder is still to be made is used.
    const bool haveDownload = !BibSettings.PdfDownload.isEmpty() && QDir(BibSettings.PdfDownload).exists();
    const QString base = PdfFolder(haveDownload ? BibSettings.PdfDownload : BibSettings.PdfLocal, other);
    if (base.isEmpty()) {
        Prompter().ShowError(tr("No directory for PDF specified!"));
        return;
    }

    QString subDir;
    QString name;
    if (other) {
        subDir = EntryTypeShortNames[size_t(item->EntryType)];
        name = source.fileName();
    } else {
        if (item->Tag < 0) {
            subDir = QStringLiteral("misc");
        } else {
            subDir = Journals.GetJournal(item->Tag).Abbrev;
            while (subDir.endsWith(QLatin1Char('_')))
                subDir.chop(1);
            if (subDir.isEmpty())
                subDir = QStringLiteral("misc");
        }
        // The article's name is its key without the journal part; a key without that part
        // would give every such article the same name ".pdf", so the file keeps its own.
        const QString key = item->Key();
        const qsizetype dash = key.indexOf(QLatin1Char('-'));
        name = dash < 0 || dash + 1 == key.size() ? source.fileName()
                                                  : key.mid(dash + 1) + QStringLiteral(".pdf");
    }
    subDir = SafeFileName(subDir);
    name = SafeFileName(name);

    const QString folder = base + subDir;
    if (!QDir().mkpath(folder)) {
        Prompter().ShowError(tr("Could not create directory:") + kLineBreak + folder);
        return;
    }
    ECopyError error;
    {
        const TBusyScope busy(*this, tr("Copying %1 ...").arg(source.fileName()));
        CopyFileWithTime(chosen, folder + QLatin1Char('/') + name, error);
    }
    if (error.Failed()) {
        Prompter().ShowError(error.Text());
        return;
    }
    EntryView->SetPdfReference(name + QLatin1Char(':') + subDir + QLatin1Char('\\') + name +
                               QStringLiteral(":PDF"));
}

void THauptForm::itmMovePdfClick()
{
    if (!Prompter().Ask(
            tr("To move PDF files from download folders to repository\r\nyou need write permissions "
               "to the repository folders!\r\nContinue?")))
        return;
    const QString download = BibSettings.PdfDownload;
    const QString root = BibSettings.PdfRoot;
    // An unset folder would walk or fill the program's working folder.
    if (download.isEmpty() || root.isEmpty()) {
        Prompter().ShowError(tr("No directory for PDF specified!"));
        return;
    }

    std::atomic<bool> cancel = false;
    TPdfMoveOptions options;
    options.HourAllowance = NeedsHourAllowance(download, root, *FileSystemProbe);
    options.Cancel = &cancel;
    TStatusWindow *status = StatusWindow;
    options.Progress = [status](const QString &Name) {
        QMetaObject::invokeMethod(
            status, [status, Name] { status->SetText(Name); }, Qt::QueuedConnection);
    };

    // The walk runs beside the event loop; the status window keeps the rest of the program
    // still until it ends, and its "Cancel" stops it after the file being moved.
    status->setWindowModality(Qt::ApplicationModal);
    status->Start(tr("Moving PDF files"), tr("File:"), true);
    const QMetaObject::Connection onCancel =
        connect(status, &TStatusWindow::cancelClicked, this, [&cancel] { cancel = true; });
    TPdfMoveResult result;
    {
        // No busy cursor: it would cover "Cancel" too.
        std::unique_ptr<QThread> worker(
            QThread::create([&] { MovePdfTree(download, root, QString(), options, result); }));
        QEventLoop loop;
        connect(worker.get(), &QThread::finished, &loop, &QEventLoop::quit);
        worker->start();
        loop.exec();
        worker->wait();
    }
    disconnect(onCancel);
    status->Finish();
    status->setWindowModality(Qt::NonModal);

    if (result.Error.Failed())
        Prompter().ShowError(result.Error.Text());
    QStringList lines = result.Lines;
    if (result.Cancelled)
        lines << tr("* Cancelled: the other files stay in the download folder");
    lines.prepend(PdfMoveSummary(result));
    SelectFromListDialog->Execute(tr("Moved PDF files"), tr("Status:"), lines);
}

void THauptForm::btCopyPdfClick()
{
    const QString start = BibSettings.PdfLocal.isEmpty() ? BibSettings.UserDir : BibSettings.PdfLocal;
    const QString folder = Prompter().FolderName(tr("Select folder for PDF copy"), start);
    if (folder.isEmpty())
        return;
    unsigned marked = 0;
    for (int i = 0; i < BibRep->ItemCount(); ++i)
        if (BibRep->ReadItem(i)->Selected)
            ++marked;
    TPdfExportResult copied;
    {
        const TBusyScope busy(*this, tr("Copying PDF files ..."));
        copied = CopyMarkedPdfs(*BibRep, folder, PdfFolders());
    }
    if (copied.Error.Failed()) {
        Prompter().ShowError(copied.Error.Text());
        return;
    }
    Prompter().ShowInfo(tr("%1 PDF files from %2 copied to").arg(copied.Copied).arg(marked) + kLineBreak +
                        folder);
}
