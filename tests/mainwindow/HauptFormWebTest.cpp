// The browser window as the main window uses it: DOI addresses, the journal home page command,
// the window made at its first use and its geometry written when the main window goes. Nothing
// here starts the browser engine: the window is told that it is missing.

#include "FormFixture.h"

#include "entrylist/EntryList.h"
#include "pdf/browser/WebBrowserWin.h"

#include <QAction>
#include <QMenu>

#include <gtest/gtest.h>

using TP = TScriptedPrompter;

TEST(MainWindowWeb, DoiAddressUsesTheResolver)
{
    TLoadedForm fx;
    const struct
    {
        const char *doi;
        const char *address;
    } cases[] = {
        {"10.1103/PhysRevLett.86.5188", "https://doi.org/10.1103/PhysRevLett.86.5188"},
        {" 10.1364/OL.1.000001 ", "https://doi.org/10.1364/OL.1.000001"},
        {"10.1000/a#b?c%d", "https://doi.org/10.1000/a%23b%3Fc%25d"},
        {"", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(fx.F->DoiAddress(QString::fromUtf8(c.doi)), QString::fromUtf8(c.address)) << c.doi;
}

TEST(MainWindowWeb, JournalHomePageCommand)
{
    TLoadedForm fx;
    EXPECT_EQ(fx.F->itmJournalhomepage->text(), QStringLiteral("Journal home page .."));
    const QList<QAction *> menu = fx.F->EntryList->pmEntries->actions();
    ASSERT_TRUE(menu.contains(fx.F->itmJournalhomepage));
    EXPECT_LT(menu.indexOf(fx.F->itmJournalhomepage), menu.indexOf(fx.F->EntryList->pmEntriesMarkGroup));

    const struct
    {
        const char *key;
        const char *link;
        const char *error; // part of the one error shown; empty: nothing shown
    } cases[] = {
        {"k1", "", "Link to \"Phys. Rev. Lett.\" not available!"},
        {"k3", "https://example.org/", ""}, // no journal of the list
        {"k1", "https://example.org/prl/", "Qt WebEngine"},
    };
    fx.F->BrowserWindow().EngineCheck = [] { return false; };
    for (const auto &c : cases) {
        fx.Prompter->Clear();
        for (int i = 0; i < fx.F->Journals.Count(); ++i)
            fx.F->Journals.Journal(i)->JournalLink = QString::fromUtf8(c.link);
        fx.F->SetActiveEntry(fx.F->BibRep->ReadItem(fx.F->BibRep->FindKey(QString::fromUtf8(c.key))));
        fx.F->itmJournalhomepage->trigger();
        const QStringList errors = fx.Prompter->Texts(TP::pkError);
        if (*c.error == 0) {
            EXPECT_TRUE(errors.isEmpty()) << c.key << " " << c.link;
        } else {
            ASSERT_EQ(errors.size(), 1) << c.key << " " << c.link;
            EXPECT_TRUE(errors.at(0).contains(QString::fromUtf8(c.error))) << errors.at(0).toStdString();
        }
        EXPECT_FALSE(fx.F->WebBrowserWin->isVisible());
    }
}

TEST(MainWindowWeb, EmptyCellOpensNothingAndTheWindowIsMadeOnce)
{
    TLoadedForm fx;
    fx.F->ShowWebBrowser(QStringLiteral("Show journal doi link"), QString());
    EXPECT_EQ(fx.F->WebBrowserWin, nullptr);
    EXPECT_TRUE(fx.Prompter->Calls().empty());

    TWebBrowserWin *first = &fx.F->BrowserWindow();
    EXPECT_EQ(&fx.F->BrowserWindow(), first);
    EXPECT_EQ(first->parentWidget(), nullptr); // "Edit source txt" can put the main window in front
}

TEST(MainWindowWeb, BrowserGeometryIsWrittenWhenTheWindowGoes)
{
    TLoadedForm fx;
    TWebBrowserWin &browser = fx.F->BrowserWindow();
    browser.move(33, 44);
    browser.resize(640, 500);
    fx.F->FormClose();
    fx.Form.reset();
    EXPECT_EQ(fx.Ini(QStringLiteral("WebBrowser"), QStringLiteral("Left")), QStringLiteral("33"));
    EXPECT_EQ(fx.Ini(QStringLiteral("WebBrowser"), QStringLiteral("Top")), QStringLiteral("44"));
    EXPECT_EQ(fx.Ini(QStringLiteral("WebBrowser"), QStringLiteral("Width")), QStringLiteral("640"));
    EXPECT_EQ(fx.Ini(QStringLiteral("WebBrowser"), QStringLiteral("State")), QStringLiteral("0"));
}
