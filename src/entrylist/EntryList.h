#pragma once

#include "entrylist/core/ListColumn.h"

#include <QObject>
#include <QPoint>

#include <functional>

class QAction;
class QMenu;
class QWidget;
class TBibData;
class TBibItem;
class TColumnDialog;
class TEntryListDelegate;
class TEntryListModel;
class TEntryListView;
class TIniFile;

// The entry list of the main window: the list widget with its columns, the row map EntryIndex,
// the active entry and the list's commands. The main window forwards its commands here; what
// belongs to its other views (entry view, tree, browser, PDF viewer, editor) is reached through
// the hooks, which the main window connects.
class TEntryList : public QObject
{
    Q_OBJECT

public:
    explicit TEntryList(QWidget *parentWidget);
    ~TEntryList() override;

    struct THooks
    {
        std::function<bool()> IsLoaded;              // a bibliography is open
        std::function<void(QPoint)> CheckEntrySaved; // offer pending edits (screen position)
        std::function<void()> ClearModFlags;         // KeyMod, EntryMod, FieldMod cleared
        std::function<void()> ClearEntryControls;
        std::function<void(bool)> LoadEntryControls; // argument: switch to "View entry"
        std::function<bool()> SelectionsPageShowing;
        std::function<void()> ClearEditorFieldList;
        std::function<void()> ShowViewPage;
        std::function<void()> StartTreeBuild;
        std::function<void(TBibItem *)> ActiveEntryChanged; // the tree path of the new active entry
        std::function<void(TBibItem &)> RemoveTreeLeaf;     // before the entry is deleted
        std::function<void()> UpdateMarkedCount;
        std::function<void()> SetChanged; // the bibliography has unsaved changes
        std::function<void(const QString &, const QString &)> ShowWebBrowser; // title, address
        std::function<QString(const QString &)> DoiAddress;                   // DOI -> web address
        std::function<void(TBibItem *)> ViewPdf;
        std::function<void()> EditEntry;               // Alt-click
        std::function<QStringList()> FieldListNames;   // for the column dialog
        std::function<bool(const QString &)> AskYesNo; // question, Yes preset
        std::function<void(const QString &)> ShowError;
    };
    THooks Hooks;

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
    // Settings file the inherit command offers the sections of.
    std::function<QString()> InheritIniName;
    // The separator above the marking commands: the entry, conversion and journal commands of
    // the menu are inserted before it.
    QAction *pmEntriesMarkGroup;
    TColumnDialog *ColumnDialog;

    // --- state
    TBibData *BibRep = nullptr;
    TIndexArray EntryIndex;
    int ActualColumn = 0;
    TBibItem *ActBibItem = nullptr;
    int LastCheckedItem = -1;

    void SetBibData(TBibData *bib);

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
    void itmImportColumnsClick(const QString &rdIniName);
    void MarkAllEntries(bool mark);
    void MarkSelectedRows();

    // Texts of the menus and the header after a change of language.
    void Retranslate();

signals:
    void moveButtonsEnabledChanged(bool enabled);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void lvEntriesColumnDragged(int logical, int oldVisual, int newVisual);
    void ColumnResized(int logical, int oldSize, int newSize);
    void ApplyColumnWidths();
    void ApplyColumns();
    void MoveEntry(int delta);
    void AfterMarking();
    void OpenContextMenu(QPoint viewportPos);
    bool IsLoaded() const;

    TListColumns FColumns;
    bool FMoveButtonsEnabled = true;
    bool FApplyingWidths = false;
};
