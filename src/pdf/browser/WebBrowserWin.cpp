/*
 * Runs a browser window on Qt WebEngine, either modally or beside the caller. Execute checks the
 * address, has CreateBrowser build the view on first use and then navigates. The pages hand
 * navigations and new windows back to their window, where the FOnDownload handler can take an
 * address over before it loads; downloads arrive through the profile in DownloadRequested. When a
 * use ends, done swaps the page for a fresh one. Pages must be deleted before the profile they
 * use, which fixes the order in the destructor.
 */
#include "pdf/browser/WebBrowserWin.h"

#include "util/IniFile.h"
#include "widgets/Prompter.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QStyle>
#include <QToolBar>
#include <QVBoxLayout>
#include <QWebEngineDownloadRequest>
#include <QWebEngineHistory>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineView>

namespace {

const QString DefaultSection = QStringLiteral("WebBrowser");

// A scheme in front of a text ("javascript:", "mailto:", "foo://"); a single letter before the
// colon is a drive ("C:\Docs"), not a scheme.
const QRegularExpression SchemePrefix(QStringLiteral("^([A-Za-z][A-Za-z0-9+.-]+):"));

} // namespace

// The page of a browser window: hands every navigation, new-window request and download to its
// window.
class TWatchedPage : public QWebEnginePage
{
public:
    // The window is also the page's QObject parent; DownloadRequested relies on that to find the
    // window a download belongs to.
    TWatchedPage(QWebEngineProfile *Profile, TWebBrowserWin &Owner)
        : QWebEnginePage(Profile, &Owner), FOwner(Owner)
    {
    }

protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType, bool) override
    {
        // The navigation type and the main-frame flag are not passed on, so the handler also hears
        // of frames inside a page.
        return FOwner.NavigationRequest(url);
    }
    QWebEnginePage *createWindow(WebWindowType) override { return FOwner.NewWindowPage(); }

private:
    TWebBrowserWin &FOwner;
};

// Without a download handler a page that asks for a new window is shown in the browser window
// itself: this page only catches the first address and hands it over.
class TRedirectPage : public QWebEnginePage
{
public:
    TRedirectPage(QWebEngineProfile *Profile, QObject *Parent, std::function<void(const QUrl &)> Target)
        : QWebEnginePage(Profile, Parent), FTarget(std::move(Target))
    {
    }

protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType, bool isMainFrame) override
    {
        // A new window may start on "about:blank" before it gets its real address, so such loads
        // pass and the page goes on waiting.
        if (!isMainFrame || url.isEmpty() || url.scheme() == QLatin1String("about"))
            return true;
        if (FTarget) {
            // The target is moved out and cleared before the call, so a further navigation cannot
            // trigger it twice. The page is still inside its own virtual function here, hence
            // deleteLater instead of delete.
            const auto target = std::move(FTarget);
            FTarget = nullptr;
            target(url);
            deleteLater();
        }
        // Refused on this page because the target loads the address in the browser window instead.
        return false;
    }

private:
    std::function<void(const QUrl &)> FTarget;
};

TWebBrowserWin::TWebBrowserWin(TPrompter &Prompter, QWidget *parent)
    : TDialogBase(parent), FPrompter(&Prompter)
{
    EngineCheck = &TWebBrowserWin::EngineInstalled;
    CreateControls();
}

TWebBrowserWin::TWebBrowserWin(TPrompter &Prompter, QWebEngineProfile *Profile, QWidget *parent)
    : TDialogBase(parent), FPrompter(&Prompter), FProfile(Profile)
{
    // With a profile handed in, the search for the helper program is replaced by a check that
    // always passes. FOwnsProfile is not set on this path, so the destructor leaves the profile to
    // its owner.
    EngineCheck = [] { return true; };
    CreateControls();
}

TWebBrowserWin::~TWebBrowserWin()
{
    // Needs the window's geometry, so it comes before anything is torn down. Windows made by
    // NewWindowPage get no ini name there and write nothing.
    WriteToIni();
    // The pages must go before their profile: the hidden windows (also those waiting to be
    // deleted), the view's page and pages on their way out.
    NewWin = nullptr;
    // Direct children only: each of these windows deletes its own nested windows in its own
    // destructor, so a recursive list would end up holding pointers already deleted.
    const auto windows = findChildren<TWebBrowserWin *>(Qt::FindDirectChildrenOnly);
    for (TWebBrowserWin *w : windows)
        delete w;
    if (WebBrowser) {
        delete WebBrowser->page();
        delete WebBrowser;
        WebBrowser = nullptr;
    }
    // The recursive search also finds pages that done or TRedirectPage marked with deleteLater but
    // the event loop has not deleted yet.
    const auto pages = findChildren<QWebEnginePage *>();
    for (QWebEnginePage *p : pages)
        delete p;
    if (FOwnsProfile)
        delete FProfile;
}

// Builds all but the web view, which CreateBrowser adds when the window is first used, so
// constructing the window does not start the engine.
void TWebBrowserWin::CreateControls()
{
    setWindowFlags(Qt::Window | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    setSizeGripEnabled(false);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    // The top bar: the tool bar above, the address field with the size buttons below it.
    pnlTop = new QWidget(this);
    pnlTop->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto *bars = new QVBoxLayout(pnlTop);
    bars->setContentsMargins(4, 2, 4, 2);
    bars->setSpacing(2);
    auto *top = new QHBoxLayout();
    edAddress = new QLineEdit(pnlTop);
    edAddress->setMinimumWidth(200);
    edAddress->installEventFilter(this);
    top->addWidget(edAddress, 1);
    btn640 = new QPushButton(QStringLiteral("640x480"), pnlTop);
    btn800 = new QPushButton(QStringLiteral("800x600"), pnlTop);
    btn1024 = new QPushButton(QStringLiteral("1024x768"), pnlTop);
    const std::pair<QPushButton *, QSize> sizes[] = {
        {btn640, {640, 480}}, {btn800, {800, 600}}, {btn1024, {1024, 768}}};
    for (const auto &[b, s] : sizes) {
        // A push button in a dialog is auto-default unless told otherwise and would react to
        // Enter, which here belongs to the address field and to keyPressEvent.
        b->setAutoDefault(false);
        b->setFocusPolicy(Qt::TabFocus);
        top->addWidget(b);
        // The init-capture copies the size into the lambda, which outlives the local array of
        // sizes.
        connect(b, &QPushButton::clicked, this, [this, s = s] { SetInnerSize(s.width(), s.height()); });
    }

    tbActions = new QToolBar(pnlTop);
    tbActions->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    tbActions->setIconSize(QSize(16, 16));
    QStyle *st = style();
    actReload = tbActions->addAction(st->standardIcon(QStyle::SP_BrowserReload), QString());
    actBack = tbActions->addAction(st->standardIcon(QStyle::SP_ArrowBack), QString());
    actHome = tbActions->addAction(st->standardIcon(QStyle::SP_DirHomeIcon), QString());
    actForward = tbActions->addAction(st->standardIcon(QStyle::SP_ArrowForward), QString());
    tbActions->addSeparator();
    actEditSource = tbActions->addAction(st->standardIcon(QStyle::SP_FileDialogDetailedView), QString());
    actOk = tbActions->addAction(st->standardIcon(QStyle::SP_DialogOkButton), QString());
    actClose = tbActions->addAction(st->standardIcon(QStyle::SP_DialogCloseButton), QString());
    // Alt+Left / Alt+Right and the keyboard's own back and forward keys.
    actBack->setShortcuts({QKeySequence(Qt::ALT | Qt::Key_Left), QKeySequence(Qt::Key_Back)});
    actForward->setShortcuts({QKeySequence(Qt::ALT | Qt::Key_Right), QKeySequence(Qt::Key_Forward)});
    for (QAction *a : {actBack, actForward, actEditSource})
        a->setShortcutContext(Qt::WindowShortcut);
    bars->addWidget(tbActions);
    bars->addLayout(top);
    layout->addWidget(pnlTop);

    connect(actReload, &QAction::triggered, this, &TWebBrowserWin::actReloadExecute);
    connect(actBack, &QAction::triggered, this, &TWebBrowserWin::actBackExecute);
    connect(actHome, &QAction::triggered, this, &TWebBrowserWin::GotoHomePage);
    connect(actForward, &QAction::triggered, this, &TWebBrowserWin::actForwardExecute);
    connect(actEditSource, &QAction::triggered, this, &TWebBrowserWin::actEditSourceExecute);
    connect(actOk, &QAction::triggered, this, &TWebBrowserWin::actOkExecute);
    connect(actClose, &QAction::triggered, this, &QDialog::reject);
    // Both stay hidden until Execute knows the kind of use: "OK and close" belongs to a modal one,
    // "Edit source txt" to a modeless one.
    actOk->setVisible(false);
    actEditSource->setVisible(false);

    HForm = QRect(10, 10, 600, 450);
    resize(HForm.size());
    Retranslate();
}

void TWebBrowserWin::Retranslate()
{
    for (QPushButton *b : {btn640, btn800, btn1024})
        b->setToolTip(tr("Window size"));
    actReload->setText(tr("Reload"));
    actBack->setText(tr("Previous page"));
    actHome->setText(tr("Home"));
    actForward->setText(tr("Next page"));
    actEditSource->setText(tr("Edit source txt"));
    actOk->setText(tr("OK and close"));
    actClose->setText(tr("Close"));
    edAddress->setToolTip(tr("Address (Enter opens it)"));
}

// QTWEBENGINEPROCESS_PATH decides alone when it is set: if it names no executable the result is
// false, even if the helper lies in one of the two directories searched otherwise.
bool TWebBrowserWin::EngineInstalled()
{
    const QString process = QStringLiteral("QtWebEngineProcess");
    const QString fromEnv = qEnvironmentVariable("QTWEBENGINEPROCESS_PATH");
    if (!fromEnv.isEmpty())
        return QFileInfo(fromEnv).isExecutable();
    for (const QString &dir :
         {QLibraryInfo::path(QLibraryInfo::LibraryExecutablesPath), QCoreApplication::applicationDirPath()}) {
        if (QFileInfo(dir + QLatin1Char('/') + process).isExecutable())
            return true;
    }
    return false;
}

QString TWebBrowserWin::AddressOf(const QString &Url)
{
    if (Url.isEmpty() || Url.contains(QLatin1String("://")))
        return Url;
    QString path = Url;
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // "C:/Docs/a.html" and "/home/me/a.html" both give three slashes after "file:".
    while (path.startsWith(QLatin1Char('/')))
        path.remove(0, 1);
    return QStringLiteral("file:///") + path;
}

// A relative or empty address has no scheme and is refused as well.
bool TWebBrowserWin::AllowedAddress(const QUrl &Url)
{
    const QString scheme = Url.scheme().toLower();
    return Url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https") ||
                             scheme == QLatin1String("file"));
}

void TWebBrowserWin::LoadFromIni(const QString &IniName, const QString &Section)
{
    FIniName = IniName;
    FSection = Section.isEmpty() ? DefaultSection : Section;
    const TIniFile ini(IniName);
    HForm = QRect(ini.ReadInteger(FSection, QStringLiteral("Left"), 10),
                  ini.ReadInteger(FSection, QStringLiteral("Top"), 10),
                  ini.ReadInteger(FSection, QStringLiteral("Width"), 600),
                  ini.ReadInteger(FSection, QStringLiteral("Height"), 450));
    // The values are those WriteToIni stores: 0 normal, 1 minimized, 2 maximized. Only 2 is acted
    // on, so a window saved as minimized comes back at normal size.
    WSt = ini.ReadInteger(FSection, QStringLiteral("State"), 0);
    if (WSt < 0 || WSt > 2)
        WSt = 0;
    // A window too small to use (a damaged file) gets the default size.
    if (HForm.width() < 200 || HForm.height() < 150)
        HForm.setSize(QSize(600, 450));
    // Position and size are set in the normal state first, so that they are what the window
    // returns to when it leaves the maximized state.
    setWindowState(Qt::WindowNoState);
    move(HForm.topLeft());
    resize(HForm.size());
    if (WSt == 2)
        setWindowState(Qt::WindowMaximized);
}

void TWebBrowserWin::WriteToIni()
{
    if (FIniName.isEmpty() || FSection.isEmpty())
        return;
    TIniFile ini(FIniName);
    const Qt::WindowStates state = windowState();
    const int st = state & Qt::WindowMinimized ? 1 : state & Qt::WindowMaximized ? 2 : 0;
    // Only a normal window stores its geometry. For a maximized or minimized one the file keeps
    // the last normal values, and just the state changes.
    if (st == 0) {
        ini.WriteInteger(FSection, QStringLiteral("Left"), x());
        ini.WriteInteger(FSection, QStringLiteral("Top"), y());
        ini.WriteInteger(FSection, QStringLiteral("Width"), width());
        ini.WriteInteger(FSection, QStringLiteral("Height"), height());
    }
    ini.WriteInteger(FSection, QStringLiteral("State"), st);
    ini.UpdateFile();
}

void TWebBrowserWin::showEvent(QShowEvent *event)
{
    TDialogBase::showEvent(event);
    if (WebBrowser)
        WatchMouseButtons(WebBrowser);
}

bool TWebBrowserWin::CreateBrowser()
{
    if (WebBrowser)
        return true;
    // A failed check is remembered in Available, so later calls give up without searching the disk
    // again.
    if (!Available || (EngineCheck && !EngineCheck())) {
        Available = false;
        return false;
    }
    if (!FProfile) {
        // A profile of this run only: nothing of the pages (cookies, cache) is left on disk.
        FProfile = new QWebEngineProfile();
        FOwnsProfile = true;
        FProfile->setDownloadPath(QStandardPaths::writableLocation(QStandardPaths::DownloadLocation));
        // Links to other programs (mailto:, custom schemes) are never handed to the system.
        FProfile->settings()->setUnknownUrlSchemePolicy(QWebEngineSettings::DisallowUnknownUrlSchemes);
        // Connected only for a profile created here. A window on a borrowed profile does not
        // connect, so a download is not handled once by each window sharing it.
        connect(FProfile, &QWebEngineProfile::downloadRequested, this, &TWebBrowserWin::DownloadRequested);
    }
    WebBrowser = new QWebEngineView(this);
    WebBrowser->setAcceptDrops(false);
    WebBrowser->setPage(MakePage());
    // The cast holds because CreateControls installs a QVBoxLayout. Stretch 1 gives the view the
    // height left by the top bar.
    static_cast<QVBoxLayout *>(layout())->addWidget(WebBrowser, 1);
    WatchMouseButtons(WebBrowser);
    return true;
}

QWebEnginePage *TWebBrowserWin::MakePage()
{
    auto *page = new TWatchedPage(FProfile, *this);
    connect(page, &QWebEnginePage::urlChanged, this, [this, page](const QUrl &url) {
        // A page already replaced in done can still report a change until it is deleted; it must
        // not overwrite the address field.
        if (WebBrowser && WebBrowser->page() == page)
            edAddress->setText(url.toString());
    });
    return page;
}

// Mouse presses go to the widgets the engine puts inside the view, not to the view itself, so the
// filter is set on the whole tree of child widgets. Removing it first keeps a single filter per
// widget however often showEvent repeats the walk.
void TWebBrowserWin::WatchMouseButtons(QObject *Widget)
{
    Widget->removeEventFilter(this);
    Widget->installEventFilter(this);
    for (QObject *child : Widget->children())
        if (child->isWidgetType())
            WatchMouseButtons(child);
}

QString TWebBrowserWin::CurrentAddress() const
{
    return WebBrowser ? WebBrowser->url().toString() : QString();
}

void TWebBrowserWin::SetOnDownload(TDownloadEvent Handler)
{
    FOnDownload = std::move(Handler);
}

void TWebBrowserWin::BringToFront()
{
    // A hidden window stays hidden, so a window from NewWindowPage does not pop up when
    // NavigationRequest calls this.
    if (!isVisible())
        return;
    if (isMinimized())
        setWindowState(windowState() & ~Qt::WindowMinimized);
    raise();
    activateWindow();
}

// Returns true only when a modal use ended with accept. A modeless use returns false as soon as
// the window is shown, the same value as a refused address or a missing engine.
bool TWebBrowserWin::Execute(QWidget *Caller, const QString &Title, const QKeySequence &Shortcut, bool ShowOk,
                             const QString &Origin, const QString &Url)
{
    FCaller = Caller;
    // The shortcut leads back to the caller's window, which makes sense only in modeless use; an
    // empty one therefore selects modal use.
    const bool modal = Shortcut.isEmpty();

    // Only web and file addresses: "javascript:", "data:" and other schemes are refused.
    const QRegularExpressionMatch scheme = SchemePrefix.match(Url);
    const QString address = AddressOf(Url.trimmed());
    const QUrl target(address);
    if (Url.trimmed().isEmpty() || (scheme.hasMatch() && !Url.contains(QLatin1String("://"))) ||
        !AllowedAddress(target)) {
        FPrompter->ShowError(tr("This address cannot be opened in the browser window:\n%1\n"
                                "Only web (http, https) and file addresses are opened.")
                                 .arg(Url.isEmpty() ? tr("(no address)") : Url));
        return false;
    }

    if (isVisible()) {
        // Home is compared too, since the page may have redirected or the user may have followed
        // links. Asking again for the same start address then leaves the user where he is.
        const bool sameAddress = address.compare(CurrentAddress(), Qt::CaseInsensitive) == 0 ||
                                 address.compare(Home, Qt::CaseInsensitive) == 0;
        if (FModalRunning) {
            // A second call while the caller of the modal use still waits: show it there.
            if (!sameAddress) {
                Home = address;
                Navigate(target);
            }
            BringToFront();
            // The outcome of the modal use goes to the call that started it; this one gets false.
            return false;
        }
        // The same use with another address falls through and is loaded into the open window.
        if (modal == FModal && sameAddress) {
            BringToFront();
            return false;
        }
        // A modal use while the window is open modelessly: that use ends, the window is
        // reused modally.
        if (modal != FModal)
            done(QDialog::Rejected);
    }

    if (!CreateBrowser()) {
        FPrompter->ShowError(tr("The integrated web browser is not available on your system\n"
                                "It needs Qt WebEngine and its helper program QtWebEngineProcess."));
        return false;
    }

    FModal = modal;
    FOrg = Origin;
    actOk->setVisible(modal && ShowOk);
    actEditSource->setVisible(!modal);
    // Cleared for a modal use, so that the shortcut of an earlier modeless use does not stay
    // active.
    actEditSource->setShortcut(modal ? QKeySequence() : Shortcut);
    setWindowTitle(Title);
    Home = address;
    edAddress->setText(address);
    Navigate(target);

    if (modal) {
        setModal(true);
        // RunModal processes events, so Execute can be entered again before it returns; the flag
        // lets that call recognise the situation.
        FModalRunning = true;
        const int r = RunModal();
        FModalRunning = false;
        return r == QDialog::Accepted;
    }
    setModal(false);
    if (WSt == 2)
        showMaximized();
    else
        show();
    BringToFront();
    return false;
}

void TWebBrowserWin::Navigate(const QUrl &Url)
{
    if (WebBrowser)
        WebBrowser->setUrl(Url);
}

void TWebBrowserWin::done(int r)
{
    TDialogBase::done(r);
    FOrg.clear();
    // A closed window keeps no running page: the next use starts on a fresh one, without the
    // history of the last.
    if (WebBrowser) {
        // The page's parent is this window, not the view, so setPage does not delete it. It goes
        // by deleteLater because done may be running inside one of its own calls, for example when
        // the FOnDownload handler closes the window.
        QWebEnginePage *old = WebBrowser->page();
        WebBrowser->setPage(MakePage());
        if (old)
            old->deleteLater();
        edAddress->clear();
    }
}

// Asks the handler before the address is loaded. Its flag starts as false, so a handler that does
// not set it lets the page load; setting it to true keeps the current page. Without a handler,
// navigation is not restricted here.
bool TWebBrowserWin::NavigationRequest(const QUrl &Url)
{
    if (!FOnDownload)
        return true;
    bool doneByHandler = false;
    FOnDownload(this, Url.toString(), doneByHandler);
    BringToFront();
    return !doneByHandler;
}

QWebEnginePage *TWebBrowserWin::NewWindowPage()
{
    // A null page tells the engine that no window is opened.
    if (!WebBrowser)
        return nullptr;
    if (!FOnDownload) {
        // The page calls back later, from its first navigation, so the window is held by a
        // QPointer and checked before use. An address chosen by a page has to pass AllowedAddress
        // as in Execute.
        return new TRedirectPage(FProfile, this, [self = QPointer<TWebBrowserWin>(this)](const QUrl &url) {
            if (self && AllowedAddress(url))
                self->Navigate(url);
        });
    }
    // One such window is kept at a time. The replaced one is still a child of this window, so the
    // destructor finds it even if the event loop has not deleted it yet.
    if (NewWin)
        NewWin->deleteLater();
    // The new window is not shown: it gives the engine a page whose navigations reach the same
    // handler. Sharing the profile keeps the cookies of the session. CreateBrowser has to run
    // before the page is fetched, as the view does not exist until then.
    NewWin = new TWebBrowserWin(*FPrompter, FProfile, this);
    NewWin->FOnDownload = FOnDownload;
    NewWin->CreateBrowser();
    return NewWin->WebBrowser->page();
}

void TWebBrowserWin::DownloadRequested(QWebEngineDownloadRequest *Download)
{
    // The profile is shared with the hidden windows: the window of the page decides.
    TWebBrowserWin *owner = this;
    // Where the page is missing or its parent is no browser window, the window that received the
    // signal handles the download.
    if (auto *page = qobject_cast<QWebEnginePage *>(Download->page()))
        if (auto *win = qobject_cast<TWebBrowserWin *>(page->parent()))
            owner = win;
    if (owner->FOnDownload) {
        bool doneByHandler = false;
        // The handler gets the address only, not the request; if it takes the download over, the
        // engine's own transfer is cancelled.
        owner->FOnDownload(owner, Download->url().toString(), doneByHandler);
        if (doneByHandler) {
            Download->cancel();
            return;
        }
    }
    const QString name =
        FPrompter->SaveFileName(tr("Save downloaded file"), tr("all|*.*"), QString(),
                                QDir(Download->downloadDirectory()).filePath(Download->downloadFileName()));
    // An empty name means that no file was chosen.
    if (name.isEmpty()) {
        Download->cancel();
        return;
    }
    const QFileInfo info(name);
    // Directory and file name are separate properties of the request and can only be changed
    // before accept starts the transfer.
    Download->setDownloadDirectory(info.absolutePath());
    Download->setDownloadFileName(info.fileName());
    Download->accept();
}

void TWebBrowserWin::actReloadExecute()
{
    // The fresh page set by done has no address yet, so there is nothing to reload.
    if (WebBrowser && !WebBrowser->url().isEmpty())
        WebBrowser->reload();
}

void TWebBrowserWin::actBackExecute()
{
    if (WebBrowser && WebBrowser->history()->canGoBack())
        WebBrowser->back();
}

void TWebBrowserWin::actForwardExecute()
{
    if (WebBrowser && WebBrowser->history()->canGoForward())
        WebBrowser->forward();
}

void TWebBrowserWin::GotoHomePage()
{
    // Home has already been checked and completed by Execute, so it can be loaded as it stands.
    if (!Home.isEmpty())
        Navigate(QUrl(Home));
}

void TWebBrowserWin::actEditSourceExecute()
{
    if (!FCaller)
        return;
    // The caller may be a control inside a window; it is the top-level window that has to be
    // restored and raised.
    QWidget *w = FCaller->window();
    if (w->isMinimized())
        w->setWindowState(w->windowState() & ~Qt::WindowMinimized);
    w->raise();
    w->activateWindow();
}

void TWebBrowserWin::actOkExecute()
{
    // keyPressEvent calls this for each Enter, so the test keeps Enter from closing a modeless
    // window or a modal one opened without the OK action.
    if (FModal && actOk->isVisible())
        accept();
}

void TWebBrowserWin::edAddressEnter()
{
    const QString text = edAddress->text().trimmed();
    if (text.isEmpty())
        return;
    const QUrl url = QUrl::fromUserInput(text, QDir::currentPath(), QUrl::AssumeLocalFile);
    if (!AllowedAddress(url)) {
        FPrompter->ShowError(tr("This address cannot be opened in the browser window:\n%1\n"
                                "Only web (http, https) and file addresses are opened.")
                                 .arg(text));
        return;
    }
    Navigate(url);
}

// The size is meant for the page area, so the top bar's height is added: with a bar 60 pixels
// high, "800x600" makes the window 800 by 660. The layout has no margins or spacing that would
// alter the sum. The normal state comes first because a maximized window would not keep the new
// size.
void TWebBrowserWin::SetInnerSize(int Width, int Height)
{
    setWindowState(Qt::WindowNoState);
    resize(Width, pnlTop->sizeHint().height() + Height);
}

// Enter and Escape are handled here and do not reach the base class, so no default button is
// pressed. Escape goes through reject and so to done, which discards the page.
void TWebBrowserWin::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        actOkExecute();
        event->accept();
        return;
    case Qt::Key_Escape:
        reject();
        event->accept();
        return;
    default:
        TDialogBase::keyPressEvent(event);
    }
}

bool TWebBrowserWin::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == edAddress && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            edAddressEnter();
            return true; // not passed on: Enter here is no "OK and close"
        }
        // Other keys go straight to the address field.
        return false;
    }
    if (watched != edAddress) {
        // The engine adds widgets to the view after it was created, and each new one needs the
        // filter for the mouse buttons too.
        if (event->type() == QEvent::ChildAdded) {
            auto *added = static_cast<QChildEvent *>(event);
            if (added->child()->isWidgetType())
                WatchMouseButtons(added->child());
        } else if (event->type() == QEvent::MouseButtonPress) {
            const auto *mouse = static_cast<QMouseEvent *>(event);
            if (mouse->button() == Qt::BackButton) {
                actBackExecute();
                // Returning true keeps the press from the page, which might otherwise act on the
                // same button.
                return true;
            }
            if (mouse->button() == Qt::ForwardButton) {
                actForwardExecute();
                return true;
            }
        }
    }
    return TDialogBase::eventFilter(watched, event);
}
