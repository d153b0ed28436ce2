#pragma once

#include "widgets/DialogBase.h"

#include <QKeySequence>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QUrl>

#include <functional>

class QAction;
class QLineEdit;
class QPushButton;
class QToolBar;
class QWebEngineDownloadRequest;
class QWebEnginePage;
class QWebEngineProfile;
class QWebEngineView;
class TPrompter;
class TWebBrowserWin;

// Called before every navigation of the browser (and for every download a page starts) with the
// target address. Setting Done cancels the navigation: the handler has taken care of it (for
// example downloaded the PDF the link points to) or wants it dropped.
using TDownloadEvent = std::function<void(TWebBrowserWin *Sender, const QString &Url, bool &Done)>;
// Kept for callers that want to rewrite what a refresh shows; the program sets none.
using TRefreshEvent =
    std::function<void(TWebBrowserWin *Sender, QString &Title, QString &Url, QString &Origin)>;

// The program's own web browser window (Qt WebEngine): article pages, DOI links and journal home
// pages. It opens modally with an "OK and close" action (the caller waits for the answer) or
// modelessly with "Edit source txt", which brings the caller back to the front. A caller may watch
// and cancel every navigation through the download handler; pages that open a new window then get
// a hidden page whose navigations go through the same handler. One window lives for the whole
// run; its browser is made at the first Execute and kept.
class TWebBrowserWin : public TDialogBase
{
    Q_OBJECT

public:
    // Messages go through Prompter, which must outlive the window (or be replaced before it goes).
    explicit TWebBrowserWin(TPrompter &Prompter, QWidget *parent = nullptr);
    void SetPrompter(TPrompter &Prompter) { FPrompter = &Prompter; }
    ~TWebBrowserWin() override;

    // Reads "Left", "Top", "Width", "Height" and "State" of Section, applies them and remembers
    // where the geometry is written back when the window is destroyed.
    void LoadFromIni(const QString &IniName, const QString &Section);

    // Shows Url (a path without "://" is taken as a local file). An empty Shortcut opens the
    // window modally: the result is true when it was closed by "OK and close" (shown only with
    // ShowOk). Otherwise the window opens modelessly, "Edit source txt" gets Shortcut, and the
    // result is false at once. Only web (http, https) and file addresses are opened; an address
    // the open window already shows is only brought to the front (false).
    bool Execute(QWidget *Caller, const QString &Title, const QKeySequence &Shortcut, bool ShowOk,
                 const QString &Origin, const QString &Url);

    // The download handler; an empty one removes it. Callers set or clear it before each Execute.
    void SetOnDownload(TDownloadEvent Handler);
    const TDownloadEvent &OnDownload() const { return FOnDownload; }
    TRefreshEvent OnRefresh;

    // Navigates to Home.
    void GotoHomePage();

    // The address a caller's text stands for: a local path (no "://") becomes a "file:///"
    // address with forward slashes; everything else stays as it is.
    static QString AddressOf(const QString &Url);
    // True for the schemes the window opens: http, https and file.
    static bool AllowedAddress(const QUrl &Url);

    // ---- state
    QWebEngineView *WebBrowser = nullptr; // made at the first Execute
    TWebBrowserWin *NewWin = nullptr;     // the hidden window of the latest new-window page
    bool Available = true;                // false once the browser could not be made
    QString Home;                         // the address of the last Execute
    // Whether the engine can run; tests replace it. The default looks for the engine's helper
    // program, without which no page can be shown.
    std::function<bool()> EngineCheck;
    QString Origin() const { return FOrg; }
    QString CurrentAddress() const;
    bool ModalMode() const { return FModal; }

    // ---- controls
    QLineEdit *edAddress = nullptr;
    QPushButton *btn640 = nullptr;
    QPushButton *btn800 = nullptr;
    QPushButton *btn1024 = nullptr;
    QWidget *pnlTop = nullptr; // address field, size buttons and tool bar
    QToolBar *tbActions = nullptr;
    QAction *actReload = nullptr;
    QAction *actBack = nullptr;
    QAction *actHome = nullptr;
    QAction *actForward = nullptr;
    QAction *actEditSource = nullptr;
    QAction *actOk = nullptr;
    QAction *actClose = nullptr;

    void actReloadExecute();
    void actBackExecute();
    void actForwardExecute();
    void actEditSourceExecute();
    void actOkExecute();
    // Enter in the address field: opens the typed address.
    void edAddressEnter();
    // The size buttons: the inner width, and the height of the top bar plus Height.
    void SetInnerSize(int Width, int Height);

    // The engine's helper program is there (the default EngineCheck).
    static bool EngineInstalled();

protected:
    void Retranslate() override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void done(int r) override;
    void showEvent(QShowEvent *event) override;

private:
    friend class TWatchedPage;
    // A hidden window for new-window pages, sharing Profile.
    TWebBrowserWin(TPrompter &Prompter, QWebEngineProfile *Profile, QWidget *parent);
    void CreateControls();
    bool CreateBrowser();
    QWebEnginePage *MakePage();
    void Navigate(const QUrl &Url);
    void BringToFront();
    // The page's part: every navigation, new windows, downloads.
    bool NavigationRequest(const QUrl &Url);
    QWebEnginePage *NewWindowPage();
    void DownloadRequested(QWebEngineDownloadRequest *Download);
    void WriteToIni();
    void WatchMouseButtons(QObject *Widget);

    TPrompter *FPrompter;
    QString FIniName;
    QString FSection;
    QPointer<QWidget> FCaller;
    QString FOrg;
    TDownloadEvent FOnDownload;
    QWebEngineProfile *FProfile = nullptr; // shared with the hidden new-window windows
    bool FOwnsProfile = false;
    bool FModal = false;
    bool FModalRunning = false;
    int WSt = 0; // window state of the settings: 0 normal, 1 minimized, 2 maximized
    QRect HForm; // window rectangle of the settings
};
