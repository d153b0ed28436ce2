/*
 * Drives a real browser window against pages from a local server, with a scripted prompter that
 * records the questions and errors a user would see. The fixture adds routes and a fresh window
 * for each test. Modeless tests open the window, then wait in the event loop for a page title or a
 * recorded address. Modal tests put their steps in WhileOpen, which runs in place of the modal
 * loop, and then check what Execute returned. Further tests cover address conversion and the
 * geometry kept in an ini file.
 */
#include "pdf/browser/WebBrowserWin.h"

#include "support/LocalHttpServer.h"
#include "support/ScriptedPrompter.h"
#include "support/TestSupport.h"
#include "util/IniFile.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QWebEngineHistory>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <memory>

namespace {

using lorvex::test::LocalHttpServer;
using lorvex::test::THttpAnswer;

// The engine wants shared OpenGL contexts, set before the application object exists. Tests run
// as root in CI, where the engine's sandbox cannot start: here (and only in tests) it is off.
const bool ShareContexts = [] {
    // Initialising this namespace-scope constant runs the lambda ahead of main, which is early
    // enough for both settings.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    return true;
}();

// Milliseconds. This is only an upper bound: the waits return as soon as their condition holds.
constexpr int LoadTimeout = 20000;

// Shows recognises a page by its title alone, so pages that a test must tell apart need different
// titles.
QByteArray Page(const char *title, const char *body = "")
{
    return QByteArray("<html><head><title>") + title + "</title></head><body>" + body + "</body></html>";
}

// The modal loop replaced by a script that works the open window, then closes it if the script
// did not; the result is the window's as after exec().
class TScriptedBrowser : public TWebBrowserWin
{
public:
    using TWebBrowserWin::TWebBrowserWin;
    // Runs inside Execute, between showing the window and reading its result. Locals that it
    // captures by reference must live until Execute returns.
    std::function<void(TScriptedBrowser &)> WhileOpen;

protected:
    int RunModal() override
    {
        show();
        if (WhileOpen)
            WhileOpen(*this);
        // A script that closed the window has already set the result. Rejecting again would turn
        // an accepted window into a refused one.
        if (isVisible())
            reject();
        return result();
    }
};

// Win is built on Prompter and declared after it, so the window is destroyed before the prompter
// it was given.
class WebBrowserWinTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Server.IsListening());
        Server.Route(QStringLiteral("/a.html"),
                     THttpAnswer::Page(Page("A", "<a id='l' href='/b.html'>b</a>")));
        Server.Route(QStringLiteral("/b.html"), THttpAnswer::Page(Page("B")));
        Server.Route(QStringLiteral("/paper.pdf"), THttpAnswer::Pdf("%%EOF\n"));
        // The attachment header makes the engine treat this answer as a download instead of a page
        // to show.
        THttpAnswer file;
        file.Body = "0123456789";
        file.Headers = {{"Content-Type", "application/octet-stream"},
                        {"Content-Disposition", "attachment; filename=file.bin"}};
        Server.Route(QStringLiteral("/file.bin"), file);
        Server.Route(QStringLiteral("/file.bin?again"), file);
        Win = std::make_unique<TScriptedBrowser>(Prompter);
    }

    QString Url(const char *path) const { return Server.Url(QString::fromLatin1(path)); }
    // Waits until the window shows the page with this title.
    bool Shows(const char *title)
    {
        // The browser is null until an address has been accepted, so the pointer is tested before
        // the title is read.
        return QTest::qWaitFor(
            [&] { return Win->WebBrowser && Win->WebBrowser->title() == QLatin1String(title); }, LoadTimeout);
    }
    void Run(const QString &script) { Win->WebBrowser->page()->runJavaScript(script); }
    bool OpenModeless(const char *path, const char *title)
    {
        // The non-empty shortcut selects modeless use. Execute's result is not looked at, because
        // the page loads later, in the event loop that Shows runs.
        Win->Execute(nullptr, QStringLiteral("Test"), QKeySequence(Qt::Key_F10), false, QString(), Url(path));
        return Shows(title);
    }
    // A handler that records every address and cancels those ending in one of Cancel.
    void Watch(QStringList Cancel = {})
    {
        // Cancel is captured by value because the handler stays in the window after Watch has
        // returned. A later call replaces the handler but keeps the addresses already in Seen.
        Win->SetOnDownload([this, Cancel](TWebBrowserWin *, const QString &url, bool &done) {
            Seen << url;
            for (const QString &c : Cancel)
                if (url.endsWith(c))
                    done = true;
        });
    }
    bool SeenEnding(const QString &end)
    {
        return QTest::qWaitFor(
            [&] {
                // Looks through everything recorded so far, so an address seen before this call
                // satisfies it at once.
                for (const QString &s : std::as_const(Seen))
                    if (s.endsWith(end))
                        return true;
                return false;
            },
            LoadTimeout);
    }

    TScriptedPrompter Prompter;
    LocalHttpServer Server;
    std::unique_ptr<TScriptedBrowser> Win;
    QStringList Seen;
};

TEST(WebBrowserAddress, LocalPathsBecomeFileAddresses)
{
    // A drive path gets forward slashes and a third slash before the drive letter, while a space
    // stays a plain space. Text that already has a scheme comes back unchanged.
    const struct
    {
        const char *given;
        const char *address;
    } cases[] = {
        {"C:\\Docs\\a.html", "file:///C:/Docs/a.html"},
        {"/home/me/a b.html", "file:///home/me/a b.html"},
        {"http://example.org/A", "http://example.org/A"},
        {"https://example.org/x?y=1", "https://example.org/x?y=1"},
        {"file:///tmp/a.html", "file:///tmp/a.html"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(TWebBrowserWin::AddressOf(QString::fromUtf8(c.given)), QString::fromUtf8(c.address))
            << c.given;
}

TEST_F(WebBrowserWinTest, RefusesAddressesOtherThanWebAndFiles)
{
    for (const char *url : {"javascript:alert(1)", "data:text/html,<b>x</b>", "mailto:a@b.org",
                            "ftp://127.0.0.1/x", "lorvex-x://open", ""}) {
        // Forgets the error of the previous address, so that the count of one below belongs to
        // this address alone.
        Prompter.Clear();
        EXPECT_FALSE(Win->Execute(nullptr, QStringLiteral("T"), QKeySequence(), true, QString(),
                                  QString::fromUtf8(url)))
            << url;
        EXPECT_FALSE(Win->isVisible()) << url;
        ASSERT_EQ(Prompter.Texts(TScriptedPrompter::pkError).size(), 1) << url;
        EXPECT_TRUE(Prompter.Texts(TScriptedPrompter::pkError).at(0).contains(QLatin1String("http, https")))
            << url;
    }
    EXPECT_EQ(Win->WebBrowser, nullptr); // nothing refused made the browser
}

TEST_F(WebBrowserWinTest, MissingEngineIsReportedByItsName)
{
    // Reports the engine as absent, which lets the message be tested on a machine that has it.
    Win->EngineCheck = [] { return false; };
    EXPECT_FALSE(Win->Execute(nullptr, QStringLiteral("T"), QKeySequence(), true, QString(), Url("/a.html")));
    EXPECT_FALSE(Win->Available);
    EXPECT_FALSE(Win->isVisible());
    const QStringList errors = Prompter.Texts(TScriptedPrompter::pkError);
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors.at(0).contains(QLatin1String("Qt WebEngine")));
    EXPECT_FALSE(errors.at(0).contains(QLatin1String("Internet Explorer")));
}

TEST_F(WebBrowserWinTest, HandlerSeesEveryNavigationAndCanCancelIt)
{
    Watch({QStringLiteral("/b.html")});
    ASSERT_TRUE(OpenModeless("/a.html", "A"));
    EXPECT_TRUE(Seen.contains(Url("/a.html"))); // the first address, too

    Run(QStringLiteral("document.getElementById('l').click()"));
    ASSERT_TRUE(SeenEnding(QStringLiteral("/b.html")));
    // A navigation that does not happen gives no signal to wait for. The pause gives a load that
    // was wrongly let through time to change the address.
    QTest::qWait(300);
    EXPECT_EQ(Win->CurrentAddress(), Url("/a.html")); // cancelled: the page stays
    EXPECT_EQ(Win->edAddress->text(), Url("/a.html"));

    Watch(); // records, cancels nothing
    // The same click as before: only the handler differs, so reaching B shows that its answer
    // alone had stopped the navigation.
    Run(QStringLiteral("document.getElementById('l').click()"));
    ASSERT_TRUE(Shows("B"));
    EXPECT_EQ(Win->edAddress->text(), Url("/b.html"));
}

TEST_F(WebBrowserWinTest, NewWindowPageGoesThroughHandlerWithoutShowingAWindow)
{
    Watch({QStringLiteral(".pdf")});
    ASSERT_TRUE(OpenModeless("/a.html", "A"));
    Run(QStringLiteral("window.open('/paper.pdf')"));
    ASSERT_TRUE(SeenEnding(QStringLiteral("/paper.pdf")));
    ASSERT_NE(Win->NewWin, nullptr);
    EXPECT_FALSE(Win->NewWin->isVisible());
    // Looks at all top-level widgets of the application, because a popup would not have to be the
    // window held in NewWin.
    for (QWidget *w : QApplication::topLevelWidgets())
        EXPECT_TRUE(w == Win.get() || !w->isVisible()) << w->metaObject()->className();
    EXPECT_EQ(Win->CurrentAddress(), Url("/a.html"));

    // Without a handler the page that wanted a new window is shown in this one.
    Win->SetOnDownload(nullptr);
    Run(QStringLiteral("window.open('/b.html')"));
    EXPECT_TRUE(Shows("B"));
}

TEST_F(WebBrowserWinTest, BackAndForwardFollowHistoryAndIgnoreItsEnds)
{
    ASSERT_TRUE(OpenModeless("/a.html", "A"));
    // The history holds one page here, so both actions have nowhere to go and must leave it in
    // place.
    Win->actBack->trigger();
    Win->actForward->trigger();
    QTest::qWait(300);
    EXPECT_EQ(Win->CurrentAddress(), Url("/a.html"));

    // Typed by the user: the engine skips pages on the way back that a script left unasked.
    Win->edAddress->setText(Url("/b.html"));
    QTest::keyClick(Win->edAddress, Qt::Key_Return);
    ASSERT_TRUE(Shows("B"));
    Win->actBack->trigger();
    ASSERT_TRUE(Shows("A"));
    Win->actForward->trigger();
    ASSERT_TRUE(Shows("B"));
    Win->actForward->trigger(); // nothing ahead
    // The mouse's back button.
    QWidget *surface = Win->WebBrowser->focusProxy() ? Win->WebBrowser->focusProxy() : Win->WebBrowser;
    QTest::mousePress(surface, Qt::BackButton);
    ASSERT_TRUE(Shows("A"));
    // Home is the address given to Execute, not the last one visited: typing B in the address
    // field did not change it.
    Win->actHome->trigger();
    EXPECT_TRUE(Shows("A"));
    EXPECT_EQ(Win->Home, Url("/a.html"));
}

TEST_F(WebBrowserWinTest, SameAddressOnlyBringsTheWindowToTheFront)
{
    ASSERT_TRUE(OpenModeless("/a.html", "A"));
    // Created after the first load has finished, so any signal it counts comes from the second
    // Execute.
    QSignalSpy loads(Win->WebBrowser->page(), &QWebEnginePage::loadStarted);
    // Only the scheme is put back in lower case, so "/a.html" becomes "/A.HTML". The window must
    // still take it for the address it already shows.
    const QString upper = Url("/a.html").toUpper().replace(QLatin1String("HTTP"), QLatin1String("http"));
    EXPECT_FALSE(
        Win->Execute(nullptr, QStringLiteral("Other"), QKeySequence(Qt::Key_F10), false, QString(), upper));
    QTest::qWait(300);
    EXPECT_TRUE(loads.isEmpty());
    // The second call passed "Other", but the first title stays: for a known address the window is
    // raised and nothing else about it changes.
    EXPECT_EQ(Win->windowTitle(), QStringLiteral("Test"));
    EXPECT_TRUE(Win->isVisible());
}

TEST_F(WebBrowserWinTest, ModalResultDependsOnHowTheWindowIsClosed)
{
    // The result is true only when the window is closed through OK, by its action or by Enter. The
    // last row hides OK, so Enter has nothing to accept.
    const struct
    {
        const char *how;
        bool showOk;
        std::function<void(TScriptedBrowser &)> close;
        bool result;
    } cases[] = {
        {"OK and close", true, [](TScriptedBrowser &w) { w.actOk->trigger(); }, true},
        {"Enter", true, [](TScriptedBrowser &w) { QTest::keyClick(&w, Qt::Key_Return); }, true},
        {"Close", true, [](TScriptedBrowser &w) { w.actClose->trigger(); }, false},
        {"Escape", true, [](TScriptedBrowser &w) { QTest::keyClick(&w, Qt::Key_Escape); }, false},
        {"window frame", true, [](TScriptedBrowser &w) { w.close(); }, false},
        {"Enter without OK", false, [](TScriptedBrowser &w) { QTest::keyClick(&w, Qt::Key_Return); }, false},
    };
    for (const auto &c : cases) {
        bool openAfterClose = true;
        Win->WhileOpen = [&](TScriptedBrowser &w) {
            c.close(w);
            // Read before RunModal closes a window that the step left open; afterwards every case
            // would look closed.
            openAfterClose = w.isVisible();
        };
        EXPECT_EQ(Win->Execute(nullptr, QStringLiteral("T"), QKeySequence(), c.showOk, QStringLiteral("o"),
                               Url("/a.html")),
                  c.result)
            << c.how;
        // Only "Enter without OK" leaves the window open. RunModal then rejects it, which gives
        // that row its false result.
        EXPECT_EQ(openAfterClose, !c.result && QByteArray(c.how) == "Enter without OK") << c.how;
        // Each call passed "o" as the origin, and it must not outlast the modal use.
        EXPECT_TRUE(Win->Origin().isEmpty()) << c.how;
    }
}

TEST_F(WebBrowserWinTest, ActionsFollowTheMode)
{
    // The third row asks for OK but also gives a shortcut: modeless use wins, so OK stays hidden
    // and the edit action appears with that shortcut.
    const struct
    {
        QKeySequence shortcut;
        bool showOk;
        bool okVisible;
        bool editVisible;
    } cases[] = {
        {QKeySequence(), true, true, false},
        {QKeySequence(), false, false, false},
        {QKeySequence(Qt::Key_F10), true, false, true},
    };
    for (const auto &c : cases) {
        bool ok = false;
        bool edit = false;
        QKeySequence key;
        Win->WhileOpen = [&](TScriptedBrowser &w) {
            ok = w.actOk->isVisible();
            edit = w.actEditSource->isVisible();
            key = w.actEditSource->shortcut();
        };
        Win->Execute(nullptr, QStringLiteral("T"), c.shortcut, c.showOk, QString(), Url("/a.html"));
        // With a shortcut, Execute returns while the window is still open, so the actions are read
        // here and the window is closed by hand before the next row.
        if (!c.shortcut.isEmpty()) {
            ok = Win->actOk->isVisible();
            edit = Win->actEditSource->isVisible();
            key = Win->actEditSource->shortcut();
            Win->close();
        }
        EXPECT_EQ(ok, c.okVisible) << c.shortcut.toString().toStdString();
        EXPECT_EQ(edit, c.editVisible) << c.shortcut.toString().toStdString();
        EXPECT_EQ(key, c.shortcut) << c.shortcut.toString().toStdString();
    }
}

TEST_F(WebBrowserWinTest, EditSourceBringsTheCallerToTheFront)
{
    QWidget caller;
    caller.show();
    Win->Execute(&caller, QStringLiteral("Home page"), QKeySequence(Qt::Key_F10), false, QString(),
                 Url("/a.html"));
    // The window must be active first. Otherwise the caller, shown earlier, might be active
    // already and the last check would prove nothing about the action.
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == Win.get(); }, LoadTimeout));
    Win->actEditSource->trigger();
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &caller; }, LoadTimeout));
}

TEST_F(WebBrowserWinTest, ModalUseWhileOpenModelesslyReusesTheWindow)
{
    ASSERT_TRUE(OpenModeless("/a.html", "A"));
    bool modal = false;
    bool editHidden = false;
    bool showsB = false;
    // The state is copied into locals while the window is open in modal mode, because OK closes it
    // before Execute returns. Shows runs the event loop inside the script, so page B can load
    // meanwhile.
    Win->WhileOpen = [&](TScriptedBrowser &w) {
        modal = w.ModalMode() && w.isModal();
        editHidden = !w.actEditSource->isVisible();
        showsB = Shows("B");
        w.actOk->trigger();
    };
    EXPECT_TRUE(
        Win->Execute(nullptr, QStringLiteral("Search"), QKeySequence(), true, QString(), Url("/b.html")));
    EXPECT_TRUE(modal);
    EXPECT_TRUE(editHidden);
    EXPECT_TRUE(showsB);
    EXPECT_FALSE(Win->isVisible());
}

TEST_F(WebBrowserWinTest, EnterInTheAddressFieldNavigatesAndIsNotPassedOn)
{
    bool stillOpen = false;
    Win->WhileOpen = [&](TScriptedBrowser &w) {
        // A failed ASSERT leaves only this lambda, not the test. The checks after Execute still
        // run, and stillOpen keeps its initial false.
        ASSERT_TRUE(Shows("A"));
        w.edAddress->setText(Url("/b.html"));
        QTest::keyClick(w.edAddress, Qt::Key_Return);
        ASSERT_TRUE(Shows("B"));
        stillOpen = w.isVisible();
        w.edAddress->setText(QStringLiteral("javascript:alert(1)"));
        QTest::keyClick(w.edAddress, Qt::Key_Return);
    };
    // OK is available here, so an Enter passed on from the address field would have closed the
    // window with true. False together with stillOpen shows that the field kept the key.
    EXPECT_FALSE(Win->Execute(nullptr, QStringLiteral("T"), QKeySequence(), true, QString(), Url("/a.html")));
    EXPECT_TRUE(stillOpen);
    // The one error comes from the javascript address typed last; the change to B caused none.
    EXPECT_EQ(Prompter.Texts(TScriptedPrompter::pkError).size(), 1);
}

TEST_F(WebBrowserWinTest, DownloadsThePageStartsGoThroughTheHandler)
{
    // The handler leaves the navigation alone and takes the download: nothing is asked.
    int calls = 0;
    Win->SetOnDownload([&](TWebBrowserWin *, const QString &url, bool &done) {
        // The handler is asked twice about the file. At the first call, the navigation, calls
        // becomes 1 and done is false; at the second, the download, calls becomes 2 and done is
        // true.
        if (url.endsWith(QLatin1String("/file.bin")))
            done = ++calls == 2;
    });
    ASSERT_TRUE(OpenModeless("/a.html", "A"));
    Run(QStringLiteral("location.href='/file.bin'"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return calls == 2; }, LoadTimeout));
    // Leaves time for a save question that should not come.
    QTest::qWait(200);
    EXPECT_TRUE(Prompter.Calls().empty());

    // A download nobody takes is offered for saving; no answer cancels it.
    calls = -10;
    // This address ends in "?again", so the handler's test for "/file.bin" fails and it takes
    // neither the navigation nor the download.
    Run(QStringLiteral("location.href='/file.bin?again'"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !Prompter.Texts(TScriptedPrompter::pkSaveFile).isEmpty(); },
                                LoadTimeout));
}

TEST_F(WebBrowserWinTest, LocalFileOpensAsFileAddress)
{
    QTemporaryDir dir(lorvex::test::testHome() + QStringLiteral("/pages-XXXXXX"));
    const QString path = dir.filePath(QStringLiteral("local.html"));
    ASSERT_TRUE(lorvex::test::writeFileBytes(path, Page("Local")));
    Win->Execute(nullptr, QStringLiteral("T"), QKeySequence(Qt::Key_F10), false, QString(), path);
    ASSERT_TRUE(Shows("Local"));
    EXPECT_EQ(Win->CurrentAddress(), QStringLiteral("file://") + path);
}

TEST_F(WebBrowserWinTest, SizeButtonsSetTheInnerSize)
{
    const struct
    {
        QPushButton *button;
        int w, h;
    } cases[] = {{Win->btn640, 640, 480}, {Win->btn800, 800, 600}, {Win->btn1024, 1024, 768}};
    for (const auto &c : cases) {
        // Starting from a maximised window shows that the button also returns it to the normal
        // state, without which the new size could not hold.
        Win->setWindowState(Qt::WindowMaximized);
        c.button->click();
        EXPECT_EQ(Win->windowState(), Qt::WindowNoState);
        EXPECT_EQ(Win->width(), c.w);
        // The height on the button is that of the area below the top panel: for 640 x 480 the
        // window is 480 plus the panel's preferred height.
        EXPECT_EQ(Win->height(), Win->pnlTop->sizeHint().height() + c.h);
        EXPECT_EQ(c.button->toolTip(), QStringLiteral("Window size"));
    }
}

TEST(WebBrowserGeometry, IsWrittenWhenDestroyedAndReadBack)
{
    QTemporaryDir dir(lorvex::test::testHome() + QStringLiteral("/ini-XXXXXX"));
    const QString ini = dir.filePath(QStringLiteral("lorvex.ini"));
    TScriptedPrompter prompter;
    {
        TIniFile f(ini);
        // Only Left is in the file, so the window read next shows a stored value and the defaults
        // side by side.
        f.WriteInteger(QStringLiteral("WebBrowser"), QStringLiteral("Left"), 5);
        f.UpdateFile();
    }
    {
        // The geometry is written when the window is destroyed, so each window lives in its own
        // block and is gone before the file is read again.
        TWebBrowserWin w(prompter);
        w.LoadFromIni(ini, QStringLiteral("WebBrowser"));
        EXPECT_EQ(w.pos(), QPoint(5, 10)); // Top, Width and Height by default
        EXPECT_EQ(w.size(), QSize(600, 450));
        w.move(40, 50);
        w.resize(700, 520);
    }
    {
        TWebBrowserWin w(prompter);
        w.LoadFromIni(ini, QStringLiteral("WebBrowser"));
        EXPECT_EQ(w.pos(), QPoint(40, 50));
        EXPECT_EQ(w.size(), QSize(700, 520));
        // If a maximised window stored its position, Left would become 0. The 40 and the 520 read
        // below are still those of the previous window.
        w.move(0, 0);
        w.setWindowState(Qt::WindowMaximized); // only the state is written
    }
    const TIniFile f(ini);
    // The fallback of -1 would show up if the key had not been written. The last window reads this
    // 2 back as maximised.
    EXPECT_EQ(f.ReadInteger(QStringLiteral("WebBrowser"), QStringLiteral("State"), -1), 2);
    EXPECT_EQ(f.ReadInteger(QStringLiteral("WebBrowser"), QStringLiteral("Left"), -1), 40);
    EXPECT_EQ(f.ReadInteger(QStringLiteral("WebBrowser"), QStringLiteral("Height"), -1), 520);
    TWebBrowserWin w(prompter);
    w.LoadFromIni(ini, QStringLiteral("WebBrowser"));
    EXPECT_TRUE(w.windowState() & Qt::WindowMaximized);
}

TEST_F(WebBrowserWinTest, Screenshot)
{
    const QString dir = qEnvironmentVariable("LORVEX_SCREENSHOTS");
    if (dir.isEmpty())
        GTEST_SKIP() << "set LORVEX_SCREENSHOTS to a folder to get pictures";
    Server.Route(
        QStringLiteral("/article.html"),
        THttpAnswer::Page(Page(
            "Article", "<h1>An article</h1><p>Abstract of the article.</p><a href='/paper.pdf'>PDF</a>")));
    Win->resize(800, 500);
    ASSERT_TRUE(OpenModeless("/article.html", "Article"));
    // The title can arrive before the page is painted, so the picture waits a little longer.
    QTest::qWait(1500);
    EXPECT_TRUE(Win->grab().save(QDir(dir).filePath(QStringLiteral("browser-window.png"))));
}
} // namespace
