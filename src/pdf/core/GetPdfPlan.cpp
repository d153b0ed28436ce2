/*
 * Decides how an article's PDF is to be obtained, without fetching or copying anything itself. An
 * existing PDF reference is followed first; without one, or when the user agrees to replace one of
 * another kind, a file name from volume and page is looked for in the root, download and local
 * folders in that order. The first hit settles the outcome, with questions and messages going
 * through the hooks, and the returned plan tells the caller what to do.
 */
#include "pdf/core/GetPdfPlan.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace {

QString tr(const char *Text)
{
    return QCoreApplication::translate("TGetPdfPlan", Text);
}

bool FileExists(const QString &Path)
{
    return !Path.isEmpty() && QFileInfo(Path).isFile();
}

bool DirExists(const QString &Path)
{
    return !Path.isEmpty() && QFileInfo(Path).isDir();
}

// The reference's type: the text after its second ":" (the whole rest), empty without one.
QString ReferenceType(const QString &Reference)
{
    // "a:b:PDF" gives "PDF", while "a:b:PDF:x" gives "PDF:x" and so does not count as a PDF
    // reference.
    const qsizetype first = Reference.indexOf(u':');
    const qsizetype second = first >= 0 ? Reference.indexOf(u':', first + 1) : -1;
    return second >= 0 ? Reference.mid(second + 1) : QString();
}

} // namespace

QString DownloadReference(const QString &SubDir, const QString &FileName)
{
    // The backslashes are doubled after joining, so those inside SubDir are doubled too. SubDir
    // "JX" and "12_345.pdf" give "12_345.pdf:JX\\12_345.pdf:PDF".
    QString path = SubDir + u'\\' + FileName;
    path.replace(u"\\"_s, u"\\\\"_s);
    return FileName + u':' + path + u":PDF"_s;
}

TGetPdfPlan PlanGetPdf(const TGetPdfInput &Input, const TGetPdfHooks &Hooks)
{
    TGetPdfPlan plan;
    const TPdfFolders &f = Input.Folders;
    const bool downloadDir = DirExists(f.Download);

    // An existing reference: its own path decides where the file is looked for.
    if (!Input.Reference.trimmed().isEmpty()) {
        QString path;
        if (!PdfReferencePath(Input.Reference, path) ||
            ReferenceType(Input.Reference).compare(u"PDF"_s, Qt::CaseInsensitive) != 0) {
            // A yes leaves this block and goes on to the search by volume and page, which builds a
            // new reference; a no returns the untouched gaNone plan.
            if (!Hooks.Ask(tr("Change file reference to PDF and download?")))
                return plan;
        } else {
            const bool absolute = IsAbsolutePdfPath(path);
            const QString inRoot = absolute ? path : PdfFolder(f.Root, false) + path;
            if (FileExists(inRoot)) {
                Hooks.Info(tr("PDf file %1 found in local repository!").arg(path));
                plan.Action = TGetPdfPlan::gaShowOnly;
                return plan;
            }
            // An absolute path is its own target. A relative one goes below the download folder if
            // that exists, otherwise below the local folder.
            plan.DownloadName = absolute ? path : PdfFolder(downloadDir ? f.Download : f.Local, false) + path;
            const QString question =
                FileExists(plan.DownloadName) ? tr("Reload existing PDF file:") : tr("Download PDF file to:");
            if (!Hooks.Ask(question + u"\r\n"_s + plan.DownloadName)) {
                // Cleared so that a declined plan carries no target.
                plan.DownloadName.clear();
                return plan;
            }
            // The old reference still leads to the file: it is looked up below the download
            // folder, or the local one, under the same path.
            plan.Action = TGetPdfPlan::gaDownload;
            plan.Reference = Input.Reference;
            return plan;
        }
    }

    // A name from volume and page, looked for in the journal's folder of each base folder.
    if (Input.Volume.isEmpty() || Input.Page.isEmpty() || Input.FileName.isEmpty()) {
        Hooks.Error(tr("PDF download needs to specify volume and page!"));
        return plan;
    }
    const QString name = Input.FileName;
    auto folder = [&](const QString &Base) {
        return Base.isEmpty() ? QString() : PdfFolder(Base, false) + Input.SubDir + u'/';
    };
    // Set before the search because every later outcome, whether refer, copy or download, hands
    // this reference to the PDF box.
    plan.Reference = DownloadReference(Input.SubDir, name);
    if (FileExists(folder(f.Root) + name)) {
        Hooks.Info(tr("PDF file %1 found in global repository:\r\n%2").arg(name, folder(f.Root)));
        plan.Action = TGetPdfPlan::gaRefer;
        return plan;
    }
    // Provisional: without an existing download folder, the local path replaces it further down.
    plan.DownloadName = folder(f.Download) + name;
    if (downloadDir && FileExists(plan.DownloadName)) {
        const bool reload =
            Hooks.Ask(tr("PDF file %1 found in download folder:\r\n%2").arg(name, folder(f.Download)) +
                      u"\r\n"_s + tr("Reload file?"));
        plan.Action = reload ? TGetPdfPlan::gaDownload : TGetPdfPlan::gaRefer;
        return plan;
    }
    const QString local = folder(f.Local) + name;
    if (FileExists(local)) {
        const QString found = tr("PDF file %1 found in local folder:\r\n%2").arg(name, folder(f.Local));
        if (downloadDir) {
            // The copy goes to the DownloadName set above. After a no, the file stays where it is
            // and the target is cleared, as nothing is to be written.
            if (Hooks.Ask(found + u"\r\n"_s + tr("Copy to download folder?"))) {
                plan.Action = TGetPdfPlan::gaCopy;
                plan.CopySource = local;
            } else {
                plan.Action = TGetPdfPlan::gaRefer;
                plan.DownloadName.clear();
            }
            return plan;
        }
        // With no download folder, the file found is also the one a reload would overwrite.
        plan.DownloadName = local;
        plan.Action = Hooks.Ask(found + u"\r\n"_s + tr("Reload file?")) ? TGetPdfPlan::gaDownload
                                                                        : TGetPdfPlan::gaRefer;
        return plan;
    }
    if (!downloadDir)
        plan.DownloadName = local;
    plan.Action = TGetPdfPlan::gaDownload;
    return plan;
}
