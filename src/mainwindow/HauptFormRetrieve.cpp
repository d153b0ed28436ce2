// The "Search entry" page seen from the main window: the PDF of an article that is not in the
// bibliography yet, found in the PDF folders, fetched from the publisher's site by journal,
// volume and page, fetched by DOI through the browser window, or chosen from disk. Its name is
// read back into journal, volume, prefix and page, and the article's key is proposed.

#include "mainwindow/HauptForm.h"

#include "bibdata/TextCompare.h"
#include "entrypages/EntryViewPage.h"
#include "entrypages/core/RefPanel.h"
#include "pdf/PdfRetrieval.h"
#include "pdf/SearchEntryPage.h"
#include "pdf/browser/WebBrowserWin.h"
#include "pdf/core/NewArticleSearch.h"
#include "pdf/core/PdfMove.h"
#include "pdf/core/PdfNames.h"

#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeySequence>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

#include <optional>

namespace {

const QString kLineBreak = QStringLiteral("\r\n");

// The text on the clipboard, trimmed; none when it holds no text.
std::optional<QString> ClipboardText()
{
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    if (!data || !data->hasText())
        return std::nullopt;
    return lorvex::TrimCtl(data->text());
}

// "Create new article from PDF" needs the PDF-to-text program of the settings.
bool PdfToTextAvailable(const TUserOptions &Settings, const QString &ProgramDir)
{
    return QFileInfo(PdfToTextProgram(Settings.PdfToText, ProgramDir)).isFile();
}

// What a number field takes of a pasted text: its leading digits ("123-130" gives 123).
QString LeadingDigits(const QString &Text)
{
    qsizetype n = 0;
    while (n < Text.size() && Text.at(n) >= QLatin1Char('0') && Text.at(n) <= QLatin1Char('9'))
        ++n;
    return Text.left(n);
}

// A folder made (with its parents) if needed; false when it cannot be.
bool MakeFolder(const QString &Folder)
{
    return !Folder.isEmpty() && QDir().mkpath(Folder);
}

QString WithDelimiter(const QString &Folder)
{
    return Folder.endsWith(QLatin1Char('/')) ? Folder : Folder + QLatin1Char('/');
}

} // namespace

void THauptForm::CreateRetrieveCommands()
{
    SearchEntryPage = new TSearchEntryPage(tsRetrieve);
    tsRetrieve->layout()->addWidget(SearchEntryPage);
    TSearchEntryPage *p = SearchEntryPage;
    p->SetVolumeText(QString::number(SearchVolume));
    p->SetStartPageText(SearchPage);

    BrowseDoi = [this](const QString &Url) {
        TPdfRetrieval *r = &SearchPageRetrieval();
        TWebBrowserWin &browser = BrowserWindow();
        browser.SetOnDownload([r](TWebBrowserWin *, const QString &Address, bool &Done) {
            r->OnBrowserDownload(Address, Done);
        });
        const bool ok =
            browser.Execute(this, tr("Search for Journal Article"), QKeySequence(), true, QString(), Url);
        browser.SetOnDownload({});
        return ok;
    };

    connect(btnNewFromPdf, &QToolButton::clicked, this, [this] { btnNewFromPdfClick(); });
    connect(p, &TSearchEntryPage::journalChosen, this, [this] { cbSearchJournalsCloseUp(); });
    connect(p, &TSearchEntryPage::journalModeClicked, this, [this] { rbJournalClick(); });
    connect(p, &TSearchEntryPage::doiModeClicked, this, [this] { rbDoiClick(); });
    connect(p, &TSearchEntryPage::searchClicked, this, [this] { btnSearchJournalClick(); });
    connect(p, &TSearchEntryPage::pdfFileClicked, this, [this] { btnPdfFileClick(); });
    connect(p, &TSearchEntryPage::viewClicked, this, [this] { btnViewClick(); });
    connect(p, &TSearchEntryPage::insertVolumeClicked, this, [this] { btnInsVolClick(); });
    connect(p, &TSearchEntryPage::insertPageClicked, this, [this] { btnInsPageClick(); });
    connect(p, &TSearchEntryPage::pasteDoiClicked, this, [this] { btnPasteDoi2Click(); });
    connect(p, &TSearchEntryPage::cancelClicked, this, [this] { btnCancelPdfClick(); });
    // "Create new article from PDF" (createArticleClicked) is wired by the article-from-PDF
    // commands.
}

TPdfRetrieval &THauptForm::SearchPageRetrieval()
{
    if (!SearchRetrieval)
        SearchRetrieval = MakeRetrieval(SearchEntryPage->pbDownload, SearchEntryPage->pnlDownload);
    return *SearchRetrieval;
}

void THauptForm::btnNewFromPdfClick()
{
    TSearchEntryPage &p = *SearchEntryPage;
    p.FillJournals(JournalPickerItems(Journals, false), Journals.FindLongName(LastJournal));
    SelectedJournal = p.JournalIndex();
    p.SetDoiText(EntryView->edDoi->text());
    p.SetPdfPath(QString());
    // Nothing is shown yet, so there is nothing to view either.
    p.btnView->setEnabled(false);
    p.btnBibEntryFromPdf->setEnabled(false);
    ShowPage(epRetrieve);
    (p.DoiMode() ? static_cast<QWidget *>(p.edDoi) : p.cbSearchJournals)->setFocus();
}

void THauptForm::RefillSearchJournals()
{
    if (!SearchEntryPage)
        return;
    const QString chosen = SearchEntryPage->cbSearchJournals->currentText();
    const int journal = chosen.isEmpty() ? -1 : Journals.FindLongName(chosen);
    SearchEntryPage->FillJournals(JournalPickerItems(Journals, false), journal);
    SelectedJournal = SearchEntryPage->JournalIndex();
}

void THauptForm::cbSearchJournalsCloseUp()
{
    SelectedJournal = SearchEntryPage->JournalIndex();
}

void THauptForm::rbJournalClick()
{
    SearchEntryPage->SetDoiMode(false);
}

void THauptForm::rbDoiClick()
{
    SearchEntryPage->SetDoiMode(true);
}

void THauptForm::btnSearchJournalClick()
{
    TSearchEntryPage &p = *SearchEntryPage;
    if (!OtherPdf) {
        p.btnView->setEnabled(false);
        p.btnBibEntryFromPdf->setEnabled(false);
    }
    SearchPageRetrieval().DownloadName.clear();
    SearchPageRetrieval().FileWritten.clear();
    if (p.DoiMode())
        SearchByDoi();
    else
        SearchByJournalReference();
}

bool THauptForm::SearchByJournalReference()
{
    TSearchEntryPage &p = *SearchEntryPage;
    TPdfRetrieval &r = SearchPageRetrieval();
    SelectedJournal = p.JournalIndex();
    if (SelectedJournal < 0 || SelectedJournal >= Journals.Count()) {
        Prompter().ShowError(tr("No journal specified"));
        return false;
    }
    const QString volume = p.VolumeText();
    const QString page = p.StartPageText();
    if (volume.isEmpty() || page.isEmpty()) {
        Prompter().ShowError(tr("Please specify volume and page of article!"));
        p.seVolume->setFocus();
        return false;
    }
    SearchVolume = volume.toInt();
    SearchPage = page;

    const TJournalItem &journal = Journals.GetJournal(SelectedJournal);
    QString abbrev = journal.Abbrev;
    while (abbrev.endsWith(QLatin1Char('_')))
        abbrev.chop(1);
    const QString folderName = AbbrevFolderName(journal.Abbrev);
    const QString name = SearchPdfName(volume, p.PrefixText(), page.toInt());
    NewBibKey = NewArticleKey(abbrev, volume, p.PrefixText(), page.toInt());

    // The repository, then the download folder, then the local folder.
    QString found;
    for (const QString &base : {BibSettings.PdfRoot, BibSettings.PdfDownload, BibSettings.PdfLocal}) {
        const QString kind = PdfFolder(base, false);
        if (kind.isEmpty())
            continue;
        const QString candidate = kind + folderName + QLatin1Char('/') + name + QStringLiteral(".pdf");
        if (QFileInfo(candidate).isFile()) {
            found = candidate;
            break;
        }
    }

    bool ok = !found.isEmpty();
    if (ok) {
        p.SetPdfPath(found);
    } else if (Prompter().Ask(tr("No local PDF file found!") + kLineBreak +
                              tr("Try to retrieve from Internet?"))) {
        // The journal's folder below the download folder, else below the local folder.
        QString folder;
        bool made = false;
        for (const QString &base : {BibSettings.PdfDownload, BibSettings.PdfLocal}) {
            const QString kind = PdfFolder(base, false);
            if (kind.isEmpty())
                continue;
            folder = kind + folderName + QLatin1Char('/');
            made = MakeFolder(folder);
            if (made)
                break;
        }
        // Without a folder there is nowhere to put the file: no search is offered.
        if (folder.isEmpty()) {
            Prompter().ShowError(tr("No directory for PDF specified!"));
        } else if (!made) {
            Prompter().ShowError(tr("Could not create directory:") + kLineBreak + folder);
        } else {
            const QString target = folder + name + QStringLiteral(".pdf");
            r.DownloadName = target;
            p.SetPdfPath(target);
            QGuiApplication::clipboard()->setText(target);
            const QString url =
                ArticleUrl(journal, lorvex::LeadingAlnum(volume), lorvex::LeadingAlnum(page), QString());
            const TPdfRetrieval::TFailPrompts prompts{tr("Link to article not found!\r\nSearch manually?"),
                                                      tr("Link to PDF not found!\r\nSearch manually?"),
                                                      tr("No PDF file!\r\nSearch manually?")};
            r.LastPath = LastPath;
            const bool got = r.SearchAndDownload(url, journal.JournalLink.trimmed(), prompts);
            LastPath = r.LastPath;
            // The file may have been given another name on the way; a browser closed with OK but
            // without a download counts only when the file is there (saved by hand).
            const QString written = r.FileWritten.isEmpty() ? target : r.FileWritten;
            ok = got && QFileInfo(written).isFile();
            if (ok)
                p.SetPdfPath(written);
        }
    }

    if (ok) {
        p.btnView->setEnabled(true);
        p.btnView->setFocus();
        p.btnBibEntryFromPdf->setEnabled(PdfToTextAvailable(BibSettings, Folders.ProgramDir));
    } else {
        // With the path gone nothing is left to view or to make an article from, whatever a
        // file chosen before had enabled.
        p.seVolume->setFocus();
        p.SetPdfPath(QString());
        p.btnView->setEnabled(false);
        p.btnBibEntryFromPdf->setEnabled(false);
        NewBibKey.clear();
    }
    OtherPdf = false;
    return ok;
}

bool THauptForm::SearchByDoi()
{
    TSearchEntryPage &p = *SearchEntryPage;
    TPdfRetrieval &r = SearchPageRetrieval();
    p.SelectJournal(-1);
    SelectedJournal = -1;
    NewBibKey.clear();
    p.ClearReference();

    // DoiAddress keeps "#", "?" and "%" of a DOI inside the address's path.
    const QString doi = lorvex::TrimCtl(p.DoiText());
    const QString url = DoiAddress(doi);
    if (url.isEmpty()) {
        Prompter().ShowError(tr("No DOI specified"));
        return false;
    }
    QString folder;
    bool made = false;
    for (const QString &base : {BibSettings.PdfDownload, BibSettings.PdfLocal}) {
        if (base.isEmpty())
            continue;
        folder = WithDelimiter(base);
        made = MakeFolder(folder);
        if (made)
            break;
    }
    if (!made) {
        if (folder.isEmpty())
            Prompter().ShowError(tr("No directory for PDF specified!"));
        else
            Prompter().ShowError(tr("Could not create directory:") + kLineBreak + folder);
        return false;
    }
    const QString target = folder + DoiFileName(doi);
    r.DownloadName = target;
    p.SetPdfPath(target);
    QGuiApplication::clipboard()->setText(target);

    bool ok = false;
    if (BrowseDoi && BrowseDoi(url)) {
        // A download through the browser clears DownloadName.
        ok = r.DownloadName.isEmpty() && QFileInfo(r.FileWritten).isFile();
        if (ok)
            p.SetPdfPath(r.FileWritten);
        p.btnView->setEnabled(ok);
        p.btnBibEntryFromPdf->setEnabled(ok && PdfToTextAvailable(BibSettings, Folders.ProgramDir));
        OtherPdf = p.btnBibEntryFromPdf->isEnabled();
    } else {
        r.DownloadName.clear();
        p.SetPdfPath(QString());
        p.btnView->setEnabled(false);
        p.btnBibEntryFromPdf->setEnabled(false);
        OtherPdf = false;
    }
    return ok;
}

void THauptForm::btnPdfFileClick()
{
    TSearchEntryPage &p = *SearchEntryPage;
    const QString remembered = p.PdfPath();
    p.SetPdfPath(QString());
    const QString start = remembered.isEmpty() ? LastPath : QFileInfo(remembered).absolutePath();
    const QString chosen = Prompter().OpenFileName(
        tr("Select PDF file"), tr("PDF files|*.%1|all|*.*").arg(QStringLiteral("pdf")), start);
    if (chosen.isEmpty()) {
        p.SetPdfPath(remembered);
        return;
    }
    OtherPdf = true;
    NewBibKey.clear();
    p.SetPdfPath(chosen);
    LastPath = QFileInfo(chosen).absolutePath();

    const TPdfNameReading reading = ReadPdfFileName(chosen, Journals);
    SelectedJournal = reading.Journal;
    p.SelectJournal(reading.Journal);
    if (reading.Journal < 0) {
        p.ClearReference();
    } else {
        p.SetVolumeText(reading.Volume);
        p.SetPrefixText(reading.Prefix);
        p.SetStartPageText(reading.StartPage);
        NewBibKey = reading.Key;
    }
    p.btnView->setEnabled(true);
    p.btnBibEntryFromPdf->setEnabled(PdfToTextAvailable(BibSettings, Folders.ProgramDir));
}

void THauptForm::btnViewClick()
{
    const QString path = SearchEntryPage->PdfPath();
    const QFileInfo file(path);
    if (!file.isFile()) {
        Prompter().ShowError(tr("PDF file not found:") + kLineBreak + path);
        return;
    }
    // A file chosen with "all" files could be a program: it is shown only when it is a PDF.
    const bool launchable =
        file.isExecutable() || file.suffix().compare(QLatin1String("desktop"), Qt::CaseInsensitive) == 0;
    if (launchable && !HasPdfSignature(path))
        Prompter().ShowError(tr("This file is not opened, it could be a program:") + kLineBreak + path);
    else if (!Prompter().OpenDocument(path))
        Prompter().ShowError(tr("No program could open the file:") + kLineBreak + path);
}

void THauptForm::btnInsVolClick()
{
    if (const auto text = ClipboardText())
        SearchEntryPage->SetVolumeText(LeadingDigits(*text));
}

void THauptForm::btnInsPageClick()
{
    if (const auto text = ClipboardText())
        SearchEntryPage->SetStartPageText(LeadingDigits(*text));
}

void THauptForm::btnPasteDoi2Click()
{
    if (const auto text = ClipboardText())
        SearchEntryPage->SetDoiText(*text);
}

void THauptForm::btnCancelPdfClick()
{
    ShowPage(epView);
}
