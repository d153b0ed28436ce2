// The web browser window seen from the main window: the link and DOI columns of the entry list
// open it and wait, "Journal home page .." of the list's pop-up menu opens the journal's home page
// beside the main window.

#include "mainwindow/HauptForm.h"

#include "entrylist/EntryList.h"
#include "pdf/browser/WebBrowserWin.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QUrl>

TWebBrowserWin &THauptForm::BrowserWindow()
{
    if (!WebBrowserWin) {
        // A window of its own, not one kept above the main window: "Edit source txt" must be able
        // to bring the main window in front of it. It never keeps the program running alone.
        WebBrowserWin = new TWebBrowserWin(*FPrompter);
        WebBrowserWin->setAttribute(Qt::WA_QuitOnClose, false);
        WebBrowserWin->LoadFromIni(IniName, QStringLiteral("WebBrowser"));
    }
    WebBrowserWin->SetPrompter(*FPrompter);
    if (!FWebBrowserOwned) {
        // Destroyed with the main window; it writes its geometry then.
        FWebBrowserOwned = true;
        connect(this, &QObject::destroyed, WebBrowserWin, [w = WebBrowserWin] { delete w; });
    }
    return *WebBrowserWin;
}

void THauptForm::CreateWebCommands()
{
    itmJournalhomepage = new QAction(this);
    EntryList->pmEntries->insertAction(EntryList->pmEntriesMarkGroup, itmJournalhomepage);
    connect(itmJournalhomepage, &QAction::triggered, this, &THauptForm::itmJournalhomepageClick);
    RetranslateWeb();
}

void THauptForm::RetranslateWeb()
{
    if (itmJournalhomepage)
        itmJournalhomepage->setText(tr("Journal home page .."));
}

QString THauptForm::DoiAddress(const QString &Doi) const
{
    return ReplaceDoi(DoiResolverPattern(), DoiForAddress(Doi));
}

void THauptForm::ShowWebBrowser(const QString &Title, const QString &Address)
{
    // An empty cell has nothing to show.
    if (Address.trimmed().isEmpty())
        return;
    TWebBrowserWin &browser = BrowserWindow();
    browser.SetOnDownload(nullptr);
    browser.Execute(this, Title, QKeySequence(), false, QString(), Address);
}

void THauptForm::itmJournalhomepageClick()
{
    const TBibItem *entry = Session->ActiveEntry();
    if (entry && entry->Tag >= 0 && entry->Tag < Journals.Count())
        ShowJournalHomePage(entry->Tag);
}

void THauptForm::ShowJournalHomePage(int JournalIndex)
{
    if (JournalIndex < 0 || JournalIndex >= Journals.Count())
        return;
    const TJournalItem &journal = Journals.GetJournal(JournalIndex);
    if (journal.JournalLink.trimmed().isEmpty()) {
        Prompter().ShowError(tr("Link to \"%1\" not available!").arg(journal.Short));
        return;
    }
    TWebBrowserWin &browser = BrowserWindow();
    browser.SetOnDownload(nullptr);
    // The manual search copies the article's address from the page into the clipboard.
    QGuiApplication::clipboard()->clear();
    browser.Execute(this, tr("Home page of \"%1\"").arg(journal.Short), QKeySequence(Qt::Key_F10), false,
                    QString(), journal.JournalLink.trimmed());
}
