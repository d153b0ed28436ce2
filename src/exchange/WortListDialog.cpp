/*
 * Lets the user edit an ordered list of word pairs in a table with two fields below it. The pairs
 * and the selected row live in FEditor; each command changes them there first, and the table and
 * fields are then redrawn from it, so the widgets hold no state of their own except text not yet
 * put into a row. Prepare loads a copy of the caller's list, and Execute copies the result back
 * only after OK. FShowing separates the user's row changes from those caused by redrawing.
 */
#include "exchange/WortListDialog.h"

#include <QBoxLayout>
#include <QEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

namespace {

// The table always offers this many rows, so that it never looks cut off.
constexpr int MinRows = 12;

} // namespace

TWortListDialog::TWortListDialog(QWidget *parent) : TDialogBase(parent)
{
    setObjectName(QStringLiteral("WortListDialog"));
    Grid = new QTableWidget(this);
    Grid->setObjectName(QStringLiteral("Grid"));
    Grid->setColumnCount(2);
    Grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    Grid->setSelectionMode(QAbstractItemView::SingleSelection);
    Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grid->verticalHeader()->hide();
    Grid->verticalHeader()->setDefaultSectionSize(Grid->fontMetrics().height() + 6);
    Grid->horizontalHeader()->setStretchLastSection(true);
    Grid->setMinimumSize(420, 260);
    // Resize events of the visible table area go to the viewport, not to Grid, so the filter has
    // to sit there.
    Grid->viewport()->installEventFilter(this);
    // This signal also fires when code moves the current cell. Without the FShowing test a refill
    // could overwrite the editor's selection with a row the table passed through.
    connect(Grid, &QTableWidget::currentCellChanged, this, [this](int row, int, int, int) {
        if (!FShowing)
            GridClick(row);
    });

    Wort1Edit = new QLineEdit(this);
    Wort1Edit->setObjectName(QStringLiteral("Wort1Edit"));
    Wort2Edit = new QLineEdit(this);
    Wort2Edit->setObjectName(QStringLiteral("Wort2Edit"));
    for (QLineEdit *e : {Wort1Edit, Wort2Edit}) {
        // The limit also cuts text set by code, so a field never shows more than MaxWord
        // characters.
        e->setMaxLength(TDoubleString::MaxWord);
        e->installEventFilter(this);
    }
    auto *edits = new QHBoxLayout();
    edits->addWidget(Wort1Edit, 1);
    edits->addWidget(Wort2Edit, 3);

    btnInsert = new QPushButton(this);
    btnReplace = new QPushButton(this);
    btnDelete = new QPushButton(this);
    btnUp = new QPushButton(this);
    btnDown = new QPushButton(this);
    // Push buttons in a dialog are auto-default by default, and Enter could then trigger one of
    // them.
    for (QPushButton *b : {btnInsert, btnReplace, btnDelete, btnUp, btnDown})
        b->setAutoDefault(false);
    connect(btnInsert, &QPushButton::clicked, this, &TWortListDialog::btnInsertClick);
    connect(btnReplace, &QPushButton::clicked, this, &TWortListDialog::btnReplaceClick);
    connect(btnDelete, &QPushButton::clicked, this, &TWortListDialog::btnDeleteClick);
    connect(btnUp, &QPushButton::clicked, this, &TWortListDialog::btnUpClick);
    connect(btnDown, &QPushButton::clicked, this, &TWortListDialog::btnDownClick);
    auto *buttons = new QHBoxLayout();
    buttons->addWidget(btnInsert);
    buttons->addWidget(btnReplace);
    buttons->addWidget(btnDelete);
    buttons->addStretch(1);
    buttons->addWidget(btnUp);
    buttons->addWidget(btnDown);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Grid, 1);
    layout->addLayout(edits);
    layout->addLayout(buttons);
    layout->addLayout(MakeOkCancelRow(btnOk, btnCancel));
    setMinimumWidth(560);
    // Has to come after the buttons are created, since it sets their texts.
    Retranslate();
}

void TWortListDialog::Retranslate()
{
    btnInsert->setText(tr("Insert word"));
    btnReplace->setText(tr("Replace word"));
    btnDelete->setText(tr("Delete word"));
    btnUp->setText(tr("one line up"));
    btnDown->setText(tr("one line down"));
}

void TWortListDialog::Prepare(const QString &Title, const QString &ALeft, const QString &ARight,
                              int LeftRatio, int CvMode, const TReplList &AListe)
{
    setWindowTitle(Title);
    Grid->setHorizontalHeaderLabels({ALeft, ARight});
    FLeftRatio = LeftRatio;
    FEditor.Load(AListe, CvMode);
    ShowPairs();
    ApplyColumnWidths();
    Wort1Edit->setFocus();
    // Clears the result of an earlier run, so a reused dialog does not start out as accepted.
    setResult(QDialog::Rejected);
}

bool TWortListDialog::Execute(const QString &Title, const QString &ALeft, const QString &ARight,
                              int LeftRatio, int Index, int CvMode, TReplList &AListe)
{
    Q_UNUSED(Index);
    Prepare(Title, ALeft, ARight, LeftRatio, CvMode, AListe);
    if (RunModal() != QDialog::Accepted)
        return false;
    AListe = FEditor.Pairs();
    return true;
}

void TWortListDialog::ShowPairs()
{
    FShowing = true;
    const TReplList &pairs = FEditor.Pairs();
    // One row more than there are pairs leaves an empty line to select at the end: 3 pairs give 12
    // rows, 12 give 13.
    Grid->setRowCount(qMax(MinRows, int(pairs.size()) + 1));
    for (int row = 0; row < Grid->rowCount(); ++row) {
        const bool isPair = row < int(pairs.size());
        for (int col = 0; col < 2; ++col) {
            auto *item = new QTableWidgetItem(
                isPair ? (col == 0 ? pairs[size_t(row)].String1 : pairs[size_t(row)].String2) : QString());
            // Rows below the one after the last pair cannot be selected.
            if (row > int(pairs.size()))
                item->setFlags(Qt::NoItemFlags);
            // The table owns the item and deletes the one it replaces, so refilling leaks nothing.
            Grid->setItem(row, col, item);
        }
    }
    FShowing = false;
    // ShowSelection sets and clears FShowing itself, so calling it inside the guarded part above
    // would end the guard early.
    ShowSelection();
}

void TWortListDialog::ShowSelection()
{
    FShowing = true;
    Grid->setCurrentCell(FEditor.Selected(), 0);
    Grid->selectRow(FEditor.Selected());
    FShowing = false;
    Wort1Edit->setText(FEditor.SelectedWord1());
    Wort2Edit->setText(FEditor.SelectedWord2());
    // On the empty line after the last pair there is nothing to replace or delete: with LineCount
    // 3, rows 0 to 2 enable the buttons and row 3 disables them.
    btnReplace->setEnabled(FEditor.Selected() < FEditor.LineCount());
    btnDelete->setEnabled(FEditor.Selected() < FEditor.LineCount());
}

// The row shown afterwards is read back from the editor, so table and fields follow what Select
// settled on.
void TWortListDialog::GridClick(int Row)
{
    FEditor.Select(Row);
    ShowSelection();
}

void TWortListDialog::btnInsertClick()
{
    // When the editor refuses the words, nothing is redrawn and the typed text stays in the
    // fields. Focus returns to word 1 either way, ready for the next pair.
    if (FEditor.Insert(Wort1Edit->text(), Wort2Edit->text()))
        ShowPairs();
    Wort1Edit->setFocus();
}

void TWortListDialog::btnReplaceClick()
{
    if (FEditor.Replace(Wort1Edit->text(), Wort2Edit->text()))
        ShowPairs();
}

void TWortListDialog::btnDeleteClick()
{
    if (FEditor.Delete())
        ShowPairs();
}

void TWortListDialog::btnUpClick()
{
    if (FEditor.MoveUp())
        ShowPairs();
}

void TWortListDialog::btnDownClick()
{
    if (FEditor.MoveDown())
        ShowPairs();
}

bool TWortListDialog::eventFilter(QObject *watched, QEvent *event)
{
    // The first column keeps its share of the table's width.
    if (watched == Grid->viewport() && event->type() == QEvent::Resize)
        ApplyColumnWidths();
    if ((watched == Wort1Edit || watched == Wort2Edit) && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // Enter moves from word 1 to word 2 and inserts from there; it never closes the
            // dialog.
            if (watched == Wort1Edit)
                Wort2Edit->setFocus();
            else
                btnInsertClick();
            return true;
        }
        if (key == Qt::Key_Up || key == Qt::Key_Down) {
            // The arrow keys change the row while focus stays in the field. Both fields are
            // reloaded from the new row, which discards text not yet inserted or replaced.
            FEditor.MoveSelection(key == Qt::Key_Up ? -1 : 1);
            ShowSelection();
            return true;
        }
    }
    // A resize is passed on as well, because the viewport still has to handle it.
    return TDialogBase::eventFilter(watched, event);
}

void TWortListDialog::ApplyColumnWidths()
{
    // Multiplying before dividing keeps the integer result: width 400 at ratio 25 gives 100, while
    // 25 / 100 first would give 0. Ratios above 100 count as 100, and the last column stretches
    // over the rest.
    if (FLeftRatio > 0)
        Grid->setColumnWidth(0, Grid->viewport()->width() * qMin(FLeftRatio, 100) / 100);
}
