// The reference panel's web commands: "Search and Download PDF" over the three PDF folders and
// a local server standing in for publishers and the DOI resolver, "Check URL of article" with a
// stub browser, the link box filled on entering it, the DOI pasted from the clipboard.

#include "FormFixture.h"

#include "entrylist/EntryList.h"
#include "entrypages/EntryViewPage.h"
#include "entrypages/InputBibTexKey.h"
#include "pdf/DownloadDialog.h"
#include "pdf/PdfRetrieval.h"
#include "pdf/browser/WebBrowserWin.h"
#include "pdf/core/HttpClient.h"
#include "support/LocalHttpServer.h"

#include <QClipboard>
#include <QCloseEvent>
#include <QFile>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <deque>
#include <ostream>

using TP = TScriptedPrompter;
using namespace Qt::StringLiterals;
using namespace lorvex::test;

static void PrintTo(const QString &Text, std::ostream *Out)
{
    *Out << '"' << Text.toStdString() << '"';
}

namespace {

const QByteArray kLocalPdf = "%PDF-1.3 local";

// PRL has an address pattern (set by the fixture), OL only the DOI.
const QByteArray kBib = "@article{PRL-0012-000123,\r\n  journal = {Phys. Rev. Lett.},\r\n"
                        "  volume = {12},\r\n  pages = {123--130},\r\n}\r\n"
                        "@article{PRL-0013-000001,\r\n  journal = {Phys. Rev. Lett.},\r\n"
                        "  volume = {13},\r\n  pages = {1},\r\n"
                        "  file = {0013-000001.pdf:PRL\\\\0013-000001.pdf:PDF},\r\n}\r\n"
                        "@article{PRL-0014-000002,\r\n  journal = {Phys. Rev. Lett.},\r\n"
                        "  volume = {14},\r\n  pages = {2},\r\n  file = {paper.doc},\r\n}\r\n"
                        "@article{PRL-0015,\r\n  journal = {Phys. Rev. Lett.},\r\n  volume = {15},\r\n}\r\n"
                        "@article{OL-0001-000005,\r\n  journal = {Opt. Lett.},\r\n  volume = {1},\r\n"
                        "  pages = {5},\r\n  doi = {10.1364/OL.1.000005},\r\n"
                        "  url = {http://stored.example/ol},\r\n}\r\n"
                        "@article{UNK-0001-000001,\r\n  journal = {Unknown J.},\r\n}\r\n";

// The download dialog answering from a list: Keep accepts the file name shown, Cancel
// rejects, any other text is typed as the file name first.
class TScriptedDownloadDialog : public TDownloadDialog
{
public:
    using TDownloadDialog::TDownloadDialog;
    inline static const QString Keep = u"<keep>"_s;
    std::deque<QString> Answers;

protected:
    int RunModal() override
    {
        const QString answer = Answers.empty() ? QString() : Answers.front();
        if (!Answers.empty())
            Answers.pop_front();
        if (answer.isEmpty())
            return QDialog::Rejected;
        if (answer != Keep)
            edFile->setText(answer);
        return QDialog::Accepted;
    }
};

// The key dialog, should an update propose a key: Cancel, so the key stays.
class TKeepKeyDialog : public TInputBibTexKey
{
public:
    using TInputBibTexKey::TInputBibTexKey;

protected:
    int RunModal() override { return QDialog::Rejected; }
};

// A window with kBib loaded, the three PDF folders in its temporary folder, a local server as
// publisher and DOI resolver, and a scripted download dialog.
struct TGetPdfForm : TLoadedForm
{
    LocalHttpServer Server;
    TEntryViewPage *Page = nullptr;
    TScriptedDownloadDialog *Dialog = nullptr;
    QString Root = Path(u"pdf"_s), Download = Path(u"download"_s), Local = Path(u"local"_s);

    TGetPdfForm()
    {
        F->BibSettings.PdfRoot = Root;
        F->BibSettings.PdfDownload = Download;
        F->BibSettings.PdfLocal = Local;
        for (const QString &d : {Root, Download, Local})
            QDir().mkpath(d);
        F->LoadBibFile(Write(u"docs/get.bib"_s, kBib));
        for (int i = 0; i < F->Journals.Count(); ++i)
            if (F->Journals.GetJournal(i).Short == u"Phys. Rev. Lett."_s)
                F->Journals.Journal(i)->ArtLink = Server.Url(u"/prl/%vol%/%pag%"_s);
        SetDoiResolverPattern(Server.Url(u"/doi/%doi%"_s));
        F->HttpClient->ConnectTimeoutMs = 5000;
        F->HttpClient->IdleTimeoutMs = 5000;
        delete F->KeyDialog;
        F->KeyDialog = new TKeepKeyDialog(F);
        delete F->DownloadDialog;
        F->DownloadDialog = Dialog = new TScriptedDownloadDialog(F);
        // The manual search's browser: closed without OK, nothing downloaded.
        F->ViewRetrievalFor().Browse = [](const QString &) { return false; };
        Page = F->EntryView;
        Server.Route(u"/prl/12/123"_s, THttpAnswer::Page("<HTML><A HREF=\"/full\">Full text PDF</A>"
                                                         "<A HREF=\"/doc.pdf\">PDF (1.2 MB)</A></HTML>"));
        Server.Route(u"/doi/10.1364/OL.1.000005"_s, THttpAnswer::Redirect("/prl/12/123"));
        Server.Route(u"/doc.pdf"_s, THttpAnswer::Pdf("from the server"));
        Server.Route(u"/login"_s, THttpAnswer::Page("<a href=\"/login.pdf\">PDF</a>"));
        Server.Route(u"/login.pdf"_s, THttpAnswer::Page("<html>please log in</html>"));
        Prompter->Clear();
    }
    ~TGetPdfForm() { SetDoiResolverPattern(DefaultDoiResolver()); }

    TBibItem *Show(const QString &key)
    {
        TBibItem *item = F->BibRep->ReadItem(F->BibRep->FindKey(key));
        F->SetActiveEntry(item);
        F->LoadEntryControls(true);
        Prompter->Clear();
        return item;
    }
    QString Article(const QString &Base) const { return Base + u"/Journals/PRL/"_s; }
};

} // namespace

TEST(HauptFormDownload, GetPdfFindsTheFileInTheFoldersFirst)
{
    const QString ref123 = u"0012-000123.pdf:PRL\\\\0012-000123.pdf:PDF"_s;
    const struct
    {
        const char *Key;
        const char *Existing; // a PDF put there before, below the temporary folder; "" none
        QVariantList Answers;
        QString Message;    // the one question, information or error shown (start of it)
        TP::TKind Kind;     // its kind
        QString Box;        // the PDF box afterwards
        bool Typed;         // taken by the entry on update
        const char *Copied; // a file that must exist afterwards with the local content; "" none
    } cases[] = {
        {"PRL-0012-000123",
         "pdf/Journals/PRL/0012-000123.pdf",
         {},
         u"PDF file 0012-000123.pdf found in global repository:\r\n"_s,
         TP::pkInfo,
         ref123,
         true,
         ""},
        {"PRL-0012-000123",
         "download/Journals/PRL/0012-000123.pdf",
         {false},
         u"PDF file 0012-000123.pdf found in download folder:\r\n"_s,
         TP::pkAsk,
         ref123,
         true,
         ""},
        {"PRL-0012-000123",
         "local/Journals/PRL/0012-000123.pdf",
         {true},
         u"PDF file 0012-000123.pdf found in local folder:\r\n"_s,
         TP::pkAsk,
         ref123,
         true,
         "download/Journals/PRL/0012-000123.pdf"},
        {"PRL-0013-000001",
         "pdf/Journals/PRL/0013-000001.pdf",
         {},
         u"PDf file PRL/0013-000001.pdf found in local repository!"_s,
         TP::pkInfo,
         u"0013-000001.pdf:PRL\\\\0013-000001.pdf:PDF"_s,
         false,
         ""},
        {"PRL-0014-000002",
         "",
         {false},
         u"Change file reference to PDF and download?"_s,
         TP::pkAsk,
         u"paper.doc"_s,
         false,
         ""},
        {"PRL-0015",
         "",
         {},
         u"PDF download needs to specify volume and page!"_s,
         TP::pkError,
         QString(),
         false,
         ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.Key) + " " + c.Existing);
        TGetPdfForm fx;
        if (*c.Existing)
            fx.Write(QString::fromUtf8(c.Existing), kLocalPdf);
        fx.Show(QString::fromUtf8(c.Key));
        for (const QVariant &a : c.Answers)
            fx.Prompter->Answer(a);
        fx.F->btnGetPdfClick();

        ASSERT_EQ(fx.Prompter->Calls().size(), 1u);
        EXPECT_EQ(fx.Prompter->Calls()[0].Kind, c.Kind);
        EXPECT_TRUE(fx.Prompter->Calls()[0].Text.startsWith(c.Message))
            << fx.Prompter->Calls()[0].Text.toStdString();
        EXPECT_EQ(fx.Page->edPdf->text(), c.Box);
        EXPECT_EQ(fx.Page->BoxTyped(fx.Page->edPdf), c.Typed);
        if (*c.Copied) {
            EXPECT_EQ(readFileBytes(fx.Path(QString::fromUtf8(c.Copied))), kLocalPdf);
        }
        EXPECT_TRUE(fx.Server.Requests().isEmpty()); // nothing fetched
        EXPECT_EQ(fx.Page->btnViewPdf->isEnabled(), !c.Box.isEmpty());
    }
}

TEST(HauptFormDownload, GetPdfDownloadsFromTheArticlePage)
{
    // In the texts, "{S}" stands for the server's address, "{D}" for PRL's folder below the
    // download folder.
    const QString ref123 = u"0012-000123.pdf:PRL\\\\0012-000123.pdf:PDF"_s;
    const QString tryDoc = u"Try download from:\r\n{S}/doc.pdf"_s;
    const struct
    {
        const char *Key;
        const char *Link;     // typed into the link box first; "" none (the pattern or DOI serves)
        const char *Existing; // a PDF there before; "" none
        QVariantList Answers;
        QStringList Asked; // the questions, in order
        QString Select;    // the manual search's prompt; empty: not offered
        QString Box;       // the PDF box afterwards
        const char *File;  // the file that holds the server's PDF afterwards; "" none
    } cases[] = {
        // Found nowhere: the journal's pattern leads to the page, its PDF link is taken.
        {"PRL-0012-000123", "", "", {true}, {tryDoc}, {}, ref123, "download/Journals/PRL/0012-000123.pdf"},
        // Through the DOI resolver (which redirects) for a journal without pattern.
        {"OL-0001-000005",
         "",
         "",
         {true},
         {tryDoc},
         {},
         u"0001-000005.pdf:OL\\\\0001-000005.pdf:PDF"_s,
         "download/Journals/OL/0001-000005.pdf"},
        // Already in the download folder and loaded again.
        {"PRL-0012-000123",
         "",
         "download/Journals/PRL/0012-000123.pdf",
         {true, true},
         {u"PDF file 0012-000123.pdf found in download folder:\r\n{D}\r\nReload file?"_s, tryDoc},
         {},
         ref123,
         "download/Journals/PRL/0012-000123.pdf"},
        // The answer is a login page: deleted, the manual search offered and cancelled; the
        // box stays empty.
        {"PRL-0012-000123",
         "/login",
         "",
         {true, -1},
         {u"Try download from:\r\n{S}/login.pdf"_s},
         u"No PDF file found!\r\nSearch manually?"_s,
         QString(),
         ""},
        // "Try download from:" declined: nothing is offered, nothing kept.
        {"PRL-0012-000123", "", "", {false}, {tryDoc}, {}, QString(), ""},
        // A page without a PDF link.
        {"PRL-0012-000123",
         "/doc-missing",
         "",
         {-1},
         {},
         u"Link to PDF download not found!\r\nSearch manually?"_s,
         QString(),
         ""},
        // A PDF reference whose file is nowhere: downloaded under the reference's own path,
        // which keeps leading to it.
        {"PRL-0013-000001",
         "/prl/12/123",
         "",
         {true, true},
         {u"Download PDF file to:\r\n{D}0013-000001.pdf"_s, tryDoc},
         {},
         u"0013-000001.pdf:PRL\\\\0013-000001.pdf:PDF"_s,
         "download/Journals/PRL/0013-000001.pdf"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.Key) + " " + c.Link + " " + c.Existing);
        TGetPdfForm fx;
        auto expand = [&](QString Text) {
            return Text.replace(u"{S}"_s, fx.Server.Url(QString()))
                .replace(u"{D}"_s, fx.Article(fx.Download));
        };
        if (*c.Existing)
            fx.Write(QString::fromUtf8(c.Existing), kLocalPdf);
        TBibItem *item = fx.Show(QString::fromUtf8(c.Key));
        // The stored link of the OL entry leads nowhere here: emptied, the DOI serves.
        fx.Page->SetBoxText(fx.Page->edUrl, *c.Link ? fx.Server.Url(QString::fromUtf8(c.Link)) : QString(),
                            true);
        const QString before = item->GetField(u"file"_s);
        for (const QVariant &a : c.Answers)
            fx.Prompter->Answer(a);
        fx.Page->btnGetPdf->click();

        QStringList asked;
        for (const QString &q : c.Asked)
            asked << expand(q);
        EXPECT_EQ(fx.Prompter->Texts(TP::pkAsk), asked);
        EXPECT_EQ(fx.Prompter->Texts(TP::pkSelect),
                  c.Select.isEmpty() ? QStringList() : QStringList{c.Select});
        EXPECT_TRUE(fx.Prompter->Texts(TP::pkError).isEmpty());
        EXPECT_EQ(fx.Page->edPdf->text(), c.Box);
        EXPECT_EQ(fx.Page->BoxTyped(fx.Page->edPdf), !c.Box.isEmpty());
        EXPECT_EQ(item->GetField(u"file"_s), before); // taken on the next update
        if (*c.File) {
            const QString file = fx.Path(QString::fromUtf8(c.File));
            EXPECT_EQ(readFileBytes(file), "%PDF-1.4\nfrom the server");
            EXPECT_EQ(ResolvePdfPath(c.Box, *item, fx.F->PdfFolders()), file);
            // Where the file belongs was put on the clipboard.
            EXPECT_EQ(QGuiApplication::clipboard()->text(), file);
        } else {
            EXPECT_FALSE(QFile::exists(fx.Article(fx.Download) + u"0012-000123.pdf"_s));
        }
        EXPECT_FALSE(fx.Page->pnlDownload->isVisible());
        EXPECT_TRUE(fx.F->ViewRetrievalFor().DownloadName.isEmpty());
        // Updating the entry takes the box.
        fx.F->btUpdateEntryClick();
        EXPECT_EQ(item->GetField(u"file"_s), c.Box.isEmpty() ? before : c.Box);
    }
}

TEST(HauptFormDownload, ManualSearchWithALocalFileRefersToWhereItWasPut)
{
    const struct
    {
        const char *Target; // typed into the dialog below the temporary folder; "" keeps the name
        QString Box;
    } cases[] = {
        {"", u"0012-000123.pdf:PRL\\\\0012-000123.pdf:PDF"_s},
        {"download/Journals/PRL/sub/mine.pdf", u"mine.pdf:PRL\\\\sub\\\\mine.pdf:PDF"_s},
        {"download/Journals/mine.pdf", u"mine.pdf:mine.pdf:PDF"_s},
        {"elsewhere/mine.pdf", QString()}, // the full path, checked below
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Target);
        TGetPdfForm fx;
        const QString source = fx.Write(u"mine/paper.pdf"_s, kLocalPdf);
        TBibItem *item = fx.Show(u"PRL-0012-000123"_s);
        fx.Page->SetBoxText(fx.Page->edUrl, fx.Server.Url(u"/doc-missing"_s), true);
        fx.Prompter->Answer(0).Answer(source);
        const QString target = *c.Target ? fx.Path(QString::fromUtf8(c.Target)) : QString();
        fx.Dialog->Answers = {*c.Target ? target : TScriptedDownloadDialog::Keep};
        fx.F->btnGetPdfClick();

        const QString written = *c.Target ? target : fx.Article(fx.Download) + u"0012-000123.pdf"_s;
        EXPECT_EQ(readFileBytes(written), kLocalPdf);
        const QString box = c.Box.isEmpty() ? u"mine.pdf:"_s + target + u":PDF"_s : c.Box;
        EXPECT_EQ(fx.Page->edPdf->text(), box);
        EXPECT_EQ(ResolvePdfPath(box, *item, fx.F->PdfFolders()), written);
        EXPECT_EQ(fx.F->LastPath, fx.Path(u"mine"_s));
    }
}

TEST(HauptFormDownload, GetPdfRefusesUnsafePathsAndMissingFolders)
{
    TGetPdfForm fx;
    // A journal part of the key cannot climb out of the journal folders.
    fx.Show(u"PRL-0012-000123"_s);
    fx.F->SubDir = u".."_s;
    fx.Page->SetBoxText(fx.Page->edUrl, fx.Server.Url(u"/prl/12/123"_s), true);
    fx.Prompter->Clear();
    fx.Prompter->Answer(true);
    fx.F->btnGetPdfClick();
    EXPECT_TRUE(QFile::exists(fx.Download + u"/Journals/__/0012-000123.pdf"_s));
    EXPECT_FALSE(QFile::exists(fx.Download + u"/0012-000123.pdf"_s));

    // A reference path that climbs out is refused before anything is asked.
    fx.Show(u"PRL-0013-000001"_s);
    fx.Page->SetPdfReference(u"x.pdf:PRL\\..\\..\\..\\x.pdf:PDF"_s);
    fx.F->btnGetPdfClick();
    EXPECT_EQ(fx.Prompter->Texts(TP::pkError),
              QStringList{u"The PDF reference leads out of the PDF folders:\r\nPRL/../../../x.pdf"_s});
    EXPECT_TRUE(fx.Prompter->Texts(TP::pkAsk).isEmpty());

    // A download folder that cannot be made.
    fx.Show(u"PRL-0012-000123"_s);
    fx.Write(u"blocked"_s, "a file, not a folder");
    fx.F->BibSettings.PdfDownload = fx.Path(u"blocked/sub"_s);
    fx.F->BibSettings.PdfLocal = fx.Path(u"blocked/sub"_s);
    fx.F->btnGetPdfClick();
    EXPECT_EQ(fx.Prompter->Texts(TP::pkError),
              QStringList{u"Could not create directory:\r\n"_s + fx.Path(u"blocked/sub/Journals/PRL"_s)});
    // No download or local folder set: nothing is written to the working folder.
    fx.Show(u"PRL-0012-000123"_s);
    fx.F->BibSettings.PdfDownload.clear();
    fx.F->BibSettings.PdfLocal.clear();
    fx.F->btnGetPdfClick();
    EXPECT_EQ(fx.Prompter->Texts(TP::pkError), QStringList{u"No directory for PDF specified!"_s});
    EXPECT_FALSE(QFile::exists(u"0012-000123.pdf"_s));
    EXPECT_EQ(fx.Server.Requests().size(), 2); // only the first search fetched (page and PDF)
}

TEST(HauptFormDownload, WindowKeepsItsEntryWhileASearchRuns)
{
    TGetPdfForm fx;
    THttpAnswer stall;
    stall.Behaviour = THttpAnswer::abStall;
    fx.Server.Route(u"/stall"_s, stall);
    fx.F->HttpClient->ConnectTimeoutMs = 30000;
    fx.Show(u"PRL-0012-000123"_s);
    fx.Page->SetBoxText(fx.Page->edUrl, fx.Server.Url(u"/stall"_s), true);
    bool listWaited = false, buttonWaited = false, closeRefused = false, running = false;
    QTimer::singleShot(100, fx.F, [&] {
        running = fx.F->GetPdfRunning;
        listWaited = !fx.F->pnlList->isEnabled() && !fx.F->menuBar()->isEnabled();
        buttonWaited = !fx.Page->btnGetPdf->isEnabled();
        // Closing ends the transfer at once instead of closing under the command.
        QCloseEvent close;
        QCoreApplication::sendEvent(fx.F, &close);
        closeRefused = !close.isAccepted();
    });
    fx.Prompter->Answer(-1);
    fx.F->btnGetPdfClick();
    EXPECT_TRUE(running);
    EXPECT_TRUE(listWaited);
    EXPECT_TRUE(buttonWaited);
    EXPECT_TRUE(closeRefused);
    EXPECT_FALSE(fx.F->IsShutDown());
    EXPECT_EQ(fx.Prompter->Texts(TP::pkSelect),
              QStringList{u"Link to PDF download not found!\r\nSearch manually?"_s});
    EXPECT_FALSE(fx.F->GetPdfRunning);
    EXPECT_TRUE(fx.F->pnlList->isEnabled());
    EXPECT_TRUE(fx.F->menuBar()->isEnabled());
    EXPECT_TRUE(fx.Page->btnGetPdf->isEnabled());
}

TEST(HauptFormDownload, SearchButtonFollowsJournalVolumeAndPage)
{
    TGetPdfForm fx;
    const struct
    {
        const char *Key;
        bool Enabled;
    } cases[] = {
        {"PRL-0012-000123", true}, {"PRL-0015", false}, {"UNK-0001-000001", false}, {"OL-0001-000005", true}};
    for (const auto &c : cases) {
        fx.Show(QString::fromUtf8(c.Key));
        EXPECT_EQ(fx.Page->btnGetPdf->isEnabled(), c.Enabled) << c.Key;
        EXPECT_EQ(fx.F->CanGetPdf(), c.Enabled) << c.Key;
    }
    // A page typed in and the box left: "Search and Download PDF" can work now.
    fx.Show(u"PRL-0015"_s);
    fx.Page->edPage->setText(u"7"_s);
    emit fx.Page->edPage->editingFinished();
    EXPECT_TRUE(fx.Page->btnGetPdf->isEnabled());
    // Without an entry everything is off.
    fx.F->SetActiveEntry(nullptr);
    fx.F->LoadEntryControls(true);
    for (QAbstractButton *b : std::initializer_list<QAbstractButton *>{
             fx.Page->btnGetPdf, fx.Page->btnMakeLink, fx.Page->btnInsDoi, fx.Page->btnJournalWeb})
        EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
}

TEST(HauptFormDownload, LinkBoxIsFilledOnEnteringIt)
{
    TGetPdfForm fx;
    const QString prl = fx.Server.Url(u"/prl/12A/L123"_s);
    const struct
    {
        const char *Key;
        QString Volume, Page; // typed first; empty: as loaded
        const char *Typed;    // typed into the link box first; nullptr: as loaded
        QString Link;         // afterwards
        bool LinkTyped;
    } cases[] = {
        {"PRL-0012-000123", u" 12A "_s, u"L123-L130"_s, nullptr, prl, false},
        {"PRL-0012-000123", {}, {}, "http://mine.example/", u"http://mine.example/"_s, true},
        {"OL-0001-000005", {}, {}, nullptr, u"http://stored.example/ol"_s, false},
        {"OL-0001-000005", {}, {}, "", fx.Server.Url(u"/doi/10.1364/OL.1.000005"_s), true},
        {"UNK-0001-000001", {}, {}, nullptr, QString(), false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Key);
        fx.Show(QString::fromUtf8(c.Key));
        if (!c.Volume.isEmpty())
            fx.Page->SetBoxText(fx.Page->edVolume, c.Volume, true);
        if (!c.Page.isEmpty())
            fx.Page->SetBoxText(fx.Page->edPage, c.Page, true);
        if (c.Typed)
            fx.Page->SetBoxText(fx.Page->edUrl, QString::fromUtf8(c.Typed), true);
        QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
        QCoreApplication::sendEvent(fx.Page->edUrl, &in);
        EXPECT_EQ(fx.Page->edUrl->text(), c.Link);
        EXPECT_EQ(fx.Page->BoxTyped(fx.Page->edUrl), c.LinkTyped);
        if (!c.Volume.isEmpty()) {
            EXPECT_EQ(fx.Page->edVolume->text(), u"12A"_s); // trimmed in place
        }
        // Entering again after the volume changed: the address the program put there follows.
        fx.Show(u"PRL-0012-000123"_s);
    }
    QFocusEvent in(QEvent::FocusIn, Qt::MouseFocusReason);
    QCoreApplication::sendEvent(fx.Page->edUrl, &in);
    fx.Page->SetBoxText(fx.Page->edVolume, u"99"_s, true);
    QCoreApplication::sendEvent(fx.Page->edUrl, &in);
    EXPECT_EQ(fx.Page->edUrl->text(), fx.Server.Url(u"/prl/99/123"_s));
    // Nothing pending from entering alone.
    fx.Show(u"UNK-0001-000001"_s);
    QCoreApplication::sendEvent(fx.Page->edUrl, &in);
    EXPECT_FALSE(fx.F->EntryModified());
}

TEST(HauptFormDownload, CheckUrlOfArticleInTheBrowser)
{
    TGetPdfForm fx;
    const struct
    {
        const char *Key;
        const char *Link;        // in the box first
        const char *JournalLink; // PRL's home page
        bool Ok;                 // the browser closed with "OK and close"
        const char *Copied;      // what the user copied in the browser; nullptr nothing
        QVariant Answer;         // to "Insert URL from clipboard?"
        QString Opened;          // the address the browser was opened at; empty: not opened
        QString Box;
        bool Typed;
    } cases[] = {
        {"PRL-0012-000123",
         "",
         "",
         true,
         nullptr,
         {},
         fx.Server.Url(u"/prl/12/123"_s),
         fx.Server.Url(u"/prl/12/123"_s),
         true},
        {"PRL-0015", "", "http://prl.example/", false, "  http://prl.example/a1\n", true,
         u"http://prl.example/"_s, u"http://prl.example/a1"_s, true},
        {"PRL-0015", "", "http://prl.example/", false, "http://prl.example/a1", false,
         u"http://prl.example/"_s, QString(), false},
        {"PRL-0015",
         "",
         "http://prl.example/",
         false,
         nullptr,
         {},
         u"http://prl.example/"_s,
         QString(),
         false},
        {"OL-0001-000005",
         nullptr,
         "",
         true,
         nullptr,
         {},
         u"http://stored.example/ol"_s,
         u"http://stored.example/ol"_s,
         false},
        {"PRL-0015", "", "", true, nullptr, {}, QString(), QString(), false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.Key) + " " + c.JournalLink);
        fx.Show(QString::fromUtf8(c.Key));
        for (int i = 0; i < fx.F->Journals.Count(); ++i)
            if (fx.F->Journals.GetJournal(i).Short == u"Phys. Rev. Lett."_s)
                fx.F->Journals.Journal(i)->JournalLink = QString::fromUtf8(c.JournalLink);
        if (c.Link)
            fx.Page->SetBoxText(fx.Page->edUrl, QString::fromUtf8(c.Link), false);
        QGuiApplication::clipboard()->setText(u"old"_s);
        QStringList opened;
        QString clipboardAtStart = u"<not opened>"_s;
        fx.F->ModalBrowser = [&](const QString &Title, const QString &Url) {
            opened << Title + u" "_s + Url;
            clipboardAtStart = QGuiApplication::clipboard()->text();
            if (c.Copied)
                QGuiApplication::clipboard()->setText(QString::fromUtf8(c.Copied));
            return c.Ok;
        };
        if (c.Answer.isValid())
            fx.Prompter->Answer(c.Answer);
        fx.Page->btnMakeLink->click();
        EXPECT_EQ(opened,
                  c.Opened.isEmpty() ? QStringList() : QStringList{u"Search URL of article "_s + c.Opened});
        if (!c.Opened.isEmpty()) {
            EXPECT_EQ(clipboardAtStart, QString());
        }
        EXPECT_EQ(fx.Prompter->Texts(TP::pkAsk),
                  c.Answer.isValid() ? QStringList{u"Insert URL from clipboard?"_s} : QStringList());
        EXPECT_EQ(fx.Prompter->Texts(TP::pkError),
                  c.Opened.isEmpty() ? QStringList{u"Link to article not available!"_s} : QStringList());
        EXPECT_EQ(fx.Page->edUrl->text(), c.Box);
        EXPECT_EQ(fx.Page->BoxTyped(fx.Page->edUrl), c.Typed);
    }
}

TEST(HauptFormDownload, DoiFromClipboardAndJournalHomePage)
{
    TGetPdfForm fx;
    const struct
    {
        QString Clipboard;
        QString Doi;
        bool Typed;
    } cases[] = {
        {u" 10.1103/PhysRevLett.86.5188\r\n"_s, u"10.1103/PhysRevLett.86.5188"_s, true},
        {u"  "_s, u"10.1364/OL.1.000005"_s, false}, // nothing to paste: the DOI stays
    };
    for (const auto &c : cases) {
        fx.Show(u"OL-0001-000005"_s);
        QGuiApplication::clipboard()->setText(c.Clipboard);
        fx.Page->btnInsDoi->click();
        EXPECT_EQ(fx.Page->edDoi->text(), c.Doi);
        EXPECT_EQ(fx.Page->BoxTyped(fx.Page->edDoi), c.Typed);
    }
    QGuiApplication::clipboard()->setText(cases[0].Clipboard);
    fx.Page->btnInsDoi->click();
    fx.F->btUpdateEntryClick();
    EXPECT_EQ(fx.F->BibRep->ReadItem(fx.F->BibRep->FindKey(u"OL-0001-000005"_s))->GetField(u"doi"_s),
              u"10.1103/PhysRevLett.86.5188"_s);

    // The panel's journal: its home page, or the error that it has none; no journal: nothing.
    fx.F->BrowserWindow().EngineCheck = [] { return false; };
    fx.Show(u"PRL-0012-000123"_s);
    fx.Page->btnJournalWeb->click();
    EXPECT_EQ(fx.Prompter->Texts(TP::pkError), QStringList{u"Link to \"Phys. Rev. Lett.\" not available!"_s});
    fx.Show(u"UNK-0001-000001"_s);
    fx.Page->btnJournalWeb->click();
    EXPECT_TRUE(fx.Prompter->Calls().empty());
}
