// Getting an article's PDF for a window: page link search, download with progress, the manual
// search (local file or browser) and the browser's download handler, against a local server
// with scripted answers.

#include "pdf/PdfRetrieval.h"
#include "pdf/DownloadDialog.h"
#include "pdf/core/HttpClient.h"
#include "support/LocalHttpServer.h"
#include "support/ScriptedPrompter.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QProgressBar>
#include <QTemporaryDir>
#include <QTimer>

#include <deque>

using namespace lorvex::test;
using namespace Qt::StringLiterals;

namespace {

// The download dialog answering from a list: Keep accepts the file name shown, Cancel
// rejects, any other text is typed as the file name first.
class TScriptedDownloadDialog : public TDownloadDialog
{
public:
    inline static const QString Keep = u"<keep>"_s;
    inline static const QString Cancel = u"<cancel>"_s;
    std::deque<QString> Answers;
    QStringList Shown; // prompt | source | target of each call

protected:
    int RunModal() override
    {
        Shown << laUrl->text() + u" | "_s + edUrl->text() + u" | "_s + edFile->text();
        const QString answer = Answers.empty() ? Cancel : Answers.front();
        if (!Answers.empty())
            Answers.pop_front();
        if (answer == Cancel)
            return QDialog::Rejected;
        if (answer != Keep)
            edFile->setText(answer);
        return QDialog::Accepted;
    }
};

struct PdfRetrievalTest : ::testing::Test
{
    LocalHttpServer Server;
    THttpClient Client;
    TScriptedPrompter Prompter;
    TScriptedDownloadDialog Dialog;
    TPdfRetrieval Retrieval{Prompter, Client, Dialog};
    QTemporaryDir Dir;
    QString Target;

    PdfRetrievalTest()
    {
        Client.ConnectTimeoutMs = 300;
        Client.IdleTimeoutMs = 300;
        Target = Dir.filePath(u"download/Journals/PRL/0012-000123.pdf"_s);
        QDir().mkpath(QFileInfo(Target).absolutePath());
        Retrieval.DownloadName = Target;
        Server.Route(u"/doc.pdf"_s, THttpAnswer::Pdf(QByteArray(5000, 'p')));
        Server.Route(u"/html.pdf"_s, THttpAnswer::Page("<html>login</html>"));
        Server.Route(u"/article"_s, THttpAnswer::Page("<HTML><A HREF=\"/full\">Full text PDF</A>"
                                                      "<A HREF=\"doc.pdf\">PDF (1.2 MB)</A></HTML>"));
        Server.Route(u"/article-html"_s, THttpAnswer::Page("<a href=\"/html.pdf\">PDF</a></p>"));
        Server.Route(u"/article-none"_s, THttpAnswer::Page("<a href=\"/full\">Full text PDF</a></p>"));
        THttpAnswer stall;
        stall.Behaviour = THttpAnswer::abStall;
        Server.Route(u"/stall"_s, stall);
    }
};

} // namespace

TEST_F(PdfRetrievalTest, SearchAndDownloadBranches)
{
    const TPdfRetrieval::TFailPrompts prompts = TPdfRetrieval::EntryPrompts();
    const struct
    {
        const char *Article; // path on the server; nullptr: no article address
        QVariant AskAnswer;  // answer to "Try download from:" (invalid: not asked)
        bool Result;
        QString ManualPrompt; // the manual search offered (then declined); empty: none
    } cases[] = {
        {"/article", true, true, QString()},
        {"/article", false, false, QString()},
        {"/article-none", QVariant(), false, prompts.NoLink},
        {"/stall", QVariant(), false, prompts.NoLink},
        {"/missing", QVariant(), false, prompts.NoLink},
        {"/article-html", true, false, prompts.NoPdf},
        {nullptr, QVariant(), false, prompts.NoArticle},
    };
    Retrieval.Browse = [](const QString &) { return false; };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Article ? c.Article : "no address");
        Prompter.Clear();
        QFile::remove(Target);
        if (c.AskAnswer.isValid())
            Prompter.Answer(c.AskAnswer);
        Prompter.Answer(-1);
        const QString url = c.Article ? Server.Url(QString::fromUtf8(c.Article)) : QString();
        EXPECT_EQ(Retrieval.SearchAndDownload(url, Server.Url(u"/home"_s), prompts), c.Result);
        EXPECT_EQ(
            Prompter.Texts(TScriptedPrompter::pkAsk),
            c.AskAnswer.isValid()
                ? QStringList{u"Try download from:\r\n"_s +
                              Server.Url(QString::fromUtf8(c.Article) == u"/article-html"_s ? u"/html.pdf"_s
                                                                                            : u"/doc.pdf"_s)}
                : QStringList());
        EXPECT_EQ(Prompter.Texts(TScriptedPrompter::pkSelect),
                  c.ManualPrompt.isEmpty() ? QStringList() : QStringList{c.ManualPrompt});
        EXPECT_EQ(QFile::exists(Target), c.Result);
        EXPECT_EQ(Retrieval.FileWritten, c.Result ? Target : QString());
    }
}

TEST_F(PdfRetrievalTest, ProgressBarAndStatusWindow)
{
    QProgressBar bar;
    QWidget box;
    Retrieval.ProgressBar = &bar;
    Retrieval.ProgressBox = &box;
    int highest = -1;
    QObject::connect(&bar, &QProgressBar::valueChanged, [&](int v) { highest = std::max(highest, v); });
    bool shownDuring = false;
    QObject::connect(&Client, &THttpClient::DownloadProgress, [&] { shownDuring = box.isVisible(); });
    EXPECT_TRUE(Retrieval.DownloadPdf(Server.Url(u"/doc.pdf"_s), Target, true));
    EXPECT_EQ(highest, 100);
    EXPECT_TRUE(shownDuring);
    EXPECT_FALSE(box.isVisible());

    // The status window's Cancel ends a page fetch from a silent server long before its
    // time-out: the wait lets the events through.
    Client.ConnectTimeoutMs = 60000;
    QStringList status;
    Retrieval.ShowStatus = [&](const QString &Url) {
        status << u"show "_s + Url;
        QTimer::singleShot(50, &Retrieval, [this] { Retrieval.Cancel(); });
    };
    Retrieval.HideStatus = [&] { status << u"hide"_s; };
    EXPECT_EQ(Retrieval.FindArticlePdfLink(Server.Url(u"/stall"_s)), QString());
    EXPECT_EQ(status, (QStringList{u"show "_s + Server.Url(u"/stall"_s), u"hide"_s}));
}

TEST_F(PdfRetrievalTest, ManualSearchWithLocalFile)
{
    const QString source = Dir.filePath(u"mine/paper.pdf"_s);
    QDir().mkpath(Dir.filePath(u"mine"_s));
    ASSERT_TRUE(writeFileBytes(source, "%PDF-1.5 mine"));

    // No start page: "Local" only; a cancelled copy dialog gets nothing.
    Prompter.Answer(0).Answer(source);
    Dialog.Answers = {TScriptedDownloadDialog::Cancel};
    EXPECT_FALSE(Retrieval.OfferManualSearch(u"Search manually?"_s, QString()));
    ASSERT_EQ(Prompter.Calls().size(), 2u);
    EXPECT_EQ(Prompter.Calls()[0].Title, u"Get PDF file"_s);
    EXPECT_EQ(Prompter.Calls()[0].Extra, QStringList{u"Local"_s});
    EXPECT_EQ(Prompter.Calls()[1].Title, u"Select PDF file"_s);
    EXPECT_EQ(Prompter.Calls()[1].Text, u"PDF files|*.pdf|all|*.*"_s);
    EXPECT_FALSE(QFile::exists(Target));
    EXPECT_EQ(Retrieval.DownloadName, Target);

    // Copied to the name shown (or edited) in the dialog; the next choice starts in its folder.
    Prompter.Clear();
    Retrieval.Browse = [](const QString &) { return false; };
    Prompter.Answer(0).Answer(source);
    Dialog.Answers = {TScriptedDownloadDialog::Keep};
    EXPECT_TRUE(Retrieval.OfferManualSearch(u"Search manually?"_s, Server.Url(u"/home"_s)));
    EXPECT_EQ(Prompter.Calls()[0].Extra, (QStringList{u"Local"_s, u"Download"_s}));
    EXPECT_EQ(Dialog.Shown.last(), u"Copy file from: | "_s + source + u" | "_s + Target);
    EXPECT_EQ(readFileBytes(Target), "%PDF-1.5 mine");
    EXPECT_EQ(Retrieval.FileWritten, Target);
    EXPECT_TRUE(Retrieval.DownloadName.isEmpty());
    EXPECT_EQ(Retrieval.LastPath, Dir.filePath(u"mine"_s));
}

TEST_F(PdfRetrievalTest, BrowserDownloadHandler)
{
    // The browser window as the handler sees it: every navigation is offered first.
    QStringList notTaken;
    QStringList navigations;
    Retrieval.Browse = [&](const QString &Start) {
        for (const QString &url : std::as_const(navigations)) {
            bool done = true;
            Retrieval.OnBrowserDownload(url, done);
            if (!done)
                notTaken << url;
        }
        return Start.isEmpty();
    };
    const QString page = Server.Url(u"/home"_s);

    // Pages pass, a PDF address is downloaded after the dialog; closing without OK still
    // counts since the file came.
    navigations = {page, Server.Url(u"/doc.pdf"_s)};
    Dialog.Answers = {TScriptedDownloadDialog::Keep};
    Prompter.Answer(1);
    EXPECT_TRUE(Retrieval.OfferManualSearch(u"Search manually?"_s, page));
    EXPECT_EQ(notTaken, QStringList{page});
    EXPECT_EQ(Dialog.Shown,
              QStringList{u"Download from URL: | "_s + Server.Url(u"/doc.pdf"_s) + u" | "_s + Target});
    EXPECT_TRUE(QFile::exists(Target));
    EXPECT_TRUE(Retrieval.DownloadName.isEmpty());

    // With the file got, nothing more is intercepted.
    notTaken.clear();
    navigations = {Server.Url(u"/doc.pdf"_s)};
    Prompter.Answer(1);
    EXPECT_TRUE(Retrieval.OfferManualSearch(u"Search manually?"_s, page));
    EXPECT_EQ(notTaken, navigations);

    // A PDF address that gives no PDF: the error, the navigation goes on, nothing got; a
    // declined dialog drops the navigation.
    QFile::remove(Target);
    Retrieval.DownloadName = Target;
    notTaken.clear();
    navigations = {Server.Url(u"/html.pdf"_s), Server.Url(u"/x/pdf/1"_s)};
    Dialog.Answers = {TScriptedDownloadDialog::Keep, TScriptedDownloadDialog::Cancel};
    Prompter.Clear();
    Prompter.Answer(1);
    EXPECT_FALSE(Retrieval.OfferManualSearch(u"Search manually?"_s, page));
    EXPECT_EQ(Prompter.Texts(TScriptedPrompter::pkError), QStringList{u"Error on downloading PDF file!"_s});
    EXPECT_EQ(notTaken, QStringList{Server.Url(u"/html.pdf"_s)});
    EXPECT_FALSE(QFile::exists(Target));
    EXPECT_EQ(Retrieval.DownloadName, Target);
}

TEST(PdfRetrieval, PdfAddresses)
{
    const struct
    {
        const char *Url;
        bool Pdf;
    } cases[] = {
        {"http://h.test/a/Paper.PDF", true},           {"http://h.test/a/paper.pdf?x=1", true},
        {"http://h.test/get?FileType=PDF&id=3", true}, {"https://h.test/doi/PDF/10.1/x", true},
        {"http://h.test/article/123", false},          {"http://h.test/a-pdf-guide.html", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(TPdfRetrieval::IsPdfAddress(QString::fromUtf8(c.Url)), c.Pdf) << c.Url;
}

TEST(DownloadDialog, Screenshot)
{
    const QString dir = qEnvironmentVariable("LORVEX_SCREENSHOTS");
    if (dir.isEmpty())
        GTEST_SKIP() << "set LORVEX_SCREENSHOTS to a folder to get a picture";
    TDownloadDialog dialog;
    dialog.Prepare(u"Download from URL:"_s,
                   u"https://journals.example.org/prl/pdf/10.1103/PhysRevLett.12.123"_s,
                   u"/home/user/lorvex/downloads/Journals/PRL/0012-000123.pdf"_s);
    dialog.show();
    dialog.grab().save(QDir(dir).filePath(u"download-dialog.png"_s));
}
