/*
 * Gets a PDF in up to two stages: first from a link found on the article's page, then by a manual
 * search on disk or in a browser. SearchAndDownload runs the stages and falls back to
 * OfferManualSearch when an address, a link or the download is lacking. DownloadName is the shared
 * state: it must hold the wanted file before a search, and the manual ways empty it on success,
 * which also tells OnBrowserDownload to leave later PDF addresses alone. Progress arrives through
 * signals of the HTTP client, connected in the constructor.
 */
#include "pdf/PdfRetrieval.h"

#include "pdf/DownloadDialog.h"
#include "pdf/core/FileCopy.h"
#include "pdf/core/HttpClient.h"
#include "pdf/core/PageLinks.h"
#include "widgets/Prompter.h"

#include <QDir>
#include <QFileInfo>
#include <QProgressBar>
#include <QUrl>

#include <cmath>

using namespace Qt::StringLiterals;

TPdfRetrieval::TPdfRetrieval(TPrompter &Prompter, THttpClient &Client, TDownloadDialog &Dialog,
                             QObject *Parent)
    : QObject(Parent), FPrompter(Prompter), FClient(Client), FDialog(Dialog)
{
    connect(&FClient, &THttpClient::DownloadStarted, this, [this](qint64 Expected) {
        FMax = Expected;
        if (ProgressBar)
            ProgressBar->setValue(0);
    });
    // While the expected size is zero or negative the bar stays where it is, which also avoids a
    // division by zero. With FMax 2000 and 500 bytes received, the bar shows 25.
    connect(&FClient, &THttpClient::DownloadProgress, this, [this](qint64 Received, qint64) {
        if (ProgressBar && FMax > 0)
            ProgressBar->setValue(int(std::lround(double(Received) / double(FMax) * 100.0)));
    });
}

void TPdfRetrieval::Cancel()
{
    FClient.Cancel();
}

bool TPdfRetrieval::IsPdfAddress(const QString &Url)
{
    // The path leaves out query and fragment, so "paper.pdf?x=1" still ends in ".pdf". The two
    // other tests look at the whole address.
    const QString path = QUrl(Url, QUrl::TolerantMode).path();
    return path.endsWith(u".pdf"_s, Qt::CaseInsensitive) ||
           Url.contains(u"filetype=pdf"_s, Qt::CaseInsensitive) ||
           Url.contains(u"/pdf"_s, Qt::CaseInsensitive);
}

QString TPdfRetrieval::FindArticlePdfLink(const QString &Url)
{
    if (ShowStatus)
        ShowStatus(Url);
    const THttpResult page = FClient.GetPage(Url);
    QString link;
    QString found;
    if (page.Ok() && FindPdfLink(NormalizeHtml(page.Text), link))
        found = ResolvePageLink(page.FinalUrl, link).toString();
    if (HideStatus)
        HideStatus();
    return found;
}

bool TPdfRetrieval::DownloadPdf(const QString &Url, const QString &FileName, bool FollowRefresh)
{
    // Forgets the size of the previous download, so that early progress is not scaled by it.
    FMax = 0;
    if (ProgressBar) {
        ProgressBar->setRange(0, 100);
        ProgressBar->setValue(0);
    }
    if (ProgressBox)
        ProgressBox->show();
    const bool ok = FClient.DownloadPdf(Url, FileName, FollowRefresh).Ok();
    if (ProgressBox)
        ProgressBox->hide();
    return ok;
}

bool TPdfRetrieval::OfferManualSearch(const QString &Prompt, const QString &StartUrl)
{
    // The position in this list is the choice tested below: 0 is the local file, 1 the browser,
    // which is offered only with a start address and a Browse callback.
    QStringList buttons{tr("Local")};
    const bool canBrowse = !StartUrl.isEmpty() && Browse;
    if (canBrowse)
        buttons << tr("Download");
    const int choice = FPrompter.Select(tr("Get PDF file"), Prompt, buttons);
    if (choice == 0) {
        const QString source = FPrompter.OpenFileName(tr("Select PDF file"),
                                                      tr("PDF files|*.%1|all|*.*").arg(u"pdf"_s), LastPath);
        if (source.isEmpty())
            return false;
        LastPath = QFileInfo(source).absolutePath();
        QString target = DownloadName;
        if (!FDialog.Execute(tr("Copy file from:"), source, target))
            return false;
        ECopyError error;
        QDir().mkpath(QFileInfo(target).absolutePath());
        // Choosing the source itself as target skips the copy and counts as success. A target that
        // does not exist yet has an empty canonical path, so it differs from the existing source.
        const bool same = QFileInfo(source).canonicalFilePath() == QFileInfo(target).canonicalFilePath();
        if (!same && !CopyFileWithTime(source, target, error)) {
            if (error.Failed())
                FPrompter.ShowError(error.Text());
            return false;
        }
        FileWritten = target;
        DownloadName.clear();
        return true;
    }
    if (choice == 1 && canBrowse) {
        const bool closedOk = Browse(StartUrl);
        // OnBrowserDownload empties DownloadName once it has the file, so the search succeeds then
        // even if the browser was not closed with OK.
        return closedOk || DownloadName.isEmpty();
    }
    return false;
}

void TPdfRetrieval::OnBrowserDownload(const QString &Url, bool &Done)
{
    Done = false;
    if (DownloadName.isEmpty() || !IsPdfAddress(Url))
        return;
    QString target = DownloadName;
    if (!FDialog.Execute(tr("Download from URL:"), Url, target)) {
        Done = true;
        return;
    }
    if (RaiseMain)
        RaiseMain(true);
    // The user may have typed a folder that does not exist yet; it is created before the download
    // writes there.
    QDir().mkpath(QFileInfo(target).absolutePath());
    Done = DownloadPdf(Url, target, true);
    if (Done) {
        FileWritten = target;
        DownloadName.clear();
    } else {
        FPrompter.ShowError(tr("Error on downloading PDF file!"));
    }
    if (RaiseMain)
        RaiseMain(false);
}

TPdfRetrieval::TFailPrompts TPdfRetrieval::EntryPrompts()
{
    return {tr("Link to article not found!\r\nSearch manually?"),
            tr("Link to PDF download not found!\r\nSearch manually?"),
            tr("No PDF file found!\r\nSearch manually?")};
}

bool TPdfRetrieval::SearchAndDownload(const QString &ArticleUrl, const QString &StartUrl,
                                      const TFailPrompts &Prompts)
{
    FileWritten.clear();
    if (ArticleUrl.isEmpty())
        return OfferManualSearch(Prompts.NoArticle, StartUrl);
    const QString link = FindArticlePdfLink(ArticleUrl);
    if (link.isEmpty())
        return OfferManualSearch(Prompts.NoLink, StartUrl);
    // Declining the link ends the search at once, without the offer to search manually.
    if (!FPrompter.Ask(tr("Try download from:") + u"\r\n"_s + link))
        return false;
    if (DownloadPdf(link, DownloadName, true)) {
        FileWritten = DownloadName;
        return true;
    }
    return OfferManualSearch(Prompts.NoPdf, StartUrl);
}
