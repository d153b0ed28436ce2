// Filters, search and marking in the main window: the "Selections" page, the bottom buttons that
// step through search hits and marked entries, the menu commands, the marked count and the two
// filters kept in the settings file.

#include "mainwindow/HauptForm.h"

#include "entrylist/EntryList.h"
#include "entrylist/EntryListModel.h"
#include "entrylist/EntryListView.h"
#include "entrypages/SelectionsPage.h"
#include "entrypages/core/FilterSettings.h"
#include "exchange/core/BibExport.h"
#include "util/IniFile.h"

#include <QAction>
#include <QCheckBox>
#include <QCursor>
#include <QMenu>
#include <QScrollArea>
#include <QShortcut>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
const QString SearchFilterSection = QStringLiteral("SearchFilter");
const QString ExportFilterSection = QStringLiteral("ExportFilter");
} // namespace

// The list and the pages as the Selections page needs them.
class THauptForm::TSelectionsHostImpl : public TSelectionsHost
{
public:
    explicit TSelectionsHostImpl(THauptForm &Form) : F(Form) {}

    const std::vector<int> &EntryIndex() const override { return F.EntryList->EntryIndex; }
    void GoToRow(int Row) override
    {
        TBibItem *item = F.EntryList->EntryAtRow(Row);
        if (!item)
            return;
        F.CheckEntrySaved(QCursor::pos());
        F.SetActiveEntry(item);
        F.GotoEntry(item->Index);
        F.LoadEntryControls(true);
    }
    int SelectedRow() const override { return F.EntryList->SelectedRow(); }
    int LastCheckedItem() const override { return F.EntryList->LastCheckedItem; }
    void SetLastCheckedItem(int Row) override { F.EntryList->LastCheckedItem = Row; }
    bool SelectionsPageShowing() const override { return F.pcEntry->currentWidget() == F.tsSelect; }
    void ShowSelectionsPage() override { F.ShowPage(THauptForm::epSelect); }
    void ShowViewPage() override { F.ShowPage(THauptForm::epView); }
    void MarkAll(bool Mark) override { F.EntryList->MarkAllEntries(Mark); }
    void MarksApplied() override
    {
        F.EntryList->LastCheckedItem = F.EntryList->SelectedRow();
        F.EntryList->RepaintVisibleRows();
    }

private:
    THauptForm &F;
};

void THauptForm::CreateSelections()
{
    FSelectionsHost = std::make_unique<TSelectionsHostImpl>(*this);
    // The page scrolls when squeezed, so its width never limits how far the tree may grow.
    auto *scroll = new QScrollArea(tsSelect);
    scroll->setObjectName(QStringLiteral("sbSelect"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    SelectionsPage =
        new TSelectionsPage(*Session, *FSelectionsHost, Prompter(), SearchFilter, ExportFilter, scroll);
    scroll->setWidget(SelectionsPage);
    tsSelect->layout()->addWidget(scroll);

    itmFindEntry = new QAction(this);
    itmFindEntry->setObjectName(QStringLiteral("itmFindEntry"));
    itmFindEntry->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));
    itmExportEntries = new QAction(this);
    itmExportEntries->setObjectName(QStringLiteral("itmExportEntries"));
    itmExportEntries->setShortcut(QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_E));
    const auto retranslate = [this] {
        itmFindEntry->setText(tr("&Find entry"));
        itmExportEntries->setText(tr("&Export entries"));
        SelectionsPage->cbMetaInfo->setToolTip(IncludeMetaHint());
    };
    retranslate();
    connect(SelectionsPage, &TSelectionsPage::retranslated, this, retranslate);
    QAction *first = miActions->actions().value(0);
    miActions->insertAction(first, itmFindEntry);
    miActions->insertAction(first, itmExportEntries);
    miActions->insertSeparator(first);

    connect(itmFindEntry, &QAction::triggered, this, [this] { btnSearchEntryClick(); });
    connect(btnSearchEntry, &QToolButton::clicked, this, [this] { btnSearchEntryClick(); });
    connect(itmExportEntries, &QAction::triggered, this, [this] { btnExportEntriesClick(); });
    connect(btnExportEntries, &QToolButton::clicked, this, [this] { btnExportEntriesClick(); });
    connect(btnNextEntry, &QToolButton::clicked, this, [this] { btnNextEntryClick(); });
    connect(btnPreviousEntry, &QToolButton::clicked, this, [this] { btnPreviousEntryClick(); });
    connect(btnNextSelected, &QToolButton::clicked, this, [this] { btnNextSelectedClick(); });
    connect(btnLastSelected, &QToolButton::clicked, this, [this] { btnLastSelectedClick(); });
    // "Start export" runs btnExportClick (HauptFormExport.cpp) with the page's two check boxes.
    connect(SelectionsPage, &TSelectionsPage::exportRequested, this, [this] {
        ExportIncludeMeta = SelectionsPage->cbMetaInfo->isChecked();
        ExportIncludePdf = SelectionsPage->cbPdfFiles->isChecked();
        btnExportClick();
    });

    connect(SelectionsPage, &TSelectionsPage::searchStepsChanged, this, [this](bool previous, bool next) {
        btnPreviousEntry->setEnabled(previous);
        btnNextEntry->setEnabled(next);
    });
    connect(SelectionsPage, &TSelectionsPage::markedCountChanged, this, [this](int marked) {
        btnLastSelected->setEnabled(marked > 0);
        btnNextSelected->setEnabled(marked > 0);
    });
    // The marked count follows every change of marks, every load and every new file.
    connect(Session.get(), &TBibSession::marksChanged, this, [this] { UpdateMarkedCount(); });
    connect(Session.get(), &TBibSession::reset, this, [this] { UpdateMarkedCount(); });
    connect(Session.get(), &TBibSession::entryRemoved, this, [this] { UpdateMarkedCount(); });
    connect(Session.get(), &TBibSession::entriesAdded, this, [this] { UpdateMarkedCount(); });

    // Escape on the Selections page returns to the entry view through FormKeyDown, the
    // window's one Escape shortcut.
    connect(pcEntry, &QTabWidget::currentChanged, this, [this] { PageChanged(); });

    btnPreviousEntry->setEnabled(false);
    btnNextEntry->setEnabled(false);
    PageChanged();
    UpdateMarkedCount();
}

// On the view and selection pages the search steps are offered once a search was set up with a
// condition; on the other pages they are not.
void THauptForm::PageChanged()
{
    QWidget *page = pcEntry->currentWidget();
    const bool steps = (page == tsView || page == tsSelect) && SelectionsPage->SearchStepsAvailable();
    btnPreviousEntry->setEnabled(steps);
    btnNextEntry->setEnabled(steps);
}

bool THauptForm::ExportMode() const
{
    return SelectionsPage->ExportMode;
}

int THauptForm::LastSearchItem() const
{
    return SelectionsPage->LastSearchItem();
}

int THauptForm::LastCheckedItem() const
{
    return EntryList->LastCheckedItem;
}

void THauptForm::ShowFilter()
{
    SelectionsPage->ShowFilter();
}

bool THauptForm::FindMatch(int StartRow, bool Forward)
{
    return SelectionsPage->FindMatch(StartRow, Forward);
}

bool THauptForm::FindMarked(int StartRow, bool Forward)
{
    return SelectionsPage->FindMarked(StartRow, Forward);
}

void THauptForm::btnExportEntriesClick()
{
    SelectionsPage->btnExportEntriesClick();
}

void THauptForm::btnSearchEntryClick()
{
    SelectionsPage->btnSearchEntryClick();
}

void THauptForm::btnNextEntryClick()
{
    SelectionsPage->btnNextEntryClick();
}

void THauptForm::btnPreviousEntryClick()
{
    SelectionsPage->btnPreviousEntryClick();
}

void THauptForm::btnNextSelectedClick()
{
    SelectionsPage->btnNextSelectedClick();
}

void THauptForm::btnLastSelectedClick()
{
    SelectionsPage->btnLastSelectedClick();
}

void THauptForm::btApplyFilterClick()
{
    SelectionsPage->btApplyFilterClick();
}

void THauptForm::btSelectAllClick()
{
    SelectionsPage->btSelectAllClick();
}

void THauptForm::btClearSelectClick()
{
    SelectionsPage->btClearSelectClick();
}

void THauptForm::itmSelectMarkedClick()
{
    EntryList->MarkSelectedRows();
}

void THauptForm::UpdateMarkedCount()
{
    if (SelectionsPage)
        SelectionsPage->UpdateMarkedCount();
}

// Read at start from the settings file start-up reads; the conditions are appended.
void THauptForm::ReadFilters(const TIniFile &Ini)
{
    ReadFilter(Ini, ExportFilterSection, ExportFilter);
    ReadFilter(Ini, SearchFilterSection, SearchFilter);
}

// Written at shutdown into the user's settings file.
void THauptForm::WriteFilters(TIniFile &Ini)
{
    WriteFilter(Ini, ExportFilterSection, ExportFilter);
    WriteFilter(Ini, SearchFilterSection, SearchFilter);
}
