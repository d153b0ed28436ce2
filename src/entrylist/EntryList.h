#pragma once

#include "entrylist/core/ListColumn.h"

#include <QObject>
#include <QPoint>

class QAction;
class QMenu;
class QWidget;
class TBibData;
class TBibItem;
class TBibSession;
class TColumnDialog;
class TEntryListDelegate;
class TEntryListModel;
class TEntryListView;
class TIniFile;

// What the list needs from the window that holds it and from the entry pages. The window
// implements every function, so a seam that is not wired does not compile.
class TEntryListHost
{
public:
    virtual ~TEntryListHost() = default;
    // Offers pending edits of the active entry for saving (question at this screen position)
    // and clears the editor's change flags.
    virtual void CheckEntrySaved(QPoint GlobalPos) = 0;
    virtual void ClearEntryControls() = 0;
    // Shows the active entry in the pages; true: switch to the view page.
    virtual void LoadEntryControls(bool ShowView) = 0;
    virtual bool SelectionsPageShowing() const = 0;
    virtual void ClearEditorFieldList() = 0;
    virtual void ShowViewPage() = 0;
    virtual void UpdateMarkedCount() = 0;
    virtual void ShowWebBrowser(const QString &Title, const QString &Address) = 0;
    // The web address of a DOI.
    virtual QString DoiAddress(const QString &Doi) const = 0;
    virtual void ViewPdf(TBibItem *Item) = 0;
    // Alt-click on a row.
    virtual void EditEntry() = 0;
    // A question with Yes preset; true for Yes.
    virtual bool AskYesNo(const QString &Question) = 0;
    virtual void ShowError(const QString &Text) = 0;
    // The settings file whose sections "Inherit" offers.
    virtual QString InheritIniName() const = 0;
};

// The entry list of the main window: the list widget with its columns, the row map EntryIndex
// and the list's commands. It shows the entries of the session and follows its announcements
// (reset, active entry, removed entries); what belongs to the other views is reached through
// the host.
class TEntryList : public QObject
{
    Q_OBJECT

public:
    TEntryList(TBibSession &Session, TEntryListHost &Host, QWidget *parentWidget);
    ~TEntryList() override;

    TEntryListView *lvEntries;
    TEntryListModel *Model;
    TEntryListDelegate *Delegate;
    QMenu *pmEntries;
    QAction *itmSelectMarked;
    QAction *itmSelectAll;
    QAction *itmClearSelect;
    QAction *itmCancelMenu;
    // "&Edit .." and "&Inherit .." of the main menu's "&Columns"; the main window places them.
    QAction *itmEditColumns;
    QAction *itmInheritColumns;
    // The separator above the marking commands: the entry, conversion and journal commands of
    // the menu are inserted before it.
    QAction *pmEntriesMarkGroup;
    TColumnDialog *ColumnDialog;

    // --- state
    TIndexArray EntryIndex;
    int ActualColumn = 0;
    // The rows run from the largest to the smallest (a second click on the same header).
    bool SortDescending() const { return FDescending; }
    int LastCheckedItem = -1;
    // The active entry (the session's).
    TBibItem *ActBibItem() const;

    // Columns after "Nr."
    const TListColumns &Columns() const { return FColumns; }
    void SetColumns(const TListColumns &columns);
    void DeleteColumns();
    void SetDefaultColumns();

    bool MoveButtonsEnabled() const { return FMoveButtonsEnabled; }

    // --- operations
    void SortEntries(int column);
    int FindEntryRow(int entryIndex) const;
    void GotoEntry(int entryIndex);
    void SetActiveEntry(TBibItem *entry);
    void DeleteEntry(int entryIndex);
    void RebuildViews();
    void RebuildAndReselect();
    // Applies the file's columns and returns its stored field names for the field list.
    QStringList ReadColumnSettings(const TIniFile &ini, const QString &bibFileName);
    void WriteColumnSettings(TIniFile &ini, const QString &bibFileName, const QStringList &fieldNames) const;

    // The selected row (the current row when selected, else the first selected), -1 when none.
    int SelectedRow() const;
    void SelectRow(int row);
    TBibItem *EntryAtRow(int row) const;
    void RepaintRow(int row);
    void RepaintActiveRow();
    void RepaintVisibleRows();

    // --- commands
    void lvEntriesMouseDown(QPoint pos, Qt::MouseButton button, Qt::KeyboardModifiers modifiers);
    void lvEntriesColumnClick(int column);
    void btUpClick();
    void btDownClick();
    void btnDeleteClick();
    void btnColumnsClick();
    void itmImportColumnsClick();
    void MarkAllEntries(bool mark);
    void MarkSelectedRows();

    // Texts of the menus and the header after a change of language.
    void Retranslate();

signals:
    void moveButtonsEnabledChanged(bool enabled);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void SessionReset();
    void EntryAboutToBeRemoved(TBibItem *item);
    void EntryRemoved();
    TBibData *BibRep() const;
    void lvEntriesColumnDragged(int logical, int oldVisual, int newVisual);
    void ColumnResized(int logical, int oldSize, int newSize);
    void ApplyColumnWidths();
    // Width of "Nr.": the mark box and six digits in the list's font.
    int NrWidth() const;
    void ShowSortIndicator();
    void ApplyColumns();
    void MoveEntry(int delta);
    void AfterMarking();
    void OpenContextMenu(QPoint viewportPos);
    bool IsLoaded() const;

    TBibSession &FSession;
    TEntryListHost &FHost;
    TListColumns FColumns;
    int FRemovedRow = -1; // row of the entry being deleted
    bool FMoveButtonsEnabled = true;
    bool FDescending = false;
    bool FApplyingWidths = false;
};
