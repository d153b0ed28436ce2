/*
 * Lets the user add, remove, reorder and reset the field names for a set of entry types. Prepare
 * copies the caller's list into FRows, the commands change that copy, and Exexute hands it back
 * only after OK. The list widget is just a picture of FRows: each command changes FRows first and
 * then calls ShowRows, which rebuilds the widget and sets the selection. Errors and questions go
 * through Prompter().
 */
#include "entrypages/EditFieldDialog.h"

#include "bibdata/TextCompare.h"
#include "entrypages/core/EntryTypeNames.h"
#include "widgets/Prompter.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

QIcon dotIcon(const QColor &color)
{
    QPixmap pixmap(12, 12);
    // A new pixmap has undefined contents, so it must be cleared before the dot is drawn. The dot
    // is 9 wide with a margin of 1.5 on both sides, which fills the 12 pixels.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.drawEllipse(QRectF(1.5, 1.5, 9, 9));
    return QIcon(pixmap);
}

} // namespace

TEditFieldDialog::TEditFieldDialog(QWidget *parent, TPrompter *Prompter)
    : TDialogBase(parent), FPrompter(Prompter)
{
    setWindowTitle(tr("Edit fields"));
    FRedDot = dotIcon(QColor(Qt::red));
    FGreenDot = dotIcon(QColor(0, 170, 0));

    auto *typesBox = new QGroupBox(tr("Used entry types:"), this);
    FTypesGrid = new QGridLayout(typesBox);

    auto *fieldsLabel = new QLabel(tr("Used fields:"), this);
    FFields = new QListWidget(this);
    FFields->setSelectionMode(QAbstractItemView::SingleSelection);
    fieldsLabel->setBuddy(FFields);
    auto *hint = new QLabel(tr("Fields marked with red dot are mandatory and cannot be removed!"), this);
    hint->setWordWrap(true);

    auto *choiceLabel = new QLabel(tr("Available fields:"), this);
    FChoice = new QComboBox(this);
    FChoice->setEditable(true);
    // Text typed into the box is meant for the field list, so Enter must not add it to the choices
    // as well.
    FChoice->setInsertPolicy(QComboBox::NoInsert);
    QStringList standard;
    for (const QString &name : StandardFields)
        standard.append(TFieldList::Capitalize(name));
    // Sorted after capitalizing, so the order fits the names as the box shows them.
    std::sort(standard.begin(), standard.end(),
              [](const QString &a, const QString &b) { return lorvex::CompareText(a, b) < 0; });
    FChoice->addItems(standard);
    choiceLabel->setBuddy(FChoice);
    // Enter in the name box adds the name instead of closing the dialog;
    // Delete in the rows removes the selected one.
    FChoice->lineEdit()->installEventFilter(this);
    FFields->installEventFilter(this);

    FAdd = new QPushButton(tr("Add new field"), this);
    FRemove = new QPushButton(tr("Remove field"), this);
    FUp = new QPushButton(tr("Move item up"), this);
    FDown = new QPushButton(tr("Move item down"), this);
    FReset = new QPushButton(tr("Reset to default"), this);
    // Push buttons in a dialog are auto-default, so Enter could otherwise trigger one of these
    // instead of OK.
    for (QPushButton *b : {FAdd, FRemove, FUp, FDown, FReset})
        b->setAutoDefault(false);

    connect(FAdd, &QPushButton::clicked, this, &TEditFieldDialog::AddField);
    connect(FRemove, &QPushButton::clicked, this, &TEditFieldDialog::RemoveField);
    connect(FUp, &QPushButton::clicked, this, &TEditFieldDialog::MoveUp);
    connect(FDown, &QPushButton::clicked, this, &TEditFieldDialog::MoveDown);
    connect(FReset, &QPushButton::clicked, this, &TEditFieldDialog::ResetToDefault);

    auto *side = new QVBoxLayout;
    side->addWidget(hint);
    side->addSpacing(8);
    side->addWidget(choiceLabel);
    side->addWidget(FChoice);
    side->addWidget(FAdd);
    side->addWidget(FRemove);
    side->addSpacing(8);
    side->addWidget(FUp);
    side->addWidget(FDown);
    side->addWidget(FReset);
    side->addStretch(1);

    auto *fieldsColumn = new QVBoxLayout;
    fieldsColumn->addWidget(fieldsLabel);
    fieldsColumn->addWidget(FFields, 1);

    auto *middle = new QHBoxLayout;
    middle->addLayout(fieldsColumn, 1);
    middle->addLayout(side);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(typesBox);
    layout->addLayout(middle, 1);
    layout->addLayout(MakeOkCancelRow(FOk, FCancel));
}

// Defined here because the header only forward-declares TPrompter, and the unique_ptr needs the
// complete type to delete it.
TEditFieldDialog::~TEditFieldDialog() = default;

// The pointer is borrowed: the caller keeps ownership and the object must live as long as the
// dialog may use it. Null switches back to the dialog's own prompter.
void TEditFieldDialog::SetPrompter(TPrompter *Prompter)
{
    FPrompter = Prompter;
}

TPrompter &TEditFieldDialog::Prompter()
{
    if (FPrompter)
        return *FPrompter;
    // Created at the first message and then kept, so a dialog that is given a prompter from
    // outside need not build one.
    if (!FOwnPrompter)
        FOwnPrompter = std::make_unique<TQtPrompter>(this);
    return *FOwnPrompter;
}

void TEditFieldDialog::Prepare(const QPoint &Pos, bool AlignBottom, TEntryTypes AEntryTypes,
                               const TFieldList &FieldList)
{
    // Kept beyond this call because ResetToDefault builds the default rows from these types.
    FEntryTypes = AEntryTypes;
    FRows = FieldList;

    // takeAt only detaches an item from the layout. The label and the layout item must both be
    // deleted, or labels from the previous call would stay in the box.
    while (QLayoutItem *item = FTypesGrid->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    // With four types, the one at index 3 lands in row 1, column 1.
    FShownTypes = EntryTypeDisplayNames(AEntryTypes);
    // Two columns, filled row by row.
    for (int i = 0; i < FShownTypes.size(); ++i)
        FTypesGrid->addWidget(new QLabel(FShownTypes.at(i)), i / 2, i % 2);

    ShowRows(FRows.IsEmpty() ? -1 : 0);
    FFields->setFocus();
    // The same dialog object can be shown again, so an Accepted left from an earlier run must not
    // remain.
    setResult(QDialog::Rejected);

    Place(Pos, AlignBottom);
}

bool TEditFieldDialog::Exexute(const QPoint &Pos, bool AlignBottom, TEntryTypes AEntryTypes,
                               TFieldList &FieldList)
{
    // FieldList is only read here. After Cancel it is unchanged, although FRows still holds the
    // abandoned edits until the next Prepare.
    Prepare(Pos, AlignBottom, AEntryTypes, FieldList);
    if (RunModal() != QDialog::Accepted)
        return false;
    FieldList = FRows;
    return true;
}

// Clearing the widget loses the selection, so callers pass the row to select afterwards. A row
// outside the list, such as -1 for an empty one, selects nothing.
void TEditFieldDialog::ShowRows(int selectRow)
{
    FFields->clear();
    for (const auto &row : FRows.Items()) {
        auto *item = new QListWidgetItem(row.Mandatory ? FRedDot : FGreenDot, row.Name, FFields);
        item->setData(Qt::UserRole, row.Mandatory);
    }
    if (selectRow >= 0 && selectRow < FRows.Count())
        FFields->setCurrentRow(selectRow);
}

void TEditFieldDialog::AddField()
{
    // Names typed by the user are kept as typed; only blanks around them go.
    const QString name = FChoice->currentText().trimmed();
    if (name.isEmpty())
        return;
    if (FRows.Contains(name)) {
        Prompter().ShowError(tr("Field already exists!"));
        return;
    }
    // Add runs before ShowRows starts, so the rebuilt list already holds the new row and its
    // returned position can be selected. The false marks it as not mandatory, which lets
    // RemoveField take it out again.
    ShowRows(FRows.Add(name, false));
}

void TEditFieldDialog::RemoveField()
{
    const int row = FFields->currentRow();
    if (row < 0 || row >= FRows.Count())
        return;
    if (FRows.Mandatory(row)) {
        Prompter().ShowError(tr("This is a mandatory field and cannot be removed!"));
        return;
    }
    if (!Prompter().Ask(tr("Remove selected fieldname from list?")))
        return;
    FRows.Delete(row);
    // The selection stays at the same position, or moves to the new last row. Removing index 4 of
    // five rows selects index 3, and removing the only row gives -1.
    ShowRows(std::min(row, FRows.Count() - 1));
}

void TEditFieldDialog::MoveSelected(int delta)
{
    const int row = FFields->currentRow();
    const int target = row + delta;
    // The row needs its own test: with nothing selected it is -1, and moving down would give the
    // valid-looking target 0.
    if (row < 0 || target < 0 || target >= FRows.Count())
        return;
    FRows.Exchange(row, target);
    ShowRows(target);
}

void TEditFieldDialog::MoveUp()
{
    MoveSelected(-1);
}

void TEditFieldDialog::MoveDown()
{
    MoveSelected(1);
}

// Replaces the rows without asking, including names the user added. The caller's list is still
// untouched until OK.
void TEditFieldDialog::ResetToDefault()
{
    FRows.Create(FEntryTypes);
    ShowRows(FRows.IsEmpty() ? -1 : 0);
}

bool TEditFieldDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // Returning true consumes the key, so it does not travel on to the dialog, where Enter
        // would press the default button.
        if (watched == FChoice->lineEdit() && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
            AddField();
            return true;
        }
        if (watched == FFields && key == Qt::Key_Delete) {
            RemoveField();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
