/*
 * Fills an article's fields from the text of its PDF and lets the user correct them before they
 * are stored. Execute runs the converter, Prepare merges the text with the entry's own fields, and
 * RunAndStore shows the dialog and writes to the entry only after OK. The edit boxes hold the
 * working values: Fields reads them and ShowFields writes them, also for a rebuild. A selection in
 * the text pane goes to a field through the pop-up menu. OK passes through done, which keeps the
 * dialog open until there is a key.
 */
#include "pdf/AddFromPdfDialog.h"

#include "bibdata/BibItem.h"
#include "bibdata/JournalList.h"
#include "entrypages/InputBibTexKey.h"
#include "pdf/StatusWindow.h"
#include "pdf/core/PdfToText.h"
#include "util/IniFile.h"
#include "widgets/Prompter.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QFontDatabase>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTextBlock>
#include <QTextDocumentFragment>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

const QString kLineBreak = u"\r\n"_s;

// The designed inner size, used until the settings hold one.
constexpr int DesignedWidth = 760;
constexpr int DesignedHeight = 560;

} // namespace

TAddFromPdfDialog::TAddFromPdfDialog(TPrompter &Prompter, QWidget *parent)
    : TDialogBase(parent), FPrompter(&Prompter)
{
    setObjectName(u"AddFromPdfDialog"_s);
    setSizeGripEnabled(true);
    Converter = new TPdfToText(this);

    laKey = new QLabel(this);
    QFont bold = laKey->font();
    bold.setBold(true);
    laKey->setFont(bold);
    laKey->setTextInteractionFlags(Qt::TextSelectableByMouse);
    edJournal = new QLineEdit(this);
    edJournal->setReadOnly(true);
    edVolume = new QLineEdit(this);
    edPage = new QLineEdit(this);
    edYear = new QLineEdit(this);
    edTitle = new QLineEdit(this);
    edAuthors = new QLineEdit(this);
    edDoi = new QLineEdit(this);
    meAbstract = new QPlainTextEdit(this);
    meAbstract->setTabChangesFocus(true);
    // Room for about four lines of text, plus 12 pixels for the frame and margins.
    meAbstract->setFixedHeight(meAbstract->fontMetrics().lineSpacing() * 4 + 12);

    mePdfText = new QPlainTextEdit(this);
    mePdfText->setReadOnly(true);
    mePdfText->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    mePdfText->setLineWrapMode(QPlainTextEdit::NoWrap);
    mePdfText->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    mePdfText->setContextMenuPolicy(Qt::CustomContextMenu);
    // Mouse events of a scrolling text widget arrive at its viewport, so a filter on mePdfText
    // itself would miss the clicks that eventFilter handles.
    mePdfText->viewport()->installEventFilter(this);

    auto *grid = new QGridLayout();
    // Creates a label and appends it to FLabels. Retranslate pairs labels with texts by position,
    // so the order of these calls must match its table; a new row needs an entry at the same place
    // there.
    auto label = [this](QWidget *Buddy) {
        auto *l = new QLabel(this);
        l->setBuddy(Buddy);
        FLabels << l;
        return l;
    };
    // The first label of a line advances row with ++row, and the widgets after it on that line use
    // the new value.
    int row = 0;
    grid->addWidget(label(nullptr), row, 0);
    grid->addWidget(laKey, row, 1, 1, 3);
    grid->addWidget(label(edJournal), ++row, 0);
    grid->addWidget(edJournal, row, 1, 1, 3);
    grid->addWidget(label(edVolume), ++row, 0);
    grid->addWidget(edVolume, row, 1);
    grid->addWidget(label(edPage), row, 2);
    grid->addWidget(edPage, row, 3);
    grid->addWidget(label(edYear), ++row, 0);
    grid->addWidget(edYear, row, 1);
    grid->addWidget(label(edDoi), row, 2);
    grid->addWidget(edDoi, row, 3);
    grid->addWidget(label(edTitle), ++row, 0);
    grid->addWidget(edTitle, row, 1, 1, 3);
    grid->addWidget(label(edAuthors), ++row, 0);
    grid->addWidget(edAuthors, row, 1, 1, 3);
    grid->addWidget(label(meAbstract), ++row, 0, Qt::AlignTop);
    grid->addWidget(meAbstract, row, 1, 1, 3);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 2);

    btnRebuild = new QPushButton(this);
    auto *buttons = MakeOkCancelRow(btnOk, btnCancel);
    buttons->insertWidget(0, btnRebuild);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(label(mePdfText));
    layout->addWidget(mePdfText, 1);
    layout->addLayout(buttons);

    pmText = new QMenu(this);
    itmTitle = pmText->addAction(QString(), this, [this] { ApplySelection(stTitle); });
    itmAuthors = pmText->addAction(QString(), this, [this] { ApplySelection(stAuthors); });
    itmAddAuthors = pmText->addAction(QString(), this, [this] { ApplySelection(stAddAuthors); });
    itmDoi = pmText->addAction(QString(), this, [this] { ApplySelection(stDoi); });
    itmYear = pmText->addAction(QString(), this, [this] { ApplySelection(stYear); });
    itmAbstract = pmText->addAction(QString(), this, [this] { ApplySelection(stAbstract); });
    pmText->addSeparator();
    // Only closes the menu: the selection stays, so it can still be copied or given to a field
    // later.
    itmCancel = pmText->addAction(QString(), pmText, &QMenu::close);

    connect(btnRebuild, &QPushButton::clicked, this, &TAddFromPdfDialog::btnRebuildClick);
    // The keyboard's way to the menu: the context-menu key or a right click on a selection.
    connect(mePdfText, &QWidget::customContextMenuRequested, this, [this](const QPoint &Pos) {
        if (mePdfText->textCursor().hasSelection())
            pmText->popup(mePdfText->mapToGlobal(Pos));
    });

    resize(DesignedWidth, DesignedHeight);
    Retranslate();
}

// Saves the place and size when the dialog is destroyed, not at each closing. Without an earlier
// LoadFromIni there is no file or section to write to, and nothing is stored.
TAddFromPdfDialog::~TAddFromPdfDialog()
{
    if (FIniName.isEmpty() || FSection.isEmpty())
        return;
    TIniFile ini(FIniName);
    ini.WriteInteger(FSection, u"Left"_s, x());
    ini.WriteInteger(FSection, u"Top"_s, y());
    ini.WriteInteger(FSection, u"Width"_s, width());
    ini.WriteInteger(FSection, u"Height"_s, height());
    ini.UpdateFile();
}

void TAddFromPdfDialog::Retranslate()
{
    setWindowTitle(tr("Retrieve article data from PDF"));
    // One text per label in the order the constructor made them: key, journal, volume, page, year,
    // DOI, title, authors, abstract, PDF text. QT_TR_NOOP only marks them for translation; tr
    // looks them up on each call, so a language change takes effect.
    static const char *const labels[] = {
        QT_TR_NOOP("Key:"),       QT_TR_NOOP("&Journal:"),
        QT_TR_NOOP("&Volume:"),   QT_TR_NOOP("&Page:"),
        QT_TR_NOOP("&Year:"),     QT_TR_NOOP("&DOI:"),
        QT_TR_NOOP("&Title:"),    QT_TR_NOOP("&Authors:"),
        QT_TR_NOOP("A&bstract:"), QT_TR_NOOP("PDF te&xt (select a part to give it to a field):")};
    // The loop stops at the shorter of the two lists, so a label without a text is left blank
    // rather than read past the table.
    for (qsizetype i = 0; i < FLabels.size() && i < qsizetype(std::size(labels)); ++i)
        FLabels[i]->setText(tr(labels[i]));
    btnRebuild->setText(tr("Rebuild all fields"));
    itmTitle->setText(tr("&Title"));
    itmAuthors->setText(tr("&Authors"));
    itmAddAuthors->setText(tr("A&dd Authors"));
    itmDoi->setText(tr("&DOI"));
    itmYear->setText(tr("&Year"));
    itmAbstract->setText(tr("A&bstract"));
    itmCancel->setText(tr("&Cancel"));
}

// Remembers file and section for the destructor. One bad measure discards both: 200 x 600 gives
// the designed size, while 800 x 20000 is cut to 800 x 10000.
void TAddFromPdfDialog::LoadFromIni(const QString &IniName, const QString &Section)
{
    FIniName = IniName;
    FSection = Section;
    const TIniFile ini(IniName);
    const int w = ini.ReadInteger(Section, u"Width"_s, DesignedWidth);
    const int h = ini.ReadInteger(Section, u"Height"_s, DesignedHeight);
    // A size too small to use (a damaged file) gives the designed one.
    resize(w < 300 || h < 250 ? QSize(DesignedWidth, DesignedHeight) : QSize(qMin(w, 10000), qMin(h, 10000)));
    // Without a stored place the dialog opens centred.
    FPlace = QPoint(-1, -1);
    // Both coordinates must be stored; one alone would put the dialog at a half-made place.
    if (ini.ValueExists(Section, u"Left"_s) && ini.ValueExists(Section, u"Top"_s))
        FPlace = QPoint(ini.ReadInteger(Section, u"Left"_s, 0), ini.ReadInteger(Section, u"Top"_s, 0));
}

// A key dialog supplied from outside is used first. Otherwise one is created at the first call,
// reused afterwards and destroyed with this dialog as its parent.
TInputBibTexKey &TAddFromPdfDialog::Keys()
{
    if (KeyDialog)
        return *KeyDialog;
    if (!FOwnKeyDialog)
        FOwnKeyDialog = new TInputBibTexKey(this);
    return *FOwnKeyDialog;
}

// Same choice as in Keys. The window is a child of this dialog's parent where there is one,
// because the conversion runs before this dialog is shown.
TStatusWindow &TAddFromPdfDialog::Status()
{
    if (StatusWindow)
        return *StatusWindow;
    if (!FOwnStatusWindow)
        FOwnStatusWindow = new TStatusWindow(parentWidget() ? parentWidget() : this);
    return *FOwnStatusWindow;
}

// Returns true only when the user accepted and the fields were stored; a failed conversion or a
// cancelled dialog leaves Item as it was. The old text is cleared first, so a failure does not
// leave the previous article's page behind.
bool TAddFromPdfDialog::Execute(const QString &PdfName, const QString &PdfToText, TBibItem &Item,
                                int JournalNr, const TJournalList &Journals)
{
    this->JournalNr = JournalNr;
    PdfText.clear();
    mePdfText->clear();
    QStringList lines;
    if (!Convert(PdfName, PdfToText, lines))
        return false;
    Prepare(lines, Item, Journals.GetJournal(JournalNr));
    return RunAndStore(Item);
}

// Runs the converter and returns its lines. False means there is nothing to show: the user has
// been told why, or has cancelled and needs no message.
bool TAddFromPdfDialog::Convert(const QString &PdfName, const QString &PdfToText, QStringList &Lines)
{
    Lines.clear();
    Converter->Program = PdfToText;
    TStatusWindow &status = Status();
    // A slow converter gets a window with "Cancel"; it keeps the rest of the program still.
    const QMetaObject::Connection onSlow =
        connect(Converter, &TPdfToText::slow, this, [this, &status, &PdfName] {
            // Override cursors form a stack. The wait cursor is taken off before the busy one goes
            // on, so the single restore after Run is enough whether or not this slot ran.
            QApplication::restoreOverrideCursor();
            // Qt applies a window's modality when the window is shown, so it is set before Start.
            status.setWindowModality(Qt::ApplicationModal);
            status.Start(tr("Retrieve article data from PDF"),
                         tr("Reading the first page with pdftotext ..."), true);
            status.SetText(PdfName);
            QApplication::setOverrideCursor(Qt::BusyCursor);
        });
    const QMetaObject::Connection onCancel =
        connect(&status, &TStatusWindow::cancelClicked, Converter, &TPdfToText::Cancel);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const TPdfToTextResult result = Converter->Run(PdfName);
    QApplication::restoreOverrideCursor();
    // The slow handler refers to local variables and the converter outlives this call. Left
    // connected, it would fire in a later run with references to variables that are gone, and
    // handlers would pile up with each run.
    disconnect(onSlow);
    disconnect(onCancel);
    // The status window appears only for a slow run. Its modality is reset so that a later use of
    // the same window does not block the program.
    if (status.isVisible()) {
        status.Finish();
        status.setWindowModality(Qt::NonModal);
    }

    const QString failed = tr("Execution of pdftotext failed!");
    switch (result.Status) {
    case tsOk:
        break;
    case tsNotFound:
        FPrompter->ShowError(tr("pdftotext not found!"));
        return false;
    case tsNoStart:
        FPrompter->ShowError(failed + kLineBreak + result.SystemText);
        return false;
    case tsFailed:
        // The converter's own message is preferred; the exit code stands in when it wrote none.
        FPrompter->ShowError(
            failed + kLineBreak +
            (result.ErrorText.isEmpty() ? tr("Exit code %1").arg(result.ExitCode) : result.ErrorText));
        return false;
    case tsTimedOut:
        // What a converter wrote before it was stopped is still worth showing.
        if (result.Lines.isEmpty()) {
            // The limit is kept in milliseconds and divided as a whole number, so 2500 would be
            // shown as 2 seconds.
            FPrompter->ShowError(
                failed + kLineBreak +
                tr("pdftotext did not finish within %1 seconds.").arg(Converter->TimeLimitMs / 1000));
            return false;
        }
        break;
    case tsCancelled:
        return false;
    }
    Lines = result.Lines;
    return true;
}

// Keeps the page text, the journal's abbreviation and its two line settings, because the rebuild
// button and the key proposal need them while the dialog is open. The entry's own fields are read
// first and then passed to FillFromPdfText together with the text.
void TAddFromPdfDialog::Prepare(const QStringList &Lines, const TBibItem &Item, const TJournalItem &Journal)
{
    PdfText = Lines;
    jabbr = Journal.Abbrev;
    FTitLine = Journal.TitLine;
    FAutLine = Journal.AutLine;
    TPdfFields fields = PdfFieldsOf(Item);
    FillFromPdfText(fields, PdfText, FTitLine, FAutLine);
    ShowFields(fields);
    ShowText();
}

bool TAddFromPdfDialog::RunAndStore(TBibItem &Item)
{
    // The dialog can be run repeatedly, so the result of an earlier run is reset before it opens.
    setResult(QDialog::Rejected);
    Place(FPlace);
    edVolume->setFocus();
    const int result = RunModal();
    // The next showing opens where the user left this one.
    FPlace = pos();
    if (result != QDialog::Accepted)
        return false;
    StorePdfFields(Fields(), Item);
    return true;
}

void TAddFromPdfDialog::ShowText()
{
    // The converter ends the page with a form feed; it would show as a box.
    QStringList shown = PdfText;
    // Works on a copy: PdfText keeps its form feeds, and a rebuild sees the same input as the
    // first fill.
    for (QString &line : shown)
        line.remove(u'\f');
    mePdfText->setPlainText(shown.join(u'\n'));
}

// Collects the current contents of the controls, including the user's edits. The abstract box may
// hold several lines, which JoinLines handles before the text is stored.
TPdfFields TAddFromPdfDialog::Fields() const
{
    TPdfFields f;
    f.Key = laKey->text();
    f.Journal = edJournal->text();
    f.Volume = edVolume->text();
    f.Page = edPage->text();
    f.Year = edYear->text();
    f.Title = edTitle->text();
    f.Authors = edAuthors->text();
    f.Doi = edDoi->text();
    f.Abstract = JoinLines(meAbstract->toPlainText());
    return f;
}

void TAddFromPdfDialog::ShowFields(const TPdfFields &Fields)
{
    laKey->setText(Fields.Key);
    edJournal->setText(Fields.Journal);
    edVolume->setText(Fields.Volume);
    edPage->setText(Fields.Page);
    edYear->setText(Fields.Year);
    edTitle->setText(Fields.Title);
    edAuthors->setText(Fields.Authors);
    edDoi->setText(Fields.Doi);
    meAbstract->setPlainText(Fields.Abstract);
    // setText leaves the cursor at the end, which would scroll a long title or author list to its
    // tail; position 0 shows the beginning.
    for (QLineEdit *e : {edVolume, edPage, edYear, edTitle, edAuthors, edDoi})
        e->setCursorPosition(0);
}

// Works from the text already read, so the converter does not run again. What ClearRebuiltFields
// leaves in the fields goes into the new fill along with the text.
void TAddFromPdfDialog::btnRebuildClick()
{
    TPdfFields fields = Fields();
    ClearRebuiltFields(fields);
    FillFromPdfText(fields, PdfText, FTitLine, FAutLine);
    ShowFields(fields);
}

// Decides whether OK may close the dialog. An existing key is enough. Without one, the user is
// asked for a key, unless volume and page are both blank; volume "12" with no page still leads to
// the key dialog.
bool TAddFromPdfDialog::FormCloseQuery()
{
    if (!laKey->text().isEmpty())
        return true;
    if (edVolume->text().trimmed().isEmpty() && edPage->text().trimmed().isEmpty()) {
        FPrompter->ShowError(tr("Please specify Volume und Page number of article!"));
        return false;
    }
    // Accepting the key dialog is not enough: if the resulting key is empty, this dialog stays
    // open.
    return EditNewKey() && !laKey->text().isEmpty();
}

// Offers a key proposed from the current fields and the journal's abbreviation. The variable text
// carries the proposal in and the user's answer out; on cancel the label keeps its old content.
bool TAddFromPdfDialog::EditNewKey()
{
    QString text = PdfKeyProposal(Fields(), jabbr);
    if (!Keys().Execute(QCursor::pos(), true, tr("New key"), tr("BibTex Key"), PdfKeyMask(), text))
        return false;
    laKey->setText(PdfKeyFromDialog(text));
    return true;
}

// QDialog's accept and reject both end here, so this one check covers every way of confirming.
// Returning without the base call leaves the dialog open; cancelling is not checked.
void TAddFromPdfDialog::done(int Result)
{
    if (Result == QDialog::Accepted && !FormCloseQuery())
        return;
    TDialogBase::done(Result);
}

void TAddFromPdfDialog::SelectLineAt(int Position)
{
    QTextCursor cursor(mePdfText->document());
    // Qt counts the closing paragraph mark as a character, so the last valid position is one less
    // than the count: "abc" counts 4 and allows 0 to 3, and an empty text counts 1 and allows 0.
    cursor.setPosition(qBound(0, Position, mePdfText->document()->characterCount() - 1));
    cursor.movePosition(QTextCursor::StartOfBlock);
    // A block is one line of the PDF text, as ShowText joins the lines with line feeds. KeepAnchor
    // leaves the anchor at the line's start, so the move selects the line.
    cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    mePdfText->setTextCursor(cursor);
}

QString TAddFromPdfDialog::SelectedText() const
{
    // QTextCursor::selectedText would separate lines with Unicode paragraph separators; going
    // through the fragment gives ordinary line feeds.
    return mePdfText->textCursor().selection().toPlainText();
}

// Gives the selected text to one field. Title, authors and DOI among others are replaced, while
// stAddAuthors appends: "Smith" in the box and "Jones" to add become "Smith and Jones".
void TAddFromPdfDialog::ApplySelection(TSelectionTarget Target)
{
    const QString text = SelectedText();
    switch (Target) {
    case stTitle:
        edTitle->setText(JoinLines(text));
        edTitle->setCursorPosition(0);
        break;
    case stAuthors:
        edAuthors->setText(AuthorsFromText(text));
        edAuthors->setCursorPosition(0);
        break;
    case stAddAuthors: {
        const QString more = AuthorsFromText(text);
        const QString authors = edAuthors->text().trimmed();
        // Names added to an empty box start it; no "and" stands before the first name.
        edAuthors->setText(authors.isEmpty() ? more : authors + u" and "_s + more);
        edAuthors->setCursorPosition(0);
        break;
    }
    case stDoi:
        edDoi->setText(text);
        break;
    case stYear:
        edYear->setText(text);
        break;
    case stAbstract:
        meAbstract->setPlainText(JoinLines(text));
        break;
    }
    // The selection is removed once used; otherwise the next plain click could still find one and
    // open the menu again.
    QTextCursor cursor = mePdfText->textCursor();
    cursor.clearSelection();
    mePdfText->setTextCursor(cursor);
}

// Makes the mouse enough for filling fields: a double click selects the whole line, and releasing
// the left button over a selection offers the menu.
bool TAddFromPdfDialog::eventFilter(QObject *Watched, QEvent *Event)
{
    if (Watched == mePdfText->viewport()) {
        if (Event->type() == QEvent::MouseButtonDblClick) {
            auto *mouse = static_cast<QMouseEvent *>(Event);
            SelectLineAt(mePdfText->cursorForPosition(mouse->position().toPoint()).position());
            // The double click is consumed, since the text widget would otherwise select the
            // single word under the pointer in place of the line.
            return true;
        }
        if (Event->type() == QEvent::MouseButtonRelease &&
            static_cast<QMouseEvent *>(Event)->button() == Qt::LeftButton) {
            // The text finishes its selection first; then the menu is offered below the pointer.
            const QPoint at = static_cast<QMouseEvent *>(Event)->globalPosition().toPoint() + QPoint(0, 10);
            // The filter sees the release before the text widget does. The queued call runs after
            // that event is finished, when the selection is up to date; the position is copied
            // because the event object no longer exists by then.
            QMetaObject::invokeMethod(
                this,
                [this, at] {
                    if (mePdfText->textCursor().hasSelection())
                        pmText->popup(at);
                },
                Qt::QueuedConnection);
        }
    }
    return TDialogBase::eventFilter(Watched, Event);
}
