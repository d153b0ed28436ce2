/*
 * Checks that loading a file fills the entry list, that a column layout is kept for each file, and
 * that the buttons move and delete the active entry. Both tests start from the loaded fixture with
 * four entries and queue the prompter's answers before the click that needs them.
 */
#include "FormFixture.h"

#include "entrylist/EntryList.h"
#include "entrylist/EntryListModel.h"
#include "entrylist/EntryListView.h"

#include <QHeaderView>
#include <QToolButton>

#include <gtest/gtest.h>

TEST(MainWindowList, LoadShowsRowsAndColumnsSurviveClosing)
{
    TLoadedForm fx;
    THauptForm &form = *fx.F;
    TEntryList &list = *form.EntryList;
    EXPECT_EQ(list.Model->rowCount(), 4);
    EXPECT_EQ(list.Columns(), lorvex::entrylist::DefaultColumns());
    EXPECT_EQ(list.ActBibItem(), form.BibRep->ReadItem(3)); // the last row is active

    // Differs from the default columns, so the later checks can tell a restored layout from a
    // fresh one.
    list.SetColumns({{"Key", 80, 0}, {"Year", 40, 1}});
    const QString other = fx.Write(QStringLiteral("other/two.bib"), "@misc{m,\r\n}\r\n");
    fx.Prompter->Answer(other);
    form.bbLoadClick();
    EXPECT_EQ(list.Model->rowCount(), 1);
    EXPECT_EQ(list.Columns(), lorvex::entrylist::DefaultColumns());
    EXPECT_EQ(fx.Ini(QStringLiteral("refs.bib"), QStringLiteral("ColCaption02")), QStringLiteral("Year"));
    EXPECT_NE(fx.Ini(QStringLiteral("refs.bib"), QStringLiteral("FieldCount")), QStringLiteral("0"));

    fx.Prompter->Answer(fx.Bib);
    form.bbLoadClick();
    EXPECT_EQ(list.Columns(), (TListColumns{{"Key", 80, 0}, {"Year", 40, 1}}));
}

TEST(MainWindowList, ButtonsMoveAndDelete)
{
    TLoadedForm fx;
    THauptForm &form = *fx.F;
    TEntryList &list = *form.EntryList;

    list.lvEntriesColumnClick(1);
    EXPECT_FALSE(form.btUp->isEnabled());
    // Column 1 disables btUp and column 0 enables it again; a disabled button would ignore the
    // click below.
    list.lvEntriesColumnClick(0);
    EXPECT_TRUE(form.btUp->isEnabled());

    form.btUp->click(); // the last entry, b1, one place up
    EXPECT_EQ(form.BibRep->GetKey(2), QStringLiteral("b1"));
    EXPECT_TRUE(form.Changed);

    fx.Prompter->Answer(true);
    // The moved entry b1 is still the active one, so it is the one deleted.
    form.btnDelete->click();
    EXPECT_EQ(fx.Prompter->Texts(TScriptedPrompter::pkAsk), QStringList{"Delete selected entry?"});
    EXPECT_EQ(form.BibRep->ItemCount(), 3);
    EXPECT_EQ(form.BibRep->FindKey(QStringLiteral("b1")), -1);
}
