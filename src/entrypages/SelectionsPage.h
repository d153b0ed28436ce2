#pragma once

// The "Selections" page: the search filter and the export filter, one at a time, with the
// commands that edit them, the search and marked-entry steps through the list and the marking
// commands. The matching and the steps are the core classes (Filter.h, EntrySteps.h); this page
// wires them to its widgets and reaches the list and the window through TSelectionsHost.

#include "entrypages/core/EntrySteps.h"
#include "entrypages/core/Filter.h"

#include <QWidget>

#include <memory>
#include <vector>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QToolButton;
class QTreeWidget;
class TBibData;
class TBibSession;
class TPrompter;

// What the page needs of the entry list and the window.
class TSelectionsHost
{
public:
    virtual ~TSelectionsHost() = default;
    // The list's row map (row -> entry position), in the order the list shows.
    virtual const std::vector<int> &EntryIndex() const = 0;
    // A step reached this row: it is selected alone and scrolled into view, its entry becomes
    // active and is shown in "View entry".
    virtual void GoToRow(int Row) = 0;
    virtual int SelectedRow() const = 0;
    // The row last reached by the marked-entry steps or by a click in the list.
    virtual int LastCheckedItem() const = 0;
    virtual void SetLastCheckedItem(int Row) = 0;
    virtual bool SelectionsPageShowing() const = 0;
    virtual void ShowSelectionsPage() = 0;
    virtual void ShowViewPage() = 0;
    // "Mark all entries" / "Unmark all entries" of the list (marks, LastCheckedItem, entry controls,
    // marked count).
    virtual void MarkAll(bool Mark) = 0;
    // The marks changed behind the list's back: repaint it, LastCheckedItem := the selected row.
    virtual void MarksApplied() = 0;
};

class TSelectionsPage : public QWidget
{
    Q_OBJECT

public:
    // Both filters belong to the window and outlive the page.
    TSelectionsPage(TBibSession &Session, TSelectionsHost &Host, TPrompter &Prompter, TFilter &SearchFilter,
                    TFilter &ExportFilter, QWidget *parent = nullptr);
    ~TSelectionsPage() override;

    // ---- state
    TFilter &SearchFilter;
    TFilter &ExportFilter;
    // The filter the page edits; none until the page was first set up.
    TFilter *Filter = nullptr;
    bool ExportMode = false;
    // -2 until the search was first set up, -1 without a hit since, else the row of the last hit.
    int LastSearchItem() const;
    // Whether "Search previous entry" / "Search next entry" may be offered on the view and
    // selection pages: a search was set up and the search filter has a condition.
    bool SearchStepsAvailable() const;
    bool PreviousEnabled() const { return FPreviousEnabled; }
    bool NextEnabled() const { return FNextEnabled; }
    TEntrySteps &Steps();

    // ---- widgets
    QGroupBox *gbFilter;       // caption "Search filter:" or "Export filter:"
    QTreeWidget *lvFilter;     // the conditions
    QToolButton *btFilterUp;   // "Move filter item up"
    QToolButton *btFilterDown; // "Move filter item down"
    QWidget *pnlOperator;      // "And" / "Or", shown once there is a condition
    QRadioButton *rbAnd;
    QRadioButton *rbOr;
    QComboBox *cbFields;
    QRadioButton *rbContains;
    QRadioButton *rbContainsNot;
    QLabel *laMask;
    QLineEdit *edMask; // "Search item:"
    QPushButton *btAddFilter;
    QPushButton *btChangeFilter;
    QPushButton *btRemoveFilter;
    QPushButton *btClearFilter;
    QPushButton *btnClear;
    QLabel *laEntryTypes;
    QListWidget *clEntryTypes;
    QPushButton *btnAllTypes;
    QPushButton *btNoTypes;
    QPushButton *btnFindEntry; // "&Find entry"
    QGroupBox *gbMarked;       // "Marked entries"
    QLabel *laMarkedCount;
    QPushButton *btApplyFilter;
    QPushButton *btSelectAll;
    QPushButton *btClearSelect;
    QPushButton *btAddKeywords;
    QPushButton *btCopyPdf;
    QGroupBox *gbExport; // "Export marked entries"
    QCheckBox *cbMetaInfo;
    QCheckBox *cbPdfFiles;
    QPushButton *btnExport; // "Start export"

    // ---- operations
    void ShowFilter();
    bool FindMatch(int StartRow, bool Forward);
    bool FindMarked(int StartRow, bool Forward);
    void UpdateMarkedCount();
    // The field box gets these names (the window's field list), the first one chosen.
    void SetFieldNames(const QStringList &Names);

    // ---- commands
    void btnExportEntriesClick();
    void btnSearchEntryClick();
    void btnNextEntryClick();
    void btnPreviousEntryClick();
    void btnNextSelectedClick();
    void btnLastSelectedClick();
    void btAddFilterClick();
    void lvFilterClick();
    void btChangeFilterClick();
    void btRemoveFilterClick();
    void btClearFilterClick();
    void btnClearClick();
    void btFilterMoveClick(bool Up);
    void clEntryTypesClick();
    void btnAllTypesClick();
    void btNoTypesClick();
    void btApplyFilterClick();
    void btSelectAllClick();
    void btClearSelectClick();

    void Retranslate();

signals:
    // "Search previous entry" / "Search next entry" should change their enabled state.
    void searchStepsChanged(bool PreviousEnabled, bool NextEnabled);
    // The number of marked entries, after each update: the window enables its commands on them.
    void markedCountChanged(int Marked);
    // "Start export" was pressed.
    void exportRequested();
    // "Add keywords" / "Copy PDF files" of the "Marked entries" group were pressed.
    void addKeywordsRequested();
    void copyPdfRequested();
    // The page took on new texts (a change of language): the window renames its commands.
    void retranslated();

protected:
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void SetUpPage(bool Export);
    void SetSearchSteps(bool Previous, bool Next);
    void LoadCondition(int Row);
    TFilterItem ConditionFromBoxes() const;
    int SelectedCondition() const;
    void SelectCondition(int Row);
    void NoMoreMatches();
    const TBibData &Bib() const;

    TBibSession &FSession;
    TSelectionsHost &FHost;
    TPrompter &FPrompter;
    std::unique_ptr<TEntrySteps> FSteps;
    const TBibData *FStepsBib = nullptr;
    bool FPreviousEnabled = false;
    bool FNextEnabled = false;
};
