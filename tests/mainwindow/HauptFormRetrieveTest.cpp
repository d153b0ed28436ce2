// The "Search entry" page as the main window runs it: opening it, the search by journal
// reference in the PDF folders and from a local server, the search by DOI through the browser's
// download handler (the browser itself stubbed: it reports its navigations as the real one
// would), a PDF chosen from disk read back into journal, volume, prefix and page, viewing,
// the clipboard buttons and Cancel.

#include "FormFixture.h"

#include "entrypages/EntryViewPage.h"
#include "pdf/DownloadDialog.h"
#include "pdf/PdfRetrieval.h"
#include "pdf/SearchEntryPage.h"
#include "pdf/core/ArticleLink.h"
#include "pdf/core/PdfNames.h"
#include "support/LocalHttpServer.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace lorvex::test;
using namespace Qt::StringLiterals;
using TP = TScriptedPrompter;

void PrintTo(const QString &s, std::ostream *os);

namespace {

// The download dialog confirming the file name it shows.
class TAcceptingDownloadDialog : public TDownloadDialog
{
public:
    using TDownloadDialog::TDownloadDialog;
    QStringList Shown; // prompt | source | target

protected:
    int RunModal() override
    {
        Shown << laUrl->text() + u" | "_s + edUrl->text() + u" | "_s + edFile->text();
        return QDialog::Accepted;
    }
};

// A window with refs.bib loaded, three PDF folders, a converter that exists and the journal
// "Journal of Research" (JRN_) whose article addresses lead to the local server.
struct TRetrieveForm : TLoadedForm
{
    LocalHttpServer Server;
    TAcceptingDownloadDialog *Dialog = nullptr;
    QString Root, Download, Local;
    int Jrn = -1;

    TRetrieveForm()
    {
        Root = Path(u"pdf"_s);
        Download = Path(u"dl"_s);
        Local = Path(u"local"_s);
        F->BibSettings.PdfRoot = Root;
        F->BibSettings.PdfDownload = Download;
        F->BibSettings.PdfLocal = Local;
        F->BibSettings.PdfToText = Write(u"prog/pdftotext"_s, "#!/bin/sh\n");
        F->Journals.Add(TJournalItem(u"\"Journal of Research\";\"J. Res.\";JRN_;\""_s +
                                     Server.Url(u"/jrn/%vol%/%pag%"_s) + u"\";\""_s + Server.Url(u"/jrn"_s) +
                                     u"\";;"_s));
        Jrn = F->Journals.Count() - 1;
        delete F->DownloadDialog;
        F->DownloadDialog = Dialog = new TAcceptingDownloadDialog(F);
        F->SearchPageRetrieval().Browse = [](const QString &) { return false; };
        Server.Route(u"/doc.pdf"_s, THttpAnswer::Pdf(QByteArray(3000, 'p')));
    }

    TSearchEntryPage &Page() { return *F->SearchEntryPage; }

    // Opens the page from the entry view (the bottom button is offered there) with Journal.
    void Open(int Journal)
    {
        F->ShowPage(THauptForm::epView);
        F->btnNewFromPdf->click();
        Page().SelectJournal(Journal);
        F->cbSearchJournalsCloseUp();
    }
};

// Points the DOI resolver at the local server while it lives.
struct TLocalResolver
{
    explicit TLocalResolver(const QString &Pattern) { EXPECT_TRUE(SetDoiResolverPattern(Pattern)); }
    ~TLocalResolver() { SetDoiResolverPattern(DefaultDoiResolver()); }
};

} // namespace

TEST(MainWindowSearchEntry, OpensWithLastJournalAndTheEntrysDoiAndCancelGoesBack)
{
    TRetrieveForm fx;
    THauptForm &form = *fx.F;
    TSearchEntryPage &page = fx.Page();
    EXPECT_TRUE(form.btnNewFromPdf->isEnabled());
    EXPECT_EQ(page.parentWidget(), form.tsRetrieve);
    EXPECT_EQ(form.SearchEntryPage->btnBibEntryFromPdf, page.btnBibEntryFromPdf);

    page.SetPdfPath(u"/old.pdf"_s);
    page.btnView->setEnabled(true);
    page.btnBibEntryFromPdf->setEnabled(true);
    const struct
    {
        QString LastJournal;
        int Selected;
    } cases[] = {
        {u"Optics Letters"_s, 1}, {u"optics letters"_s, 1}, {u"Gone Journal"_s, -1}, {QString(), -1}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.LastJournal.toStdString());
        form.ShowPage(THauptForm::epView);
        form.EntryView->edDoi->setText(u"10.1103/x.1"_s);
        form.LastJournal = c.LastJournal;
        form.btnNewFromPdf->click();
        EXPECT_EQ(form.CurrentPage(), THauptForm::epRetrieve);
        EXPECT_EQ(form.SelectedJournal, c.Selected);
        EXPECT_EQ(page.JournalIndex(), c.Selected);
        // the blank item, then the long names in order
        QStringList names;
        for (int i = 0; i < page.cbSearchJournals->count(); ++i)
            names << page.cbSearchJournals->itemText(i);
        EXPECT_EQ(names, (QStringList{QString(), u"Journal of Research"_s, u"Optics Letters"_s,
                                      u"Physical Review Letters"_s}));
        EXPECT_EQ(page.DoiText(), u"10.1103/x.1"_s);
        EXPECT_EQ(page.PdfPath(), QString());
        EXPECT_FALSE(page.btnView->isEnabled());
        EXPECT_FALSE(page.btnBibEntryFromPdf->isEnabled());
    }
    // Choosing in the selector sets the journal.
    page.SelectJournal(fx.Jrn);
    emit page.cbSearchJournals->activated(page.cbSearchJournals->currentIndex());
    EXPECT_EQ(form.SelectedJournal, fx.Jrn);

    // The selector follows a changed journal list: the chosen journal stays chosen.
    form.Journals.Insert(0, TJournalItem(u"\"Applied Optics\";\"Appl. Opt.\";AO;;;;"_s));
    form.FillJournalLists();
    EXPECT_EQ(form.SelectedJournal, fx.Jrn + 1);
    EXPECT_EQ(page.cbSearchJournals->currentText(), u"Journal of Research"_s);
    EXPECT_EQ(page.cbSearchJournals->itemText(1), u"Applied Optics"_s);
    form.Journals.Delete(0);
    form.FillJournalLists();
    EXPECT_EQ(form.SelectedJournal, fx.Jrn);

    // Cancel returns to the entry view and leaves the page as it is.
    page.SetPdfPath(u"/kept.pdf"_s);
    page.btnCancelPdf->click();
    EXPECT_EQ(form.CurrentPage(), THauptForm::epView);
    EXPECT_EQ(page.PdfPath(), u"/kept.pdf"_s);
    EXPECT_EQ(form.SelectedJournal, fx.Jrn);
    EXPECT_TRUE(fx.Prompter->Calls().empty());
}

TEST(MainWindowSearchEntry, JournalSearchInThePdfFolders)
{
    TRetrieveForm fx;
    THauptForm &form = *fx.F;
    TSearchEntryPage &page = fx.Page();
    const struct
    {
        int Journal; // -2: the journal of research
        const char *Volume, *Prefix, *Page;
        const char *Lies;  // folder below which the file lies; empty: nowhere
        const char *Error; // the one error shown; empty: none
        const char *Key;
    } cases[] = {
        {-2, "12", "A", "123", "dl", "", "JRN_-0012-0A0123"}, // in the download folder: no question
        {-2, "12", "", "123", "pdf", "", "JRN_-0012-000123"},
        {-2, "7", "B", "5", "local", "", "JRN_-0007-0B0005"},
        {-1, "12", "", "123", "dl", "No journal specified", ""},
        {-2, "12", "", "0", "dl", "Please specify volume and page of article!", ""},
        {-2, "0", "", "12", "dl", "Please specify volume and page of article!", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.Volume) + "/" + c.Prefix + "/" + c.Page);
        fx.Prompter->Clear();
        form.NewBibKey.clear();
        fx.Open(c.Journal == -2 ? fx.Jrn : c.Journal);
        page.SetVolumeText(QString::fromUtf8(c.Volume));
        page.SetPrefixText(QString::fromUtf8(c.Prefix));
        page.SetStartPageText(QString::fromUtf8(c.Page));
        QString file;
        if (*c.Lies) {
            const QString name =
                SearchPdfName(page.VolumeText(), page.PrefixText(), page.StartPageText().toInt());
            file = fx.Write(QString::fromUtf8(c.Lies) + u"/Journals/JRN/"_s + name + u".pdf"_s, "%PDF-1.4 x");
        }
        page.btnSearchJournal->click();
        const bool found = *c.Error == 0;
        EXPECT_EQ(fx.Prompter->Texts(TP::pkError),
                  found ? QStringList() : QStringList{QString::fromUtf8(c.Error)});
        EXPECT_TRUE(fx.Prompter->Texts(TP::pkAsk).isEmpty());
        EXPECT_EQ(page.PdfPath(), found ? file : QString());
        EXPECT_EQ(form.NewBibKey, QString::fromUtf8(c.Key));
        EXPECT_EQ(page.btnView->isEnabled(), found);
        EXPECT_EQ(page.btnBibEntryFromPdf->isEnabled(), found);
        EXPECT_FALSE(form.OtherPdf);
        if (!file.isEmpty())
            QFile::remove(file);
    }
    // The last volume and page searched for are kept for the settings.
    EXPECT_EQ(form.SearchVolume, 7);
    EXPECT_EQ(form.SearchPage, u"5"_s);

    // Without the converter the article cannot be made from the PDF.
    form.BibSettings.PdfToText = fx.Path(u"prog/missing"_s);
    fx.Open(fx.Jrn);
    page.SetVolumeText(u"3"_s);
    page.SetStartPageText(u"4"_s);
    fx.Write(u"pdf/Journals/JRN/0003-000004.pdf"_s, "%PDF-1.4 x");
    page.btnSearchJournal->click();
    EXPECT_TRUE(page.btnView->isEnabled());
    EXPECT_FALSE(page.btnBibEntryFromPdf->isEnabled());
}

TEST(MainWindowSearchEntry, JournalSearchFromTheInternet)
{
    TRetrieveForm fx;
    THauptForm &form = *fx.F;
    TSearchEntryPage &page = fx.Page();
    fx.Server.Route(u"/jrn/12/123"_s, THttpAnswer::Page("<html><a href=\"/doc.pdf\">PDF (1 MB)</a></html>"));
    fx.Server.Route(u"/jrn/13/123"_s, THttpAnswer::Page("<html><a href=\"/full\">Full text</a></html>"));
    const QString target = fx.Download + u"/Journals/JRN/0012-0A0123.pdf"_s;
    const struct
    {
        const char *Volume;
        QList<QVariant> Answers;
        QStringList Asked;   // questions asked, "$" for the PDF's address
        QString ManualOffer; // the manual search offered (and declined)
        bool Got;
    } cases[] = {
        {"12",
         {true, true},
         {u"No local PDF file found!\r\nTry to retrieve from Internet?"_s, u"Try download from:\r\n$"_s},
         QString(),
         true},
        {"12", {false}, {u"No local PDF file found!\r\nTry to retrieve from Internet?"_s}, QString(), false},
        {"12",
         {true, false},
         {u"No local PDF file found!\r\nTry to retrieve from Internet?"_s, u"Try download from:\r\n$"_s},
         QString(),
         false},
        {"13",
         {true, -1},
         {u"No local PDF file found!\r\nTry to retrieve from Internet?"_s},
         u"Link to PDF not found!\r\nSearch manually?"_s,
         false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Asked.join(u'|').toStdString());
        QFile::remove(target);
        QFile::remove(fx.Download + u"/Journals/JRN/0013-0A0123.pdf"_s);
        fx.Prompter->Clear();
        for (const QVariant &a : c.Answers)
            fx.Prompter->Answer(a);
        fx.Open(fx.Jrn);
        page.SetVolumeText(QString::fromUtf8(c.Volume));
        page.SetPrefixText(u"A"_s);
        page.SetStartPageText(u"123"_s);
        page.btnSearchJournal->click();
        QStringList asked = c.Asked;
        asked.replaceInStrings(u"$"_s, fx.Server.Url(u"/doc.pdf"_s));
        EXPECT_EQ(fx.Prompter->Texts(TP::pkAsk), asked);
        EXPECT_EQ(fx.Prompter->Texts(TP::pkSelect),
                  c.ManualOffer.isEmpty() ? QStringList() : QStringList{c.ManualOffer});
        EXPECT_TRUE(fx.Prompter->Texts(TP::pkError).isEmpty());
        EXPECT_EQ(QFile::exists(target), c.Got);
        EXPECT_EQ(page.PdfPath(), c.Got ? target : QString());
        EXPECT_EQ(form.NewBibKey, c.Got ? u"JRN_-0012-0A0123"_s : QString());
        EXPECT_EQ(page.btnBibEntryFromPdf->isEnabled(), c.Got);
        EXPECT_FALSE(page.pnlDownload->isVisible());
        if (c.Answers.size() > 1) { // the folder was made and the target offered on the clipboard
            EXPECT_TRUE(QGuiApplication::clipboard()->text().endsWith(
                u"/Journals/JRN/00"_s + QString::fromUtf8(c.Volume) + u"-0A0123.pdf"_s));
        }
    }

    // A download folder that cannot be made gives the local folder; neither: the error, and no
    // search is offered.
    QFile::remove(target);
    form.BibSettings.PdfDownload = fx.Write(u"dl-file"_s, "a file, no folder");
    form.BibSettings.PdfLocal = fx.Path(u"local-file"_s);
    fx.Write(u"local-file"_s, "a file, no folder");
    fx.Prompter->Clear();
    fx.Prompter->Answer(true);
    fx.Open(fx.Jrn);
    page.SetVolumeText(u"12"_s);
    page.btnSearchJournal->click();
    EXPECT_EQ(fx.Prompter->Texts(TP::pkError),
              QStringList{u"Could not create directory:\r\n"_s + fx.Path(u"local-file/Journals/JRN/"_s)});
    EXPECT_TRUE(fx.Prompter->Texts(TP::pkSelect).isEmpty());
    EXPECT_EQ(page.PdfPath(), QString());
}

TEST(MainWindowSearchEntry, DoiSearchThroughTheBrowsersDownloadHandler)
{
    TRetrieveForm fx;
    THauptForm &form = *fx.F;
    TSearchEntryPage &page = fx.Page();
    const TLocalResolver resolver(fx.Server.Url(u"/doi/%doi%"_s));
    const QString target = fx.Download + u"/DOI-10.1000-xyz-1.pdf"_s;

    // The browser as the window sees it: the resolver's page, then the PDF link followed.
    QStringList opened;
    bool closeWithOk = true;
    form.BrowseDoi = [&](const QString &Url) {
        opened << Url;
        for (const QString &nav : {Url, fx.Server.Url(u"/doc.pdf"_s)}) {
            bool done = false;
            form.SearchPageRetrieval().OnBrowserDownload(nav, done);
        }
        return closeWithOk;
    };
    for (const bool ok : {true, false}) {
        SCOPED_TRACE(ok);
        QFile::remove(target);
        closeWithOk = ok;
        fx.Open(fx.Jrn);
        page.SetDoiText(u" 10.1000/xyz:1 "_s);
        page.SetDoiMode(true);
        page.btnSearchJournal->click();
        EXPECT_EQ(opened.takeFirst(), fx.Server.Url(u"/doi/10.1000/xyz:1"_s));
        EXPECT_EQ(fx.Dialog->Shown.takeFirst(),
                  u"Download from URL: | "_s + fx.Server.Url(u"/doc.pdf"_s) + u" | "_s + target);
        EXPECT_TRUE(QFile::exists(target)); // in the download folder itself
        EXPECT_EQ(page.PdfPath(), ok ? target : QString());
        EXPECT_EQ(page.btnBibEntryFromPdf->isEnabled(), ok);
        EXPECT_EQ(form.OtherPdf, ok);
        EXPECT_EQ(form.SelectedJournal, -1);
        EXPECT_EQ(page.JournalIndex(), -1);
        EXPECT_EQ(form.NewBibKey, QString());
        EXPECT_EQ(page.VolumeText() + page.PrefixText() + page.StartPageText(), QString());
        EXPECT_TRUE(fx.Prompter->Texts(TP::pkError).isEmpty());
    }

    // A failed search leaves nothing to view or make an article from, also after a file chosen
    // from disk had offered both.
    fx.Prompter->Answer(fx.Write(u"mine/x.pdf"_s, "%PDF-1.4 x"));
    page.btnPdfFile->click();
    ASSERT_TRUE(page.btnBibEntryFromPdf->isEnabled());
    closeWithOk = false;
    page.btnSearchJournal->click();
    opened.clear();
    EXPECT_EQ(page.PdfPath(), QString());
    EXPECT_FALSE(page.btnView->isEnabled());
    EXPECT_FALSE(page.btnBibEntryFromPdf->isEnabled());

    // No DOI, or no folder to put the file in: the error, the browser stays shut. A download
    // folder that cannot be made gives the local folder.
    const QString blocked = fx.Write(u"blocked"_s, "a file, no folder");
    const struct
    {
        QString Doi, Download, Local;
        QString Error; // empty: the browser opens
    } cases[] = {
        {u"  "_s, fx.Download, fx.Local, u"No DOI specified"_s},
        {u"10.1/a"_s, blocked, blocked, u"Could not create directory:\r\n"_s + blocked + u"/"_s},
        {u"10.1/a"_s, QString(), QString(), u"No directory for PDF specified!"_s},
        {u"10.1/a"_s, blocked, fx.Local, QString()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Error.toStdString());
        fx.Prompter->Clear();
        opened.clear();
        fx.Dialog->Shown.clear();
        form.BibSettings.PdfDownload = c.Download;
        form.BibSettings.PdfLocal = c.Local;
        page.SetDoiText(c.Doi);
        page.btnSearchJournal->click();
        EXPECT_EQ(fx.Prompter->Texts(TP::pkError), c.Error.isEmpty() ? QStringList() : QStringList{c.Error});
        EXPECT_EQ(opened.size(), c.Error.isEmpty() ? 1 : 0);
        if (c.Error.isEmpty()) {
            EXPECT_EQ(fx.Dialog->Shown.value(0).section(u" | "_s, 2), fx.Local + u"/DOI-10.1-a.pdf"_s);
        }
    }
}

TEST(MainWindowSearchEntry, PdfChosenFromDiskIsReadBack)
{
    TRetrieveForm fx;
    THauptForm &form = *fx.F;
    TSearchEntryPage &page = fx.Page();
    const struct
    {
        const char *File;
        int Journal; // -2: the journal of research
        const char *Volume, *Prefix, *Page, *Key;
    } cases[] = {
        {"mine/JRN/0012-0A0123.pdf", -2, "12", "A", "123", "JRN_-0012-0A0123"},
        {"mine/PRL_-0086-005188.pdf", 0, "86", "", "5188", "PRL_-0086-005188"},
        {"mine/XYZ-0001-000010.pdf", -1, "", "", "", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.File);
        const QString file = fx.Write(QString::fromUtf8(c.File), "%PDF-1.4 x");
        fx.Open(-1);
        page.SetVolumeText(u"99"_s);
        fx.Prompter->Clear();
        fx.Prompter->Answer(file);
        page.btnPdfFile->click();
        const int journal = c.Journal == -2 ? fx.Jrn : c.Journal;
        EXPECT_EQ(form.SelectedJournal, journal);
        EXPECT_EQ(page.JournalIndex(), journal);
        EXPECT_EQ(page.VolumeText(), QString::fromUtf8(c.Volume));
        EXPECT_EQ(page.PrefixText(), QString::fromUtf8(c.Prefix));
        EXPECT_EQ(page.StartPageText(), QString::fromUtf8(c.Page));
        EXPECT_EQ(form.NewBibKey, QString::fromUtf8(c.Key));
        EXPECT_EQ(page.PdfPath(), file);
        EXPECT_TRUE(form.OtherPdf);
        EXPECT_TRUE(page.btnView->isEnabled());
        EXPECT_TRUE(page.btnBibEntryFromPdf->isEnabled());
        EXPECT_EQ(form.LastPath, QFileInfo(file).absolutePath());
        ASSERT_EQ(fx.Prompter->Calls().size(), 1u);
        EXPECT_EQ(fx.Prompter->Calls()[0].Text, u"PDF files|*.pdf|all|*.*"_s);
    }

    // The next choice starts in the folder of the file shown; Cancel keeps it.
    const QString shown = page.PdfPath();
    fx.Prompter->Clear();
    page.btnPdfFile->click();
    EXPECT_EQ(fx.Prompter->Calls().at(0).Extra.value(0), QFileInfo(shown).absolutePath());
    EXPECT_EQ(page.PdfPath(), shown);
}

TEST(MainWindowSearchEntry, ViewAndClipboardButtons)
{
    TRetrieveForm fx;
    TSearchEntryPage &page = fx.Page();
    fx.Open(fx.Jrn);
    const QString file = fx.Write(u"pdf/x.pdf"_s, "%PDF-1.4 x");
    page.SetPdfPath(file);
    page.btnView->setEnabled(true);
    page.btnView->click();
    page.SetPdfPath(fx.Path(u"pdf/gone.pdf"_s));
    page.btnView->click();
    EXPECT_EQ(fx.Prompter->Texts(TP::pkOpenDocument), QStringList{file});
    EXPECT_EQ(fx.Prompter->Texts(TP::pkError),
              QStringList{u"PDF file not found:\r\n"_s + fx.Path(u"pdf/gone.pdf"_s)});

    const struct
    {
        QToolButton *Button;
        const char *Clipboard; // nullptr: no text on it
        const char *Volume, *Page, *Doi;
    } cases[] = {
        {page.btnInsVol, " 42\n", "42", "7", "10.1/a"},
        {page.btnInsPage, "\t123-130 ", "42", "123", "10.1/a"},
        {page.btnPasteDoi2, " 10.1364/OL.1.000001\r\n", "42", "123", "10.1364/OL.1.000001"},
        {page.btnInsVol, "vol. 3", "", "123", "10.1364/OL.1.000001"},
        {page.btnInsPage, nullptr, "", "123", "10.1364/OL.1.000001"},
    };
    page.SetVolumeText(u"7"_s);
    page.SetStartPageText(u"7"_s);
    page.SetDoiText(u"10.1/a"_s);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Clipboard ? c.Clipboard : "(no text)");
        if (c.Clipboard) {
            QGuiApplication::clipboard()->setText(QString::fromUtf8(c.Clipboard));
        } else {
            auto *data = new QMimeData;
            data->setData(u"application/octet-stream"_s, "x");
            QGuiApplication::clipboard()->setMimeData(data);
        }
        c.Button->click();
        EXPECT_EQ(page.VolumeText(), QString::fromUtf8(c.Volume));
        EXPECT_EQ(page.StartPageText(), QString::fromUtf8(c.Page));
        EXPECT_EQ(page.DoiText(), QString::fromUtf8(c.Doi));
    }
}

TEST(MainWindowSearchEntry, Screenshot)
{
    const QString dir = qEnvironmentVariable("LORVEX_SCREENSHOTS");
    if (dir.isEmpty())
        GTEST_SKIP() << "set LORVEX_SCREENSHOTS to a folder to get a picture";
    TRetrieveForm fx;
    fx.F->resize(1000, 700);
    fx.F->show();
    fx.Open(fx.Jrn);
    fx.Page().SetVolumeText(u"12"_s);
    fx.Page().SetPrefixText(u"A"_s);
    fx.Page().SetStartPageText(u"123"_s);
    QApplication::processEvents();
    fx.F->grab().save(QDir(dir).filePath(u"window-search-entry.png"_s));
}
