/*
 * Lets the user pick which entries of a loaded bibliography take part in an import. Execute fills
 * the list with one unticked row per entry, runs the dialog modally and, once confirmed, copies
 * the check boxes into the Selected marks of the entries. Sorting moves rows about, so each row
 * carries the position of its entry under EntryRole, and that number, not the row index, leads
 * back to the data. The Import button and a double click both end in btnImportClick, which accepts
 * when at least one row is ticked. ImportRep points to the data during Execute and is null again
 * afterwards.
 */
#include "exchange/BibImportDialog.h"

#include "bibdata/BibData.h"
#include "bibdata/TextCompare.h"
#include "widgets/Prompter.h"

#include <QBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>

#include <algorithm>

namespace {

constexpr int EntryRole = Qt::UserRole; // position of the row's entry in the import data

// Raises the first letter and leaves the rest as it is; an empty name comes back unchanged,
// because at(0) needs a character to exist.
QString CapitalTypeName(TEntryType Type)
{
    QString name = EntryTypeNames[size_t(Type)];
    if (!name.isEmpty())
        name[0] = name.at(0).toUpper();
    return name;
}

// The three lines of a row's tool tip: authors, title, journal reference.
QString RowHint(const TBibItem &e)
{
    // The fixed parts stay even when a field is empty. Volume 12, pages 3-9 and year 2001 give the
    // journal followed by " V. 12 P. 3-9 (2001)".
    const QString ref = e.GetJournal() + QStringLiteral(" V. ") + e.GetField(QStringLiteral("volume")) +
                        QStringLiteral(" P. ") + e.GetField(QStringLiteral("pages")) + QStringLiteral(" (") +
                        e.GetField(QStringLiteral("year")) + QLatin1Char(')');
    return e.LongNames(QStringLiteral("author")) + QStringLiteral("\r\n") + e.GetTitle() +
           QStringLiteral("\r\n") + ref;
}

} // namespace

TBibImportDialog::TBibImportDialog(TPrompter *Prompter, QWidget *parent)
    : TDialogBase(parent), FPrompter(Prompter)
{
    setObjectName(QStringLiteral("BibImportDialog"));
    laFile = new QLabel(this);
    laFile->setTextInteractionFlags(Qt::TextSelectableByMouse);
    lvEntries = new QTreeWidget(this);
    lvEntries->setColumnCount(4);
    lvEntries->setRootIsDecorated(false);
    lvEntries->setUniformRowHeights(true);
    lvEntries->setAllColumnsShowFocus(true);
    lvEntries->header()->setSectionsClickable(true);
    lvEntries->header()->setStretchLastSection(true);
    lvEntries->setColumnWidth(0, 60);
    lvEntries->setColumnWidth(1, 110);
    lvEntries->setColumnWidth(2, 200);

    btnMarkAll = new QPushButton(this);
    btnUnmarkAll = new QPushButton(this);
    btnImport = new QPushButton(this);
    btnImport->setDefault(true);
    btnCancel = new QPushButton(this);
    auto *buttons = new QHBoxLayout();
    buttons->addWidget(btnMarkAll);
    buttons->addWidget(btnUnmarkAll);
    buttons->addStretch(1);
    buttons->addWidget(btnImport);
    buttons->addWidget(btnCancel);

    auto *top = new QVBoxLayout(this);
    top->addWidget(laFile);
    top->addWidget(lvEntries, 1);
    top->addLayout(buttons);
    setMinimumSize(720, 420);

    connect(lvEntries->header(), &QHeaderView::sectionClicked, this, &TBibImportDialog::lvEntriesColumnClick);
    connect(lvEntries, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem *item) { lvEntriesDoubleClick(lvEntries->indexOfTopLevelItem(item)); });
    connect(btnMarkAll, &QPushButton::clicked, this, &TBibImportDialog::btnMarkAllClick);
    connect(btnUnmarkAll, &QPushButton::clicked, this, &TBibImportDialog::btnUnmarkAllClick);
    connect(btnImport, &QPushButton::clicked, this, &TBibImportDialog::btnImportClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    Retranslate();
}

void TBibImportDialog::Retranslate()
{
    setWindowTitle(tr("Import BibTex data"));
    lvEntries->setHeaderLabels({tr("Nr."), tr("Entry type"), tr("Author"), tr("Title")});
    btnMarkAll->setText(tr("Mark all entries"));
    btnUnmarkAll->setText(tr("Unmark all entries"));
    btnImport->setText(tr("Import marked entries"));
    btnCancel->setText(tr("Cancel"));
}

bool TBibImportDialog::Execute(const QString &RepName, TBibData &AImpRep)
{
    ImportRep = &AImpRep;
    laFile->setText(RepName);
    lvEntries->clear();
    // The rows are collected first and handed to the list in one call instead of being inserted
    // one by one.
    QList<QTreeWidgetItem *> rows;
    rows.reserve(AImpRep.ItemCount());
    for (int i = 0; i < AImpRep.ItemCount(); ++i) {
        const TBibItem &e = *AImpRep.ReadItem(i);
        auto *row = new QTreeWidgetItem(
            QStringList{QString::number(i + 1), CapitalTypeName(e.EntryType), e.ShortAuthor(), e.GetTitle()});
        // The visible number is text counted from 1, the stored one counts from 0: the third entry
        // shows "3" and keeps 2. Both travel with the row when it is sorted.
        row->setData(0, EntryRole, i);
        row->setFlags(row->flags() | Qt::ItemIsUserCheckable);
        row->setCheckState(0, Qt::Unchecked);
        const QString hint = RowHint(e);
        for (int c = 0; c < 4; ++c)
            row->setToolTip(c, hint);
        rows.append(row);
    }
    lvEntries->addTopLevelItems(rows);
    ColIndex = 0;
    if (!rows.isEmpty())
        lvEntries->setCurrentItem(rows.constFirst());
    Place(QPoint(-1, -1));
    const bool ok = RunModal() == QDialog::Accepted;
    // After sorting, row r need not be entry r, hence the way through RowEntry. Unticked rows are
    // written too, so marks from before are overwritten.
    if (ok) {
        for (int r = 0; r < lvEntries->topLevelItemCount(); ++r)
            AImpRep.ReadItem(RowEntry(r))->Selected = RowTicked(r);
    }
    // Clearing frees the rows. The data belongs to the caller and may not outlive this call, so
    // the pointer is dropped as well.
    lvEntries->clear();
    ImportRep = nullptr;
    return ok;
}

int TBibImportDialog::RowEntry(int Row) const
{
    const QTreeWidgetItem *item = lvEntries->topLevelItem(Row);
    // A row outside the list yields a null item and thus -1, which is no valid entry position.
    return item ? item->data(0, EntryRole).toInt() : -1;
}

bool TBibImportDialog::RowTicked(int Row) const
{
    const QTreeWidgetItem *item = lvEntries->topLevelItem(Row);
    return item && item->checkState(0) == Qt::Checked;
}

void TBibImportDialog::SetRowTicked(int Row, bool Ticked)
{
    if (QTreeWidgetItem *item = lvEntries->topLevelItem(Row))
        item->setCheckState(0, Ticked ? Qt::Checked : Qt::Unchecked);
}

void TBibImportDialog::lvEntriesColumnClick(int Column)
{
    if (Column < 0 || Column > 3)
        return;
    ColIndex = Column;
    QList<QTreeWidgetItem *> rows;
    // takeTopLevelItem hands the row over without freeing it, so ticks, tool tips and stored
    // positions survive the sort; clear() would delete them.
    while (lvEntries->topLevelItemCount() > 0)
        rows.append(lvEntries->takeTopLevelItem(0));
    const auto less = [Column](const QTreeWidgetItem *a, const QTreeWidgetItem *b) {
        // Numbers are compared by stored position; as texts "10" would come before "2".
        if (Column == 0)
            return a->data(0, EntryRole).toInt() < b->data(0, EntryRole).toInt();
        return lorvex::CompareText(a->text(Column), b->text(Column)) < 0;
    };
    // Rows with equal keys keep their previous order, so sorting by title and then by author
    // leaves the titles ordered within each author.
    std::stable_sort(rows.begin(), rows.end(), less);
    lvEntries->addTopLevelItems(rows);
}

void TBibImportDialog::SetAllTicked(bool Ticked)
{
    // Outside Execute there is no data, and then just the check boxes change.
    if (ImportRep)
        ImportRep->SelectAll(Ticked);
    for (int r = 0; r < lvEntries->topLevelItemCount(); ++r)
        SetRowTicked(r, Ticked);
}

void TBibImportDialog::btnMarkAllClick()
{
    SetAllTicked(true);
}

void TBibImportDialog::btnUnmarkAllClick()
{
    SetAllTicked(false);
}

void TBibImportDialog::lvEntriesDoubleClick(int Row)
{
    if (Row < 0 || Row >= lvEntries->topLevelItemCount())
        return;
    // The row is ticked, not toggled, so the test in btnImportClick finds at least this one. Other
    // rows ticked earlier are imported along with it.
    SetRowTicked(Row, true);
    btnImportClick();
}

void TBibImportDialog::btnImportClick()
{
    // The first ticked row is enough to confirm; Execute reads the full set of ticks after the
    // dialog has closed. An empty list ends in the message below.
    for (int r = 0; r < lvEntries->topLevelItemCount(); ++r) {
        if (RowTicked(r)) {
            accept();
            return;
        }
    }
    FPrompter->ShowError(tr("No items selected!"));
}
