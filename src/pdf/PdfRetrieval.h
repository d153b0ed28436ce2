#pragma once

#include <QObject>
#include <QString>

#include <functional>

class QProgressBar;
class QWidget;
class TDownloadDialog;
class THttpClient;
class TPrompter;

// Getting an article's PDF from the web for a window: the page fetch and its link search, the
// download with its progress bar, the manual search (a local file, or the browser window
// watched for PDF addresses). The entry view and the search page each use one; what differs
// between them (their progress bar, the status window, the browser) comes in through the
// members below, so tests work it without those windows.
class TPdfRetrieval : public QObject
{
    Q_OBJECT

public:
    TPdfRetrieval(TPrompter &Prompter, THttpClient &Client, TDownloadDialog &Dialog,
                  QObject *Parent = nullptr);

    // The file a download is to write; cleared when a search starts (by the caller) and once
    // a manual search got the file.
    QString DownloadName;
    // The file the last successful manual search wrote (the user may have changed the name).
    QString FileWritten;
    // Folder of the last PDF chosen from disk.
    QString LastPath;

    // The progress bar "Download PDF file:" and the widget to show while a download runs (the
    // bar itself, or the bar with its label); either may be null.
    QProgressBar *ProgressBar = nullptr;
    QWidget *ProgressBox = nullptr;
    // The status window while a page is fetched (shown with the address; its Cancel should
    // call Cancel()) and its end. Unset: no status window.
    std::function<void(const QString &Url)> ShowStatus;
    std::function<void()> HideStatus;
    // The browser window opened modally at StartUrl with OnBrowserDownload watching its
    // navigation; true when it was closed with "OK and close". Unset: no browser search.
    std::function<bool(const QString &StartUrl)> Browse;
    // Brings the main window to the front (true) or sends it back behind the browser (false)
    // around a download started from the browser.
    std::function<void(bool Front)> RaiseMain;

    // The link of the article's PDF on the page at Url, made absolute against the address the
    // page came from; empty when the page cannot be fetched or holds none.
    QString FindArticlePdfLink(const QString &Url);
    // Downloads Url into FileName with the progress bar; true only for a PDF document.
    bool DownloadPdf(const QString &Url, const QString &FileName, bool FollowRefresh);
    // Offers the manual search: "Local" (a PDF file copied to DownloadName) or "Download" (the
    // browser at StartUrl). True when the file was got.
    bool OfferManualSearch(const QString &Prompt, const QString &StartUrl);
    // The browser's download handler, asked before every navigation: a PDF address while a
    // download is wanted is offered for download; Done tells the browser the navigation was
    // taken care of (a download made, or declined).
    void OnBrowserDownload(const QString &Url, bool &Done);
    // Whether Url looks like a PDF document: extension "pdf", or "filetype=pdf" or "/pdf" in it.
    static bool IsPdfAddress(const QString &Url);

    // The prompts of the manual search after the automatic way failed.
    struct TFailPrompts
    {
        QString NoArticle; // no article address
        QString NoLink;    // the page holds no PDF link
        QString NoPdf;     // the download gave no PDF
    };
    // The standard prompts of the entry view.
    static TFailPrompts EntryPrompts();
    // The whole search into DownloadName: the article page at ArticleUrl and its PDF link
    // (asking "Try download from:"), else the manual search from StartUrl. True when the
    // file was got.
    bool SearchAndDownload(const QString &ArticleUrl, const QString &StartUrl, const TFailPrompts &Prompts);

    // Ends a running transfer.
    void Cancel();

private:
    TPrompter &FPrompter;
    THttpClient &FClient;
    TDownloadDialog &FDialog;
    qint64 FMax = 0; // expected size of the running download, for the progress bar
};
