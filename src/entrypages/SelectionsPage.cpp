/*
 * Builds the page that edits one of two filters at a time, the search filter or the export filter,
 * and turns button presses into filter edits, list steps and marks. SetUpPage points Filter at the
 * chosen filter and ShowFilter redraws the widgets from it; until then Filter is null and the
 * editing commands return at once. Edits go into the filter first and are then drawn again, so the
 * filter, not the widgets, holds the truth. Steps ask TEntrySteps for a row and hand it to the
 * host, which moves the list. Previous and Next are tracked as two flags, announced by a signal,
 * while marks live in the session's bibliography and are counted again after a change.
 */
#include "entrypages/SelectionsPage.h"

#include "bibdata/BibData.h"
#include "session/BibSession.h"
#include "widgets/Prompter.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The small image before a condition: where it stands in the chain and how it joins it.
QIcon ConditionIcon(const QString &mark, const QColor &color)
{
    QPixmap pm(16, 16);
    // A new pixmap holds undefined pixels, so it is cleared first; the corners outside the rounded
    // square stay see-through.
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    // The square spans 1 to 15 of the 16 pixels, which leaves a one-pixel margin for the smoothed
    // edge.
    p.drawRoundedRect(QRectF(1, 1, 14, 14), 3, 3);
    p.setPen(Qt::white);
    QFont f = p.font();
    f.setBold(true);
    f.setPixelSize(10);
    p.setFont(f);
    p.drawText(QRect(0, 0, 16, 16), Qt::AlignCenter, mark);
    return QIcon(pm);
}

// Makes a button without a caption. Retranslate supplies the text, so a button added here needs a
// line there as well.
QPushButton *Button(QWidget *parent, const char *name)
{
    auto *b = new QPushButton(parent);
    b->setObjectName(QLatin1String(name));
    return b;
}

} // namespace

// The widgets are built without texts, then connected, and filled by the three calls at the end.
// Filter is still null at that point, so the page starts with no conditions, all entry types
// ticked and the operator row hidden.
TSelectionsPage::TSelectionsPage(TBibSession &Session, TSelectionsHost &Host, TPrompter &Prompter,
                                 TFilter &ASearchFilter, TFilter &AExportFilter, QWidget *parent)
    : QWidget(parent), SearchFilter(ASearchFilter), ExportFilter(AExportFilter), FSession(Session),
      FHost(Host), FPrompter(Prompter)
{
    setObjectName(QStringLiteral("SelectionsPage"));
    auto *outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);

    // ---- the filter: conditions on the left, boxes and types on the right
    gbFilter = new QGroupBox(this);
    gbFilter->setObjectName(QStringLiteral("gbFilter"));
    auto *fl = new QGridLayout(gbFilter);

    lvFilter = new QTreeWidget(gbFilter);
    lvFilter->setObjectName(QStringLiteral("lvFilter"));
    lvFilter->setColumnCount(3);
    lvFilter->setRootIsDecorated(false);
    lvFilter->setAllColumnsShowFocus(true);
    lvFilter->setSelectionMode(QAbstractItemView::SingleSelection);
    lvFilter->header()->setStretchLastSection(true);
    lvFilter->setColumnWidth(0, 90);
    lvFilter->setColumnWidth(1, 85);
    auto *arrows = new QVBoxLayout();
    btFilterUp = new QToolButton(gbFilter);
    btFilterUp->setObjectName(QStringLiteral("btFilterUp"));
    btFilterUp->setArrowType(Qt::UpArrow);
    btFilterDown = new QToolButton(gbFilter);
    btFilterDown->setObjectName(QStringLiteral("btFilterDown"));
    btFilterDown->setArrowType(Qt::DownArrow);
    arrows->addStretch(1);
    arrows->addWidget(btFilterUp);
    arrows->addWidget(btFilterDown);
    arrows->addStretch(1);

    pnlOperator = new QWidget(gbFilter);
    auto *ol = new QHBoxLayout(pnlOperator);
    ol->setContentsMargins(0, 0, 0, 0);
    rbAnd = new QRadioButton(pnlOperator);
    rbAnd->setObjectName(QStringLiteral("rbAnd"));
    rbOr = new QRadioButton(pnlOperator);
    rbOr->setObjectName(QStringLiteral("rbOr"));
    ol->addWidget(rbAnd);
    ol->addWidget(rbOr);
    ol->addStretch(1);
    rbOr->setChecked(true);

    cbFields = new QComboBox(gbFilter);
    cbFields->setObjectName(QStringLiteral("cbFields"));
    cbFields->setMinimumContentsLength(12);
    // Radio buttons exclude one another within their parent widget. This pair and the And/Or pair
    // each have their own parent; under a shared one, just one of the four could be checked.
    auto *relation = new QWidget(gbFilter);
    auto *rl = new QHBoxLayout(relation);
    rl->setContentsMargins(0, 0, 0, 0);
    rbContains = new QRadioButton(relation);
    rbContains->setObjectName(QStringLiteral("rbContains"));
    rbContainsNot = new QRadioButton(relation);
    rbContainsNot->setObjectName(QStringLiteral("rbContainsNot"));
    rl->addWidget(rbContains);
    rl->addWidget(rbContainsNot);
    rl->addStretch(1);
    rbContains->setChecked(true);
    laMask = new QLabel(gbFilter);
    edMask = new QLineEdit(gbFilter);
    edMask->setObjectName(QStringLiteral("edMask"));
    laMask->setBuddy(edMask);
    // Key presses of the mask box pass through eventFilter first, which handles Enter.
    edMask->installEventFilter(this);

    auto *buttons = new QGridLayout();
    btAddFilter = Button(gbFilter, "btAddFilter");
    btChangeFilter = Button(gbFilter, "btChangeFilter");
    btRemoveFilter = Button(gbFilter, "btRemoveFilter");
    btClearFilter = Button(gbFilter, "btClearFilter");
    btnClear = Button(gbFilter, "btnClear");
    btnFindEntry = Button(gbFilter, "btnFindEntry");
    buttons->addWidget(btAddFilter, 0, 0);
    buttons->addWidget(btChangeFilter, 0, 1);
    buttons->addWidget(btRemoveFilter, 1, 0);
    buttons->addWidget(btClearFilter, 1, 1);
    buttons->addWidget(btnClear, 2, 0);
    buttons->addWidget(btnFindEntry, 2, 1);

    auto *boxes = new QVBoxLayout();
    boxes->addWidget(pnlOperator);
    boxes->addWidget(cbFields);
    boxes->addWidget(relation);
    boxes->addWidget(laMask);
    boxes->addWidget(edMask);
    boxes->addLayout(buttons);
    boxes->addStretch(1);

    auto *types = new QVBoxLayout();
    laEntryTypes = new QLabel(gbFilter);
    clEntryTypes = new QListWidget(gbFilter);
    clEntryTypes->setObjectName(QStringLiteral("clEntryTypes"));
    clEntryTypes->setMinimumWidth(120);
    // Row i stands for TEntryType(i). ShowFilter and clEntryTypesClick convert between row and
    // type by this position, so the list must not be sorted or get extra rows.
    for (int i = 0; i < EntryTypeCount; ++i) {
        auto *item = new QListWidgetItem(EntryTypeNames[size_t(i)], clEntryTypes);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Checked);
    }
    laEntryTypes->setBuddy(clEntryTypes);
    auto *typeButtons = new QHBoxLayout();
    btnAllTypes = Button(gbFilter, "btnAllTypes");
    btNoTypes = Button(gbFilter, "btNoTypes");
    typeButtons->addWidget(btnAllTypes);
    typeButtons->addWidget(btNoTypes);
    types->addWidget(laEntryTypes);
    types->addWidget(clEntryTypes, 1);
    types->addLayout(typeButtons);

    fl->addWidget(lvFilter, 0, 0);
    fl->addLayout(arrows, 0, 1);
    fl->addLayout(boxes, 0, 2);
    fl->addLayout(types, 0, 3);
    // The conditions get the room; the boxes and the type list keep their natural width.
    fl->setColumnStretch(0, 1);
    for (QWidget *w : std::initializer_list<QWidget *>{cbFields, edMask})
        w->setMaximumWidth(220);
    clEntryTypes->setMaximumWidth(140);
    lvFilter->setMinimumWidth(240);
    outer->addWidget(gbFilter, 1);

    // ---- marks and export (export mode only)
    auto *right = new QVBoxLayout();
    gbMarked = new QGroupBox(this);
    gbMarked->setObjectName(QStringLiteral("gbMarked"));
    auto *ml = new QVBoxLayout(gbMarked);
    laMarkedCount = new QLabel(gbMarked);
    laMarkedCount->setObjectName(QStringLiteral("laMarkedCount"));
    btApplyFilter = Button(gbMarked, "btApplyFilter");
    btSelectAll = Button(gbMarked, "btSelectAll");
    btClearSelect = Button(gbMarked, "btClearSelect");
    btAddKeywords = Button(gbMarked, "btAddKeywords");
    btCopyPdf = Button(gbMarked, "btCopyPdf");
    for (QWidget *w : std::initializer_list<QWidget *>{laMarkedCount, btApplyFilter, btSelectAll,
                                                       btClearSelect, btAddKeywords, btCopyPdf})
        ml->addWidget(w);
    gbExport = new QGroupBox(this);
    gbExport->setObjectName(QStringLiteral("gbExport"));
    auto *el = new QVBoxLayout(gbExport);
    cbMetaInfo = new QCheckBox(gbExport);
    cbMetaInfo->setObjectName(QStringLiteral("cbMetaInfo"));
    cbMetaInfo->setChecked(true);
    cbPdfFiles = new QCheckBox(gbExport);
    cbPdfFiles->setObjectName(QStringLiteral("cbPdfFiles"));
    btnExport = Button(gbExport, "btnExport");
    el->addWidget(cbMetaInfo);
    el->addWidget(cbPdfFiles);
    el->addWidget(btnExport);
    right->addWidget(gbMarked);
    right->addWidget(gbExport);
    right->addStretch(1);
    outer->addLayout(right);
    // Both groups stay hidden until SetUpPage is called for the export.
    gbMarked->hide();
    gbExport->hide();

    // ---- commands
    connect(btAddFilter, &QPushButton::clicked, this, [this] { btAddFilterClick(); });
    connect(btChangeFilter, &QPushButton::clicked, this, [this] { btChangeFilterClick(); });
    connect(btRemoveFilter, &QPushButton::clicked, this, [this] { btRemoveFilterClick(); });
    connect(btClearFilter, &QPushButton::clicked, this, [this] { btClearFilterClick(); });
    connect(btnClear, &QPushButton::clicked, this, [this] { btnClearClick(); });
    connect(btnFindEntry, &QPushButton::clicked, this, [this] { btnSearchEntryClick(); });
    connect(btFilterUp, &QToolButton::clicked, this, [this] { btFilterMoveClick(true); });
    connect(btFilterDown, &QToolButton::clicked, this, [this] { btFilterMoveClick(false); });
    // A condition is loaded by a click and by activation, for example with Enter. One action may
    // raise both signals; that does no harm, since loading just fills the boxes again.
    connect(lvFilter, &QTreeWidget::itemClicked, this, [this] { lvFilterClick(); });
    connect(lvFilter, &QTreeWidget::itemActivated, this, [this] { lvFilterClick(); });
    // This signal also comes when code changes a tick, not just when the user does, which is why
    // ShowFilter blocks it.
    connect(clEntryTypes, &QListWidget::itemChanged, this, [this] { clEntryTypesClick(); });
    connect(btnAllTypes, &QPushButton::clicked, this, [this] { btnAllTypesClick(); });
    connect(btNoTypes, &QPushButton::clicked, this, [this] { btNoTypesClick(); });
    connect(btApplyFilter, &QPushButton::clicked, this, [this] { btApplyFilterClick(); });
    connect(btSelectAll, &QPushButton::clicked, this, [this] { btSelectAllClick(); });
    connect(btClearSelect, &QPushButton::clicked, this, [this] { btClearSelectClick(); });
    connect(btAddKeywords, &QPushButton::clicked, this, &TSelectionsPage::addKeywordsRequested);
    connect(btCopyPdf, &QPushButton::clicked, this, &TSelectionsPage::copyPdfRequested);
    connect(btnExport, &QPushButton::clicked, this, &TSelectionsPage::exportRequested);

    // A new file or a load: the remembered rows mean nothing any more.
    connect(&FSession, &TBibSession::loaded, this, [this] { Steps().ForgetEntries(); });
    // The steps count in list rows, but the entry knows its position in the bibliography, so the
    // row map is searched for it. With a map of 4, 2, 7 and an entry at position 7, the removed
    // row is 2. This has to happen before the removal, while the map still contains the entry. An
    // entry without a row leaves the steps as they are.
    connect(&FSession, &TBibSession::entryAboutToBeRemoved, this, [this](TBibItem *Item) {
        const std::vector<int> &index = FHost.EntryIndex();
        const auto it = std::find(index.begin(), index.end(), Item->Index);
        if (it != index.end())
            Steps().RowRemoved(int(it - index.begin()));
    });

    // Retranslate skips ShowFilter while Filter is null, so it is called here separately to set
    // the ticks and hide the operator row.
    Retranslate();
    ShowFilter();
    UpdateMarkedCount();
}

TSelectionsPage::~TSelectionsPage() = default;

void TSelectionsPage::Retranslate()
{
    gbFilter->setTitle(ExportMode ? tr("Export filter:") : tr("Search filter:"));
    lvFilter->setHeaderLabels({tr("  Field"), QString(), tr("Mask")});
    btFilterUp->setToolTip(tr("Move filter item up"));
    btFilterUp->setAccessibleName(btFilterUp->toolTip());
    btFilterDown->setToolTip(tr("Move filter item down"));
    btFilterDown->setAccessibleName(btFilterDown->toolTip());
    rbAnd->setText(tr("And"));
    rbOr->setText(tr("Or"));
    rbContains->setText(FilterRelationText(false));
    rbContainsNot->setText(FilterRelationText(true));
    laMask->setText(tr("Search item:"));
    btAddFilter->setText(tr("Add filter"));
    btChangeFilter->setText(tr("Change filter"));
    btRemoveFilter->setText(tr("Remove filter"));
    btClearFilter->setText(tr("Clear filters"));
    btnClear->setText(tr("Clear fields"));
    btnFindEntry->setText(tr("&Find entry"));
    laEntryTypes->setText(tr("Entry types:"));
    btnAllTypes->setText(tr("all"));
    btNoTypes->setText(tr("none"));
    gbMarked->setTitle(tr("Marked entries"));
    btApplyFilter->setText(tr("Apply filters"));
    btSelectAll->setText(tr("Mark all entries"));
    btClearSelect->setText(tr("Unmark all entries"));
    btAddKeywords->setText(tr("Add keywords"));
    btCopyPdf->setText(tr("Copy PDF files"));
    gbExport->setTitle(tr("Export marked entries"));
    cbMetaInfo->setText(tr("Include meta infos"));
    cbPdfFiles->setText(tr("Include PDF files"));
    btnExport->setText(tr("Start export"));
    btnExport->setToolTip(tr("Export marked entries"));
    // The relation column holds translated text, so the rows must be rebuilt. This leaves the last
    // condition selected, whichever was selected before.
    if (Filter)
        ShowFilter();
    UpdateMarkedCount();
    emit retranslated();
}

void TSelectionsPage::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        Retranslate();
    QWidget::changeEvent(event);
}

// Enter in the mask box adds the condition; the key goes no further.
bool TSelectionsPage::eventFilter(QObject *watched, QEvent *event)
{
    // The main Enter key and the one on the keypad have different codes, so both are tested.
    if (watched == edMask && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            btAddFilterClick();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// The bibliography is looked up on each call and not kept, because the session may come to hold
// another object.
const TBibData &TSelectionsPage::Bib() const
{
    return *FSession.BibRep;
}

// The steps work on the session's bibliography and the list's rows; should the bibliography
// object ever be replaced, they start again on the new one with the search still set up.
TEntrySteps &TSelectionsPage::Steps()
{
    // FStepsBib is just compared, to notice that the session now holds a different object.
    if (!FSteps || FStepsBib != FSession.BibRep.get()) {
        // Must be read before the old steps are replaced below. Anything above -2 means a search
        // had been set up, with or without a hit.
        const bool setUp = FSteps && FSteps->LastSearchItem() > -2;
        FSteps = std::make_unique<TEntrySteps>(*FSession.BibRep, FHost.EntryIndex());
        FStepsBib = FSession.BibRep.get();
        if (setUp)
            FSteps->SetUpSearch();
    }
    return *FSteps;
}

// Does not create the steps, so asking for the state has no side effect; without steps the answer
// is -2, as before the first set-up.
int TSelectionsPage::LastSearchItem() const
{
    return FSteps ? FSteps->LastSearchItem() : -2;
}

// Asks SearchFilter and not Filter, so the answer does not depend on the page currently editing
// the export filter.
bool TSelectionsPage::SearchStepsAvailable() const
{
    return LastSearchItem() >= -1 && !SearchFilter.IsEmpty();
}

// The two states are kept so that a command can change one and pass the other on unchanged, as
// btAddFilterClick does. The signal is sent even when nothing changed.
void TSelectionsPage::SetSearchSteps(bool Previous, bool Next)
{
    FPreviousEnabled = Previous;
    FNextEnabled = Next;
    emit searchStepsChanged(Previous, Next);
}

void TSelectionsPage::SetFieldNames(const QStringList &Names)
{
    // Clearing also drops names that LoadCondition added for conditions on unknown fields.
    cbFields->clear();
    cbFields->addItems(Names);
    cbFields->setCurrentIndex(Names.isEmpty() ? -1 : 0);
}

// ---- showing a filter

void TSelectionsPage::ShowFilter()
{
    // The rows are rebuilt in filter order, so row i is condition i and a selected row can index
    // the filter directly. The old selection is lost; a caller that needs it must read the row
    // before this call and select it again afterwards.
    lvFilter->clear();
    const TFilter *f = Filter;
    if (f) {
        // The icons are made once, at the first call with a filter, and then reused. They cannot
        // be made at program start, because a pixmap needs the application object.
        static const QIcon first = ConditionIcon(QStringLiteral("1"), QColor(0x4a, 0x6e, 0xa9));
        static const QIcon andIcon =
            ConditionIcon(QString(QChar(0x2227)), QColor(0x3c, 0x8d, 0x40)); // logical and
        static const QIcon orIcon =
            ConditionIcon(QString(QChar(0x2228)), QColor(0xc0, 0x7a, 0x1c)); // logical or
        for (int i = 0; i < f->Count(); ++i) {
            const TFilterItem &c = f->Item(i);
            auto *row = new QTreeWidgetItem(lvFilter, {c.FieldName, FilterRelationText(c.Negate), c.Mask});
            // The first condition has nothing before it to join, so its own operator is not shown.
            // Conditions with the operators or, and, or appear as 1, and, or.
            row->setIcon(0, i == 0 ? first : c.Operator == foAnd ? andIcon : orIcon);
            if (i > 0)
                row->setToolTip(0, c.Operator == foAnd ? tr("And") : tr("Or"));
        }
        // Selecting the last row means that a condition just added is the selected one. The boxes
        // are not loaded by this, since selecting from code raises neither of the connected
        // signals.
        if (f->Count() > 0)
            SelectCondition(f->Count() - 1);
    }
    {
        // Without the block, each tick changed in the loop would run clEntryTypesClick, which
        // would write the half-updated ticks back into the filter.
        const QSignalBlocker block(clEntryTypes);
        const TEntryTypes types = f ? f->EntryTypes : AllEntryTypes;
        for (int i = 0; i < EntryTypeCount; ++i)
            clEntryTypes->item(i)->setCheckState(hasEntryType(types, TEntryType(i)) ? Qt::Checked
                                                                                    : Qt::Unchecked);
    }
    // The operator says how a new condition joins the ones before it, so it is offered once there
    // is at least one.
    pnlOperator->setVisible(f && f->Count() > 0);
}

int TSelectionsPage::SelectedCondition() const
{
    QTreeWidgetItem *item = lvFilter->currentItem();
    // Clearing the selection leaves the current item in place, so being current is not enough to
    // count as selected.
    if (!item || !item->isSelected())
        return -1;
    return lvFilter->indexOfTopLevelItem(item);
}

void TSelectionsPage::SelectCondition(int Row)
{
    // A row out of range, such as -1 after the last condition was removed, means no selection and
    // is not an error.
    if (Row < 0 || Row >= lvFilter->topLevelItemCount()) {
        lvFilter->clearSelection();
        return;
    }
    QTreeWidgetItem *item = lvFilter->topLevelItem(Row);
    lvFilter->setCurrentItem(item);
    item->setSelected(true);
}

void TSelectionsPage::LoadCondition(int Row)
{
    // Row is -1 when nothing is selected; the boxes then keep their contents.
    if (!Filter || Row < 0 || Row >= Filter->Count())
        return;
    const TFilterItem &c = Filter->Item(Row);
    (c.Operator == foAnd ? rbAnd : rbOr)->setChecked(true);
    // This match ignores case, so a stored "author" finds "Author" in the box. "Change filter"
    // then stores the spelling of the box.
    int field = cbFields->findText(c.FieldName, Qt::MatchFixedString);
    if (field < 0 && !c.FieldName.isEmpty()) {
        // A stored condition on a field this file's list lacks: offer the name, so "Change
        // filter" does not turn the condition into one on another field.
        cbFields->addItem(c.FieldName);
        field = cbFields->count() - 1;
    }
    cbFields->setCurrentIndex(field);
    (c.Negate ? rbContainsNot : rbContains)->setChecked(true);
    edMask->setText(c.Mask);
}

// The reverse of LoadCondition. The operator is taken over even for a first condition, where the
// operator row is hidden, and an empty mask is not refused here.
TFilterItem TSelectionsPage::ConditionFromBoxes() const
{
    return TFilterItem(cbFields->currentText(), edMask->text(), rbContainsNot->isChecked(),
                       rbOr->isChecked() ? foOr : foAnd);
}

// ---- setting the page up

void TSelectionsPage::SetUpPage(bool Export)
{
    ExportMode = Export;
    gbFilter->setTitle(Export ? tr("Export filter:") : tr("Search filter:"));
    // The names must be in the box before LoadCondition runs below, since it looks up the field of
    // the condition there.
    SetFieldNames(FSession.FieldList.Names());
    Filter = Export ? &ExportFilter : &SearchFilter;
    ShowFilter();
    gbMarked->setVisible(Export);
    gbExport->setVisible(Export);
    if (!Export)
        Steps().SetUpSearch();
    FHost.ShowSelectionsPage();
    btnFindEntry->setVisible(!Export);
    // ShowFilter selected the last condition; a freshly opened page starts on the first one, with
    // the boxes showing it.
    if (Filter->Count() > 0) {
        SelectCondition(0);
        LoadCondition(0);
    }
    if (Export)
        UpdateMarkedCount();
    else
        SetSearchSteps(false, false);
}

void TSelectionsPage::btnExportEntriesClick()
{
    // The command works as a switch: given again while the export page is showing, it leads back
    // to the view page.
    if (ExportMode && FHost.SelectionsPageShowing()) {
        FHost.ShowViewPage();
        return;
    }
    SetUpPage(true);
}

void TSelectionsPage::btnSearchEntryClick()
{
    // The first press opens the search page; a press while that page is showing runs the search.
    if (ExportMode || !Filter || !FHost.SelectionsPageShowing()) {
        SetUpPage(false);
        return;
    }
    // Setting up again drops the previous hit, so the search starts afresh at row 0.
    Steps().SetUpSearch();
    // FindMatch runs before the signal is sent, so listeners hear of the new state after the list
    // has moved. Previous stays off because nothing comes before a first hit, and Next follows the
    // result.
    SetSearchSteps(false, FindMatch(0, true));
}

// ---- steps

void TSelectionsPage::NoMoreMatches()
{
    FPrompter.ShowInfo(tr("No more matching entries found!"));
}

bool TSelectionsPage::FindMatch(int StartRow, bool Forward)
{
    // Searches with SearchFilter whatever the page is editing, so the steps also work while the
    // export filter is shown.
    const int row = Steps().FindMatch(SearchFilter, StartRow, Forward);
    if (row < 0) {
        NoMoreMatches();
        return false;
    }
    FHost.GoToRow(row);
    return true;
}

bool TSelectionsPage::FindMarked(int StartRow, bool Forward)
{
    const int row = Steps().FindMarked(StartRow, Forward);
    if (row < 0) {
        NoMoreMatches();
        return false;
    }
    // The position is kept by the host, so a click in the list also moves the start of the next
    // step. A step without a result leaves it unchanged.
    FHost.SetLastCheckedItem(row);
    FHost.GoToRow(row);
    return true;
}

void TSelectionsPage::btnNextEntryClick()
{
    // With the last hit in row 4 the search goes on from row 5; with no hit yet, -1 + 1 starts it
    // at row 0.
    const bool found = FindMatch(LastSearchItem() + 1, true);
    // A miss turns Next off, while Previous is turned on in both cases so the user can step back.
    SetSearchSteps(true, found);
}

void TSelectionsPage::btnPreviousEntryClick()
{
    // The mirror of the next step: from a hit in row 4 it searches backwards from row 3.
    const bool found = FindMatch(LastSearchItem() - 1, false);
    SetSearchSteps(found, true);
}

void TSelectionsPage::btnNextSelectedClick()
{
    FindMarked(FHost.LastCheckedItem() + 1, true);
}

void TSelectionsPage::btnLastSelectedClick()
{
    FindMarked(FHost.LastCheckedItem() - 1, false);
}

// ---- editing the conditions

void TSelectionsPage::btAddFilterClick()
{
    if (!Filter)
        return;
    Filter->Add(ConditionFromBoxes());
    ShowFilter();
    // A new condition may match entries the old filter did not, so Next becomes available again
    // and Previous stays as it was.
    if (!ExportMode)
        SetSearchSteps(FPreviousEnabled, true);
    // The mask stays selected, so the next one can be typed over it and added with Enter.
    edMask->setFocus();
    edMask->selectAll();
}

void TSelectionsPage::lvFilterClick()
{
    LoadCondition(SelectedCondition());
}

void TSelectionsPage::btChangeFilterClick()
{
    // The row is read before ShowFilter, which moves the selection to the last condition.
    const int row = SelectedCondition();
    if (!Filter || row < 0 || row >= Filter->Count())
        return;
    // Overwrites the condition in place, so its position in the chain stays the same.
    Filter->Item(row) = ConditionFromBoxes();
    ShowFilter();
    SelectCondition(row);
}

void TSelectionsPage::btRemoveFilterClick()
{
    const int row = SelectedCondition();
    if (!Filter || row < 0)
        return;
    Filter->Delete(row);
    ShowFilter();
    // The condition that moved up into the gap is selected. Of three, removing row 0 selects the
    // new row 0 and removing row 2 selects row 1; removing the last one left gives -1, which
    // clears the selection.
    SelectCondition(std::min(row, Filter->Count() - 1));
    // The steps depend on the search filter alone, so emptying the export filter does not touch
    // them.
    if (!ExportMode && Filter->IsEmpty())
        SetSearchSteps(false, false);
}

void TSelectionsPage::btClearFilterClick()
{
    if (!Filter)
        return;
    Filter->Clear();
    ShowFilter();
    if (!ExportMode)
        SetSearchSteps(false, false);
}

void TSelectionsPage::btnClearClick()
{
    // Resets the boxes for a new condition; the filter and its rows are not changed.
    rbOr->setChecked(true);
    cbFields->setCurrentIndex(cbFields->count() > 0 ? 0 : -1);
    rbContains->setChecked(true);
    edMask->clear();
}

void TSelectionsPage::btFilterMoveClick(bool Up)
{
    const int row = SelectedCondition();
    if (!Filter || row < 0)
        return;
    // At either end the target equals the row, so the first condition moved up stays at 0. A
    // selected row proves that there is at least one condition, which keeps the upper limit from
    // falling below 0, as std::clamp requires.
    const int to = std::clamp(row + (Up ? -1 : 1), 0, Filter->Count() - 1);
    Filter->Move(row, to);
    ShowFilter();
    SelectCondition(to);
}

void TSelectionsPage::clEntryTypesClick()
{
    if (!Filter)
        return;
    // The set is built anew from all ticks, so it does not matter which one changed. With rows 0
    // and 2 ticked it holds the bits of TEntryType(0) and TEntryType(2).
    TEntryTypes types = 0;
    for (int i = 0; i < EntryTypeCount; ++i)
        if (clEntryTypes->item(i)->checkState() == Qt::Checked)
            types |= entryTypeBit(TEntryType(i));
    Filter->EntryTypes = types;
}

void TSelectionsPage::btnAllTypesClick()
{
    if (!Filter)
        return;
    // The filter is set directly and ShowFilter then draws the ticks with signals blocked. The
    // conditions are redrawn as well, which selects the last one.
    Filter->EntryTypes = AllEntryTypes;
    ShowFilter();
}

void TSelectionsPage::btNoTypesClick()
{
    if (!Filter)
        return;
    // Zero has no type bit set, so ShowFilter unticks the whole list.
    Filter->EntryTypes = 0;
    ShowFilter();
}

// ---- marks

void TSelectionsPage::btApplyFilterClick()
{
    // Marking changes entries of the shared bibliography, so it waits until the session's readers
    // are done.
    FSession.WaitForReaders();
    MarkMatchingEntries(*FSession.BibRep, ExportFilter);
    // The marks were set in the bibliography without the list taking part, so the host has to be
    // told before the count is renewed.
    FHost.MarksApplied();
    UpdateMarkedCount();
}

void TSelectionsPage::btSelectAllClick()
{
    // The host also renews the marked count, so it is not updated here.
    FHost.MarkAll(true);
}

void TSelectionsPage::btClearSelectClick()
{
    FHost.MarkAll(false);
}

void TSelectionsPage::UpdateMarkedCount()
{
    const int n = Bib().SelectedCount();
    laMarkedCount->setText(MarkedCountText(n, Bib().ItemCount()));
    // These three commands work on marked entries and are disabled while there are none. Marking
    // and the export filter stay usable, since they are the way to get marks.
    for (QWidget *w : std::initializer_list<QWidget *>{btAddKeywords, btCopyPdf, btnExport})
        w->setEnabled(n > 0);
    emit markedCountChanged(n);
}
