/*
 * Fetches pages and PDF files over the web while looking synchronous to the caller. GetPage and
 * DownloadPdf guard against overlapping calls and reset the cancel flag; Fetch follows redirects
 * one at a time, and FetchOne runs a single request in a local event loop, handing body bytes to a
 * sink that collects text or writes a file. The first reason to stop is kept in the result, except
 * that a cancel replaces any other failure. A downloaded file takes its final name only after its
 * first bytes prove to be a PDF.
 */
#include "pdf/core/HttpClient.h"

#include "pdf/core/ArticleLink.h"
#include "pdf/core/PageLinks.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSaveFile>
#include <QStringDecoder>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {

// An answer this small that is no PDF may be a page that forwards to the document.
constexpr qint64 RefreshPageLimit = 10000;

QString DecodeBody(const QByteArray &Body, const QString &ContentType)
{
    // The 8 skips "charset=", so `text/html; charset="iso-8859-1"; a=b` yields iso-8859-1. A
    // missing or unknown name falls back to UTF-8.
    const qsizetype at = ContentType.indexOf(u"charset="_s, 0, Qt::CaseInsensitive);
    if (at >= 0) {
        QString name = ContentType.mid(at + 8).section(u';', 0, 0).trimmed();
        name.remove(u'"');
        QStringDecoder decoder(name.toLatin1().constData());
        if (decoder.isValid())
            return decoder.decode(Body);
    }
    return QString::fromUtf8(Body);
}

} // namespace

QString HttpStatusText(THttpStatus Status)
{
    switch (Status) {
    case hsOk:
        return u"ok"_s;
    case hsBadUrl:
        return u"no web address"_s;
    case hsTimeout:
        return u"time-out"_s;
    case hsNetwork:
        return u"network error"_s;
    case hsBadRedirect:
        return u"redirect to another scheme"_s;
    case hsTooLarge:
        return u"answer too large"_s;
    case hsCancelled:
        return u"cancelled"_s;
    case hsFile:
        return u"file not written"_s;
    case hsNotPdf:
        return u"no PDF document"_s;
    case hsBusy:
        return u"busy"_s;
    }
    return QString();
}

THttpClient::THttpClient(QObject *Parent) : QObject(Parent), FManager(new QNetworkAccessManager(this)) {}

THttpClient::~THttpClient()
{
    if (FReply)
        FReply->abort();
}

void THttpClient::SetOptions(const TNetOptions &Options)
{
    // The options hold seconds and QTimer takes milliseconds: 20 becomes 20000.
    ConnectTimeoutMs = Options.ConnectTimeout * 1000;
    IdleTimeoutMs = Options.IdleTimeout * 1000;
}

void THttpClient::Cancel()
{
    // The flag outlasts the aborted reply, so a redirect still to be followed is not requested
    // either. The next GetPage or DownloadPdf clears it.
    FCancelled = true;
    if (FReply)
        FReply->abort();
}

THttpResult THttpClient::Fetch(const QUrl &Url, qint64 Cap, bool Progress,
                               const std::function<bool(const QByteArray &)> &Sink)
{
    THttpResult result;
    result.FinalUrl = Url;
    if (!IsWebUrl(Url)) {
        result.Status = hsBadUrl;
        return result;
    }
    // Redirects are followed here rather than by the network layer, so every target is checked
    // for its scheme before anything is sent there.
    QUrl url = Url;
    for (int hop = 0;; ++hop) {
        bool redirect = false;
        QUrl next;
        // The same result passes through every hop, so its final address and content type describe
        // the last answer received.
        FetchOne(url, Cap, Progress, Sink, result, redirect, next);
        if (!result.Ok() || !redirect)
            return result;
        // Hop 0 is the original request, so up to MaxRedirects redirects are followed and one more
        // is an error.
        if (hop >= MaxRedirects) {
            result.Status = hsNetwork;
            result.Error = u"Too many redirects"_s;
            return result;
        }
        if (!IsWebUrl(next)) {
            result.Status = hsBadRedirect;
            result.Error = next.toString();
            return result;
        }
        url = next;
    }
}

void THttpClient::FetchOne(const QUrl &Url, qint64 Cap, bool Progress,
                           const std::function<bool(const QByteArray &)> &Sink, THttpResult &Result,
                           bool &Redirect, QUrl &Next)
{
    Result.FinalUrl = Url;
    if (FCancelled) {
        Result.Status = hsCancelled;
        return;
    }
    QNetworkRequest request(Url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    QNetworkReply *reply = FManager->get(request);
    FReply = reply;

    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    qint64 received = 0;
    bool started = false;
    // Counts 301, 302, 303, 307 and 308; other codes such as 300 or 304 are treated as final
    // answers.
    auto isRedirect = [reply] {
        const int code = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        return (code >= 301 && code <= 303) || code == 307 || code == 308;
    };

    // Ends the transfer with Status unless another reason came first.
    auto stop = [&](THttpStatus Status) {
        // The status is set before abort, because abort makes the reply finish with an error that
        // would otherwise be read as a network failure.
        if (Result.Status == hsOk)
            Result.Status = Status;
        reply->abort();
    };
    connect(&timer, &QTimer::timeout, reply, [&] { stop(hsTimeout); });
    connect(reply, &QNetworkReply::metaDataChanged, reply, [&] {
        // The connect limit ends with the first sign of an answer. From then on the idle limit
        // restarts with each arrival, so a long transfer may go on as long as data keeps coming.
        timer.start(IdleTimeoutMs);
        if (isRedirect())
            return;
        // A missing length reads as 0 and passes; the running count in take then enforces the cap.
        const qint64 size = reply->header(QNetworkRequest::ContentLengthHeader).toLongLong();
        if (size > Cap) {
            stop(hsTooLarge);
            return;
        }
        const int code = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        // Error pages are not announced as downloads, and started keeps a repeated metaDataChanged
        // from announcing one twice. Progress signals wait for the same flag.
        if (Progress && !started && code < 400) {
            started = true;
            emit DownloadStarted(size > 0 ? size : -1);
        }
    });
    // Bodies of redirects and failed replies are dropped, so Sink sees only the final answer. The
    // chunk that crosses the cap is not passed on: with a cap of 100, chunks of 60 and 50 stop at
    // 110 with 60 delivered.
    auto take = [&](const QByteArray &Chunk) {
        if (Chunk.isEmpty() || isRedirect() || reply->error() != QNetworkReply::NoError)
            return;
        received += Chunk.size();
        if (received > Cap)
            stop(hsTooLarge);
        else if (!Sink(Chunk))
            stop(hsFile);
    };
    connect(reply, &QNetworkReply::readyRead, reply, [&] {
        timer.start(IdleTimeoutMs);
        take(reply->readAll());
    });
    if (Progress)
        connect(reply, &QNetworkReply::downloadProgress, this,
                [this, &started](qint64 Received, qint64 Total) {
                    if (started)
                        emit DownloadProgress(Received, Total > 0 ? Total : -1);
                });
    connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);

    timer.start(ConnectTimeoutMs);
    // A reply that has already finished sends no further signal to quit the loop.
    if (!reply->isFinished())
        loop.exec();
    timer.stop();
    // The loop also ends when the program quits; what came so far is no complete answer.
    if (!reply->isFinished()) {
        FCancelled = true;
        stop(hsCancelled);
    }

    // Picks up bytes that no readyRead has delivered. This can still hit the cap or a write error,
    // so the status is tested again below.
    if (Result.Ok() && reply->error() == QNetworkReply::NoError)
        take(reply->readAll());
    if (Result.Ok() && reply->error() != QNetworkReply::NoError)
        Result.Status = hsNetwork;
    // An abort by Cancel shows up as a network error and is renamed here; an answer that was
    // already complete stays ok.
    if (FCancelled && !Result.Ok())
        Result.Status = hsCancelled;
    if (reply->error() != QNetworkReply::NoError)
        Result.Error = reply->errorString();
    if (Result.Ok() && isRedirect()) {
        const QUrl location(QString::fromUtf8(reply->rawHeader("Location")).trimmed(), QUrl::TolerantMode);
        Redirect = !location.isEmpty(); // without a target the answer is all there is
        // A relative target such as "/b.pdf" is resolved against the address just requested, not
        // the first one of the chain.
        Next = location.isRelative() ? Url.resolved(location) : location;
    }
    Result.ContentType = reply->header(QNetworkRequest::ContentTypeHeader).toString();
    // The handlers capture local variables by reference, so they must be cut off before this
    // function returns; the reply itself lives on until the event loop deletes it.
    reply->disconnect();
    reply->deleteLater();
    FReply = nullptr;
}

THttpResult THttpClient::GetPage(const QString &Url)
{
    // The local event loop keeps handling user events, so another call can arrive while one is
    // waiting. It is turned away because FReply and FCancelled serve one transfer at a time.
    if (FBusy)
        return {hsBusy, QString(), QString(), QUrl(), QString()};
    FBusy = true;
    FCancelled = false;
    QByteArray body;
    THttpResult result =
        Fetch(QUrl(Url.trimmed(), QUrl::TolerantMode), PageCap, false, [&](const QByteArray &Chunk) {
            body += Chunk;
            return true;
        });
    // After a failure the text stays empty, even if part of the page had arrived.
    if (result.Ok())
        result.Text = DecodeBody(body, result.ContentType);
    FBusy = false;
    return result;
}

THttpResult THttpClient::DownloadPdf(const QString &Url, const QString &FileName, bool FollowRefresh)
{
    if (FBusy)
        return {hsBusy, QString(), QString(), QUrl(), QString()};
    FBusy = true;
    FCancelled = false;
    THttpResult result = Download(QUrl(Url.trimmed(), QUrl::TolerantMode), FileName, FollowRefresh);
    FBusy = false;
    return result;
}

THttpResult THttpClient::Download(const QUrl &Url, const QString &FileName, bool FollowRefresh)
{
    QByteArray head; // the first bytes, for the signature and a forwarding page
    qint64 total = 0;
    THttpResult result;
    {
        // The inner block ends this file's life before a forwarded download opens the same name
        // again.
        QSaveFile file(FileName);
        // Without the fallback, open fails where no temporary file can be made, instead of writing
        // straight over an existing target.
        file.setDirectWriteFallback(false);
        if (!IsWebUrl(Url)) {
            result.Status = hsBadUrl;
            return result;
        }
        if (!file.open(QIODevice::WriteOnly)) {
            result.Status = hsFile;
            result.Error = file.errorString();
            return result;
        }
        result = Fetch(Url, DownloadCap, true, [&](const QByteArray &Chunk) {
            // Chunks of 6000 and 6000 bytes leave 10000 in head and 12000 in total.
            if (head.size() < RefreshPageLimit)
                head += Chunk.left(RefreshPageLimit - head.size());
            total += Chunk.size();
            return file.write(Chunk) == Chunk.size();
        });
        if (!result.Ok()) {
            file.cancelWriting();
            return result;
        }
        // A web page sent with a success status also gets this far; lacking the signature at its
        // first byte, it is discarded and an existing file stays.
        if (head.startsWith("%PDF-1.")) {
            if (!file.commit()) {
                result.Status = hsFile;
                result.Error = file.errorString();
            }
            return result;
        }
        file.cancelWriting();
    }
    result.Status = hsNotPdf;
    // Below the limit, head holds the whole answer, so the search for a forwarding tag sees the
    // complete page.
    if (FollowRefresh && total < RefreshPageLimit) {
        QString target;
        if (FindMetaRefresh(QString::fromLatin1(head), target)) {
            // Resolved against the address reached after redirects. The nested call gets
            // FollowRefresh false, so only one forwarding page is followed, and its result
            // replaces this one.
            const QUrl next = ResolvePageLink(result.FinalUrl, target);
            if (!next.isEmpty())
                return Download(next, FileName, false);
        }
    }
    return result;
}
