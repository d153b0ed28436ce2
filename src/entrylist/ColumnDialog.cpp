/*
 * Lets the user edit a list of columns, or take over a stored one, in a modal dialog whose tree
 * widget holds the working copy. Edit and Import fill the widgets, run the dialog through RunAt
 * and copy Rows to the caller's list only when it was accepted, so a cancel leaves that list as it
 * was. Both modes share the tree, while the stacked pages show the controls of the mode in use.
 * The button handlers find their row with CurrentRow and set the selection with SelectRow. FIni is
 * set only while Import runs.
 */
#include "entrylist/ColumnDialog.h"
#include "widgets/PlaceDialog.h"

#include "bibdata/TextCompare.h"
#include "entrylist/core/ColumnSettings.h"
#include "util/IniFile.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace lorvex;
using namespace lorvex::entrylist;

namespace {
// Column positions in the tree. The header labels are given in this same order, so a change here
// must be made there too.
enum
{
    ColName = 0,
    ColWidth = 1,
    ColSort = 2
};
// The sort cell shows only a letter. The sort kind itself is stored under this role, so Rows need
// not read it back from the text.
constexpr int SortKindRole = Qt::UserRole + 1;
} // namespace

namespace lorvex::entrylist {

void PlaceOnScreen(QWidget *window, QPoint pos)
{
    PlaceDialog(window, pos);
}

} // namespace lorvex::entrylist

TColumnDialog::TColumnDialog(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("ColumnDialog"));
    setWindowTitle(tr("Edit Columns"));
    RunModal = [this] { return exec(); };

    lvColumns = new QTreeWidget(this);
    lvColumns->setObjectName(QStringLiteral("lvColumns"));
    lvColumns->setRootIsDecorated(false);
    lvColumns->setItemsExpandable(false);
    lvColumns->setAllColumnsShowFocus(true);
    lvColumns->setHeaderLabels({tr("Name"), tr("Width"), tr("Sort")});
    lvColumns->header()->resizeSection(ColName, 160);
    lvColumns->header()->resizeSection(ColWidth, 60);
    lvColumns->setMinimumSize(300, 260);
    // itemClicked comes from the user's mouse only. A SelectRow from code therefore leaves the
    // edit boxes alone, and the values stay in place after Add.
    connect(lvColumns, &QTreeWidget::itemClicked, this, [this] { lvColumnsClick(); });

    // Edit page
    auto *editPage = new QWidget(this);
    cbName = new QComboBox(editPage);
    cbName->setObjectName(QStringLiteral("cbName"));
    cbName->setEditable(true);
    // Names outside the list may be typed, but Enter must not add them to the list.
    cbName->setInsertPolicy(QComboBox::NoInsert);
    cbName->setMinimumWidth(140);
    seWidth = new QSpinBox(editPage);
    seWidth->setObjectName(QStringLiteral("seWidth"));
    // A spin box clamps what it is given, so a stored width outside these bounds shows as the
    // nearest bound, and Change would write that value.
    seWidth->setRange(MinColumnWidth, MaxColumnWidth);
    seWidth->setSingleStep(ColumnWidthStep);
    seWidth->setValue(NewColumnWidth);
    auto *sortBox = new QGroupBox(tr("Sort as"), editPage);
    rbText = new QRadioButton(tr("Text"), sortBox);
    rbNumber = new QRadioButton(tr("Number"), sortBox);
    rbText->setChecked(true);
    auto *sortLayout = new QVBoxLayout(sortBox);
    sortLayout->addWidget(rbText);
    sortLayout->addWidget(rbNumber);
    btAdd = new QPushButton(tr("Add"), editPage);
    btChange = new QPushButton(tr("Change"), editPage);
    btRemove = new QPushButton(tr("Remove"), editPage);
    btUp = new QPushButton(tr("Move item up"), editPage);
    btDown = new QPushButton(tr("Move item down"), editPage);
    auto *nameLabel = new QLabel(tr("Name"), editPage);
    nameLabel->setBuddy(cbName);
    auto *widthLabel = new QLabel(tr("Width"), editPage);
    widthLabel->setBuddy(seWidth);
    auto *editLayout = new QVBoxLayout(editPage);
    editLayout->setContentsMargins(0, 0, 0, 0);
    editLayout->addWidget(nameLabel);
    editLayout->addWidget(cbName);
    editLayout->addWidget(widthLabel);
    editLayout->addWidget(seWidth);
    editLayout->addWidget(sortBox);
    for (QPushButton *b : {btAdd, btChange, btRemove, btUp, btDown}) {
        // Buttons in a dialog are auto-default unless told otherwise. Without this, Enter could
        // press Add or Remove instead of OK.
        b->setAutoDefault(false);
        editLayout->addWidget(b);
    }
    editLayout->addStretch(1);
    // Fires for typing as well as picking, so the width lock follows each change of the text.
    connect(cbName, &QComboBox::currentTextChanged, this, [this] { cbNameChange(); });
    connect(btAdd, &QPushButton::clicked, this, [this] { btAddClick(); });
    connect(btChange, &QPushButton::clicked, this, [this] { btChangeClick(); });
    connect(btRemove, &QPushButton::clicked, this, [this] { btRemoveClick(); });
    connect(btUp, &QPushButton::clicked, this, [this] { btUpClick(); });
    connect(btDown, &QPushButton::clicked, this, [this] { btDownClick(); });

    // Inherit page
    auto *importPage = new QWidget(this);
    lbSections = new QListWidget(importPage);
    lbSections->setObjectName(QStringLiteral("lbSections"));
    auto *fromLabel = new QLabel(tr("Inherit from"), importPage);
    fromLabel->setBuddy(lbSections);
    auto *importLayout = new QVBoxLayout(importPage);
    importLayout->setContentsMargins(0, 0, 0, 0);
    importLayout->addWidget(fromLabel);
    importLayout->addWidget(lbSections);
    connect(lbSections, &QListWidget::currentRowChanged, this, [this] { lbSectionsClick(); });

    Pages = new QStackedWidget(this);
    Pages->addWidget(editPage);
    Pages->addWidget(importPage);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *top = new QHBoxLayout;
    top->addWidget(lvColumns, 1);
    top->addWidget(Pages);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(buttons);
}

bool TColumnDialog::Edit(QPoint pos, TListColumns &columns, const QStringList &fixedNames,
                         const QStringList &fieldList, const QStringList &fixedWidthList)
{
    setWindowTitle(tr("Edit columns"));
    Pages->setCurrentIndex(0);
    // Without an ini file lbSectionsClick returns at once, so a leftover section list cannot
    // replace the rows being edited.
    FIni = nullptr;
    FFixedWidthList = fixedWidthList;

    QStringList names;
    // The first spelling wins. With "Author" in fixedNames and "author" in fieldList only "Author"
    // is offered, because the fixed names come first.
    for (const QString &n : fixedNames + fieldList) {
        const bool known =
            std::any_of(names.cbegin(), names.cend(), [&](const QString &m) { return SameText(m, n); });
        if (!n.isEmpty() && !known)
            names.append(n);
    }
    std::sort(names.begin(), names.end(),
              [](const QString &a, const QString &b) { return CompareText(a, b) < 0; });
    {
        // Filling the box changes its current text, and each change would otherwise run
        // cbNameChange.
        const QSignalBlocker block(cbName);
        cbName->clear();
        cbName->addItems(names);
        // A combo box selects its first item when it is filled from empty, so the choice is taken
        // back here.
        cbName->setCurrentIndex(-1);
        cbName->setEditText(QString());
    }
    // The name box was silent above, so the width box may still be locked from an earlier run.
    seWidth->setEnabled(true);
    seWidth->setValue(NewColumnWidth);
    rbText->setChecked(true);
    SetRows(columns);
    SelectRow(-1);
    if (!RunAt(pos))
        return false;
    columns = Rows();
    return true;
}

bool TColumnDialog::Import(QPoint pos, const TIniFile &ini, TListColumns &columns)
{
    QStringList sections;
    for (const QString &s : ini.ReadSections())
        if (s.endsWith(QStringLiteral(".bib"), Qt::CaseInsensitive))
            sections.append(s);
    if (sections.isEmpty()) {
        if (ShowError)
            ShowError(tr("No column settings found to inherit!"));
        return false;
    }
    setWindowTitle(tr("Inherit column settings"));
    Pages->setCurrentIndex(1);
    // Borrowed from the caller for this call only. It is cleared before either return, so no
    // pointer to a dead object stays behind.
    FIni = &ini;
    {
        const QSignalBlocker block(lbSections);
        lbSections->clear();
        lbSections->addItems(sections);
        lbSections->setCurrentRow(0);
    }
    // The list was filled with its signals blocked, so the columns of the first section are loaded
    // by hand, once.
    lbSectionsClick();
    const bool ok = RunAt(pos);
    FIni = nullptr;
    if (!ok)
        return false;
    columns = Rows();
    return true;
}

bool TColumnDialog::RunAt(QPoint pos)
{
    PlaceOnScreen(this, pos);
    return RunModal() == QDialog::Accepted;
}

// The tree is the only store of the rows. This reads back what SetRowItem wrote, so the two must
// agree on cells and role.
TListColumns TColumnDialog::Rows() const
{
    TListColumns rows;
    for (int i = 0; i < lvColumns->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *item = lvColumns->topLevelItem(i);
        rows.append(
            {item->text(ColName), item->text(ColWidth).toInt(), item->data(ColSort, SortKindRole).toInt()});
    }
    return rows;
}

void TColumnDialog::SetRowItem(QTreeWidgetItem *item, const TListColumn &col)
{
    item->setText(ColName, col.Caption);
    item->setText(ColWidth, QString::number(col.Width));
    item->setText(ColSort, col.SortKind == skNumber ? QStringLiteral("N") : QStringLiteral("T"));
    item->setData(ColSort, SortKindRole, col.SortKind);
}

void TColumnDialog::SetRows(const TListColumns &rows)
{
    lvColumns->clear();
    // Constructing the item with the tree as parent appends it and gives the tree ownership.
    for (const TListColumn &col : rows)
        SetRowItem(new QTreeWidgetItem(lvColumns), col);
}

// An item can stay current after its selection was cleared. Both are required here, so a cleared
// selection gives -1 and the handlers do nothing.
int TColumnDialog::CurrentRow() const
{
    const QTreeWidgetItem *item = lvColumns->currentItem();
    return item && item->isSelected() ? lvColumns->indexOfTopLevelItem(const_cast<QTreeWidgetItem *>(item))
                                      : -1;
}

void TColumnDialog::SelectRow(int row)
{
    // Null for -1 or a row past the end. SelectRow(-1) thus clears both the selection and the
    // current item.
    QTreeWidgetItem *item = lvColumns->topLevelItem(row);
    lvColumns->clearSelection();
    lvColumns->setCurrentItem(item);
    if (item)
        item->setSelected(true);
}

// A fixed width, 0 included, is shown and locked; a negative result means the name has none.
// `setWidth` decides what then happens: true for a newly entered name, which starts at
// NewColumnWidth, false for an existing row, which keeps its own.
void TColumnDialog::LockWidthFor(const QString &name, bool setWidth)
{
    const int fixed = FixedWidthOf(FFixedWidthList, name);
    if (fixed >= 0) {
        seWidth->setValue(fixed);
        seWidth->setEnabled(false);
    } else {
        if (setWidth)
            seWidth->setValue(NewColumnWidth);
        seWidth->setEnabled(true);
    }
}

void TColumnDialog::cbNameChange()
{
    LockWidthFor(cbName->currentText(), true);
}

void TColumnDialog::lvColumnsClick()
{
    const int row = CurrentRow();
    if (row < 0 || Pages->currentIndex() != 0)
        return;
    const TListColumn col = Rows().at(row);
    {
        // Without the block cbNameChange would run and put the default width in place of the row's
        // own.
        const QSignalBlocker block(cbName);
        // Finds the caption ignoring letter case, or gives -1 for a name not in the list. The edit
        // text set afterwards shows the row's own spelling in both cases.
        const int i = cbName->findText(col.Caption, Qt::MatchFixedString);
        cbName->setCurrentIndex(i);
        cbName->setEditText(col.Caption);
    }
    // The row's width goes in first, so that a fixed width for this name can replace it in the
    // next step.
    seWidth->setValue(col.Width);
    LockWidthFor(col.Caption, false);
    (col.SortKind == skNumber ? rbNumber : rbText)->setChecked(true);
}

TListColumn TColumnDialog::RowFromBoxes() const
{
    return {cbName->currentText(), seWidth->value(), rbNumber->isChecked() ? int(skNumber) : int(skText)};
}

void TColumnDialog::btAddClick()
{
    auto *item = new QTreeWidgetItem(lvColumns);
    SetRowItem(item, RowFromBoxes());
    SelectRow(lvColumns->topLevelItemCount() - 1);
}

void TColumnDialog::btChangeClick()
{
    const int row = CurrentRow();
    if (row >= 0)
        SetRowItem(lvColumns->topLevelItem(row), RowFromBoxes());
}

void TColumnDialog::btRemoveClick()
{
    const int row = CurrentRow();
    if (row < 0)
        return;
    // A taken item no longer belongs to the tree and must be deleted here.
    delete lvColumns->takeTopLevelItem(row);
    // The row that moved up is selected. Of five rows, removing row 2 selects row 2 again,
    // removing row 4 selects row 3; after the only row it is -1.
    SelectRow(std::min(row, lvColumns->topLevelItemCount() - 1));
}

void TColumnDialog::btUpClick()
{
    const int row = CurrentRow();
    // Covers the first row and no selection at once.
    if (row <= 0)
        return;
    QTreeWidgetItem *item = lvColumns->takeTopLevelItem(row);
    lvColumns->insertTopLevelItem(row - 1, item);
    SelectRow(row - 1);
}

void TColumnDialog::btDownClick()
{
    const int row = CurrentRow();
    if (row < 0 || row >= lvColumns->topLevelItemCount() - 1)
        return;
    QTreeWidgetItem *item = lvColumns->takeTopLevelItem(row);
    // Taking the item out moves the later rows up by one, so row + 1 lands behind the old
    // neighbour. For A B C with B at row 1, A C remains and inserting at 2 gives A C B.
    lvColumns->insertTopLevelItem(row + 1, item);
    SelectRow(row + 1);
}

void TColumnDialog::lbSectionsClick()
{
    if (!FIni || !lbSections->currentItem())
        return;
    SetRows(ReadStoredColumns(*FIni, lbSections->currentItem()->text()));
    SelectRow(lvColumns->topLevelItemCount() > 0 ? 0 : -1);
}
