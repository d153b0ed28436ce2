// The Selections page in the window: search steps and their buttons, marked-entry steps, the
// marked count, export mode, editing and moving conditions, Escape, and the filters kept in the
// settings file.

#include "FormFixture.h"

#include "entrylist/EntryList.h"
#include "entrylist/EntryListModel.h"
#include "entrylist/EntryListView.h"
#include "entrypages/SelectionsPage.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QSplitter>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

// Eight entries in file order e0..e7; "hit" in the titles of e1, e3 and e6; the years fall, so
// sorting by year turns the order round.
QByteArray StepBib()
{
    QByteArray bib;
    const char *titles[] = {"plain", "hit one", "plain", "hit three", "plain", "plain", "hit six", "plain"};
    for (int i = 0; i < 8; ++i)
        bib += "@misc{e" + QByteArray::number(i) + ",\r\n  title = {" + titles[i] + "},\r\n  year = {" +
               QByteArray::number(2007 - i) + "},\r\n}\r\n";
    return bib;
}

const QString NoMore = QStringLiteral("No more matching entries found!");

struct TSearchForm : TFormFixture
{
    THauptForm *F = nullptr;
    TSelectionsPage *P = nullptr;

    explicit TSearchForm(const QByteArray &extraIni = {})
    {
        const QString bib = Write(QStringLiteral("docs/steps.bib"), StepBib());
        Write(QStringLiteral("app/lorvex.ini"),
              ValidConfig() + "BibRepository=" + bib.toUtf8() + "\r\n" + extraIni);
        F = &Make();
        F->FormShow();
        Prompter->Clear();
        P = F->SelectionsPage;
    }

    QString ActiveKey() const
    {
        const TBibItem *item = F->Session->ActiveEntry();
        return item ? item->Key() : QStringLiteral("-");
    }
    QString SelectedKey() const
    {
        const TBibItem *item = F->EntryList->EntryAtRow(F->EntryList->SelectedRow());
        return item ? item->Key() : QStringLiteral("-");
    }
    // Fills the boxes and presses "Add filter".
    void AddCondition(const QString &field, const QString &mask, bool negate = false, bool orJoin = false)
    {
        P->cbFields->setCurrentIndex(P->cbFields->findText(field, Qt::MatchFixedString));
        ASSERT_GE(P->cbFields->currentIndex(), 0) << field.toStdString();
        (negate ? P->rbContainsNot : P->rbContains)->setChecked(true);
        (orJoin ? P->rbOr : P->rbAnd)->setChecked(true);
        P->edMask->setText(mask);
        P->btAddFilter->click();
    }
    QStringList ConditionRows() const
    {
        QStringList rows;
        for (int i = 0; i < P->lvFilter->topLevelItemCount(); ++i) {
            const QTreeWidgetItem *it = P->lvFilter->topLevelItem(i);
            rows << it->text(0) + QLatin1Char(' ') + it->text(1) + QLatin1Char(' ') + it->text(2);
        }
        return rows;
    }
    bool OnSelections() const { return F->pcEntry->currentWidget() == F->tsSelect; }
};

} // namespace

TEST(MainWindowSearch, StepsForwardAndBackwardStopAtTheEndsWithTheMessage)
{
    TSearchForm fx;
    THauptForm &form = *fx.F;
    EXPECT_EQ(form.LastSearchItem(), -2);
    EXPECT_FALSE(form.btnNextEntry->isEnabled());

    form.btnSearchEntry->click();
    EXPECT_TRUE(fx.OnSelections());
    EXPECT_FALSE(form.ExportMode());
    EXPECT_EQ(fx.P->gbFilter->title(), QStringLiteral("Search filter:"));
    EXPECT_FALSE(fx.P->gbMarked->isVisibleTo(fx.P));
    EXPECT_TRUE(fx.P->btnFindEntry->isVisibleTo(fx.P));
    EXPECT_EQ(form.LastSearchItem(), -1);
    EXPECT_FALSE(form.btnNextEntry->isEnabled());
    EXPECT_FALSE(form.btnPreviousEntry->isEnabled());

    fx.AddCondition(QStringLiteral("title"), QStringLiteral("HIT"));
    EXPECT_TRUE(form.btnNextEntry->isEnabled());

    const QStringList forward = {"e1", "e3", "e6"};
    for (const QString &key : forward) {
        form.btnNextEntry->click();
        EXPECT_EQ(fx.ActiveKey(), key);
        EXPECT_EQ(fx.SelectedKey(), key);
        EXPECT_TRUE(form.btnNextEntry->isEnabled());
        EXPECT_TRUE(form.btnPreviousEntry->isEnabled());
    }
    EXPECT_EQ(form.LastSearchItem(), 6);
    EXPECT_TRUE(fx.Prompter->Texts(TScriptedPrompter::pkInfo).isEmpty());

    // Past the last hit: the message, "next" off, the hit and the selection kept.
    form.btnNextEntry->click();
    EXPECT_EQ(fx.Prompter->Texts(TScriptedPrompter::pkInfo), QStringList{NoMore});
    EXPECT_FALSE(form.btnNextEntry->isEnabled());
    EXPECT_TRUE(form.btnPreviousEntry->isEnabled());
    EXPECT_EQ(fx.ActiveKey(), QStringLiteral("e6"));
    EXPECT_EQ(form.LastSearchItem(), 6);

    // "previous" still steps back from the last hit, down to the top, then stops the same way.
    form.btnPreviousEntry->click();
    EXPECT_EQ(fx.ActiveKey(), QStringLiteral("e3"));
    EXPECT_TRUE(form.btnNextEntry->isEnabled());
    form.btnPreviousEntry->click();
    EXPECT_EQ(fx.ActiveKey(), QStringLiteral("e1"));
    form.btnPreviousEntry->click();
    EXPECT_EQ(fx.Prompter->Texts(TScriptedPrompter::pkInfo).size(), 2);
    EXPECT_FALSE(form.btnPreviousEntry->isEnabled());
    EXPECT_EQ(fx.ActiveKey(), QStringLiteral("e1"));

    // "Find entry" while the search page shows: a new search from the top.
    form.pcEntry->setCurrentWidget(form.tsSelect);
    form.btnPreviousEntry->setEnabled(true);
    form.btnNextEntry->click();
    EXPECT_EQ(fx.ActiveKey(), QStringLiteral("e3"));
    form.pcEntry->setCurrentWidget(form.tsSelect);
    fx.P->btnFindEntry->click();
    EXPECT_EQ(fx.ActiveKey(), QStringLiteral("e1"));
    EXPECT_EQ(form.LastSearchItem(), 1);
    EXPECT_FALSE(form.btnPreviousEntry->isEnabled());
    EXPECT_TRUE(form.btnNextEntry->isEnabled());
}

TEST(MainWindowSearch, NothingToFindShowsTheMessage)
{
    TSearchForm fx;
    THauptForm &form = *fx.F;
    form.btnSearchEntryClick();
    fx.AddCondition(QStringLiteral("title"), QStringLiteral("hit"));
    fx.P->btNoTypes->click();
    EXPECT_EQ(form.SearchFilter.EntryTypes, 0);
    for (int i = 0; i < EntryTypeCount; ++i)
        EXPECT_EQ(fx.P->clEntryTypes->item(i)->checkState(), Qt::Unchecked);
    const QString before = fx.ActiveKey();
    form.pcEntry->setCurrentWidget(form.tsSelect);
    form.btnSearchEntryClick();
    EXPECT_EQ(fx.Prompter->Texts(TScriptedPrompter::pkInfo), QStringList{NoMore});
    EXPECT_EQ(fx.ActiveKey(), before);
    EXPECT_FALSE(form.btnNextEntry->isEnabled());

    // Ticking one type by hand: misc entries are found again.
    fx.P->btnAllTypes->click();
    EXPECT_EQ(form.SearchFilter.EntryTypes, AllEntryTypes);
    fx.P->clEntryTypes->item(etArticle)->setCheckState(Qt::Unchecked);
    EXPECT_FALSE(hasEntryType(form.SearchFilter.EntryTypes, etArticle));
    EXPECT_TRUE(form.FindMatch(0, true));
    EXPECT_EQ(fx.ActiveKey(), QStringLiteral("e1"));
}

TEST(MainWindowSearch, SearchGoesOnFromTheSameRowAfterAResort)
{
    TSearchForm fx;
    THauptForm &form = *fx.F;
    form.btnSearchEntryClick();
    fx.AddCondition(QStringLiteral("title"), QStringLiteral("hit"));
    form.btnNextEntryClick();
    form.btnNextEntryClick();
    EXPECT_EQ(fx.ActiveKey(), QStringLiteral("e3"));
    EXPECT_EQ(form.LastSearchItem(), 3);

    // By year the order turns round: row 3 holds e4, the hits e6, e3, e1 stand on rows 1, 4, 6.
    form.EntryList->SetColumns({{"Year", 50, 1}});
    form.EntryList->lvEntriesColumnClick(1);
    ASSERT_EQ(form.EntryList->EntryAtRow(0)->Key(), QStringLiteral("e7"));
    EXPECT_EQ(form.LastSearchItem(), 3);
    form.btnNextEntryClick();
    EXPECT_EQ(fx.ActiveKey(), QStringLiteral("e3"));
    EXPECT_EQ(form.LastSearchItem(), 4);
    form.btnNextEntryClick();
    EXPECT_EQ(fx.ActiveKey(), QStringLiteral("e1"));
    form.btnPreviousEntryClick();
    form.btnPreviousEntryClick();
    EXPECT_EQ(fx.ActiveKey(), QStringLiteral("e6"));
}

TEST(MainWindowSearch, MarkedStepsCountAndExportMode)
{
    TSearchForm fx;
    THauptForm &form = *fx.F;
    EXPECT_FALSE(form.btnNextSelected->isEnabled());
    EXPECT_FALSE(form.btnLastSelected->isEnabled());

    EXPECT_EQ(form.itmExportEntries->text(), QStringLiteral("&Export entries"));
    EXPECT_EQ(form.itmExportEntries->shortcut(), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_E));
    form.itmExportEntries->trigger();
    EXPECT_TRUE(fx.OnSelections());
    EXPECT_TRUE(form.ExportMode());
    EXPECT_EQ(fx.P->gbFilter->title(), QStringLiteral("Export filter:"));
    EXPECT_TRUE(fx.P->gbMarked->isVisibleTo(fx.P));
    EXPECT_TRUE(fx.P->gbExport->isVisibleTo(fx.P));
    EXPECT_FALSE(fx.P->btnFindEntry->isVisibleTo(fx.P));
    EXPECT_EQ(fx.P->laMarkedCount->text(), QStringLiteral("No entries"));
    EXPECT_FALSE(fx.P->btnExport->isEnabled());

    // "Apply filters" marks exactly the matching entries.
    fx.AddCondition(QStringLiteral("title"), QStringLiteral("hit"));
    fx.AddCondition(QStringLiteral("title"), QStringLiteral("six"), true);
    EXPECT_TRUE(form.SearchFilter.IsEmpty());
    fx.P->btApplyFilter->click();
    EXPECT_EQ(fx.P->laMarkedCount->text(), QStringLiteral("2 entries from 8"));
    EXPECT_TRUE(fx.P->btnExport->isEnabled());
    EXPECT_TRUE(fx.P->btAddKeywords->isEnabled());
    EXPECT_TRUE(form.btnNextSelected->isEnabled());
    EXPECT_TRUE(form.btnLastSelected->isEnabled());
    EXPECT_FALSE(form.Changed);

    // Marked-entry steps from the row last reached, stopping at the ends with the message.
    form.EntryList->LastCheckedItem = -1;
    form.btnNextSelected->click();
    EXPECT_EQ(fx.ActiveKey(), QStringLiteral("e1"));
    EXPECT_EQ(form.LastCheckedItem(), 1);
    form.btnNextSelected->click();
    EXPECT_EQ(fx.ActiveKey(), QStringLiteral("e3"));
    form.btnNextSelected->click();
    EXPECT_EQ(fx.Prompter->Texts(TScriptedPrompter::pkInfo), QStringList{NoMore});
    EXPECT_EQ(fx.ActiveKey(), QStringLiteral("e3"));
    form.btnLastSelected->click();
    EXPECT_EQ(fx.ActiveKey(), QStringLiteral("e1"));
    // A click on a row moves the starting point (the list sets LastCheckedItem).
    form.EntryList->LastCheckedItem = 7;
    form.btnLastSelected->click();
    EXPECT_EQ(fx.ActiveKey(), QStringLiteral("e3"));

    // The export button asks the window to export.
    int exports = 0;
    QObject::connect(fx.P, &TSelectionsPage::exportRequested, [&exports] { ++exports; });
    fx.P->btnExport->click();
    EXPECT_EQ(exports, 1);

    // Mark / unmark all from the page and from the list menu; the count follows each.
    fx.P->btSelectAll->click();
    EXPECT_EQ(fx.P->laMarkedCount->text(), QStringLiteral("8 entries from 8"));
    fx.P->btClearSelect->click();
    EXPECT_EQ(fx.P->laMarkedCount->text(), QStringLiteral("No entries"));
    EXPECT_FALSE(fx.P->btnExport->isEnabled());
    EXPECT_FALSE(form.btnNextSelected->isEnabled());
    form.EntryList->SelectRow(4);
    form.EntryList->itmSelectMarked->trigger();
    EXPECT_EQ(fx.P->laMarkedCount->text(), QStringLiteral("1 entries from 8"));
    form.EntryList->itmClearSelect->trigger();
    EXPECT_EQ(fx.P->laMarkedCount->text(), QStringLiteral("No entries"));

    // An empty export filter unmarks everything.
    form.EntryList->itmSelectAll->trigger();
    fx.P->btClearFilter->click();
    fx.P->btApplyFilter->click();
    EXPECT_EQ(fx.P->laMarkedCount->text(), QStringLiteral("No entries"));

    // The export command again while its page shows: back to the view.
    form.pcEntry->setCurrentWidget(form.tsSelect);
    form.btnExportEntriesClick();
    EXPECT_EQ(form.pcEntry->currentWidget(), form.tsView);
    // Switching to search mode (menu "&Find entry") hides the marking groups.
    EXPECT_EQ(form.itmFindEntry->text(), QStringLiteral("&Find entry"));
    form.itmFindEntry->trigger();
    EXPECT_FALSE(form.ExportMode());
    EXPECT_FALSE(fx.P->gbMarked->isVisibleTo(fx.P));
}

TEST(MainWindowSearch, EditingConditionsAndTheArrows)
{
    TSearchForm fx;
    THauptForm &form = *fx.F;
    TSelectionsPage &p = *fx.P;
    form.btnSearchEntryClick();
    EXPECT_FALSE(p.pnlOperator->isVisibleTo(&p));

    fx.AddCondition(QStringLiteral("title"), QStringLiteral("a"));
    EXPECT_TRUE(p.pnlOperator->isVisibleTo(&p));
    fx.AddCondition(QStringLiteral("year"), QStringLiteral("b"), true, true);
    // Enter in the mask box adds the condition too (and goes no further).
    p.edMask->setText(QStringLiteral("c"));
    p.rbContains->setChecked(true);
    QTest::keyClick(p.edMask, Qt::Key_Return);
    ASSERT_EQ(form.SearchFilter.Count(), 3);
    EXPECT_EQ(
        form.SearchFilter.Item(1),
        TFilterItem(p.cbFields->itemText(p.cbFields->findText(QStringLiteral("year"), Qt::MatchFixedString)),
                    QStringLiteral("b"), true, foOr));
    EXPECT_EQ(p.lvFilter->topLevelItem(1)->text(1), QStringLiteral("contains not"));
    EXPECT_EQ(p.lvFilter->currentItem(), p.lvFilter->topLevelItem(2)); // the last one selected

    // The arrows move the selected condition; the chain keeps each condition's own joining.
    p.btFilterUp->click();
    EXPECT_EQ(form.SearchFilter.Item(1).Mask, QStringLiteral("c"));
    EXPECT_EQ(form.SearchFilter.Item(2).Mask, QStringLiteral("b"));
    EXPECT_EQ(p.lvFilter->indexOfTopLevelItem(p.lvFilter->currentItem()), 1);
    p.btFilterUp->click();
    p.btFilterUp->click(); // already at the top: stays
    EXPECT_EQ(form.SearchFilter.Item(0).Mask, QStringLiteral("c"));
    EXPECT_EQ(p.lvFilter->indexOfTopLevelItem(p.lvFilter->currentItem()), 0);
    p.btFilterDown->click();
    EXPECT_EQ(form.SearchFilter.Item(0).Mask, QStringLiteral("a"));
    EXPECT_EQ(form.SearchFilter.Item(1).Mask, QStringLiteral("c"));
    EXPECT_EQ(fx.ConditionRows().value(1).endsWith(QStringLiteral("contains c")), true);

    // A click loads the condition into the boxes; "Change filter" writes them back.
    QTreeWidgetItem *second = p.lvFilter->topLevelItem(2);
    p.lvFilter->setCurrentItem(second);
    p.lvFilterClick();
    EXPECT_EQ(p.edMask->text(), QStringLiteral("b"));
    EXPECT_TRUE(p.rbContainsNot->isChecked());
    EXPECT_TRUE(p.rbOr->isChecked());
    EXPECT_EQ(p.cbFields->currentText().toLower(), QStringLiteral("year"));
    p.edMask->setText(QStringLiteral("Smith, J"));
    p.btChangeFilter->click();
    EXPECT_EQ(form.SearchFilter.Item(2).Mask, QStringLiteral("Smith, J"));

    // "Remove filter" keeps a row selected at the same place or the last one.
    p.lvFilter->setCurrentItem(p.lvFilter->topLevelItem(0));
    p.btRemoveFilter->click();
    EXPECT_EQ(form.SearchFilter.Count(), 2);
    EXPECT_EQ(p.lvFilter->indexOfTopLevelItem(p.lvFilter->currentItem()), 0);
    // "Clear fields" and "Clear filters".
    p.btnClear->click();
    EXPECT_TRUE(p.rbOr->isChecked());
    EXPECT_TRUE(p.rbContains->isChecked());
    EXPECT_TRUE(p.edMask->text().isEmpty());
    EXPECT_EQ(p.cbFields->currentIndex(), 0);
    form.btnNextEntry->setEnabled(true);
    p.btClearFilter->click();
    EXPECT_TRUE(form.SearchFilter.IsEmpty());
    EXPECT_FALSE(form.btnNextEntry->isEnabled());
    EXPECT_FALSE(p.pnlOperator->isVisibleTo(&p));
}

TEST(MainWindowSearch, EscapeOnTheSelectionsPageReturnsToTheView)
{
    TSearchForm fx;
    THauptForm &form = *fx.F;
    form.show();
    QApplication::setActiveWindow(&form);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    form.btnSearchEntryClick();
    ASSERT_TRUE(fx.OnSelections());
    fx.P->edMask->setFocus();
    QTest::keyClick(fx.P->edMask, Qt::Key_Escape);
    EXPECT_EQ(form.pcEntry->currentWidget(), form.tsView);
    form.hide();
}

TEST(MainWindowSearch, FiltersAreReadAtStartAndWrittenAtShutdown)
{
    TSearchForm fx(
        "[SearchFilter]\r\nTypes=16383\r\nCount=2\r\nFilter00=0,1,Smith, J,Author\r\n"
        "Filter01=1,0,19,Year\r\n[ExportFilter]\r\nTypes=1\r\nCount=1\r\nFilter00=0,1,hit,Title\r\n");
    THauptForm &form = *fx.F;
    ASSERT_EQ(form.SearchFilter.Count(), 2);
    EXPECT_EQ(form.SearchFilter.Item(0),
              TFilterItem(QStringLiteral("Author"), QStringLiteral("Smith, J"), false, foAnd));
    EXPECT_EQ(form.SearchFilter.Item(1),
              TFilterItem(QStringLiteral("Year"), QStringLiteral("19"), true, foOr));
    EXPECT_EQ(form.ExportFilter.EntryTypes, TEntryTypes(1));
    ASSERT_EQ(form.ExportFilter.Count(), 1);

    // The page shows the stored filter, its first condition loaded into the boxes.
    form.btnSearchEntryClick();
    EXPECT_EQ(fx.ConditionRows(), (QStringList{"Author contains Smith, J", "Year contains not 19"}));
    EXPECT_EQ(fx.P->edMask->text(), QStringLiteral("Smith, J"));
    EXPECT_EQ(fx.P->cbFields->currentText(), QStringLiteral("Author"));
    // The stored filter has a condition, but no search was made yet: no steps offered.
    EXPECT_FALSE(form.btnNextEntry->isEnabled());

    form.btnExportEntriesClick();
    fx.AddCondition(QStringLiteral("year"), QStringLiteral("2001"), false, true);
    fx.P->btNoTypes->click();
    ASSERT_TRUE(form.FormClose());
    EXPECT_EQ(fx.Ini(QStringLiteral("ExportFilter"), QStringLiteral("Count")), QStringLiteral("2"));
    EXPECT_EQ(fx.Ini(QStringLiteral("ExportFilter"), QStringLiteral("Types")), QStringLiteral("0"));
    EXPECT_EQ(fx.Ini(QStringLiteral("SearchFilter"), QStringLiteral("Filter00")),
              QStringLiteral("0,1,Smith, J,Author"));

    // A new start reads them back unchanged.
    const TFilter search = form.SearchFilter;
    const TFilter exported = form.ExportFilter;
    fx.Form.reset();
    THauptForm &again = fx.Make();
    EXPECT_EQ(again.SearchFilter, search);
    EXPECT_EQ(again.ExportFilter, exported);
}

// Pictures of the page in both modes, written only when LORVEX_SHOT_DIR names a folder (for a look
// at texts and layout); otherwise only checks that the page lays out at the window's size.
TEST(MainWindowSearch, PagePictures)
{
    TSearchForm fx;
    THauptForm &form = *fx.F;
    form.resize(1100, 760);
    form.show();
    // The list takes the upper half, as at a first showing; the page must fit below it.
    const int total = form.splMain->height();
    form.splMain->setSizes({total / 2, total - total / 2});
    form.btnSearchEntryClick();
    fx.AddCondition(QStringLiteral("title"), QStringLiteral("hit"));
    fx.AddCondition(QStringLiteral("year"), QStringLiteral("2001"), true, true);
    QApplication::processEvents();
    const QImage search = form.grab().toImage();
    form.btnExportEntriesClick();
    fx.AddCondition(QStringLiteral("title"), QStringLiteral("six"));
    fx.P->btApplyFilter->click();
    QApplication::processEvents();
    const QImage exported = form.grab().toImage();
    EXPECT_GT(fx.P->width(), 0);
    const QString dir = qEnvironmentVariable("LORVEX_SHOT_DIR");
    if (!dir.isEmpty()) {
        search.save(dir + QStringLiteral("/selections-search.png"));
        exported.save(dir + QStringLiteral("/selections-export.png"));
    }
    form.hide();
}
