/*
 * Lays out a page for finding an article's PDF by journal reference or by DOI, and reports the
 * user's actions as signals; the searching, viewing and pasting are left to the receivers. The
 * constructor builds the controls, then sets the journal mode, an empty journal list and the
 * texts, in that order. SetDoiMode keeps the radio buttons and the two reference panels in step.
 * The setters and getters exchange plain strings, with an empty string standing for a blank number
 * field, while journals are identified by an index stored with each row of the list.
 */
#include "pdf/SearchEntryPage.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// A number field that may also be blank: 0 shows as blank, so "no volume" and "no page" can be
// told from any real number, and the arrows go on from 1.
QSpinBox *MakeNumberBox(QWidget *parent, const char *name, int Max)
{
    auto *box = new QSpinBox(parent);
    box->setObjectName(QLatin1String(name));
    box->setRange(0, Max);
    // The special text is shown at the minimum of the range, here 0. It has to be a space, because
    // an empty string would switch the feature off and show "0".
    box->setSpecialValueText(QStringLiteral(" "));
    box->setAccelerated(true);
    // Room for the longest number plus 40 pixels for the arrows and the frame.
    box->setMinimumWidth(box->fontMetrics().horizontalAdvance(QString::number(Max)) + 40);
    return box;
}

QToolButton *MakePasteButton(QWidget *parent, const char *name)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(QLatin1String(name));
    // The button can be reached with Tab, but a mouse click on it does not take the focus from the
    // current field.
    b->setFocusPolicy(Qt::TabFocus);
    return b;
}

// Turns the blank value 0 into an empty string, the reverse of SetNumberText.
QString NumberText(const QSpinBox *Box)
{
    return Box->value() > 0 ? QString::number(Box->value()) : QString();
}

// Accepts whole numbers from 1 to the box's maximum and makes everything else blank. For a maximum
// of 9999, " 12 " gives 12, while "12a", "-3" and "10000" give 0. Without the range test setValue
// would clamp 10000 to 9999 and show a number nobody entered.
void SetNumberText(QSpinBox *Box, const QString &Text)
{
    bool ok = false;
    const int value = Text.trimmed().toInt(&ok);
    Box->setValue(ok && value > 0 && value <= Box->maximum() ? value : 0);
}

} // namespace

TSearchEntryPage::TSearchEntryPage(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("SearchEntryPage"));
    auto *outer = new QVBoxLayout(this);

    auto *modes = new QHBoxLayout;
    rbJournal = new QRadioButton(this);
    rbJournal->setObjectName(QStringLiteral("rbJournal"));
    rbDoi = new QRadioButton(this);
    rbDoi->setObjectName(QStringLiteral("rbDoi"));
    auto *modeGroup = new QButtonGroup(this);
    modeGroup->addButton(rbJournal);
    modeGroup->addButton(rbDoi);
    modes->addWidget(rbJournal);
    modes->addWidget(rbDoi);
    modes->addStretch(1);
    outer->addLayout(modes);

    // ---- journal reference
    pnlJournalRef = new QWidget(this);
    pnlJournalRef->setObjectName(QStringLiteral("pnlJournalRef"));
    auto *ref = new QGridLayout(pnlJournalRef);
    ref->setContentsMargins(0, 0, 0, 0);
    laJournal = new QLabel(pnlJournalRef);
    cbSearchJournals = new QComboBox(pnlJournalRef);
    cbSearchJournals->setObjectName(QStringLiteral("cbSearchJournals"));
    // The width follows the minimum length of 20 characters, so a long journal name does not widen
    // the page.
    cbSearchJournals->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    cbSearchJournals->setMinimumContentsLength(20);
    laJournal->setBuddy(cbSearchJournals);
    ref->addWidget(laJournal, 0, 0);
    ref->addWidget(cbSearchJournals, 0, 1, 1, 7);

    laVolume = new QLabel(pnlJournalRef);
    seVolume = MakeNumberBox(pnlJournalRef, "seVolume", 9999);
    // The number boxes start at 1, not blank; ClearReference is what blanks them.
    seVolume->setValue(1);
    laVolume->setBuddy(seVolume);
    btnInsVol = MakePasteButton(pnlJournalRef, "btnInsVol");
    laPrefix = new QLabel(pnlJournalRef);
    cbPrefix = new QComboBox(pnlJournalRef);
    cbPrefix->setObjectName(QStringLiteral("cbPrefix"));
    cbPrefix->setEditable(true);
    cbPrefix->setInsertPolicy(QComboBox::NoInsert);
    cbPrefix->setMinimumContentsLength(3);
    cbPrefix->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    // Row 0 is the empty prefix, which is selected below as the initial state.
    QStringList prefixes{QString()};
    // The loop stops at W because the last three letters are appended separately, in the order Y,
    // X, Z.
    for (char c = 'A'; c <= 'W'; ++c)
        prefixes << QString(QLatin1Char(c));
    prefixes << QStringLiteral("Y") << QStringLiteral("X") << QStringLiteral("Z");
    cbPrefix->addItems(prefixes);
    // The prefix becomes part of a file name: letters and digits only, as many as the name has
    // room for.
    cbPrefix->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[A-Za-z0-9]{0,2}")), cbPrefix));
    cbPrefix->setCurrentIndex(0);
    laPrefix->setBuddy(cbPrefix);
    laStartPage = new QLabel(pnlJournalRef);
    seStartPage = MakeNumberBox(pnlJournalRef, "seStartPage", 999999);
    seStartPage->setValue(1);
    laStartPage->setBuddy(seStartPage);
    btnInsPage = MakePasteButton(pnlJournalRef, "btnInsPage");
    ref->addWidget(laVolume, 1, 0);
    ref->addWidget(seVolume, 1, 1);
    ref->addWidget(btnInsVol, 1, 2);
    ref->addWidget(laPrefix, 1, 3);
    ref->addWidget(cbPrefix, 1, 4);
    ref->addWidget(laStartPage, 1, 5);
    ref->addWidget(seStartPage, 1, 6);
    ref->addWidget(btnInsPage, 1, 7);
    // Column 8 holds no control; it takes the spare width, so that the fields stay together on the
    // left.
    ref->setColumnStretch(8, 1);
    outer->addWidget(pnlJournalRef);

    // ---- DOI
    pnlDoi = new QWidget(this);
    pnlDoi->setObjectName(QStringLiteral("pnlDoi"));
    auto *doi = new QHBoxLayout(pnlDoi);
    doi->setContentsMargins(0, 0, 0, 0);
    laDoi = new QLabel(pnlDoi);
    edDoi = new QLineEdit(pnlDoi);
    edDoi->setObjectName(QStringLiteral("edDoi"));
    laDoi->setBuddy(edDoi);
    btnPasteDoi2 = MakePasteButton(pnlDoi, "btnPasteDoi2");
    doi->addWidget(laDoi);
    doi->addWidget(edDoi, 1);
    doi->addWidget(btnPasteDoi2);
    outer->addWidget(pnlDoi);

    auto *search = new QHBoxLayout;
    btnSearchJournal = new QPushButton(this);
    btnSearchJournal->setObjectName(QStringLiteral("btnSearchJournal"));
    search->addWidget(btnSearchJournal);
    search->addStretch(1);
    outer->addLayout(search);

    // ---- the document
    auto *pdf = new QHBoxLayout;
    laPdfPath = new QLabel(this);
    edPdfPath = new QLineEdit(this);
    edPdfPath->setObjectName(QStringLiteral("edPdfPath"));
    // The path is changed by SetPdfPath, not by typing.
    edPdfPath->setReadOnly(true);
    laPdfPath->setBuddy(edPdfPath);
    btnView = new QPushButton(this);
    btnView->setObjectName(QStringLiteral("btnView"));
    // Disabled from the start, since there is no document to view yet. SetPdfPath changes only the
    // text and does not touch this state.
    btnView->setEnabled(false);
    pdf->addWidget(laPdfPath);
    pdf->addWidget(edPdfPath, 1);
    pdf->addWidget(btnView);
    outer->addLayout(pdf);

    // Label and bar share one container, so a single show or hide covers both. It stays hidden
    // until it is wanted.
    pnlDownload = new QWidget(this);
    pnlDownload->setObjectName(QStringLiteral("pnlDownload"));
    auto *download = new QHBoxLayout(pnlDownload);
    download->setContentsMargins(0, 0, 0, 0);
    laDownload = new QLabel(pnlDownload);
    pbDownload = new QProgressBar(pnlDownload);
    pbDownload->setObjectName(QStringLiteral("pbDownload"));
    pbDownload->setRange(0, 100);
    pbDownload->setValue(0);
    download->addWidget(laDownload);
    download->addWidget(pbDownload, 1);
    pnlDownload->hide();
    outer->addWidget(pnlDownload);

    auto *buttons = new QHBoxLayout;
    btnPdfFile = new QPushButton(this);
    btnPdfFile->setObjectName(QStringLiteral("btnPdfFile"));
    btnBibEntryFromPdf = new QPushButton(this);
    btnBibEntryFromPdf->setObjectName(QStringLiteral("btnBibEntryFromPdf"));
    btnBibEntryFromPdf->setEnabled(false);
    btnCancelPdf = new QPushButton(this);
    btnCancelPdf->setObjectName(QStringLiteral("btnCancelPdf"));
    buttons->addWidget(btnPdfFile);
    buttons->addWidget(btnBibEntryFromPdf);
    buttons->addStretch(1);
    buttons->addWidget(btnCancelPdf);
    outer->addLayout(buttons);
    outer->addStretch(1);

    // The order of work: the mode, its fields, the search, then the document.
    setTabOrder(rbJournal, rbDoi);
    setTabOrder(rbDoi, cbSearchJournals);
    setTabOrder(cbSearchJournals, seVolume);
    setTabOrder(seVolume, btnInsVol);
    setTabOrder(btnInsVol, cbPrefix);
    setTabOrder(cbPrefix, seStartPage);
    setTabOrder(seStartPage, btnInsPage);
    setTabOrder(btnInsPage, edDoi);
    setTabOrder(edDoi, btnPasteDoi2);
    setTabOrder(btnPasteDoi2, btnSearchJournal);
    setTabOrder(btnSearchJournal, edPdfPath);
    setTabOrder(edPdfPath, btnView);
    setTabOrder(btnView, btnPdfFile);
    setTabOrder(btnPdfFile, btnBibEntryFromPdf);
    setTabOrder(btnBibEntryFromPdf, btnCancelPdf);

    // The clicked signal comes from the user, not from setChecked, so a call of SetDoiMode by the
    // program does not emit journalModeClicked or doiModeClicked. The panels are switched before
    // the signal goes out, so that a receiver already finds the new mode.
    connect(rbJournal, &QRadioButton::clicked, this, [this] {
        SetDoiMode(false);
        emit journalModeClicked();
    });
    connect(rbDoi, &QRadioButton::clicked, this, [this] {
        SetDoiMode(true);
        emit doiModeClicked();
    });
    // Unlike currentIndexChanged, activated is sent only for a choice by the user; SelectJournal
    // and FillJournals therefore do not cause journalChosen.
    connect(cbSearchJournals, &QComboBox::activated, this, &TSearchEntryPage::journalChosen);
    connect(btnSearchJournal, &QPushButton::clicked, this, &TSearchEntryPage::searchClicked);
    connect(btnView, &QPushButton::clicked, this, &TSearchEntryPage::viewClicked);
    connect(btnPdfFile, &QPushButton::clicked, this, &TSearchEntryPage::pdfFileClicked);
    connect(btnBibEntryFromPdf, &QPushButton::clicked, this, &TSearchEntryPage::createArticleClicked);
    connect(btnCancelPdf, &QPushButton::clicked, this, &TSearchEntryPage::cancelClicked);
    connect(btnInsVol, &QToolButton::clicked, this, &TSearchEntryPage::insertVolumeClicked);
    connect(btnInsPage, &QToolButton::clicked, this, &TSearchEntryPage::insertPageClicked);
    connect(btnPasteDoi2, &QToolButton::clicked, this, &TSearchEntryPage::pasteDoiClicked);

    // These calls need all the controls above to exist. The empty fill still creates the blank
    // journal row, to which SelectJournal falls back.
    SetDoiMode(false);
    FillJournals({}, -1);
    Retranslate();
}

// Renews the texts when a translator is installed or removed while the page exists. The event
// still goes on to the base class, which does its own work for other changes.
void TSearchEntryPage::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        Retranslate();
    QWidget::changeEvent(event);
}

// Holds the page's translatable texts in one place for both the constructor and a language change.
// It sets captions and tool tips only, so the user's entries survive the change. The letter after
// "&" is the shortcut, which for a label moves the focus to its buddy; a new shortcut should not
// clash with the others visible in the same mode.
void TSearchEntryPage::Retranslate()
{
    rbJournal->setText(tr("using journal &reference"));
    rbDoi->setText(tr("using D&OI"));
    laJournal->setText(tr("&Journal:"));
    cbSearchJournals->setToolTip(tr("Journal of the article"));
    laVolume->setText(tr("&Volume:"));
    laPrefix->setText(tr("Prefi&x:"));
    cbPrefix->setToolTip(tr("Letter in front of the page number"));
    laStartPage->setText(tr("Start pa&ge:"));
    laDoi->setText(tr("&DOI:"));
    for (QToolButton *b : {btnInsVol, btnInsPage, btnPasteDoi2})
        b->setText(tr("Paste"));
    btnInsVol->setToolTip(tr("Insert volume from clipboard"));
    btnInsPage->setToolTip(tr("Insert page from clipboard"));
    btnPasteDoi2->setToolTip(tr("Insert DOI from clipboard"));
    btnSearchJournal->setText(tr("&Start search"));
    btnSearchJournal->setToolTip(tr("Search PDF document of article"));
    laPdfPath->setText(tr("PDF document:"));
    btnView->setText(tr("Vie&w"));
    btnView->setToolTip(tr("View PDF document"));
    laDownload->setText(tr("Download PDF file:"));
    btnPdfFile->setText(tr("Select &local PDF file"));
    btnBibEntryFromPdf->setText(tr("&Create new article from PDF"));
    btnCancelPdf->setText(tr("Cancel"));
}

// Rebuilds the list with a blank row first and the number of each journal as its item data. Rows
// and journal numbers are thus different things: the items ("A", 4) and ("B", 2) land in rows 1
// and 2, and a JournalIndex of 4 selects row 1.
void TSearchEntryPage::FillJournals(const std::vector<std::pair<QString, int>> &Items, int JournalIndex)
{
    // Emptying and refilling the list changes the current row several times; the blocker keeps
    // these steps from listeners until the function returns, the final selection included.
    const QSignalBlocker block(cbSearchJournals);
    cbSearchJournals->clear();
    cbSearchJournals->addItem(QString(), -1);
    for (const auto &[name, index] : Items)
        cbSearchJournals->addItem(name, index);
    SelectJournal(JournalIndex);
}

// Gives the journal number stored with the current row, not the row itself. The result is -1 both
// for the blank row and when no row is current.
int TSearchEntryPage::JournalIndex() const
{
    const QVariant data = cbSearchJournals->currentData();
    return data.isValid() ? data.toInt() : -1;
}

// Looks the row up by its stored number. A negative number, or one the list does not hold, selects
// the blank row, so an old choice never stays by mistake.
void TSearchEntryPage::SelectJournal(int JournalIndex)
{
    const int row = JournalIndex < 0 ? 0 : cbSearchJournals->findData(JournalIndex);
    cbSearchJournals->setCurrentIndex(row < 0 ? 0 : row);
}

void TSearchEntryPage::OpenJournalSelector()
{
    // The focus goes to the list first, so that it is still there when the popup closes.
    cbSearchJournals->setFocus();
    cbSearchJournals->showPopup();
}

bool TSearchEntryPage::DoiMode() const
{
    return rbDoi->isChecked();
}

// Checking one radio button unchecks the other, so only the wanted one has to be set. Both panels
// are set on each call, which makes repeating the current mode harmless.
void TSearchEntryPage::SetDoiMode(bool Doi)
{
    (Doi ? rbDoi : rbJournal)->setChecked(true);
    pnlJournalRef->setVisible(!Doi);
    pnlDoi->setVisible(Doi);
}

// Empty when the box is blank, so a caller can tell a missing volume from a number.
QString TSearchEntryPage::VolumeText() const
{
    return NumberText(seVolume);
}

// Text that is not a number from 1 to 9999 leaves the volume blank, replacing the earlier value.
void TSearchEntryPage::SetVolumeText(const QString &Volume)
{
    SetNumberText(seVolume, Volume);
}

QString TSearchEntryPage::PrefixText() const
{
    // Reads the edit line rather than the selected row, so a typed prefix that is not in the list
    // counts too.
    return cbPrefix->currentText().trimmed();
}

void TSearchEntryPage::SetPrefixText(const QString &Prefix)
{
    // The match is exact and respects case: "A" selects its row, while "a" or "AB" is not in the
    // list and goes into the edit line as it is.
    const int row = cbPrefix->findText(Prefix, Qt::MatchFixedString | Qt::MatchCaseSensitive);
    if (row >= 0)
        cbPrefix->setCurrentIndex(row);
    else
        cbPrefix->setEditText(Prefix);
}

QString TSearchEntryPage::StartPageText() const
{
    return NumberText(seStartPage);
}

// Works like SetVolumeText, with 999999 as the largest page.
void TSearchEntryPage::SetStartPageText(const QString &Page)
{
    SetNumberText(seStartPage, Page);
}

QString TSearchEntryPage::DoiText() const
{
    return edDoi->text();
}

void TSearchEntryPage::SetDoiText(const QString &Doi)
{
    edDoi->setText(Doi);
    // After setText the cursor stands at the end; moving it back shows the start of a long DOI.
    edDoi->setCursorPosition(0);
}

QString TSearchEntryPage::PdfPath() const
{
    return edPdfPath->text();
}

void TSearchEntryPage::SetPdfPath(const QString &Path)
{
    edPdfPath->setText(Path);
    // Makes a long path show from its beginning in the narrow field.
    edPdfPath->setCursorPosition(0);
}

// Zero is the blank value of the number boxes, so VolumeText and StartPageText return empty
// strings afterwards. The journal, the DOI, the document path and the mode are kept.
void TSearchEntryPage::ClearReference()
{
    seVolume->setValue(0);
    cbPrefix->setCurrentIndex(0);
    seStartPage->setValue(0);
}
