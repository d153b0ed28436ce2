/*
 * Shows an entry as formatted read-only text beside a panel of edit boxes, with one stacked page
 * for articles and one for the other types. ShowPanel fills the boxes from a TRefPanel and Panel
 * reads them back, together with a mark per box telling whether its text counts as typed. That
 * mark lives in a property of the line edit, set by user input and overwritten by SetBox.
 * FEntryShown records whether an entry is in the boxes and gates the buttons that act on it. The
 * page changes no entry itself: clicks and finished edits leave it as signals.
 */
#include "entrypages/EntryViewPage.h"

#include <QAbstractItemView>
#include <QButtonGroup>
#include <QEvent>
#include <QFocusEvent>
#include <QFontInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QStyle>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The line edits remember in this property whether the user typed into them since the
// program last set their text.
const char *const kTyped = "lorvexTyped";

// Relies on textEdited, which Qt emits for the user's input but not for setText, so filling a box
// from the program does not mark it as typed.
QLineEdit *MakeBox(QWidget *parent, const char *name)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    e->setProperty(kTyped, false);
    QObject::connect(e, &QLineEdit::textEdited, e, [e] { e->setProperty(kTyped, true); });
    return e;
}

QLabel *MakeLabel(QWidget *parent, const char *name, QLineEdit *buddy)
{
    auto *l = new QLabel(parent);
    l->setObjectName(QLatin1String(name));
    l->setBuddy(buddy);
    return l;
}

// A small button beside a box: an icon, its command named by the tool tip and for screen
// readers, reachable with Tab.
QToolButton *MakeBoxButton(QWidget *parent, const char *name, QStyle::StandardPixmap icon)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setIcon(parent->style()->standardIcon(icon));
    b->setFocusPolicy(Qt::TabFocus);
    return b;
}

// A box with its button at its right.
QWidget *BoxRow(QWidget *parent, QLineEdit *box, QToolButton *button)
{
    // Box and button become children of the row, so their geometry is relative to it. The box
    // takes the spare width and the button keeps its own.
    auto *row = new QWidget(parent);
    auto *l = new QHBoxLayout(row);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(2);
    box->setParent(row);
    button->setParent(row);
    l->addWidget(box, 1);
    l->addWidget(button);
    return row;
}

// The platform's sans-serif family, as the font system resolves it.
QString SansSerifFamily()
{
    // QFontInfo reports the family that was actually matched, which may differ from the one asked
    // for; ShowRuns hands that name to the HTML.
    QFont f;
    f.setStyleHint(QFont::SansSerif);
    f.setFamily(QStringLiteral("Sans Serif"));
    return QFontInfo(f).family();
}

} // namespace

// ---- journal drop-down

TJournalDropDown::TJournalDropDown(QWidget *Cover, QWidget *parent) : QComboBox(parent), FCover(Cover)
{
    setObjectName(QStringLiteral("cbJournals"));
    setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    setMinimumContentsLength(0);
    // Closed, the control is little more than its arrow: a font height of 16 gives a width of 28
    // pixels. showPopup lifts this fixed width for as long as the list is open.
    setFixedWidth(fontMetrics().height() + 12);
    setFocusPolicy(Qt::TabFocus);
}

// The signal goes out before the list opens, so that a listener can still set the current item;
// the page uses it to preselect the journal named in the box.
void TJournalDropDown::showPopup()
{
    emit droppingDown();
    // Over the journal box from its left edge to the drop-down's right edge; the layout puts
    // the drop-down back on its place once the list is closed.
    FNarrow = geometry();
    // The two geometries can be combined only when both widgets have the same parent, since each
    // is relative to its parent. Otherwise the list opens from the narrow control.
    if (FCover && FCover->parentWidget() == parentWidget()) {
        const QRect cover = FCover->geometry();
        // setFixedWidth pinned the minimum and the maximum to one value; without releasing both,
        // setGeometry could not widen the control.
        setMinimumWidth(0);
        setMaximumWidth(QWIDGETSIZE_MAX);
        // With the box at x 0 to 179 and the drop-down at 180 to 207, the widened control spans 0
        // to 207, which is 208 pixels, in its old top and height.
        setGeometry(QRect(QPoint(cover.left(), FNarrow.top()), QPoint(FNarrow.right(), FNarrow.bottom())));
        // The widened control now overlaps its sibling, the journal box, and has to be drawn above
        // it.
        raise();
    }
    view()->setMinimumWidth(width());
    QComboBox::showPopup();
}

// Restores the width limits and the place saved by showPopup. FNarrow is a valid rectangle only
// from opening to closing, so a further call without an open list changes nothing here.
void TJournalDropDown::hidePopup()
{
    QComboBox::hidePopup();
    if (FNarrow.isValid()) {
        setFixedWidth(FNarrow.width());
        setGeometry(FNarrow);
        FNarrow = QRect();
    }
}

// ---- page

TEntryViewPage::TEntryViewPage(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("pgView"));
    FFontFamily = SansSerifFamily();

    reEntry = new QTextEdit(this);
    reEntry->setObjectName(QStringLiteral("reEntry"));
    reEntry->setReadOnly(true);
    reEntry->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    reEntry->setLineWrapMode(QTextEdit::WidgetWidth);

    pnlRef = new QWidget(this);
    pnlRef->setObjectName(QStringLiteral("pnlRef"));
    auto *refLayout = new QVBoxLayout(pnlRef);
    refLayout->setContentsMargins(0, 0, 0, 0);
    refLayout->setSpacing(3);

    pcRef = new QStackedWidget(pnlRef);
    pcRef->setObjectName(QStringLiteral("pcRef"));

    // Article page: journal with its drop-down, volume, page, year, status, link.
    tsArticle = new QWidget(pcRef);
    tsArticle->setObjectName(QStringLiteral("tsArticle"));
    auto *ag = new QGridLayout(tsArticle);
    ag->setContentsMargins(0, 0, 0, 0);
    ag->setVerticalSpacing(2);
    edJournal = MakeBox(tsArticle, "edJournal");
    laJournal = MakeLabel(tsArticle, "laJournal", edJournal);
    auto *journalRow = new QWidget(tsArticle);
    auto *jl = new QHBoxLayout(journalRow);
    jl->setContentsMargins(0, 0, 0, 0);
    jl->setSpacing(0);
    // The journal box moves into the row so that it shares a parent with the drop-down, which
    // showPopup requires before it covers the box.
    edJournal->setParent(journalRow);
    cbJournals = new TJournalDropDown(edJournal, journalRow);
    btnJournalWeb = MakeBoxButton(journalRow, "btnJournalWeb", QStyle::SP_DriveNetIcon);
    jl->addWidget(edJournal, 1);
    jl->addWidget(cbJournals);
    jl->addSpacing(2);
    jl->addWidget(btnJournalWeb);
    ag->addWidget(laJournal, 0, 0, 1, 3);
    ag->addWidget(journalRow, 1, 0, 1, 3);

    edVolume = MakeBox(tsArticle, "edVolume");
    laVolume = MakeLabel(tsArticle, "laVolume", edVolume);
    edPage = MakeBox(tsArticle, "edPage");
    laPage = MakeLabel(tsArticle, "laPage", edPage);
    edYear = MakeBox(tsArticle, "edYear");
    laYear = MakeLabel(tsArticle, "laYear", edYear);
    ag->addWidget(laVolume, 2, 0);
    ag->addWidget(laPage, 2, 1);
    ag->addWidget(laYear, 2, 2);
    ag->addWidget(edVolume, 3, 0);
    ag->addWidget(edPage, 3, 1);
    ag->addWidget(edYear, 3, 2);

    rgStatus = new QGroupBox(tsArticle);
    rgStatus->setObjectName(QStringLiteral("rgStatus"));
    auto *sl = new QHBoxLayout(rgStatus);
    sl->setContentsMargins(4, 2, 4, 2);
    rbSubmitted = new QRadioButton(rgStatus);
    rbSubmitted->setObjectName(QStringLiteral("rbSubmitted"));
    rbInPrint = new QRadioButton(rgStatus);
    rbInPrint->setObjectName(QStringLiteral("rbInPrint"));
    sl->addWidget(rbSubmitted);
    sl->addWidget(rbInPrint);
    sl->addStretch(1);
    // The group makes the two buttons exclude each other; ShowPanel has to suspend that to clear
    // both.
    FStatusGroup = new QButtonGroup(this);
    FStatusGroup->addButton(rbSubmitted, psSubmitted);
    FStatusGroup->addButton(rbInPrint, psInPrint);
    // Hidden stands for "no status": ShowPanel decides the visibility and Panel reads it back.
    rgStatus->hide();
    ag->addWidget(rgStatus, 4, 0, 1, 3);

    edUrl = MakeBox(tsArticle, "edUrl");
    laUrl = MakeLabel(tsArticle, "laUrl", edUrl);
    btnMakeLink = MakeBoxButton(tsArticle, "btnMakeLink", QStyle::SP_FileDialogContentsView);
    ag->addWidget(laUrl, 5, 0, 1, 3);
    ag->addWidget(BoxRow(tsArticle, edUrl, btnMakeLink), 6, 0, 1, 3);
    pcRef->addWidget(tsArticle);

    // Page of the other types: year, ISBN, source and publisher as the type wants them.
    tsOther = new QWidget(pcRef);
    tsOther->setObjectName(QStringLiteral("tsOther"));
    auto *og = new QGridLayout(tsOther);
    og->setContentsMargins(0, 0, 0, 0);
    og->setVerticalSpacing(2);
    edYear1 = MakeBox(tsOther, "edYear1");
    laYear1 = MakeLabel(tsOther, "laYear1", edYear1);
    edIsbn = MakeBox(tsOther, "edIsbn");
    laIsbn = MakeLabel(tsOther, "laIsbn", edIsbn);
    og->addWidget(laYear1, 0, 0);
    og->addWidget(laIsbn, 0, 1);
    og->addWidget(edYear1, 1, 0);
    og->addWidget(edIsbn, 1, 1);
    // Spare width is shared 1 to 3 between the year and the ISBN column.
    og->setColumnStretch(1, 3);
    og->setColumnStretch(0, 1);
    edSource = MakeBox(tsOther, "edSource");
    laSourceBox = MakeLabel(tsOther, "laSourceBox", edSource);
    og->addWidget(laSourceBox, 2, 0, 1, 2);
    og->addWidget(edSource, 3, 0, 1, 2);
    edPublisher = MakeBox(tsOther, "edPublisher");
    laPublisher = MakeLabel(tsOther, "laPublisher", edPublisher);
    og->addWidget(laPublisher, 4, 0, 1, 2);
    og->addWidget(edPublisher, 5, 0, 1, 2);
    pcRef->addWidget(tsOther);
    // The stack leaves a page with an ignored size policy out of its size hint. The article page,
    // added first, is the current one at the start and keeps its normal policy; ShowPanel swaps
    // the policies when it changes the page.
    tsOther->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);

    refLayout->addWidget(pcRef);

    // Every type: DOI, PDF file and "OK".
    edDoi = MakeBox(pnlRef, "edDoi");
    laDoi = MakeLabel(pnlRef, "laDoi", edDoi);
    edPdf = MakeBox(pnlRef, "edPdf");
    laPdf = MakeLabel(pnlRef, "laPdf", edPdf);
    btnInsDoi = MakeBoxButton(pnlRef, "btnInsDoi", QStyle::SP_ArrowLeft);
    refLayout->addWidget(laDoi);
    refLayout->addWidget(BoxRow(pnlRef, edDoi, btnInsDoi));
    refLayout->addWidget(laPdf);
    refLayout->addWidget(edPdf);
    btnViewPdf = new QPushButton(pnlRef);
    btnViewPdf->setObjectName(QStringLiteral("btnViewPdf"));
    btnImportPdf = new QPushButton(pnlRef);
    btnImportPdf->setObjectName(QStringLiteral("btnImportPdf"));
    auto *pdfRow = new QHBoxLayout();
    pdfRow->addWidget(btnViewPdf);
    pdfRow->addWidget(btnImportPdf);
    pdfRow->addStretch(1);
    refLayout->addLayout(pdfRow);
    btnGetPdf = new QPushButton(pnlRef);
    btnGetPdf->setObjectName(QStringLiteral("btnGetPdf"));
    btnGetPdf->setIcon(style()->standardIcon(QStyle::SP_ArrowDown));
    // Starts disabled. This class never enables the button; it emits searchPdfStateChanged when
    // something the search may depend on has changed.
    btnGetPdf->setEnabled(false);
    auto *getRow = new QHBoxLayout();
    getRow->addWidget(btnGetPdf);
    getRow->addStretch(1);
    refLayout->addLayout(getRow);
    pnlDownload = new QWidget(pnlRef);
    pnlDownload->setObjectName(QStringLiteral("pnlDownload"));
    auto *dl = new QVBoxLayout(pnlDownload);
    dl->setContentsMargins(0, 0, 0, 0);
    dl->setSpacing(1);
    laDownload = new QLabel(pnlDownload);
    pbDownload = new QProgressBar(pnlDownload);
    pbDownload->setObjectName(QStringLiteral("pbDownload"));
    pbDownload->setRange(0, 100);
    laDownload->setBuddy(pbDownload);
    dl->addWidget(laDownload);
    dl->addWidget(pbDownload);
    pnlDownload->hide();
    refLayout->addWidget(pnlDownload);
    btUpdateEntry = new QPushButton(pnlRef);
    btUpdateEntry->setObjectName(QStringLiteral("btUpdateEntry"));
    auto *okRow = new QHBoxLayout();
    okRow->addStretch(1);
    okRow->addWidget(btUpdateEntry);
    refLayout->addLayout(okRow);
    refLayout->addStretch(1);

    // The panel stays between 18 and 30 widths of an M: 180 to 300 pixels if the M is 10 wide. The
    // text view gets whatever else the page has.
    pnlRef->setMinimumWidth(fontMetrics().horizontalAdvance(QLatin1Char('M')) * 18);
    pnlRef->setMaximumWidth(fontMetrics().horizontalAdvance(QLatin1Char('M')) * 30);

    auto *outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(6);
    outer->addWidget(reEntry, 1);
    outer->addWidget(pnlRef);

    // Each call puts its second widget right after its first, so the calls must follow the chain
    // from start to end. Both stacked pages are in one chain; Tab passes over the controls of the
    // page that is not visible.
    setTabOrder(edJournal, cbJournals);
    setTabOrder(cbJournals, btnJournalWeb);
    setTabOrder(btnJournalWeb, edVolume);
    setTabOrder(edVolume, edPage);
    setTabOrder(edPage, edYear);
    setTabOrder(edYear, rbSubmitted);
    setTabOrder(rbSubmitted, rbInPrint);
    setTabOrder(rbInPrint, edUrl);
    setTabOrder(edUrl, btnMakeLink);
    setTabOrder(btnMakeLink, edYear1);
    setTabOrder(edYear1, edIsbn);
    setTabOrder(edIsbn, edSource);
    setTabOrder(edSource, edPublisher);
    setTabOrder(edPublisher, edDoi);
    setTabOrder(edDoi, btnInsDoi);
    setTabOrder(btnInsDoi, edPdf);
    setTabOrder(edPdf, btnViewPdf);
    setTabOrder(btnViewPdf, btnImportPdf);
    setTabOrder(btnImportPdf, btnGetPdf);
    setTabOrder(btnGetPdf, btUpdateEntry);

    connect(btUpdateEntry, &QPushButton::clicked, this, &TEntryViewPage::updateEntryClicked);
    // idClicked comes from a click and not from setChecked, so ShowPanel can set the status
    // without emitting statusClicked.
    connect(FStatusGroup, &QButtonGroup::idClicked, this, [this] { emit statusClicked(); });
    connect(cbJournals, &TJournalDropDown::droppingDown, this, [this] {
        // Preselects the journal the box names.
        const int i = cbJournals->findText(edJournal->text(), Qt::MatchFixedString);
        // The search ignores case. Without a match the index is -1, so the list opens with no
        // journal selected instead of the one picked last.
        cbJournals->setCurrentIndex(i);
    });
    // activated reports a choice by the user, even of the item that is already current, and stays
    // silent when the program changes the index.
    connect(cbJournals, &QComboBox::activated, this, &TEntryViewPage::PickJournal);
    // editingFinished comes on Enter or when the box loses the focus, so the search state is
    // announced per finished edit and not per key.
    connect(edVolume, &QLineEdit::editingFinished, this, &TEntryViewPage::searchPdfStateChanged);
    connect(edPage, &QLineEdit::editingFinished, this, &TEntryViewPage::searchPdfStateChanged);
    connect(edUrl, &QLineEdit::editingFinished, this, &TEntryViewPage::searchPdfStateChanged);
    connect(btnGetPdf, &QPushButton::clicked, this, &TEntryViewPage::getPdfClicked);
    connect(btnMakeLink, &QToolButton::clicked, this, &TEntryViewPage::makeLinkClicked);
    connect(btnJournalWeb, &QToolButton::clicked, this, &TEntryViewPage::journalWebClicked);
    connect(btnInsDoi, &QToolButton::clicked, this, &TEntryViewPage::insDoiClicked);
    edUrl->installEventFilter(this);
    connect(btnViewPdf, &QPushButton::clicked, this, &TEntryViewPage::viewPdfClicked);
    connect(btnImportPdf, &QPushButton::clicked, this, &TEntryViewPage::importPdfClicked);
    // textChanged, unlike textEdited, also fires for text set by the program, so the buttons
    // follow the reference whichever way it changes.
    connect(edPdf, &QLineEdit::textChanged, this, &TEntryViewPage::UpdatePdfButtons);
    edPdf->installEventFilter(this);
    UpdatePdfButtons();

    // Must come after all controls are created, because it sets texts on both stacked pages and on
    // the common part.
    Retranslate();
}

// Runs at construction and again on each language change. The source and publisher labels depend
// on the entry type and come from OtherPageLayout, so the last step applies that layout again for
// the type shown.
void TEntryViewPage::Retranslate()
{
    laJournal->setText(tr("Journal:"));
    laVolume->setText(tr("Volume:"));
    laPage->setText(tr("Page:"));
    laYear->setText(tr("Year:"));
    laYear1->setText(tr("Year:"));
    laIsbn->setText(tr("ISBN:"));
    laUrl->setText(tr("Link:"));
    laDoi->setText(tr("Digital Object Identifier (DOI):"));
    laPdf->setText(tr("PDF-File:"));
    btnViewPdf->setText(tr("View PDF"));
    btnImportPdf->setText(tr("Select local PDF file"));
    btnImportPdf->setToolTip(tr("Copy a PDF file into the download folder and refer to it"));
    rbSubmitted->setText(tr("Submitted"));
    rbInPrint->setText(tr("In print"));
    // The small buttons beside the boxes carry their command as tool tip and accessible name.
    const std::pair<QToolButton *, QString> boxButtons[] = {
        {btnJournalWeb, tr("Goto journal web site")},
        {btnMakeLink, tr("Check URL of article")},
        {btnInsDoi, tr("Insert DOI from clipboard")},
    };
    for (const auto &[button, text] : boxButtons) {
        button->setToolTip(text);
        button->setAccessibleName(text);
    }
    btnGetPdf->setText(tr("Search and Download PDF"));
    laDownload->setText(tr("Download PDF file:"));
    btUpdateEntry->setText(tr("OK"));
    btUpdateEntry->setToolTip(tr("Update selected article"));
    cbJournals->setToolTip(tr("Choose a journal of the journal list"));
    ShowOtherLayout(FPanelType);
}

void TEntryViewPage::changeEvent(QEvent *event)
{
    // A language change is passed over while laJournal is still null, as Retranslate uses the
    // labels without checking them.
    if (event->type() == QEvent::LanguageChange && laJournal)
        Retranslate();
    QWidget::changeEvent(event);
}

// The one place that puts text into a box. The mark is overwritten as well, so earlier typing no
// longer counts unless the new value says so.
void TEntryViewPage::SetBox(QLineEdit *Box, const TPanelBox &Value)
{
    Box->setText(Value.Text);
    // setText leaves the cursor at the end; moving it to the front shows the beginning of a text
    // too long for the box.
    Box->setCursorPosition(0);
    Box->setProperty(kTyped, Value.Typed);
}

// The counterpart of SetBox: the current text with its typed mark.
TPanelBox TEntryViewPage::Box(const QLineEdit *Box) const
{
    return {Box->text(), Box->property(kTyped).toBool()};
}

void TEntryViewPage::ShowOtherLayout(TEntryType Type)
{
    // An article uses the other page, so these controls simply keep the state of the last type
    // that was not an article.
    if (Type == etArticle)
        return;
    const TOtherPageLayout layout = OtherPageLayout(Type);
    laSourceBox->setText(layout.Source.Label);
    laSourceBox->setVisible(layout.Source.Shown);
    edSource->setVisible(layout.Source.Shown);
    laPublisher->setText(layout.Publisher.Label);
    laPublisher->setVisible(layout.Publisher.Shown);
    edPublisher->setVisible(layout.Publisher.Shown);
    laIsbn->setVisible(layout.IsbnShown);
    edIsbn->setVisible(layout.IsbnShown);
}

// Fills the boxes of both pages, including the one not shown, so no text of the previous entry
// stays behind. The type and the journal index have no control of their own; they are kept in
// fields for Panel to return.
void TEntryViewPage::ShowPanel(const TRefPanel &Panel)
{
    FPanelType = Panel.PanelType;
    FJournalIndex = Panel.JournalIndex;
    // The stack takes the height of the page it shows, so DOI and PDF file follow right
    // below the other types' few boxes.
    QWidget *shown = Panel.ArticlePage ? tsArticle : tsOther;
    QWidget *hidden = Panel.ArticlePage ? tsOther : tsArticle;
    if (pcRef->currentWidget() != shown) {
        // The page going out stops counting for the stack's height and the page coming in starts
        // to. The policies are changed before the switch, and updateGeometry makes the surrounding
        // layout ask for the new size.
        hidden->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
        shown->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        pcRef->setCurrentWidget(shown);
        pcRef->updateGeometry();
    }
    SetBox(edJournal, Panel.Journal);
    SetBox(edVolume, Panel.Volume);
    SetBox(edPage, Panel.Page);
    SetBox(edYear, Panel.Year);
    SetBox(edUrl, Panel.Url);
    SetBox(edYear1, Panel.Year1);
    SetBox(edSource, Panel.Source);
    SetBox(edPublisher, Panel.Publisher);
    SetBox(edIsbn, Panel.Isbn);
    SetBox(edDoi, Panel.Doi);
    SetBox(edPdf, Panel.Pdf);
    // Set before the call below, which reads it. Filling edPdf may already have run
    // UpdatePdfButtons, but with the old value of this flag.
    FEntryShown = true;
    UpdatePdfButtons();
    ShowOtherLayout(Panel.PanelType);

    // An exclusive group does not let its checked button be unchecked. With psNone both must end
    // up unchecked, so exclusivity is off while the two are set.
    FStatusGroup->setExclusive(false);
    rbSubmitted->setChecked(Panel.Status == psSubmitted);
    rbInPrint->setChecked(Panel.Status == psInPrint);
    FStatusGroup->setExclusive(true);
    rgStatus->setVisible(Panel.ArticlePage && Panel.Status != psNone);
}

// Builds the panel from what the controls show now, so it includes edits made since ShowPanel.
// Boxes of the page not shown are returned too; ArticlePage tells which page applies.
TRefPanel TEntryViewPage::Panel() const
{
    TRefPanel p;
    p.PanelType = FPanelType;
    p.ArticlePage = pcRef->currentWidget() == tsArticle;
    p.Journal = Box(edJournal);
    p.JournalIndex = FJournalIndex;
    p.Volume = Box(edVolume);
    p.Page = Box(edPage);
    p.Year = Box(edYear);
    p.Url = Box(edUrl);
    // isHidden tells whether the group itself was hidden, whereas isVisible would also be false
    // while the page or the window is not on screen, and the status would be lost. With the group
    // hidden, Status keeps the default of TRefPanel.
    if (!rgStatus->isHidden())
        p.Status = rbInPrint->isChecked() ? psInPrint : psSubmitted;
    p.Year1 = Box(edYear1);
    p.Source = Box(edSource);
    p.Publisher = Box(edPublisher);
    p.Isbn = Box(edIsbn);
    p.Doi = Box(edDoi);
    p.Pdf = Box(edPdf);
    return p;
}

// Empties the boxes of both pages and marks that no entry is shown. The stacked page, the panel
// type, the journal index and the status buttons stay as they were until the next ShowPanel.
void TEntryViewPage::ClearBoxes()
{
    FEntryShown = false;
    for (QLineEdit *e :
         {edJournal, edVolume, edPage, edYear, edUrl, edYear1, edSource, edPublisher, edIsbn, edDoi, edPdf})
        SetBox(e, {});
    // Needed even though edPdf is connected to it: if that box was already empty, textChanged does
    // not fire and the buttons would stay enabled.
    UpdatePdfButtons();
}

void TEntryViewPage::SetPdfReference(const QString &Reference)
{
    // Marked as typed although the program sets it, so Panel reports the reference like one the
    // user entered.
    SetBox(edPdf, {Reference, true});
    UpdatePdfButtons();
}

void TEntryViewPage::SetBoxText(QLineEdit *Box, const QString &Text, bool Typed)
{
    SetBox(Box, {Text, Typed});
    if (Box == edPdf)
        UpdatePdfButtons();
}

bool TEntryViewPage::BoxTyped(const QLineEdit *Box) const
{
    return Box->property(kTyped).toBool();
}

// Derives the button states from FEntryShown and the text of edPdf, so it has to run after a
// change of either. Viewing needs a reference and selecting a local file needs an empty box, so at
// most one of the two is enabled: "a.pdf" enables viewing, an empty box enables selecting.
void TEntryViewPage::UpdatePdfButtons()
{
    const bool hasReference = !edPdf->text().isEmpty();
    btnViewPdf->setEnabled(FEntryShown && hasReference);
    btnImportPdf->setEnabled(FEntryShown && !hasReference);
    for (QToolButton *b : {btnJournalWeb, btnMakeLink, btnInsDoi})
        b->setEnabled(FEntryShown);
    // Switches off only. With an entry shown the button keeps its state, as the reference alone
    // does not decide it.
    if (!FEntryShown)
        btnGetPdf->setEnabled(false);
}

// Watches two boxes: a double click in edPdf asks for the PDF, and entering edUrl is announced.
// Both need an entry to be shown.
bool TEntryViewPage::eventFilter(QObject *Watched, QEvent *Event)
{
    if (Watched == edPdf && Event->type() == QEvent::MouseButtonDblClick && FEntryShown) {
        emit viewPdfClicked();
        // The double click ends here, so the line edit does not also select a word.
        return true;
    }
    // Only the user's move into the box counts, not the focus coming back to it when the
    // window is activated again or a menu closes.
    if (Watched == edUrl && Event->type() == QEvent::FocusIn && FEntryShown) {
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(Event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            emit urlEntered();
    }
    // The focus event goes on to the box after urlEntered is emitted, so the box still takes the
    // focus normally.
    return QWidget::eventFilter(Watched, Event);
}

void TEntryViewPage::ShowRuns(const std::vector<TViewRun> &Runs)
{
    // Replaces the whole text; nothing of the previous entry is kept.
    reEntry->setHtml(ViewRunsHtml(Runs, FFontFamily));
}

void TEntryViewPage::ClearView()
{
    reEntry->clear();
}

QString TEntryViewPage::ViewText() const
{
    return reEntry->toPlainText();
}

// Each item carries the index given with its name, which need not match its row: for the pair
// ("X", 5) in row 0, picking row 0 sets FJournalIndex to 5.
void TEntryViewPage::SetJournalItems(const std::vector<std::pair<QString, int>> &Items)
{
    cbJournals->clear();
    for (const auto &[name, index] : Items)
        cbJournals->addItem(name, index);
    // A combo box makes the first item added to an empty list current; -1 undoes that, so no
    // journal looks chosen.
    cbJournals->setCurrentIndex(-1);
}

// Takes the focus only if the article page is shown and the volume is still empty; otherwise the
// focus stays where it is.
void TEntryViewPage::FocusEmptyVolume()
{
    if (pcRef->currentWidget() == tsArticle && edVolume->text().isEmpty())
        edVolume->setFocus();
}

// Puts the chosen name into the box and its index into FJournalIndex. Typing over the name later
// does not change the index; Panel then returns it together with a journal marked as typed.
void TEntryViewPage::PickJournal(int Item)
{
    if (Item < 0 || Item >= cbJournals->count())
        return;
    // Set by the program: the box counts as not typed into, and keeps the journal's index.
    SetBox(edJournal, {cbJournals->itemText(Item), false});
    FJournalIndex = cbJournals->itemData(Item).toInt();
    // Emitted last, so a slot that calls Panel gets the new name and the new index together.
    emit searchPdfStateChanged();
}
