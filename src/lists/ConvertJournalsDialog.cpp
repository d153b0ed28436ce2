/*
 * Lets the user settle, row by row, what each unknown journal name turns into before a conversion.
 * Execute builds a TConvertReview, fills the tree from its rows and runs the dialog; the buttons
 * pass their command to the review and redraw the selected row with ShowRow. The review holds the
 * state and the tree only mirrors it, so row numbers must mean the same in both. FReview exists
 * only while Execute runs, and the handlers that need it do nothing without it.
 */
#include "lists/ConvertJournalsDialog.h"

#include "bibdata/JournalList.h"
#include "bibdata/TextCompare.h"
#include "widgets/Prompter.h"

#include <QBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <QTreeWidget>

#include <algorithm>

namespace {
// The two roles can have the same value because MarkRole is set on items of lvNames and
// JournalRole on items of lbKnown.
constexpr int MarkRole = Qt::UserRole;    // TConvertReview::TRowMark of a row
constexpr int JournalRole = Qt::UserRole; // position of a known journal in the list
} // namespace

TConvertJournalsDialog::TConvertJournalsDialog(TPrompter *Prompter, QWidget *parent)
    : TDialogBase(parent), FPrompter(Prompter)
{
    lvNames = new QTreeWidget(this);
    lvNames->setColumnCount(2);
    lvNames->setRootIsDecorated(false);
    lvNames->setUniformRowHeights(true);
    lvNames->setAllColumnsShowFocus(true);
    lvNames->header()->setSectionResizeMode(QHeaderView::Stretch);
    laKnown = new QLabel(this);
    lbKnown = new QListWidget(this);
    laKnown->setBuddy(lbKnown);

    btnAccept = new QPushButton(this);
    btnReplace = new QPushButton(this);
    btnUndo = new QPushButton(this);
    btnNew = new QPushButton(this);
    auto *commands = new QVBoxLayout();
    for (QPushButton *b : {btnAccept, btnReplace, btnUndo, btnNew})
        commands->addWidget(b);
    commands->addStretch(1);

    auto *known = new QVBoxLayout();
    known->addWidget(laKnown);
    known->addWidget(lbKnown, 1);
    auto *middle = new QHBoxLayout();
    middle->addWidget(lvNames, 3);
    middle->addLayout(commands);
    middle->addLayout(known, 2);

    auto *top = new QVBoxLayout(this);
    top->addLayout(middle, 1);
    top->addLayout(MakeOkCancelRow(btnOk, btnCancel));
    setMinimumSize(860, 420);

    connect(lvNames, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem *item) { lvNamesClick(lvNames->indexOfTopLevelItem(item)); });
    // Makes keyboard moves select the row in the review as a click does. The comparison with
    // Selected() skips rows the review is already on, which keeps Undo available there.
    connect(lvNames, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *item) {
        const int row = item ? lvNames->indexOfTopLevelItem(item) : -1;
        if (FReview && row != FReview->Selected())
            lvNamesClick(row);
    });
    connect(lbKnown, &QListWidget::itemDoubleClicked, this, [this]() { btnReplaceClick(); });
    connect(btnAccept, &QPushButton::clicked, this, &TConvertJournalsDialog::btnAcceptClick);
    connect(btnReplace, &QPushButton::clicked, this, &TConvertJournalsDialog::btnReplaceClick);
    connect(btnUndo, &QPushButton::clicked, this, &TConvertJournalsDialog::btnUndoClick);
    connect(btnNew, &QPushButton::clicked, this, &TConvertJournalsDialog::btnNewClick);
    Retranslate();
}

TConvertJournalsDialog::~TConvertJournalsDialog() = default;

QString TConvertJournalsDialog::FormName() const
{
    return FShort ? tr("short form") : tr("long form");
}

void TConvertJournalsDialog::Retranslate()
{
    setWindowTitle(tr("Convert journal names to %1").arg(FormName()));
    lvNames->setHeaderLabels({tr("Name found in Bib file"), tr("Suggested name")});
    laKnown->setText(tr("&Known journals:"));
    btnAccept->setText(tr("&Accept"));
    btnAccept->setToolTip(tr("Accept suggested name"));
    btnReplace->setText(tr("&Replace"));
    btnReplace->setToolTip(tr("Replace name by known journal"));
    btnUndo->setText(tr("&Undo"));
    btnUndo->setToolTip(tr("Undo last change"));
    btnNew->setText(tr("&New"));
    btnNew->setToolTip(tr("Add a new journal for this name"));
}

bool TConvertJournalsDialog::Execute(bool AShort, TJournalList &Journals, TJournalCandidates &UnknownJournals)
{
    FShort = AShort;
    FJournals = &Journals;
    FReview = std::make_unique<TConvertReview>(UnknownJournals, Journals, AShort);
    const TConvertReview &review = *FReview;
    if (review.RowCount() == 0) {
        const bool yes = FPrompter->Ask(tr("Convert journal names of %1 selected articles to %2?")
                                            .arg(review.CandidateCount())
                                            .arg(FormName()));
        FReview.reset();
        return yes;
    }
    // The window title contains FormName(), which depends on FShort, so the texts are set again
    // for each run.
    Retranslate();
    {
        // With signals blocked, clearing the tree and setting its current item do not reach
        // lvNamesClick. The first row is therefore selected in the review explicitly below.
        const QSignalBlocker block(lvNames);
        lvNames->clear();
        for (int r = 0; r < review.RowCount(); ++r) {
            auto *item = new QTreeWidgetItem(lvNames);
            item->setText(0, review.Rows()[size_t(r)].Found);
        }
        for (int r = 0; r < review.RowCount(); ++r)
            ShowRow(r);
        lvNames->setCurrentItem(lvNames->topLevelItem(0));
    }
    FReview->Select(0);
    btnUndo->setEnabled(false);
    FillKnown();
    Place(QPoint(-1, -1));
    const bool ok = RunModal() == QDialog::Accepted;
    lvNames->clear();
    FReview.reset();
    return ok;
}

// Sorts positions instead of journals, so the journal list keeps its own order. With "Zoo" at 0
// and "Acta" at 1, order becomes 1, 0 and the first row shows "Acta" with 1 stored under
// JournalRole. A row number of lbKnown is therefore not a journal position. Journals whose names
// compare equal stay in list order.
void TConvertJournalsDialog::FillKnown()
{
    lbKnown->clear();
    if (!FJournals)
        return;
    std::vector<int> order(size_t(FJournals->Count()));
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = int(i);
    std::stable_sort(order.begin(), order.end(), [this](int a, int b) {
        return lorvex::CompareText(FJournals->GetJournal(a).Long, FJournals->GetJournal(b).Long) < 0;
    });
    for (const int i : order) {
        auto *item = new QListWidgetItem(FJournals->GetJournal(i).Long, lbKnown);
        item->setData(JournalRole, i);
    }
}

// Row indexes both the tree and Rows(), so the tree must not be sorted on its own. The found name
// in column 0 is set once in Execute; only the suggested name, the mark and the icon are refreshed
// here.
void TConvertJournalsDialog::ShowRow(int Row)
{
    QTreeWidgetItem *item = lvNames->topLevelItem(Row);
    if (!item || !FReview)
        return;
    const TConvertReview::TRow &row = FReview->Rows()[size_t(Row)];
    item->setText(1, row.Shown);
    item->setData(0, MarkRole, int(row.Mark));
    // The warning icon stands for every mark other than rmSuggestion and rmChanged.
    QStyle::StandardPixmap icon = QStyle::SP_MessageBoxWarning;
    if (row.Mark == TConvertReview::rmSuggestion)
        icon = QStyle::SP_MessageBoxQuestion;
    else if (row.Mark == TConvertReview::rmChanged)
        icon = QStyle::SP_DialogApplyButton;
    item->setIcon(0, style()->standardIcon(icon));
}

void TConvertJournalsDialog::lvNamesClick(int Row)
{
    if (!FReview)
        return;
    FReview->Select(Row);
    // Undo is offered only for a change made since the row was selected, so moving to a row
    // switches it off.
    btnUndo->setEnabled(false);
}

void TConvertJournalsDialog::btnAcceptClick()
{
    // When the review refuses the command, the row and the state of Undo stay as they are.
    if (!FReview || !FReview->Accept())
        return;
    ShowRow(FReview->Selected());
    btnUndo->setEnabled(true);
}

void TConvertJournalsDialog::btnReplaceClick()
{
    QListWidgetItem *known = lbKnown->currentItem();
    // The review wants the journal's position in the list, which is read from the item because
    // lbKnown is sorted by name. A double click on a known journal ends up here too.
    if (!FReview || !known || !FReview->Replace(known->data(JournalRole).toInt()))
        return;
    ShowRow(FReview->Selected());
    btnUndo->setEnabled(true);
}

void TConvertJournalsDialog::btnUndoClick()
{
    if (!FReview || !FReview->Undo())
        return;
    ShowRow(FReview->Selected());
    // One step can be taken back; the button stays off until the next Accept or Replace succeeds.
    btnUndo->setEnabled(false);
}

void TConvertJournalsDialog::btnNewClick()
{
    // Calling an empty std::function throws, hence the test before the call. The known journals
    // are read anew after a change because the stored positions may no longer fit the list.
    if (OnNewJournal && OnNewJournal())
        FillKnown();
}
