/*
 * Runs the table of entries for a session: it sorts and marks the rows, moves and deletes entries,
 * and keeps the selection and the session's active entry in step. EntryIndex maps each row to the
 * position of its entry in the file. The model holds pointers to it and to FColumns, so a change
 * to either must be followed by a call that tells the model or repaints. Changes of the entries go
 * to the session, whose signals come back to refresh the rows. ActualColumn and FDescending hold
 * the sort order; column 0 ascending is the file order, which MoveEntry needs.
 */
#include "entrylist/EntryList.h"

#include "bibdata/BibData.h"
#include "bibdata/TextCompare.h"
#include "entrylist/ColumnDialog.h"
#include "entrylist/EntryListDelegate.h"
#include "entrylist/EntryListModel.h"
#include "entrylist/EntryListView.h"
#include "entrylist/core/ColumnSettings.h"
#include "entrylist/core/EntrySort.h"
#include "session/BibSession.h"
#include "util/IniFile.h"

#include <QAction>
#include <QCursor>
#include <QEvent>
#include <QHeaderView>
#include <QMenu>
#include <QScrollBar>
#include <QSignalBlocker>

#include <algorithm>
#include <numeric>

using namespace lorvex;
using namespace lorvex::entrylist;

TEntryList::TEntryList(TBibSession &Session, TEntryListHost &Host, QWidget *parentWidget)
    : QObject(parentWidget), FSession(Session), FHost(Host)
{
    lvEntries = new TEntryListView(parentWidget);
    Model = new TEntryListModel(BibRep(), &EntryIndex, &FColumns, this);
    Delegate = new TEntryListDelegate(this);
    lvEntries->setModel(Model);
    lvEntries->setItemDelegate(Delegate);
    QHeaderView *header = lvEntries->horizontalHeader();
    // A model reset makes the header set up its sections again, so the widths and resize modes
    // have to be applied after each one.
    connect(Model, &QAbstractItemModel::modelReset, this, &TEntryList::ApplyColumnWidths);
    connect(header, &QHeaderView::sectionClicked, this, &TEntryList::lvEntriesColumnClick);
    connect(header, &QHeaderView::sectionMoved, this, &TEntryList::lvEntriesColumnDragged);
    connect(header, &QHeaderView::sectionResized, this, &TEntryList::ColumnResized);
    connect(lvEntries, &TEntryListView::mouseDown, this, &TEntryList::lvEntriesMouseDown);
    connect(lvEntries, &TEntryListView::keyboardMenuRequested, this, &TEntryList::OpenContextMenu);

    pmEntries = new QMenu(lvEntries);
    pmEntries->setObjectName(QStringLiteral("pmEntries"));
    pmEntriesMarkGroup = pmEntries->addSeparator();
    // The texts stay empty here. Retranslate sets them, at the end of the constructor and again on
    // each change of language.
    itmSelectMarked = pmEntries->addAction(QString(), this, [this] { MarkSelectedRows(); });
    itmSelectAll = pmEntries->addAction(QString(), this, [this] { MarkAllEntries(true); });
    itmClearSelect = pmEntries->addAction(QString(), this, [this] { MarkAllEntries(false); });
    pmEntries->addSeparator();
    itmCancelMenu = pmEntries->addAction(QString(), pmEntries, &QMenu::close);

    itmEditColumns = new QAction(this);
    itmEditColumns->setObjectName(QStringLiteral("itmEditColumns"));
    itmEditColumns->setShortcut(QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_C));
    connect(itmEditColumns, &QAction::triggered, this, [this] { btnColumnsClick(); });
    itmInheritColumns = new QAction(this);
    itmInheritColumns->setObjectName(QStringLiteral("itmImportColumns"));
    itmInheritColumns->setShortcut(QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_H));
    connect(itmInheritColumns, &QAction::triggered, this, [this] { itmImportColumnsClick(); });

    ColumnDialog = new TColumnDialog(parentWidget);
    ColumnDialog->ShowError = [this](const QString &text) { FHost.ShowError(text); };

    // A load or new file goes back to the file order; the rows follow the session.
    connect(&FSession, &TBibSession::loaded, this, [this] {
        // SortEntries keeps the direction when the column stays the same, so a list already on
        // column 0 in descending order would stay reversed without this.
        FDescending = false;
        SortEntries(0);
    });
    connect(&FSession, &TBibSession::reset, this, &TEntryList::SessionReset);
    // Appended entries get rows at the end; sorting is the caller's choice (a new entry
    // returns to the file order), so adding many entries one by one never sorts each time.
    // Entries only ever join at the end of the file, so the rows lack exactly the indexes from
    // the row count on (a command may have sorted them in already).
    connect(&FSession, &TBibSession::entriesAdded, this, [this] {
        const int n = BibRep() ? BibRep()->ItemCount() : 0;
        // With 5 rows and 7 entries, 5 and 6 are appended. If SortEntries has already covered
        // them, the loop does nothing.
        for (int i = int(EntryIndex.size()); i < n; ++i)
            EntryIndex.push_back(i);
        Model->SetRowCount(int(EntryIndex.size()));
    });
    connect(&FSession, &TBibSession::entryAboutToBeRemoved, this, &TEntryList::EntryAboutToBeRemoved);
    connect(&FSession, &TBibSession::entryRemoved, this, &TEntryList::EntryRemoved);

    lvEntries->installEventFilter(this);
    Retranslate();
    // Comes last, because the widths are set through the modelReset connection made above.
    ApplyColumns();
}

TEntryList::~TEntryList() = default;

void TEntryList::Retranslate()
{
    itmSelectMarked->setText(tr("Mark all selected entries"));
    itmSelectAll->setText(tr("Mark all entries"));
    itmClearSelect->setText(tr("Unmark all entries"));
    itmCancelMenu->setText(tr("Cancel"));
    itmEditColumns->setText(tr("&Edit .."));
    itmInheritColumns->setText(tr("&Inherit .."));
    Model->ColumnsChanged();
}

bool TEntryList::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == lvEntries && event->type() == QEvent::LanguageChange)
        Retranslate();
    return QObject::eventFilter(watched, event);
}

// The session owns the bibliography and there may be none, so callers test for null before they
// count entries.
TBibData *TEntryList::BibRep() const
{
    return FSession.BibRep.get();
}

TBibItem *TEntryList::ActBibItem() const
{
    return FSession.ActiveEntry();
}

bool TEntryList::IsLoaded() const
{
    return FSession.Loaded;
}

void TEntryList::SessionReset()
{
    RebuildViews();
}

// --- columns

void TEntryList::SetColumns(const TListColumns &columns)
{
    FColumns = columns;
    ApplyColumns();
}

void TEntryList::DeleteColumns()
{
    SetColumns({});
}

void TEntryList::SetDefaultColumns()
{
    // The defaults are added behind the columns already there. To have the defaults alone, call
    // DeleteColumns first.
    FColumns.append(DefaultColumns());
    ApplyColumns();
}

void TEntryList::ApplyColumns()
{
    // A reset of the model forgets the selection; the selected row stays selected for the user.
    const int row = SelectedRow();
    Model->ColumnsReset();
    // The row numbers survive a change of columns, so the same number still means the same entry.
    if (row >= 0 && row < Model->rowCount())
        SelectRow(row);
}

// Section 0 is "Nr.", so the column at FColumns index i is section i + 1. While the flag is set,
// ColumnResized ignores the resizes made here, which are not the user's.
void TEntryList::ApplyColumnWidths()
{
    QHeaderView *header = lvEntries->horizontalHeader();
    FApplyingWidths = true;
    header->resizeSection(0, NrWidth());
    header->setSectionResizeMode(0, QHeaderView::Fixed);
    for (int i = 0; i < FColumns.size(); ++i) {
        header->setSectionResizeMode(i + 1, QHeaderView::Interactive);
        header->resizeSection(i + 1, std::max(0, FColumns.at(i).Width));
    }
    FApplyingWidths = false;
}

// With three columns the header has sections 0 to 3. A drag on 1 or 2 is stored; 0 is "Nr." and 3
// is the last one.
void TEntryList::ColumnResized(int logical, int, int newSize)
{
    // A column the user drags wider or narrower keeps that width in the stored settings. The
    // last column stretches to the window: its width follows the window, not the user.
    if (!FApplyingWidths && logical >= 1 && logical < FColumns.size())
        FColumns[logical - 1].Width = newSize;
}

int TEntryList::NrWidth() const
{
    // The mark box, six digits (100,000 entries) and the margin right of the number.
    const int digits = lvEntries->fontMetrics().horizontalAdvance(QStringLiteral("0000000"));
    return std::max(NrColumnWidth, 18 + digits + 9);
}

void TEntryList::ShowSortIndicator()
{
    QHeaderView *header = lvEntries->horizontalHeader();
    header->setSortIndicator(ActualColumn, FDescending ? Qt::DescendingOrder : Qt::AscendingOrder);
}

void TEntryList::lvEntriesColumnDragged(int, int oldVisual, int newVisual)
{
    // The header's own order is put back at once and the move is made in the column list, so that
    // the stored settings and the column dialog follow the order the user sees. "Nr." stays first.
    QHeaderView *header = lvEntries->horizontalHeader();
    {
        // Moving the section back emits sectionMoved again, which would call this method from
        // within itself.
        const QSignalBlocker block(header);
        header->moveSection(newVisual, oldVisual);
    }
    // Tested only after the header was put back, so a drag that involves "Nr." is undone as well.
    if (oldVisual == 0 || newVisual == 0 || oldVisual == newVisual)
        return;
    // Because the header's own order is always restored, a visual position is also the section
    // number.
    const int from = oldVisual;
    const int to = newVisual;
    FColumns.move(from - 1, to - 1);
    // The sort stays with its column, whose number may have shifted. With A B C sorted by B (2),
    // dragging A from 1 to 3 gives B C A, and ActualColumn becomes 1.
    if (ActualColumn == from)
        ActualColumn = to;
    else if (from < ActualColumn && ActualColumn <= to)
        --ActualColumn;
    else if (to <= ActualColumn && ActualColumn < from)
        ++ActualColumn;
    // The sections stayed where they were and only their contents moved, so each one needs the
    // width of its new column.
    ApplyColumnWidths();
    Model->ColumnsChanged();
    RepaintVisibleRows();
}

QStringList TEntryList::ReadColumnSettings(const TIniFile &ini, const QString &bibFileName)
{
    // The qualifier is needed: inside the class the plain name means this method and not the free
    // function.
    const TColumnSettings settings = entrylist::ReadColumnSettings(ini, bibFileName);
    SetColumns(settings.Columns);
    return settings.FieldNames;
}

void TEntryList::WriteColumnSettings(TIniFile &ini, const QString &bibFileName,
                                     const QStringList &fieldNames) const
{
    entrylist::WriteColumnSettings(ini, bibFileName, FColumns, fieldNames);
}

// --- rows

int TEntryList::SelectedRow() const
{
    const QItemSelectionModel *sm = lvEntries->selectionModel();
    if (!sm)
        return -1;
    // The current row is preferred when it is selected. It can also be current without being
    // selected, as after clearSelection, and then it does not count.
    const QModelIndex current = sm->currentIndex();
    if (current.isValid() && sm->isSelected(current))
        return current.row();
    // The ranges come in no promised order, so the smallest top is searched for. Ranges 7 to 9 and
    // 3 to 4 give row 3; no selection gives -1.
    int best = -1;
    for (const QItemSelectionRange &range : sm->selection())
        if (best < 0 || range.top() < best)
            best = range.top();
    return best;
}

// Selects exactly one row and makes it current. A row out of range clears the selection but leaves
// the current index, which SelectedRow allows for.
void TEntryList::SelectRow(int row)
{
    QItemSelectionModel *sm = lvEntries->selectionModel();
    if (row < 0 || row >= Model->rowCount()) {
        sm->clearSelection();
        return;
    }
    sm->setCurrentIndex(Model->index(row, 0),
                        QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

TBibItem *TEntryList::EntryAtRow(int row) const
{
    return Model->EntryAt(row);
}

void TEntryList::RepaintRow(int row)
{
    Model->RowChanged(row);
}

void TEntryList::RepaintActiveRow()
{
    if (TBibItem *active = ActBibItem())
        RepaintRow(FindEntryRow(active->Index));
}

void TEntryList::RepaintVisibleRows()
{
    lvEntries->viewport()->update();
}

// --- operations

void TEntryList::SortEntries(int column)
{
    // Another column starts ascending; the same column keeps its direction (a delete or a new
    // entry sorts again without turning the list round).
    if (column != ActualColumn)
        FDescending = false;
    // The index list is built anew in file order each time, so added and removed entries are
    // covered. The model's row count is not touched here: a caller that runs after the number of
    // entries changed has to set it.
    ActualColumn = column;
    const int n = BibRep() ? BibRep()->ItemCount() : 0;
    EntryIndex.resize(size_t(n));
    std::iota(EntryIndex.begin(), EntryIndex.end(), 0);
    // SortEntryIndex takes care of the direction itself. Column 0 has nothing to compare, so
    // descending just reverses the file order: three entries become 2, 1, 0.
    if (n > 0 && column >= 1 && column <= FColumns.size())
        SortEntryIndex(*BibRep(), EntryIndex, FColumns.at(column - 1), FDescending);
    else if (FDescending)
        std::reverse(EntryIndex.begin(), EntryIndex.end());
    ShowSortIndicator();
    RepaintVisibleRows();
}

// Searches the list from the start, so the cost grows with the number of rows. Gives -1 for an
// entry without a row.
int TEntryList::FindEntryRow(int entryIndex) const
{
    const auto it = std::find(EntryIndex.cbegin(), EntryIndex.cend(), entryIndex);
    return it == EntryIndex.cend() ? -1 : int(it - EntryIndex.cbegin());
}

void TEntryList::GotoEntry(int entryIndex)
{
    // A negative index means no entry and leaves the selection alone, while an index without a row
    // clears it.
    if (entryIndex < 0)
        return;
    lvEntries->selectionModel()->clearSelection();
    const int row = FindEntryRow(entryIndex);
    // The row is also checked against the model, since EntryIndex can be longer than the model's
    // row count until SetRowCount is called.
    if (row >= 0 && row < Model->rowCount()) {
        SelectRow(row);
        lvEntries->scrollTo(Model->index(row, 0));
    }
    RepaintVisibleRows();
}

void TEntryList::SetActiveEntry(TBibItem *entry)
{
    FSession.SetActiveEntry(entry);
}

// The rows are not changed here. The session's signals call EntryAboutToBeRemoved and EntryRemoved
// for that.
void TEntryList::DeleteEntry(int entryIndex)
{
    FSession.DeleteEntry(entryIndex);
}

void TEntryList::EntryAboutToBeRemoved(TBibItem *item)
{
    // Looked up now, while the item and its index still exist; EntryRemoved can no longer ask for
    // them.
    FRemovedRow = FindEntryRow(item->Index);
    // No painting until EntryRemoved has finished, because EntryIndex does not fit the
    // bibliography in between.
    lvEntries->setUpdatesEnabled(false);
}

void TEntryList::EntryRemoved()
{
    const int r = FRemovedRow;
    FRemovedRow = -1;
    // Rebuilds EntryIndex for the smaller bibliography before the model gets its new row count.
    // The sort column and direction stay as they were.
    SortEntries(ActualColumn);
    lvEntries->selectionModel()->clearSelection();
    Model->SetRowCount(BibRep()->ItemCount());
    // The row above takes over: after row 5 goes, row 4 is selected and its entry becomes the
    // active one below.
    if (r > 0)
        SelectRow(r - 1);
    lvEntries->setUpdatesEnabled(true);
    SetActiveEntry(EntryAtRow(SelectedRow()));
    FHost.LoadEntryControls(true);
}

void TEntryList::RebuildViews()
{
    FHost.ClearEditorFieldList();
    FHost.ShowViewPage();
    // The model must know the new bibliography before it gets a row count, since its rows are read
    // from there.
    Model->SetBibData(BibRep());
    const int n = BibRep() ? BibRep()->ItemCount() : 0;
    Model->SetRowCount(n);
    if (n > 0) {
        // The last row is selected and scrolled into view. RebuildAndReselect relies on being able
        // to change that afterwards.
        SelectRow(n - 1);
        lvEntries->scrollTo(Model->index(n - 1, 0));
    }
    SetActiveEntry(EntryAtRow(n - 1));
    FHost.LoadEntryControls(false);
}

void TEntryList::RebuildAndReselect()
{
    // The entry is kept as a pointer and used again after the reset, so the reset must not delete
    // entries. A row number would not do, as RebuildViews selects another row.
    TBibItem *keep = EntryAtRow(SelectedRow());
    FSession.Reset(); // the list and the tree show the entries anew
    if (!keep)
        return;
    SetActiveEntry(keep);
    FHost.LoadEntryControls(false);
    GotoEntry(keep->Index);
}

// --- commands

void TEntryList::lvEntriesMouseDown(QPoint pos, Qt::MouseButton button, Qt::KeyboardModifiers modifiers)
{
    const QPoint globalPos = lvEntries->viewport()->mapToGlobal(pos);
    // Comes first, because the code below can make another entry active.
    FHost.CheckEntrySaved(globalPos);

    bool handled = false;
    if (!IsLoaded())
        FHost.ClearEntryControls();
    else if (Model->rowCount() > 0)
        handled = true;

    if (handled) {
        // Measured in the viewport, so the edge stays right when the table is scrolled sideways. A
        // click left of it changes the mark; a click right of it may open a link or a file.
        const int nrRight = lvEntries->columnViewportPosition(0) + lvEntries->columnWidth(0);
        if (pos.x() < nrRight) {
            // The mark belongs to the row under the mouse, whatever row is selected.
            const int row = lvEntries->rowAt(pos.y());
            if (TBibItem *item = EntryAtRow(row)) {
                item->Selected = !item->Selected;
                RepaintRow(row);
                FHost.UpdateMarkedCount();
            }
        } else {
            const int row = SelectedRow();
            const int column = lvEntries->columnAt(pos.x());
            TBibItem *item = EntryAtRow(row);
            if (item && column >= 1 && column <= FColumns.size()) {
                const QString caption = FColumns.at(column - 1).Caption;
                const QString text = Model->CellText(row, column);
                // The column is known by its caption and not by its position, so links still work
                // after the user has reordered the columns.
                if (SameText(caption, QStringLiteral("url"))) {
                    FHost.ShowWebBrowser(tr("Show journal link"), text);
                } else if (SameText(caption, QStringLiteral("doi"))) {
                    // An empty cell is passed on as an empty address and is not made into a DOI
                    // link.
                    const QString address = text.isEmpty() ? QString() : FHost.DoiAddress(text);
                    FHost.ShowWebBrowser(tr("Show journal doi link"), address);
                } else if (SameText(caption, QStringLiteral("file"))) {
                    FHost.ViewPdf(item);
                }
            }
        }
        const int selected = SelectedRow();
        // Both kinds of click end here: the entry of the selected row becomes active and its data
        // is loaded.
        SetActiveEntry(EntryAtRow(selected));
        FHost.LoadEntryControls(!FHost.SelectionsPageShowing());
        LastCheckedItem = selected;
        if (modifiers & Qt::AltModifier)
            FHost.EditEntry();
    }

    // Outside the block above, so the menu also opens on an empty list. By now the active entry
    // has been updated.
    if (button == Qt::RightButton)
        OpenContextMenu(pos);
}

void TEntryList::OpenContextMenu(QPoint viewportPos)
{
    pmEntries->popup(lvEntries->viewport()->mapToGlobal(viewportPos));
}

void TEntryList::lvEntriesColumnClick(int column)
{
    // The index is kept, not the row, because sorting gives the entry another row.
    const int keep = ActBibItem() ? ActBibItem()->Index : -1;
    // A second click on the same header turns the order round.
    const bool descending = column == ActualColumn && !FDescending;
    // Set before SortEntries, which then sees no change of column and keeps the direction chosen
    // here. Repeated clicks on one header go ascending, descending, ascending.
    ActualColumn = column;
    FDescending = descending;
    SortEntries(column);
    GotoEntry(keep);
    // Moving entries needs the rows in file order, where a row is its entry's position.
    const bool enable = column == 0 && !FDescending;
    // The signal goes out only when the state really changes, not on each click.
    if (enable != FMoveButtonsEnabled) {
        FMoveButtonsEnabled = enable;
        emit moveButtonsEnabledChanged(enable);
    }
}

void TEntryList::MoveEntry(int delta)
{
    // The buttons work only while the rows show the file order, where a row is its entry's position.
    const int r = SelectedRow();
    const int other = r + delta;
    // Also ends a move past either end: row 0 with delta -1 gives other = -1.
    if (!BibRep() || ActualColumn != 0 || FDescending || r < 0 || other < 0 || other >= Model->rowCount())
        return;
    const int a = Model->EntryIndexAt(r);
    const int b = Model->EntryIndexAt(other);
    if (a < 0 || b < 0)
        return;
    // No new sort is needed. In file order row and index are equal, and they stay so after the
    // exchange; only the two rows show other entries.
    FSession.ExchangeEntries(a, b);
    RepaintRow(r);
    RepaintRow(other);
    // Follows the moved entry. Going up from row 4, a is 4 and b is 3, and after the exchange the
    // entry stands at 3.
    GotoEntry(b);
}

void TEntryList::btUpClick()
{
    MoveEntry(-1);
}

void TEntryList::btDownClick()
{
    MoveEntry(+1);
}

void TEntryList::btnDeleteClick()
{
    // Works on the session's active entry and not on the selection, and does nothing when there is
    // none.
    TBibItem *active = ActBibItem();
    if (!active)
        return;
    if (!FHost.AskYesNo(tr("Delete selected entry?")))
        return;
    DeleteEntry(active->Index);
}

void TEntryList::btnColumnsClick()
{
    // The dialog gets a copy, so a cancel changes nothing and the model is reset only after OK.
    TListColumns columns = FColumns;
    const QStringList fixedNames = {FirstUpper(KeyCaption()), FirstUpper(EntryTypeCaption())};
    const QStringList fields = FSession.FieldList.Names();
    if (ColumnDialog->Edit(QCursor::pos(), columns, fixedNames, fields, FixedWidthColumns()))
        SetColumns(columns);
}

void TEntryList::itmImportColumnsClick()
{
    // Read anew for each call. It must outlive Import, which keeps a pointer to it while the
    // dialog runs.
    const TIniFile ini(FHost.InheritIniName());
    TListColumns columns = FColumns;
    if (ColumnDialog->Import(QCursor::pos(), ini, columns))
        SetColumns(columns);
}

// The common end of the marking commands: the rows, the entry controls and the count of marked
// entries all show the marks and are refreshed together.
void TEntryList::AfterMarking()
{
    LastCheckedItem = SelectedRow();
    RepaintVisibleRows();
    FHost.LoadEntryControls(false);
    FHost.UpdateMarkedCount();
}

void TEntryList::MarkAllEntries(bool mark)
{
    FSession.MarkAll(mark);
    AfterMarking();
}

void TEntryList::MarkSelectedRows()
{
    const QItemSelectionModel *sm = lvEntries->selectionModel();
    // A selection may consist of several ranges: rows 2 to 4 and row 8 mark four entries. Marks
    // are only set here, so a selected entry that was marked before stays marked.
    for (const QItemSelectionRange &range : sm->selection())
        for (int row = range.top(); row <= range.bottom(); ++row)
            if (TBibItem *item = EntryAtRow(row))
                item->Selected = true;
    AfterMarking();
}
