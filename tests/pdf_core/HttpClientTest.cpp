// The HTTP client against a local server: pages, redirects, PDF downloads with their
// signature check and one meta refresh, time-outs, caps, resets and Cancel.

#include "pdf/core/HttpClient.h"
#include "pdf/core/PageLinks.h"
#include "support/LocalHttpServer.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

using namespace lorvex::test;
using namespace Qt::StringLiterals;

namespace {

// A forwarding page of the given size whose refresh names Target.
QByteArray RefreshPage(const QByteArray &Target, qsizetype Size)
{
    QByteArray page =
        "<html><head><meta http-equiv=\"refresh\" content=\"0; URL=" + Target + "\"></head><body>";
    // 14 is the length of "</body></html>", so the page comes out at exactly Size bytes. Size has
    // to be larger than the head and this ending together; otherwise no filler is added and the
    // page is longer than asked.
    page += QByteArray(Size - page.size() - 14, 'x');
    page += "</body></html>";
    return page;
}

// Each test gets its own server, client and folder, so the request list starts empty and changed
// limits do not reach the next test.
struct HttpClientTest : ::testing::Test
{
    LocalHttpServer Server;
    THttpClient Client;
    QTemporaryDir Dir;
    QString Target;

    HttpClientTest()
    {
        // Ample for a local server; tests that wait for a time-out or for Cancel set their own
        // values.
        Client.ConnectTimeoutMs = 5000;
        Client.IdleTimeoutMs = 5000;
        // The chain from /r1 needs three redirects and stays within this limit, while /loop runs
        // into it.
        Client.MaxRedirects = 4;
        Target = Dir.filePath(u"PRL/0012-000123.pdf"_s);
        // The folder must exist before a download: a target in a missing folder gives hsFile, as
        // RefusesOtherSchemesAndUnwritableTargets checks.
        QDir().mkpath(Dir.filePath(u"PRL"_s));
        Server.Route(u"/doc.pdf"_s, THttpAnswer::Pdf("new"));
        Server.Route(u"/r1"_s, THttpAnswer::Redirect("/r2", 301));
        // A relative target: resolved against /r2 it becomes /sub/r3, the next route.
        Server.Route(u"/r2"_s, THttpAnswer::Redirect("sub/r3", 302));
        Server.Route(u"/sub/r3"_s, THttpAnswer::Redirect("/doc.pdf", 303));
        Server.Route(u"/loop"_s, THttpAnswer::Redirect("/loop"));
        Server.Route(u"/to-file"_s, THttpAnswer::Redirect("file:///etc/passwd"));
        // The sizes matter here: a refresh page of 5000 bytes is followed, the one of 10000 bytes
        // below is not, although both name the same target.
        Server.Route(u"/refresh1"_s, THttpAnswer::Page(RefreshPage("/doc.pdf", 5000)));
        Server.Route(u"/refresh2"_s, THttpAnswer::Page(RefreshPage("/refresh1", 5000)));
        Server.Route(u"/refresh-big"_s, THttpAnswer::Page(RefreshPage("/doc.pdf", 10000)));
        Server.Route(u"/html"_s, THttpAnswer::Page("<html><body>Please log in</body></html>"));
        THttpAnswer reset = THttpAnswer::Pdf(QByteArray(4000, 'r'));
        reset.Behaviour = THttpAnswer::abReset;
        Server.Route(u"/reset"_s, reset);
        THttpAnswer stall;
        stall.Behaviour = THttpAnswer::abStall;
        Server.Route(u"/stall"_s, stall);
        THttpAnswer silent = THttpAnswer::Pdf(QByteArray(2000, 's'));
        silent.Behaviour = THttpAnswer::abSilent;
        Server.Route(u"/silent"_s, silent);
        Server.Route(u"/big"_s, THttpAnswer::Pdf(QByteArray(9000, 'b')));
        THttpAnswer bigNoLength = THttpAnswer::Pdf(QByteArray(9000, 'b'));
        // With no length announced, the client can notice only from the bytes received that a
        // limit is passed; /big covers the case with a length.
        bigNoLength.SendLength = false;
        Server.Route(u"/big-stream"_s, bigNoLength);
    }

    // The files in the target's folder: a failed download leaves no temporary file behind.
    QStringList FilesBeside() const
    {
        // Hidden files are included so that a temporary file with a leading dot would be seen too.
        return QDir(Dir.filePath(u"PRL"_s)).entryList(QDir::Files | QDir::Hidden);
    }
};

} // namespace

TEST_F(HttpClientTest, DownloadKeepsOnlyPdfDocuments)
{
    ASSERT_TRUE(Server.IsListening());
    const struct
    {
        const char *Path;
        bool Follow;
        THttpStatus Status;
        QStringList Requests;
    } cases[] = {
        {"/doc.pdf", true, hsOk, {u"/doc.pdf"_s}},
        {"/r1", true, hsOk, {u"/r1"_s, u"/r2"_s, u"/sub/r3"_s, u"/doc.pdf"_s}},
        // a forwarding answer of 5000 bytes is followed once, a second one is not
        {"/refresh1", true, hsOk, {u"/refresh1"_s, u"/doc.pdf"_s}},
        {"/refresh2", true, hsNotPdf, {u"/refresh2"_s, u"/refresh1"_s}},
        {"/refresh1", false, hsNotPdf, {u"/refresh1"_s}},
        {"/refresh-big", true, hsNotPdf, {u"/refresh-big"_s}},
        {"/html", true, hsNotPdf, {u"/html"_s}},
        {"/missing", true, hsNetwork, {u"/missing"_s}},
        {"/to-file", true, hsBadRedirect, {u"/to-file"_s}},
        {"/reset", true, hsNetwork, {u"/reset"_s}},
    };
    for (const auto &c : cases) {
        const QString path = QString::fromUtf8(c.Path);
        SCOPED_TRACE(c.Path);
        // Without this, the file from a successful row would still be there and fail the checks of
        // the next failing one.
        QFile::remove(Target);
        // The server's list grows over all rows; mid(before) below cuts out the requests of this
        // one.
        const qsizetype before = Server.Requests().size();
        const THttpResult r = Client.DownloadPdf(Server.Url(path), Target, c.Follow);
        EXPECT_EQ(r.Status, c.Status)
            << HttpStatusText(r.Status).toStdString() << " " << r.Error.toStdString();
        EXPECT_EQ(Server.Requests().mid(before), c.Requests)
            << Server.Requests().mid(before).join(u' ').toStdString();
        if (c.Status == hsOk) {
            EXPECT_EQ(readFileBytes(Target), "%PDF-1.4\nnew");
            // After redirects or a meta refresh the result names the address that delivered the
            // document, not the one asked for.
            EXPECT_TRUE(r.FinalUrl.path() == u"/doc.pdf"_s) << r.FinalUrl.toString().toStdString();
        } else {
            EXPECT_FALSE(QFile::exists(Target));
        }
        EXPECT_EQ(FilesBeside(), c.Status == hsOk ? QStringList{u"0012-000123.pdf"_s} : QStringList());
    }

    // A redirect loop ends after the limit.
    const qsizetype before = Server.Requests().size();
    EXPECT_EQ(Client.DownloadPdf(Server.Url(u"/loop"_s), Target, true).Status, hsNetwork);
    const qsizetype asked = Server.Requests().size() - before;
    // The first request plus four followed redirects make five; the fifth answer is again a
    // redirect and is not followed.
    EXPECT_EQ(asked, Client.MaxRedirects + 1);
    EXPECT_TRUE(FilesBeside().isEmpty());
}

TEST_F(HttpClientTest, FailedDownloadLeavesGoodFile)
{
    // Lies between the sizes in use: the refresh pages of 5000 bytes pass, while the PDFs of 9009
    // bytes exceed it, so only /big and /big-stream end with hsTooLarge.
    Client.DownloadCap = 8000;
    // Both waits are cut to 300 ms so that /stall and /silent end soon, whichever of the two
    // limits applies.
    Client.ConnectTimeoutMs = 300;
    Client.IdleTimeoutMs = 300;
    const struct
    {
        const char *Path;
        THttpStatus Status;
    } cases[] = {
        {"/html", hsNotPdf},  {"/reset", hsNetwork},       {"/stall", hsTimeout},   {"/silent", hsTimeout},
        {"/big", hsTooLarge}, {"/big-stream", hsTooLarge}, {"/refresh2", hsNotPdf},
    };
    // Written once and not renewed between rows, so harm done by one failed download also shows in
    // the rows after it. The content differs from what the server sends.
    ASSERT_TRUE(writeFileBytes(Target, "%PDF-1.3 the good old one"));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Path);
        const THttpResult r = Client.DownloadPdf(Server.Url(QString::fromUtf8(c.Path)), Target, true);
        EXPECT_EQ(r.Status, c.Status)
            << HttpStatusText(r.Status).toStdString() << " " << r.Error.toStdString();
        EXPECT_EQ(readFileBytes(Target), "%PDF-1.3 the good old one");
        EXPECT_EQ(FilesBeside(), QStringList{u"0012-000123.pdf"_s});
    }
    // and a good one replaces it
    EXPECT_TRUE(Client.DownloadPdf(Server.Url(u"/doc.pdf"_s), Target, true).Ok());
    EXPECT_EQ(readFileBytes(Target), "%PDF-1.4\nnew");
}

TEST_F(HttpClientTest, DownloadReportsStartAndProgress)
{
    qint64 expected = 0, last = 0;
    // The lambdas write to local variables, which can be read right after DownloadPdf since it
    // returns only when the download has ended.
    QObject::connect(&Client, &THttpClient::DownloadStarted, [&](qint64 Size) { expected = Size; });
    QObject::connect(&Client, &THttpClient::DownloadProgress,
                     [&](qint64 Received, qint64) { last = Received; });
    ASSERT_TRUE(Client.DownloadPdf(Server.Url(u"/big"_s), Target, true).Ok());
    // 9000 bytes of content plus the 9 bytes of "%PDF-1.4" and its line feed. The last progress
    // report must reach the full size.
    EXPECT_EQ(expected, 9009);
    EXPECT_EQ(last, 9009);
}

TEST_F(HttpClientTest, RefusesOtherSchemesAndUnwritableTargets)
{
    for (const QString &url :
         {u"file:///etc/passwd"_s, u"ftp://127.0.0.1/x.pdf"_s, u"no address"_s, QString()})
        EXPECT_EQ(Client.DownloadPdf(url, Target, true).Status, hsBadUrl) << url.toStdString();
    EXPECT_EQ(Client.GetPage(u"file:///etc/passwd"_s).Status, hsBadUrl);
    EXPECT_EQ(
        Client.DownloadPdf(Server.Url(u"/doc.pdf"_s), Dir.filePath(u"no/such/folder/x.pdf"_s), true).Status,
        hsFile);
    // Covers the valid address with the missing folder as well: the target is found unusable
    // before the server is asked for anything.
    EXPECT_TRUE(Server.Requests().isEmpty());
}

TEST_F(HttpClientTest, PageLinkResolvedAgainstFinalAddress)
{
    Server.Route(u"/article"_s, THttpAnswer::Redirect("/journal/vol1/page.html"));
    // Two links to choose from: the first text only contains PDF, the second starts with it and
    // must be taken.
    Server.Route(u"/journal/vol1/page.html"_s,
                 THttpAnswer::Page("<HTML><BODY><A HREF=\"/full\">Full text PDF</A>\r\n"
                                   "<A HREF=\"Paper.PDF\">PDF (1.2 MB)</A></BODY></HTML>"));
    const THttpResult page = Client.GetPage(Server.Url(u"/article"_s));
    ASSERT_TRUE(page.Ok()) << page.Error.toStdString();
    QString link;
    ASSERT_TRUE(FindPdfLink(NormalizeHtml(page.Text), link));
    // Shows why FinalUrl is used: against /journal/vol1/page.html the link gives
    // /journal/vol1/Paper.PDF, while against the requested /article it would give /Paper.PDF.
    EXPECT_EQ(ResolvePageLink(page.FinalUrl, link).toString(), Server.Url(u"/journal/vol1/Paper.PDF"_s));
}

TEST_F(HttpClientTest, PageTextDecodedAndCapped)
{
    // The single byte F6 is an o with umlaut in ISO-8859-1 but not valid UTF-8 here, so the text
    // is right only if the charset of the header is used.
    THttpAnswer latin = THttpAnswer::Page("<p>K\xf6ln</p>");
    latin.Headers = {{"Content-Type", "text/html; charset=ISO-8859-1"}};
    Server.Route(u"/latin"_s, latin);
    EXPECT_EQ(Client.GetPage(Server.Url(u"/latin"_s)).Text, u"<p>K\u00f6ln</p>"_s);

    Client.PageCap = 1000;
    for (const char *path : {"/big", "/big-stream"}) {
        const THttpResult r = Client.GetPage(Server.Url(QString::fromUtf8(path)));
        EXPECT_EQ(r.Status, hsTooLarge) << path;
        // A page over the cap gives no text at all, not its first 1000 bytes.
        EXPECT_TRUE(r.Text.isEmpty()) << path;
    }
}

// A stalled server neither freezes the event loop nor holds the client: timers still fire
// while the request waits, a second request is refused, and Cancel ends the wait.
TEST_F(HttpClientTest, StalledServerCanBeCancelledWhileEventsRun)
{
    // Far longer than the three ticks of 20 ms, so that Cancel ends the wait and not this
    // time-out.
    Client.ConnectTimeoutMs = 60000;
    // Starts with a value the inner call must not return, so a call that never took place fails
    // the check too.
    THttpStatus inner = hsOk;
    int ticks = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        // Runs inside the waiting DownloadPdf, which processes events. The nested GetPage must
        // return at once with hsBusy, or Cancel would not be reached. Testing for exactly 3 makes
        // this happen once, so the still running ticker does not cancel the second download at the
        // end.
        if (++ticks == 3) {
            inner = Client.GetPage(Server.Url(u"/doc.pdf"_s)).Status;
            Client.Cancel();
        }
    });
    ticker.start(20);
    const THttpResult r = Client.DownloadPdf(Server.Url(u"/stall"_s), Target, true);
    EXPECT_EQ(r.Status, hsCancelled);
    EXPECT_EQ(inner, hsBusy);
    EXPECT_GE(ticks, 3);
    EXPECT_TRUE(FilesBeside().isEmpty());
    // The client must be usable again after Cancel, without being set up anew.
    EXPECT_TRUE(Client.DownloadPdf(Server.Url(u"/doc.pdf"_s), Target, true).Ok());
}
