// Getting an article's PDF from the web: the window's HTTP client, download dialog and the
// wiring every retrieval shares (status window, browser window, raising the main window).

#include "mainwindow/HauptForm.h"

#include "bibdata/TextCompare.h"
#include "entrypages/EntryViewPage.h"
#include "pdf/DownloadDialog.h"
#include "pdf/PdfRetrieval.h"
#include "pdf/StatusWindow.h"
#include "pdf/browser/WebBrowserWin.h"
#include "pdf/core/GetPdfPlan.h"
#include "pdf/core/HttpClient.h"
#include "pdf/core/PdfNames.h"

#include <QClipboard>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeySequence>
#include <QLineEdit>
#include <QMenuBar>
#include <QMimeData>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QUrl>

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

// ---- the reference panel's web commands for the shown article

namespace {

const QString kLineBreak = QStringLiteral("\r\n");

// Line breaks of a pasted text become blanks; the text is trimmed.
QString pastedLine(QString Text)
{
    Text.replace(QLatin1String("\r\n"), QLatin1String(" "));
    Text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    Text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return lorvex::TrimCtl(Text);
}

QString cleanAbsolute(const QString &Path)
{
    return QDir::cleanPath(QFileInfo(Path).absoluteFilePath());
}

// The reference of a file the user put elsewhere than proposed: relative to the article
// folder of the PDF folder that holds it (so the reference keeps working when the folders
// move), else its full path.
QString referenceForFile(const QString &File, const TPdfFolders &Folders)
{
    const QString full = cleanAbsolute(File);
    const QString name = QFileInfo(full).fileName();
    for (const QString &base : {Folders.Root, Folders.Download, Folders.Local}) {
        const QString kind = PdfFolder(base, false);
        if (kind.isEmpty() || !full.startsWith(cleanAbsolute(kind) + QLatin1Char('/')))
            continue;
        const QString dir = QFileInfo(QDir(kind).relativeFilePath(full)).path();
        if (dir == QLatin1String("."))
            return name + QLatin1Char(':') + name + QStringLiteral(":PDF");
        return DownloadReference(QString(dir).replace(QLatin1Char('/'), QLatin1Char('\\')), name);
    }
    return name + QLatin1Char(':') + full + QStringLiteral(":PDF");
}

// While "Search and Download PDF" runs, the window keeps repainting and the status window's
// Cancel works, but nothing may show another entry or close the bibliography under the
// command: the list, the tree, the bottom buttons, the menus and the panel's web commands
// wait, and closing the window ends the transfer (the command then finishes as after a
// failure) instead of closing.
class TGetPdfScope : public QObject
{
public:
    explicit TGetPdfScope(THauptForm &Form) : F(Form)
    {
        F.GetPdfRunning = true;
        const QList<QWidget *> waiting = {F.pnlList,
                                          F.pnlTree,
                                          F.pnlButtons,
                                          F.menuBar(),
                                          F.EntryView->btnGetPdf,
                                          F.EntryView->btnMakeLink,
                                          F.EntryView->btnJournalWeb};
        for (QWidget *w : waiting)
            if (w && w->isEnabled()) {
                w->setEnabled(false);
                FDisabled << w;
            }
        F.installEventFilter(this);
    }
    ~TGetPdfScope() override
    {
        F.removeEventFilter(this);
        for (const QPointer<QWidget> &w : std::as_const(FDisabled))
            if (w)
                w->setEnabled(true);
        F.GetPdfRunning = false;
        F.edVolPageExit();
    }
    TGetPdfScope(const TGetPdfScope &) = delete;
    TGetPdfScope &operator=(const TGetPdfScope &) = delete;

protected:
    bool eventFilter(QObject *Watched, QEvent *Event) override
    {
        if (Watched == &F && Event->type() == QEvent::Close) {
            if (F.HttpClient)
                F.HttpClient->Cancel();
            Event->ignore();
            return true;
        }
        return QObject::eventFilter(Watched, Event);
    }

private:
    THauptForm &F;
    QList<QPointer<QWidget>> FDisabled;
};

} // namespace

void THauptForm::CreateGetPdfCommands()
{
    ModalBrowser = [this](const QString &Title, const QString &Url) {
        TWebBrowserWin &browser = BrowserWindow();
        browser.SetOnDownload(nullptr);
        return browser.Execute(this, Title, QKeySequence(), true, QString(), Url);
    };
    connect(EntryView, &TEntryViewPage::getPdfClicked, this, [this] { btnGetPdfClick(); });
    connect(EntryView, &TEntryViewPage::makeLinkClicked, this, [this] { btnMakeLinkClick(); });
    connect(EntryView, &TEntryViewPage::journalWebClicked, this, [this] { btnJournalWebClick(); });
    connect(EntryView, &TEntryViewPage::insDoiClicked, this, [this] { btnInsDoiClick(); });
    connect(EntryView, &TEntryViewPage::urlEntered, this, [this] { edUrlEnter(); });
    connect(EntryView, &TEntryViewPage::searchPdfStateChanged, this, [this] { edVolPageExit(); });
}

TPdfRetrieval &THauptForm::ViewRetrievalFor()
{
    if (!ViewRetrieval)
        ViewRetrieval = MakeRetrieval(EntryView->pbDownload, EntryView->pnlDownload);
    return *ViewRetrieval;
}

QString THauptForm::DoiForAddress(const QString &Doi)
{
    const QString doi = lorvex::TrimCtl(Doi);
    // A DOI may hold "#", "?" or "%", which would end or change the path of the address.
    return QString::fromLatin1(QUrl::toPercentEncoding(doi, "/:;()[]<>+=,!*'@$&~"));
}

QString THauptForm::CurrentArticleUrl()
{
    for (QLineEdit *box : {EntryView->edVolume, EntryView->edPage}) {
        const QString trimmed = lorvex::TrimCtl(box->text());
        if (trimmed != box->text())
            EntryView->SetBoxText(box, trimmed, EntryView->BoxTyped(box));
    }
    const int j = EntryView->JournalIndex();
    const TJournalItem journal = j >= 0 && j < Journals.Count() ? Journals.GetJournal(j) : TJournalItem();
    return ArticleUrl(journal, EntryView->edVolume->text(), EntryView->edPage->text(),
                      DoiForAddress(EntryView->edDoi->text()));
}

bool THauptForm::CanGetPdf() const
{
    return CanSearchPdf();
}

void THauptForm::edVolPageExit()
{
    EntryView->btnGetPdf->setEnabled(!GetPdfRunning && FShownEntry && EntryView->EntryShown() && CanGetPdf());
}

void THauptForm::edUrlEnter()
{
    if (!FShownEntry || !EntryView->EntryShown())
        return;
    QLineEdit *box = EntryView->edUrl;
    const bool typed = EntryView->BoxTyped(box);
    // The link the entry holds and one the user typed are kept: only an empty box, or one the
    // program filled before, takes the address built from the boxes now.
    if (!box->text().isEmpty() && (typed || box->text() == FShownEntry->GetField(QStringLiteral("url"))))
        return;
    EntryView->SetBoxText(box, CurrentArticleUrl(), typed);
    edVolPageExit();
}

void THauptForm::btnMakeLinkClick()
{
    if (!FShownEntry || !EntryView->EntryShown())
        return;
    QLineEdit *box = EntryView->edUrl;
    QString url = lorvex::TrimCtl(box->text());
    if (url.isEmpty())
        url = CurrentArticleUrl();
    const int j = EntryView->JournalIndex();
    if (url.isEmpty() && j >= 0 && j < Journals.Count())
        url = lorvex::TrimCtl(Journals.GetJournal(j).JournalLink);
    if (url.isEmpty()) {
        Prompter().ShowError(tr("Link to article not available!"));
        return;
    }
    // The user may copy the article's address in the browser; it is offered afterwards.
    QClipboard *clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    const bool ok = ModalBrowser && ModalBrowser(tr("Search URL of article"), url);
    if (!box->text().isEmpty())
        return;
    if (ok) {
        EntryView->SetBoxText(box, url, true);
    } else {
        const QString copied = pastedLine(clipboard->text());
        if (!copied.isEmpty() && Prompter().Ask(tr("Insert URL from clipboard?")))
            EntryView->SetBoxText(box, copied, true);
    }
    edVolPageExit();
}

void THauptForm::btnJournalWebClick()
{
    if (!FShownEntry || !EntryView->EntryShown())
        return;
    const int j = EntryView->JournalIndex();
    if (j >= 0 && j < Journals.Count())
        ShowJournalHomePage(j);
}

void THauptForm::btnInsDoiClick()
{
    if (!FShownEntry || !EntryView->EntryShown())
        return;
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    if (!data || !data->hasText())
        return;
    // An empty clipboard text would only wipe the DOI the entry has.
    const QString doi = pastedLine(data->text());
    if (doi.isEmpty())
        return;
    EntryView->SetBoxText(EntryView->edDoi, doi, true);
}

void THauptForm::btnGetPdfClick()
{
    TBibItem *item = FShownEntry;
    if (GetPdfRunning || !item || item != Session->ActiveEntry() || !EntryView->EntryShown() ||
        item->EntryType != etArticle)
        return;
    TPdfRetrieval &retrieval = ViewRetrievalFor();
    retrieval.DownloadName.clear();
    retrieval.FileWritten.clear();
    const TGetPdfScope running(*this);

    TGetPdfInput input;
    input.Reference = EntryView->edPdf->text();
    const QString volume = EntryView->edVolume->text();
    const QString page = EntryView->edPage->text();
    input.Volume = lorvex::LeadingAlnum(volume);
    input.Page = lorvex::LeadingAlnum(page);
    if (!input.Volume.isEmpty() && !input.Page.isEmpty())
        input.FileName = MakePdfName(volume, page) + QStringLiteral(".pdf");
    input.SubDir = SafeFileName(SubDir);
    input.Folders = PdfFolders();

    // A reference path of the bibliography that climbs out of the PDF folders would put the
    // download anywhere on the disk.
    QString referencePath;
    if (PdfReferencePath(input.Reference, referencePath) && !IsAbsolutePdfPath(referencePath) &&
        referencePath.split(QLatin1Char('/')).contains(QStringLiteral(".."))) {
        Prompter().ShowError(tr("The PDF reference leads out of the PDF folders:") + kLineBreak +
                             referencePath);
        return;
    }

    TGetPdfHooks hooks;
    hooks.Ask = [this](const QString &Text) { return Prompter().Ask(Text); };
    hooks.Info = [this](const QString &Text) { Prompter().ShowInfo(Text); };
    hooks.Error = [this](const QString &Text) { Prompter().ShowError(Text); };
    const TGetPdfPlan plan = PlanGetPdf(input, hooks);

    switch (plan.Action) {
    case TGetPdfPlan::gaNone:
    case TGetPdfPlan::gaShowOnly: // the box keeps the reference, "View PDF" shows it
        return;
    case TGetPdfPlan::gaRefer:
        EntryView->SetPdfReference(plan.Reference);
        return;
    case TGetPdfPlan::gaCopy: {
        ECopyError error;
        QDir().mkpath(QFileInfo(plan.DownloadName).absolutePath());
        {
            const TBusyScope busy(*this, tr("Copying %1 ...").arg(QFileInfo(plan.CopySource).fileName()));
            CopyFileWithTime(plan.CopySource, plan.DownloadName, error);
        }
        if (error.Failed())
            Prompter().ShowError(error.Text());
        // Copied or not, the reference finds the file: in the download folder, else in the
        // local one.
        EntryView->SetPdfReference(plan.Reference);
        return;
    }
    case TGetPdfPlan::gaDownload:
        break;
    }

    // Without a download or local folder in the settings the name has no folder: it would land
    // in the program's working folder.
    if (!QDir::isAbsolutePath(plan.DownloadName)) {
        Prompter().ShowError(tr("No directory for PDF specified!"));
        return;
    }
    const QString folder = QFileInfo(plan.DownloadName).absolutePath();
    if (!QDir().mkpath(folder)) {
        Prompter().ShowError(tr("Could not create directory:") + kLineBreak + folder);
        return;
    }
    retrieval.DownloadName = plan.DownloadName;
    // Where the file belongs, for a browser's own save dialog during the manual search.
    QGuiApplication::clipboard()->setText(plan.DownloadName);

    // The link box, else the address the journal's pattern or the DOI gives; the manual search
    // starts at the link, else at the journal's home page.
    const QString link = lorvex::TrimCtl(EntryView->edUrl->text());
    const QString articleUrl = link.isEmpty() ? CurrentArticleUrl() : link;
    const int j = EntryView->JournalIndex();
    const QString start = !link.isEmpty() ? link
                                          : (j >= 0 && j < Journals.Count()
                                                 ? lorvex::TrimCtl(Journals.GetJournal(j).JournalLink)
                                                 : QString());
    retrieval.LastPath = LastPath;
    const bool got = retrieval.SearchAndDownload(articleUrl, start, TPdfRetrieval::EntryPrompts());
    if (!retrieval.LastPath.isEmpty())
        LastPath = retrieval.LastPath;
    const QString written = retrieval.FileWritten;
    retrieval.DownloadName.clear();
    retrieval.FileWritten.clear();
    // Declined or failed: the box keeps what it showed (an empty one stays empty), so the
    // entry keeps its reference.
    if (!got || FShownEntry != item)
        return;
    const bool asPlanned = written.isEmpty() || cleanAbsolute(written) == cleanAbsolute(plan.DownloadName);
    EntryView->SetPdfReference(asPlanned ? plan.Reference : referenceForFile(written, PdfFolders()));
}
