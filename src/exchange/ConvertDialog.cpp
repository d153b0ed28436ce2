/*
 * Converts a bibliography to HTML, RTF or CSV from one dialog that holds a page per format.
 * ConvertData prepares the fields, runs the dialog and takes the typed values over at the end.
 * Folder, histories and templates live in Converter, and the combo boxes are refilled from it;
 * handlers therefore call TakeOverFields before ShowHistories, or a typed output name would be
 * lost. FFormat decides which page, template and texts apply. FSelMode says what is converted: an
 * index from 0 up for a single entry, -1 for all entries, -2 for the selected ones.
 * FShowingHistories is set during a refill so that the pick handlers stay quiet.
 */
#include "exchange/ConvertDialog.h"

#include "bibdata/BibData.h"
#include "exchange/WortListDialog.h"
#include "exchange/core/TextFile.h"
#include "widgets/Prompter.h"

#include <QApplication>
#include <QBoxLayout>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QStyle>
#include <QToolButton>

#include <vector>

namespace {

// The texts that differ by format.
struct TFormatTexts
{
    QString Caption;         // "Convert to HTML"
    QString ConvertButton;   // "Convert Bib file to HTML"
    QString TemplateFilter;  // for the file chooser
    QString TemplateTitle;   // "Load HTML-Template"
    QString TemplateHint;    // the button beside the template history
    QString ReplFilter;      //
    QString ReplLoadTitle;   // "Load HTML-Replacements"
    QString ReplSaveTitle;   // "Save HTML-Replacements"
    QString ReplEditorTitle; // "HTML-Replacements"
    QString ReplHint;        // the button beside the replacement history
    QString SaveQuestion;    // after editing the pairs
};

// The lists fill TFormatTexts by position. All members are strings, so two swapped lines would
// still compile; a new member needs its text at the same place in all three lists. HTML is
// returned after the switch, which gives every path a result.
TFormatTexts Texts(TConvertFormat F)
{
    // File extensions are put in through %1 and so stay out of the translated texts:
    // "RTF-Templates|*.%1|all|*.*" becomes "RTF-Templates|*.bct|all|*.*".
    const QString bct = QStringLiteral("bct");
    const QString txt = QStringLiteral("txt");
    switch (F) {
    case cfRtf:
        return {TConvertDialog::tr("Convert to RTF"),
                TConvertDialog::tr("Convert Bib file to RTF"),
                TConvertDialog::tr("RTF-Templates|*.%1|all|*.*").arg(bct),
                TConvertDialog::tr("Load RTF-Template"),
                TConvertDialog::tr("Select RTF template file"),
                TConvertDialog::tr("RTF-Replacements|*.%1|all|*.*").arg(txt),
                TConvertDialog::tr("Load RTF-Replacements"),
                TConvertDialog::tr("Save RTF-Replacements"),
                TConvertDialog::tr("RTF-Replacements"),
                TConvertDialog::tr("Select RTF replacements"),
                TConvertDialog::tr("Save changed replacements for RTF?")};
    case cfCsv:
        return {TConvertDialog::tr("Convert to CSV"),
                TConvertDialog::tr("Convert Bib file to CSV"),
                TConvertDialog::tr("CSV-Templates|*.%1|all|*.*").arg(bct),
                TConvertDialog::tr("Load CSV-Template"),
                TConvertDialog::tr("Select CSV template file"),
                TConvertDialog::tr("CSV-Replacements|*.%1|all|*.*").arg(txt),
                TConvertDialog::tr("Load CSV-Replacements"),
                TConvertDialog::tr("Save CSV-Replacements"),
                TConvertDialog::tr("CSV-Replacements"),
                TConvertDialog::tr("Select CSV replacments"),
                TConvertDialog::tr("Save changed replacements for CSV?")};
    case cfHtml:
        break;
    }
    return {TConvertDialog::tr("Convert to HTML"),
            TConvertDialog::tr("Convert Bib file to HTML"),
            TConvertDialog::tr("HTML-Templates|*.%1|all|*.*").arg(bct),
            TConvertDialog::tr("Load HTML-Template"),
            TConvertDialog::tr("Select HTML template file"),
            TConvertDialog::tr("HTML-Replacements|*.%1|all|*.*").arg(txt),
            TConvertDialog::tr("Load HTML-Replacements"),
            TConvertDialog::tr("Save HTML-Replacements"),
            TConvertDialog::tr("HTML-Replacements"),
            TConvertDialog::tr("Select HTML replacements"),
            TConvertDialog::tr("Save changed replacements for HTML?")};
}

// The folder a chooser starts in for a file of a history: the file's own folder when a file
// is named (and still there), else Fallback.
QString StartFolder(const QString &Current, const QString &Fallback)
{
    // A replacement history can hold the NoReplacements entry, which is a label and not a path.
    if (Current.isEmpty() || Current == TConverter::NoReplacements())
        return Fallback;
    // For "/data/tpl/a.bct" this is "/data/tpl". Only the folder has to exist, so a file deleted
    // meanwhile still leads to its old place.
    const QString dir = QFileInfo(Current).absolutePath();
    return QFileInfo(dir).isDir() ? dir : Fallback;
}

// Shows a history with its first item as the current one, so the name in use has to lead the list.
// An empty history gives index -1 and no tool tip.
void FillCombo(QComboBox *Box, const QStringList &Items)
{
    // In an editable box this also wipes the typed text, so that text must have been taken over
    // before.
    Box->clear();
    Box->addItems(Items);
    Box->setCurrentIndex(Items.isEmpty() ? -1 : 0);
    // Long paths do not fit: the whole name shows as a tool tip.
    Box->setToolTip(Items.isEmpty() ? QString() : QDir::toNativeSeparators(Items.first()));
}

// The icon comes from the parent's style, so parent must not be null; it also owns the button.
QToolButton *ChooserButton(QWidget *parent, QStyle::StandardPixmap icon)
{
    auto *b = new QToolButton(parent);
    b->setIcon(parent->style()->standardIcon(icon));
    b->setAutoRaise(false);
    return b;
}

// The busy cursor for the time of a conversion.
class TBusyCursor
{
public:
    // Qt keeps override cursors on a stack, so each set needs exactly one restore. Tying the pair
    // to an object's lifetime covers every early return of the function that holds it.
    TBusyCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~TBusyCursor() { QGuiApplication::restoreOverrideCursor(); }
    // A copy would restore the cursor a second time when destroyed.
    TBusyCursor(const TBusyCursor &) = delete;
    TBusyCursor &operator=(const TBusyCursor &) = delete;
};

} // namespace

TConvertDialog::TConvertDialog(TPrompter *Prompter, QWidget *parent)
    : TDialogBase(parent), FPrompter(Prompter)
{
    setObjectName(QStringLiteral("ConvertDialog"));
    WortListDialog = new TWortListDialog(this);

    pcFormats = new QStackedWidget(this);
    // Pages are added in the order of the format values, so the index in the stack equals
    // int(format); Prepare selects the page by that number.
    for (int f = 0; f < ConvertFormatCount; ++f)
        BuildPage(TConvertFormat(f));

    laDestFolder = new QLabel(this);
    edDestFolder = new QLineEdit(this);
    edDestFolder->setObjectName(QStringLiteral("edDestFolder"));
    // Room for about thirty wide letters in the current font.
    edDestFolder->setMinimumWidth(edDestFolder->fontMetrics().horizontalAdvance(QLatin1Char('M')) * 30);
    laDestFolder->setBuddy(edDestFolder);
    btDestDFolder = ChooserButton(this, QStyle::SP_DirOpenIcon);
    connect(btDestDFolder, &QToolButton::clicked, this, &TConvertDialog::btDestDFolderClick);

    laOutput = new QLabel(this);
    cbOutput = new QComboBox(this);
    cbOutput->setObjectName(QStringLiteral("cbOutput"));
    cbOutput->setEditable(true);
    // The box must not add typed names itself: its list mirrors the output history, and
    // OutputPicked puts the name there first.
    cbOutput->setInsertPolicy(QComboBox::NoInsert);
    cbOutput->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    cbOutput->setMinimumContentsLength(30);
    laOutput->setBuddy(cbOutput);
    // A name picked from the list, or typed and confirmed with Enter.
    connect(cbOutput, &QComboBox::activated, this, [this] {
        if (!FShowingHistories)
            OutputPicked(cbOutput->currentText().trimmed());
    });
    btCopName = ChooserButton(this, QStyle::SP_BrowserReload);
    connect(btCopName, &QToolButton::clicked, this, &TConvertDialog::btCopNameClick);

    auto *files = new QGridLayout();
    files->addWidget(laDestFolder, 0, 0);
    files->addWidget(edDestFolder, 0, 1);
    files->addWidget(btDestDFolder, 0, 2);
    files->addWidget(laOutput, 1, 0);
    files->addWidget(cbOutput, 1, 1);
    files->addWidget(btCopName, 1, 2);
    files->setColumnStretch(1, 1);

    gbConvert = new QGroupBox(this);
    rbAll = new QRadioButton(gbConvert);
    rbSelected = new QRadioButton(gbConvert);
    cbYear = new QCheckBox(gbConvert);
    seYear = new QSpinBox(gbConvert);
    // The upper end is renewed in Prepare, since the dialog object may live beyond the turn of the
    // year.
    seYear->setRange(1500, QDate::currentDate().year());
    cbOnlyEntries = new QCheckBox(gbConvert);
    // clicked comes from the user's action and not from setChecked, so Prepare can set these
    // buttons without changing FSelMode.
    connect(rbAll, &QRadioButton::clicked, this, &TConvertDialog::rbAllClick);
    connect(rbSelected, &QRadioButton::clicked, this, &TConvertDialog::rbSelectedClick);
    connect(cbYear, &QCheckBox::clicked, this, &TConvertDialog::cbYearClick);
    auto *group = new QGridLayout(gbConvert);
    group->addWidget(rbAll, 0, 0);
    group->addWidget(rbSelected, 1, 0);
    auto *yearRow = new QHBoxLayout();
    yearRow->addWidget(cbYear);
    yearRow->addWidget(seYear);
    yearRow->addStretch(1);
    group->addLayout(yearRow, 0, 1);
    group->addWidget(cbOnlyEntries, 1, 1);
    group->setColumnStretch(1, 1);

    pnlSingle = new QWidget(this);
    laSingle = new QLabel(pnlSingle);
    laSingleEntry = new QLabel(pnlSingle);
    laSingleEntry->setObjectName(QStringLiteral("laSingleEntry"));
    laSingleEntry->setWordWrap(true);
    // Titles and names may contain characters such as "<"; plain text shows them as they are
    // instead of reading them as markup.
    laSingleEntry->setTextFormat(Qt::PlainText);
    auto *single = new QVBoxLayout(pnlSingle);
    single->setContentsMargins(0, 0, 0, 0);
    single->addWidget(laSingle);
    single->addWidget(laSingleEntry);

    laStatus = new QLabel(this);
    laStatus->setObjectName(QStringLiteral("laStatus"));
    laStatus->setFrameShape(QFrame::StyledPanel);
    laStatus->setTextInteractionFlags(Qt::TextSelectableByMouse);

    btConvert = new QPushButton(this);
    // The one default button. The other push buttons have auto-default switched off, so Enter
    // starts the conversion even when one of them has the focus.
    btConvert->setDefault(true);
    btCopy = new QPushButton(this);
    btCopy->setAutoDefault(false);
    btClose = new QPushButton(this);
    btClose->setAutoDefault(false);
    connect(btConvert, &QPushButton::clicked, this, &TConvertDialog::btConvertClick);
    connect(btCopy, &QPushButton::clicked, this, &TConvertDialog::btCopyClick);
    connect(btClose, &QPushButton::clicked, this, &QDialog::reject);
    auto *buttons = new QHBoxLayout();
    buttons->addWidget(btConvert);
    buttons->addWidget(btCopy);
    buttons->addStretch(1);
    buttons->addWidget(btClose);

    pcFormats->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(pcFormats);
    layout->addLayout(files);
    layout->addWidget(gbConvert);
    layout->addWidget(pnlSingle);
    layout->addStretch(1);
    layout->addWidget(laStatus);
    layout->addLayout(buttons);
    setMinimumWidth(640);
    // Comes last because it touches the widgets of all pages and of the dialog itself.
    Retranslate();
}

TConvertDialog::~TConvertDialog() = default;

void TConvertDialog::BuildPage(TConvertFormat F)
{
    // The connections below capture p by reference, so the elements of Pages must stay at their
    // address for as long as the widgets live.
    TFormatPage &p = Pages[size_t(F)];
    p.Page = new QWidget(pcFormats);
    p.laTemplate = new QLabel(p.Page);
    p.cbTemplates = new QComboBox(p.Page);
    p.cbReplacements = new QComboBox(p.Page);
    p.laReplacements = new QLabel(p.Page);
    for (QComboBox *b : {p.cbTemplates, p.cbReplacements}) {
        b->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        b->setMinimumContentsLength(30);
    }
    p.laTemplate->setBuddy(p.cbTemplates);
    p.laReplacements->setBuddy(p.cbReplacements);
    p.btTemplate = ChooserButton(p.Page, QStyle::SP_DialogOpenButton);
    p.btReplacements = ChooserButton(p.Page, QStyle::SP_DialogOpenButton);
    p.btRemove = new QPushButton(p.Page);
    p.btEdit = new QPushButton(p.Page);
    for (QPushButton *b : {p.btRemove, p.btEdit})
        b->setAutoDefault(false);

    // Only the picked text is passed on. The handler applies it to FFormat, which fits because the
    // visible page is the one of that format.
    connect(p.cbTemplates, &QComboBox::activated, this, [this, &p](int index) {
        if (!FShowingHistories)
            TemplatePicked(p.cbTemplates->itemText(index));
    });
    connect(p.cbReplacements, &QComboBox::activated, this, [this, &p](int index) {
        if (!FShowingHistories)
            ReplacementsPicked(p.cbReplacements->itemText(index));
    });
    // These handlers are shared by all pages and find their template through FFormat, not through
    // the button that was pressed.
    connect(p.btTemplate, &QToolButton::clicked, this, &TConvertDialog::btSelectTemplateClick);
    connect(p.btReplacements, &QToolButton::clicked, this, &TConvertDialog::btSelectReplacementsClick);
    connect(p.btRemove, &QPushButton::clicked, this, &TConvertDialog::btRemoveReplacementsClick);
    connect(p.btEdit, &QPushButton::clicked, this, &TConvertDialog::btEditReplacementsClick);

    auto *grid = new QGridLayout(p.Page);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(p.laTemplate, 0, 0);
    grid->addWidget(p.cbTemplates, 0, 1);
    grid->addWidget(p.btTemplate, 0, 2);
    grid->addWidget(p.laReplacements, 1, 0);
    grid->addWidget(p.cbReplacements, 1, 1);
    grid->addWidget(p.btReplacements, 1, 2);
    auto *replButtons = new QHBoxLayout();
    replButtons->addStretch(1);
    replButtons->addWidget(p.btRemove);
    replButtons->addWidget(p.btEdit);
    // Spans the columns of the combo box and the chooser button, so that the two buttons end flush
    // with the right edge.
    grid->addLayout(replButtons, 2, 1, 1, 2);
    grid->setColumnStretch(1, 1);
    pcFormats->addWidget(p.Page);
}

void TConvertDialog::Retranslate()
{
    for (int f = 0; f < ConvertFormatCount; ++f) {
        const TFormatTexts t = Texts(TConvertFormat(f));
        TFormatPage &p = Pages[size_t(f)];
        p.laTemplate->setText(tr("&Template:"));
        p.laReplacements->setText(tr("&Replacements:"));
        p.btTemplate->setToolTip(t.TemplateHint);
        p.btTemplate->setAccessibleName(t.TemplateHint);
        p.btReplacements->setToolTip(t.ReplHint);
        p.btReplacements->setAccessibleName(t.ReplHint);
        p.btRemove->setText(tr("Remove"));
        p.btRemove->setToolTip(tr("No replacements"));
        p.btEdit->setText(tr("Edit"));
        p.btEdit->setToolTip(tr("Edit replacements"));
    }
    // Title and convert button depend on the current format, so Prepare has to call Retranslate
    // again after changing FFormat.
    const TFormatTexts t = Texts(FFormat);
    setWindowTitle(t.Caption);
    btConvert->setText(t.ConvertButton);
    btConvert->setToolTip(tr("Start Conversion"));
    btCopy->setText(tr("Copy to clipboard"));
    btCopy->setToolTip(tr("Copy converted items to clipboard"));
    btClose->setText(tr("Close"));
    laDestFolder->setText(tr("Destination folder:"));
    btDestDFolder->setToolTip(tr("Select destination folder"));
    btDestDFolder->setAccessibleName(tr("Select destination folder"));
    laOutput->setText(tr("Output file:"));
    btCopName->setToolTip(tr("Generate name for output"));
    btCopName->setAccessibleName(tr("Generate name for output"));
    gbConvert->setTitle(tr("Convert"));
    rbAll->setText(tr("all entries"));
    rbSelected->setText(tr("selected entries"));
    cbYear->setText(tr("only this year:"));
    cbOnlyEntries->setText(tr("without section structure"));
    laSingle->setText(tr("Convert single entry:"));

    // The labels of the format page and of the fields below stand in one column.
    std::vector<QLabel *> labels{laDestFolder, laOutput};
    // The hidden pages count as well, so the column keeps its width whichever format is opened.
    for (const TFormatPage &p : Pages) {
        labels.push_back(p.laTemplate);
        labels.push_back(p.laReplacements);
    }
    int width = 0;
    for (QLabel *l : labels) {
        // The width of an earlier run is taken back before measuring. With hints of 70, 95 and 80
        // all labels then get 95.
        l->setMinimumWidth(0);
        width = qMax(width, l->sizeHint().width());
    }
    for (QLabel *l : labels)
        l->setMinimumWidth(width);
}

// Converter keeps the folder with forward slashes; the field shows it in the platform's notation,
// and TakeOverFields turns it back.
void TConvertDialog::LoadFromIni(const TIniFile &Ini, const QString &UserDir, const QString &ProgramDir)
{
    Converter.LoadFromIni(Ini, UserDir, ProgramDir);
    FIniRead = true;
    edDestFolder->setText(QDir::toNativeSeparators(Converter.Folder));
    ShowHistories();
}

void TConvertDialog::SaveToIni(TIniFile &Ini) const
{
    // Settings that were not read are not written either; otherwise a dialog without loaded
    // settings would replace the stored ones with its initial state.
    if (FIniRead)
        Converter.SaveToIni(Ini);
}

void TConvertDialog::ShowHistories()
{
    // Refills the boxes of all formats, not just the visible page. The flag is simply set back to
    // false at the end, so such refills must not be nested.
    FShowingHistories = true;
    for (int f = 0; f < ConvertFormatCount; ++f) {
        FillCombo(Pages[size_t(f)].cbTemplates, Converter.TemplateHistory[size_t(f)].Items());
        FillCombo(Pages[size_t(f)].cbReplacements, Converter.ReplHistory[size_t(f)].Items());
    }
    FillCombo(cbOutput, Converter.OutputHistory.Items());
    FShowingHistories = false;
}

void TConvertDialog::ShowTemplateState()
{
    // Without a loaded template there is nothing to convert with, and the button stays grey until
    // one is chosen.
    btConvert->setEnabled(Converter.Template(FFormat).Loaded);
}

void TConvertDialog::SetStatus(const QString &Text)
{
    laStatus->setText(Text);
}

QString TConvertDialog::StatusText() const
{
    return laStatus->text();
}

void TConvertDialog::ShowError(const QString &Text)
{
    FPrompter->ShowError(Text, windowTitle());
}

void TConvertDialog::Prepare(TConvertFormat AMode, int SelectMode, bool OnlyEntry, const QString &APath,
                             const TBibData *ABibRep, const QString &ABibFileName)
{
    FPath = APath;
    // Has to precede the test for an empty folder, because it sets Converter.Folder from the edit
    // field. APath steps in when that field is blank.
    TakeOverFields();
    if (Converter.Folder.isEmpty()) {
        Converter.Folder = FPath;
        edDestFolder->setText(QDir::toNativeSeparators(FPath));
    }
    FBibRep = ABibRep;
    FBibFileName = ABibFileName;
    // Negative values pass the check below unchanged. Of five entries, 0 to 4 are valid and 5
    // falls back to -1.
    FSelMode = SelectMode;
    // A single entry must exist; anything else converts all entries.
    if (FSelMode >= 0 && (!FBibRep || FSelMode >= FBibRep->ItemCount()))
        FSelMode = -1;

    gbConvert->setVisible(FSelMode < 0);
    pnlSingle->setVisible(FSelMode >= 0);
    // From here on FSelMode >= 0 implies that FBibRep is set and has this entry.
    if (FSelMode >= 0) {
        const TBibItem *item = FBibRep->ReadItem(FSelMode);
        laSingleEntry->setText(item->ShortAuthor() + QLatin1Char('\n') + item->GetTitle());
    } else {
        laSingleEntry->clear();
    }

    const int year = QDate::currentDate().year();
    // The maximum goes first, since setValue cuts its argument to the current range: with last
    // year as the limit, this year would not be accepted.
    seYear->setMaximum(year);
    seYear->setValue(year);
    cbYear->setChecked(false);
    // setChecked does not emit clicked, so the year field is brought in line by hand.
    cbYearClick();
    cbOnlyEntries->setChecked(OnlyEntry);
    SetStatus(QString());

    // Everything below, from the texts to the template and the output name, depends on this
    // format.
    FFormat = AMode;
    pcFormats->setCurrentIndex(int(FFormat));
    Retranslate();
    // A failure without a reason goes straight to the chooser. This happens before the dialog
    // appears; if the user picks nothing, ShowTemplateState decides from the Loaded flag whether
    // converting is possible.
    if (!Converter.ReloadTemplate(FFormat)) {
        if (!Converter.Template(FFormat).LastError().isEmpty())
            ShowError(tr("Template load error") + QStringLiteral("\r\n") +
                      Converter.Template(FFormat).LastError());
        btSelectTemplateClick();
    }
    QString error;
    if (!Converter.ReloadReplacements(FFormat, &error))
        ShowError(error);
    ShowTemplateState();

    // Nothing has been converted since this opening; a successful run in btConvertClick enables
    // the button.
    btCopy->setEnabled(false);
    // Before ShowHistories, so that the boxes are filled once the new name is in the output
    // history.
    MakeOutputName();
    ShowHistories();
    // For a single entry the group with these buttons is hidden, so the second branch is visible
    // for -2 alone.
    if (FSelMode == -1)
        rbAll->setChecked(true);
    else
        rbSelected->setChecked(true);
}

void TConvertDialog::ConvertData(TConvertFormat AMode, int SelectMode, bool OnlyEntry, const QString &APath,
                                 const TBibData *ABibRep, const QString &ABibFileName)
{
    Prepare(AMode, SelectMode, OnlyEntry, APath, ABibRep, ABibFileName);
    // The result is ignored: the fields are taken over no matter how the dialog was closed.
    // ABibRep is borrowed and has to stay valid until the modal run returns.
    RunModal();
    TakeOverFields();
    // The bibliography may change before the next opening.
    FBibRep = nullptr;
}

// Carries what the user typed into Converter. Handlers call it before they refill boxes or compute
// the output path.
void TConvertDialog::TakeOverFields()
{
    Converter.Folder = QDir::fromNativeSeparators(edDestFolder->text().trimmed());
    const QString name = cbOutput->currentText().trimmed();
    // An unchanged name leaves history and box alone. A new one is added and the box refilled, so
    // that box and history agree again.
    if (name != Converter.CurrentOutput()) {
        AddToHistory(Converter.OutputHistory, name);
        FShowingHistories = true;
        FillCombo(cbOutput, Converter.OutputHistory.Items());
        FShowingHistories = false;
    }
}

void TConvertDialog::MakeOutputName()
{
    // The new name is made from the format and the name of the bibliography and then shown from
    // the history, as with any other output name.
    Converter.MakeOutputName(FFormat, FBibFileName);
    FShowingHistories = true;
    FillCombo(cbOutput, Converter.OutputHistory.Items());
    FShowingHistories = false;
}

void TConvertDialog::btCopNameClick()
{
    MakeOutputName();
}

void TConvertDialog::btDestDFolderClick()
{
    QString start = edDestFolder->text().trimmed();
    // With a blank field the chooser starts at the path given to Prepare.
    if (start.isEmpty())
        start = FPath;
    const QString folder = FPrompter->FolderName(tr("Select destination folder"), start);
    // No folder was chosen, so field and converter keep their values.
    if (folder.isEmpty())
        return;
    edDestFolder->setText(QDir::toNativeSeparators(folder));
    Converter.Folder = QDir::fromNativeSeparators(folder);
}

void TConvertDialog::btSelectTemplateClick()
{
    const TFormatTexts t = Texts(FFormat);
    const QString name = FPrompter->OpenFileName(t.TemplateTitle, t.TemplateFilter,
                                                 StartFolder(Converter.CurrentTemplate(FFormat), FPath));
    if (name.isEmpty())
        return;
    // After a failed load the function goes on, because the histories and the state of the convert
    // button have to be shown again in that case too. Without a reason the message names the file.
    if (!Converter.ChooseTemplate(FFormat, name)) {
        const QString reason = Converter.Template(FFormat).LastError();
        ShowError(tr("Template load error") + QStringLiteral("\r\n") + (reason.isEmpty() ? name : reason));
    }
    // The typed output name is taken over before a generated one follows it, and the boxes are
    // refilled last.
    TakeOverFields();
    MakeOutputName();
    ShowHistories();
    ShowTemplateState();
}

void TConvertDialog::btSelectReplacementsClick()
{
    const TFormatTexts t = Texts(FFormat);
    const QString name = FPrompter->OpenFileName(t.ReplLoadTitle, t.ReplFilter,
                                                 StartFolder(Converter.CurrentReplacements(FFormat), FPath));
    if (name.isEmpty())
        return;
    QString error;
    // A failure without a text passes silently; the boxes are refreshed either way.
    if (!Converter.ChooseReplacements(FFormat, name, &error) && !error.isEmpty())
        ShowError(error);
    TakeOverFields();
    ShowHistories();
}

void TConvertDialog::btRemoveReplacementsClick()
{
    // Folder and output name are saved first, since ShowHistories refills the output box too.
    TakeOverFields();
    Converter.RemoveReplacements(FFormat);
    ShowHistories();
}

void TConvertDialog::btEditReplacementsClick()
{
    const TFormatTexts t = Texts(FFormat);
    // A reference to the template's own list, not a copy, so what the editor writes into it needs
    // no further step to arrive there.
    TReplList &pairs = Converter.Template(FFormat).ReplList;
    // Saving takes three consents: the editor confirmed, the question answered with yes and a file
    // named. Any refusal leaves the function before a file is written.
    if (!WortListDialog->Execute(t.ReplEditorTitle, tr("Shortcut:"), tr("Description:"), 20, 1, 0, pairs))
        return;
    if (!FPrompter->Ask(t.SaveQuestion, windowTitle()))
        return;
    const QString current = Converter.CurrentReplacements(FFormat);
    // Here the current file itself is the starting point, not just its folder as in the load
    // choosers. With no file in use it is the path given to Prepare.
    const QString start = current.isEmpty() || current == TConverter::NoReplacements() ? FPath : current;
    const QString name = FPrompter->SaveFileName(t.ReplSaveTitle, t.ReplFilter, QStringLiteral("txt"), start);
    if (name.isEmpty())
        return;
    QString error;
    if (!Converter.SaveReplacementsAs(FFormat, name, &error))
        ShowError(error);
    TakeOverFields();
    ShowHistories();
}

void TConvertDialog::TemplatePicked(const QString &Name)
{
    // Before PickTemplate and the refill, so that a folder or output name typed but not yet
    // confirmed is kept.
    TakeOverFields();
    Converter.PickTemplate(FFormat, Name);
    ShowHistories();
}

void TConvertDialog::ReplacementsPicked(const QString &Name)
{
    TakeOverFields();
    Converter.PickReplacements(FFormat, Name);
    ShowHistories();
}

void TConvertDialog::OutputPicked(const QString &Name)
{
    // The name goes through the history instead of staying as mere text in the box, and the refill
    // then shows the history's first item.
    AddToHistory(Converter.OutputHistory, Name);
    FShowingHistories = true;
    FillCombo(cbOutput, Converter.OutputHistory.Items());
    FShowingHistories = false;
}

void TConvertDialog::rbAllClick()
{
    FSelMode = -1;
}

void TConvertDialog::rbSelectedClick()
{
    // A single entry keeps its index; just the "all" state changes to -2, the mark for the
    // selected entries.
    if (FSelMode < 0)
        FSelMode = -2;
}

void TConvertDialog::cbYearClick()
{
    seYear->setEnabled(cbYear->isChecked());
}

void TConvertDialog::btConvertClick()
{
    // Stays in force until the function returns, on whichever of the paths below.
    const TBusyCursor busy;
    SetStatus(QString());
    // Tested before TakeOverFields, so a blank name ends here and does not reach the output
    // history.
    if (cbOutput->currentText().trimmed().isEmpty()) {
        ShowError(tr("Please enter a name for the output file!"));
        return;
    }
    TakeOverFields();

    bool available = Converter.EnsureTemplate(FFormat);
    if (!available) {
        // One chance to choose another template. The handler returns nothing, so success is read
        // from the Loaded flag afterwards.
        btSelectTemplateClick();
        available = Converter.Template(FFormat).Loaded;
    }
    if (!available) {
        ShowError(tr("Template load error"));
        // Still no template after the chooser: the dialog closes, as no conversion can run.
        reject();
        return;
    }
    QString error;
    // Repeated for every conversion, not just on opening; on failure nothing is converted.
    if (!Converter.ReloadReplacements(FFormat, &error)) {
        ShowError(error);
        return;
    }
    TConvertOptions options;
    // The three cases of FSelMode are passed on as they are. Year is filled in even when the box
    // is not ticked; UseYear tells whether it counts.
    options.SelMode = FSelMode;
    options.UseYear = cbYear->isChecked();
    options.Year = seYear->value();
    options.OnlyEntries = cbOnlyEntries->isChecked();
    int count = 0;
    // Stands in when no bibliography is set, so that no null pointer is dereferenced. Both
    // operands of the choice below are const objects, so neither is copied.
    const TBibData empty(QString(), true);
    if (!Converter.Convert(FFormat, FBibRep ? *FBibRep : empty, options, count, error)) {
        // An earlier run may have enabled the button; after a failure it must not offer that
        // result any longer.
        btCopy->setEnabled(false);
        ShowError(error);
        return;
    }
    // The conversion itself succeeded but no entry matched, for instance none of the chosen year.
    // This is reported both in the status line and as a message.
    if (count == 0) {
        const QString none = tr(" No matching entries found!");
        btCopy->setEnabled(false);
        SetStatus(none);
        ShowError(none);
        return;
    }
    SetStatus(tr(" %1 entries converted!").arg(count));
    btCopy->setEnabled(true);
}

void TConvertDialog::btCopyClick()
{
    // The path is built from folder and name, so edits made since the conversion count: the file
    // read is the one the fields name now.
    TakeOverFields();
    QString text;
    QString error;
    // The text is read back from the output file, not kept in memory. A missing file gets a
    // message with its path, any other failure the reader's own text, and in both cases the
    // clipboard keeps its content.
    switch (lorvex::textfile::Read(Converter.OutputPath(), text, error)) {
    case lorvex::textfile::TReadResult::Ok:
        break;
    case lorvex::textfile::TReadResult::Missing:
        ShowError(tr("File not found: %1").arg(QDir::toNativeSeparators(Converter.OutputPath())));
        return;
    case lorvex::textfile::TReadResult::Failed:
        ShowError(error);
        return;
    }
    // The clipboard holds text with the system's line ends; the platform converts where needed.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QGuiApplication::clipboard()->setText(text);
}
