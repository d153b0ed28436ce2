// Getting an article's PDF from the web: the window's HTTP client, download dialog and the
// wiring every retrieval shares (status window, browser window, raising the main window).

#include "mainwindow/HauptForm.h"

#include "pdf/DownloadDialog.h"
#include "pdf/PdfRetrieval.h"
#include "pdf/StatusWindow.h"
#include "pdf/browser/WebBrowserWin.h"
#include "pdf/core/HttpClient.h"

#include <QKeySequence>

void THauptForm::CreateDownloadCommands()
{
    HttpClient = new THttpClient(this);
    HttpClient->SetOptions(NetOptions);
    // A pattern the settings hold that is no usable resolver keeps the default one.
    SetDoiResolverPattern(NetOptions.DoiResolver);
    DownloadDialog = new TDownloadDialog(this);
}

std::unique_ptr<TPdfRetrieval> THauptForm::MakeRetrieval(QProgressBar *Bar, QWidget *Box)
{
    auto r = std::make_unique<TPdfRetrieval>(*FPrompter, *HttpClient, *DownloadDialog);
    TPdfRetrieval *raw = r.get();
    raw->ProgressBar = Bar;
    raw->ProgressBox = Box;
    raw->ShowStatus = [this, raw](const QString &Url) {
        StatusWindow->Start(tr("Connecting to Internet"), tr("URL:"), true);
        StatusWindow->SetText(Url);
        connect(StatusWindow, &TStatusWindow::cancelClicked, raw, &TPdfRetrieval::Cancel,
                Qt::UniqueConnection);
    };
    raw->HideStatus = [this, raw] {
        disconnect(StatusWindow, &TStatusWindow::cancelClicked, raw, &TPdfRetrieval::Cancel);
        StatusWindow->Finish();
    };
    raw->Browse = [this, raw](const QString &StartUrl) {
        TWebBrowserWin &browser = BrowserWindow();
        browser.SetOnDownload(
            [raw](TWebBrowserWin *, const QString &Url, bool &Done) { raw->OnBrowserDownload(Url, Done); });
        const bool ok = browser.Execute(this, tr("Search for journal article and download"), QKeySequence(),
                                        true, QString(), StartUrl);
        browser.SetOnDownload({});
        return ok;
    };
    raw->RaiseMain = [this](bool Front) {
        if (Front) {
            raise();
            activateWindow();
        } else if (WebBrowserWin) {
            WebBrowserWin->raise();
            WebBrowserWin->activateWindow();
        }
    };
    return r;
}
