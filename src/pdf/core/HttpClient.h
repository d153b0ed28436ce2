#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <functional>

class QNetworkAccessManager;
class QNetworkReply;
struct TNetOptions;

// How a transfer ended.
enum THttpStatus
{
    hsOk,
    hsBadUrl,      // no http or https address
    hsTimeout,     // the server did not answer, or stopped sending, within the time-out
    hsNetwork,     // connection refused or reset, error reply, too many redirects
    hsBadRedirect, // a redirect led to another scheme than http or https
    hsTooLarge,    // the answer is larger than the cap
    hsCancelled,   // Cancel() was called
    hsFile,        // the target file could not be written
    hsNotPdf,      // the answer is no PDF document
    hsBusy         // another transfer of this client is still running
};

struct THttpResult
{
    THttpStatus Status = hsOk;
    QString Error; // the network layer's words, for a status line; may be empty
    QString Text;  // GetPage: the page
    QUrl FinalUrl; // the address the answer came from, after redirects
    QString ContentType;
    bool Ok() const { return Status == hsOk; }
};

// The program's HTTP client for article pages and PDF downloads.
//
// Each call waits for its transfer in a local event loop, so the windows keep repainting and
// the status window's Cancel button works while the server is slow; a server that does not
// answer within ConnectTimeoutMs, or falls silent for IdleTimeoutMs, ends the transfer.
// Redirects are followed up to MaxRedirects, and only to http or https addresses. One transfer
// runs at a time; a second call while one runs gives hsBusy at once.
class THttpClient : public QObject
{
    Q_OBJECT
public:
    explicit THttpClient(QObject *Parent = nullptr);
    ~THttpClient() override;

    int ConnectTimeoutMs = 20000;
    int IdleTimeoutMs = 20000;
    qint64 PageCap = 10LL * 1024 * 1024;
    qint64 DownloadCap = 500LL * 1024 * 1024;
    int MaxRedirects = 10;

    // Takes the time-outs of the settings (seconds).
    void SetOptions(const TNetOptions &Options);

    // The body of Url as text (decoded by the charset the server names, else UTF-8), read up to
    // PageCap bytes.
    THttpResult GetPage(const QString &Url);

    // Downloads Url into FileName and keeps it only when it starts with "%PDF-1.". The answer is
    // written to a temporary file beside FileName that replaces it only after that check, so a
    // failed download leaves an existing file as it was. An answer of less than 10000 bytes that
    // is no PDF but names a meta refresh target is followed once when FollowRefresh is set.
    THttpResult DownloadPdf(const QString &Url, const QString &FileName, bool FollowRefresh);

    // Ends the running transfer (hsCancelled); nothing when none runs.
    void Cancel();
    bool Busy() const { return FBusy; }

signals:
    // A download's answer arrived; Expected is its size, -1 when the server did not say.
    void DownloadStarted(qint64 Expected);
    void DownloadProgress(qint64 Received, qint64 Expected);

private:
    // Runs one GET, handing each piece of the body to Sink (false from Sink stops with hsFile).
    THttpResult Fetch(const QUrl &Url, qint64 Cap, bool Progress,
                      const std::function<bool(const QByteArray &)> &Sink);
    // One request; a redirect answer gives Redirect and its target in Next.
    void FetchOne(const QUrl &Url, qint64 Cap, bool Progress,
                  const std::function<bool(const QByteArray &)> &Sink, THttpResult &Result, bool &Redirect,
                  QUrl &Next);
    THttpResult Download(const QUrl &Url, const QString &FileName, bool FollowRefresh);

    QNetworkAccessManager *FManager;
    QPointer<QNetworkReply> FReply;
    bool FBusy = false;
    bool FCancelled = false;
};

// A readable word for a status ("time-out", "cancelled", ...), for status lines and tests.
QString HttpStatusText(THttpStatus Status);
