/*
 * Runs one modal dialog for creating a new entry, with two entry points: GetJournal for articles
 * and GetTitle for the other types. Each sets FType first, resets the boxes through ClearBoxes,
 * turns the page stack to its own page and, once accepted, fills the caller's TBibItem from the
 * boxes. The caller's item, author list and last journal are written only after acceptance, so a
 * cancelled run leaves them as they were. In between, button handlers rewrite the author and title
 * boxes, and UpdateOk ties OK to a chosen journal for articles.
 */
#include "entrypages/NewEntryDialog.h"

#include "bibdata/BibItem.h"
#include "bibdata/JournalList.h"
#include "entrypages/core/RefPanel.h"

#include <QClipboard>
#include <QComboBox>
#include <QDate>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <algorithm>

TNewEntryDialog::TNewEntryDialog(QWidget *parent) : TDialogBase(parent)
{
    setObjectName(QStringLiteral("NewEntryDialog"));
    // The paste commands read the clipboard only through this replaceable function. Without a
    // clipboard object it yields an empty string, which they take as nothing to paste.
    ClipboardText = [] {
        const QClipboard *clip = QGuiApplication::clipboard();
        return clip ? clip->text() : QString();
    };

    // ---- authors
    FAuthorLabel = new QLabel(this);
    meAuthor = new QPlainTextEdit(this);
    // Tab moves on to the next control instead of putting a tab character among the names.
    meAuthor->setTabChangesFocus(true);
    meAuthor->setFixedHeight(meAuthor->fontMetrics().lineSpacing() * 3 + 12);
    FAuthorLabel->setBuddy(meAuthor);
    FPickerLabel = new QLabel(this);
    cbAuthor = new QComboBox(this);
    // With the size policy below, the width follows this character count and not the longest name,
    // so a long author list can't stretch the dialog.
    cbAuthor->setMinimumContentsLength(24);
    cbAuthor->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    FPickerLabel->setBuddy(cbAuthor);
    btnAuthorList = new QPushButton(this);
    btnRemoveLast = new QPushButton(this);
    btnRemoveAll = new QPushButton(this);
    btnPasteAuthors = new QPushButton(this);

    // ---- title and year
    FTitleLabel = new QLabel(this);
    edTitle = new QLineEdit(this);
    FTitleLabel->setBuddy(edTitle);
    btnPasteTitle = new QPushButton(this);
    FYearLabel = new QLabel(this);
    seYear = new QSpinBox(this);
    seYear->setRange(1900, 2100);
    // The arrows jump five years, so 2020 goes to 2025; the years between are typed in.
    seYear->setSingleStep(5);
    FYearLabel->setBuddy(seYear);

    // ---- article page
    tsArticle = new QWidget(this);
    // The three buttons share this parent, which makes them exclusive: checking one unchecks the
    // others. Status and SetStatus rely on that.
    rgStatus = new QGroupBox(tsArticle);
    rbSubmitted = new QRadioButton(rgStatus);
    rbInPrint = new QRadioButton(rgStatus);
    rbPublished = new QRadioButton(rgStatus);
    auto *statusLayout = new QHBoxLayout(rgStatus);
    for (QRadioButton *rb : {rbSubmitted, rbInPrint, rbPublished})
        statusLayout->addWidget(rb);
    FJournalLabel = new QLabel(tsArticle);
    cbJournals = new QComboBox(tsArticle);
    cbJournals->setMinimumContentsLength(30);
    cbJournals->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    FJournalLabel->setBuddy(cbJournals);
    laVolume = new QLabel(tsArticle);
    edVolume = new QLineEdit(tsArticle);
    laVolume->setBuddy(edVolume);
    laPage = new QLabel(tsArticle);
    edPage = new QLineEdit(tsArticle);
    laPage->setBuddy(edPage);
    btnEditJournals = new QPushButton(tsArticle);
    auto *article = new QGridLayout(tsArticle);
    article->setContentsMargins(0, 0, 0, 0);
    article->addWidget(rgStatus, 0, 0, 1, 4);
    article->addWidget(FJournalLabel, 1, 0);
    article->addWidget(cbJournals, 1, 1, 1, 3);
    article->addWidget(laVolume, 2, 0);
    article->addWidget(edVolume, 2, 1);
    article->addWidget(laPage, 2, 2);
    article->addWidget(edPage, 2, 3);
    article->addWidget(btnEditJournals, 3, 0, 1, 4, Qt::AlignLeft);
    // The empty row below the controls takes the spare height, keeping them together at the top
    // when the stack is taller than this page needs.
    article->setRowStretch(4, 1);

    // ---- page of the other types
    tsOther = new QWidget(this);
    laField1 = new QLabel(tsOther);
    edField1 = new QLineEdit(tsOther);
    laField1->setBuddy(edField1);
    laField2 = new QLabel(tsOther);
    edField2 = new QLineEdit(tsOther);
    laField2->setBuddy(edField2);
    laIsbn = new QLabel(tsOther);
    edIsbn = new QLineEdit(tsOther);
    laIsbn->setBuddy(edIsbn);
    auto *other = new QGridLayout(tsOther);
    other->setContentsMargins(0, 0, 0, 0);
    other->addWidget(laField1, 0, 0);
    other->addWidget(edField1, 0, 1);
    other->addWidget(laField2, 1, 0);
    other->addWidget(edField2, 1, 1);
    other->addWidget(laIsbn, 2, 0);
    other->addWidget(edIsbn, 2, 1);
    other->setRowStretch(3, 1);

    pcSource = new QStackedWidget(this);
    pcSource->addWidget(tsArticle);
    pcSource->addWidget(tsOther);

    // ---- the whole
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(FAuthorLabel);
    layout->addWidget(meAuthor);
    auto *picker = new QHBoxLayout();
    picker->addWidget(FPickerLabel);
    picker->addWidget(cbAuthor, 1);
    picker->addWidget(btnAuthorList);
    layout->addLayout(picker);
    auto *authorButtons = new QHBoxLayout();
    authorButtons->addWidget(btnRemoveLast);
    authorButtons->addWidget(btnRemoveAll);
    authorButtons->addStretch(1);
    authorButtons->addWidget(btnPasteAuthors);
    layout->addLayout(authorButtons);
    layout->addWidget(FTitleLabel);
    auto *title = new QHBoxLayout();
    title->addWidget(edTitle, 1);
    title->addWidget(btnPasteTitle);
    layout->addLayout(title);
    auto *year = new QHBoxLayout();
    year->addWidget(FYearLabel);
    year->addWidget(seYear);
    year->addStretch(1);
    layout->addLayout(year);
    layout->addWidget(pcSource);
    // This creates btnOK, which UpdateOk dereferences, so it has to come before anything that can
    // call UpdateOk.
    layout->addLayout(MakeOkCancelRow(btnOK, btnCancel));

    // The activated signal comes from a user's pick only, so the handler can set the index back to
    // -1 without calling itself again.
    connect(cbAuthor, &QComboBox::activated, this, &TNewEntryDialog::cbAuthorSelect);
    connect(btnRemoveLast, &QPushButton::clicked, this, &TNewEntryDialog::btnRemoveLastClick);
    connect(btnRemoveAll, &QPushButton::clicked, this, &TNewEntryDialog::btnRemoveAllClick);
    connect(btnPasteAuthors, &QPushButton::clicked, this, &TNewEntryDialog::btnPasteAuthorsClick);
    connect(btnPasteTitle, &QPushButton::clicked, this, &TNewEntryDialog::btnPasteTitleClick);
    connect(btnAuthorList, &QPushButton::clicked, this, &TNewEntryDialog::btnAuthorListClick);
    connect(btnEditJournals, &QPushButton::clicked, this, &TNewEntryDialog::btnEditJournalsClick);
    // One change of status toggles two buttons, the old one off and the new one on, so the handler
    // may run twice. It only rereads the status, and the last run sees the final choice.
    for (QRadioButton *rb : {rbSubmitted, rbInPrint, rbPublished})
        connect(rb, &QRadioButton::toggled, this, [this] { rgStatusClick(); });
    connect(cbJournals, &QComboBox::currentIndexChanged, this, [this] { UpdateOk(); });

    // Comes last because it sets texts on the widgets created above and would meet null pointers
    // earlier.
    Retranslate();
}

void TNewEntryDialog::Retranslate()
{
    setWindowTitle(Caption());
    FAuthorLabel->setText(tr("Authors:"));
    FPickerLabel->setText(tr("List of authors:"));
    // Shows only while no item is current, the state that FillAuthorPicker and cbAuthorSelect
    // restore.
    cbAuthor->setPlaceholderText(tr("Select and add new author"));
    cbAuthor->setToolTip(tr("Select and add new author"));
    btnAuthorList->setText(tr("Edit list of authors"));
    btnRemoveLast->setText(tr("Remove last author"));
    btnRemoveAll->setText(tr("Remove all authors"));
    btnPasteAuthors->setText(tr("Insert text from clipboard"));
    btnPasteTitle->setText(tr("Insert text from clipboard"));
    FTitleLabel->setText(tr("Title"));
    FYearLabel->setText(tr("Year:"));
    rbSubmitted->setText(tr("Submitted to"));
    rbInPrint->setText(tr("In print at"));
    rbPublished->setText(tr("Published by"));
    FJournalLabel->setText(tr("Journal:"));
    laVolume->setText(tr("Volume:"));
    laPage->setText(tr("Page:"));
    btnEditJournals->setText(tr("Edit list of journals"));
    laIsbn->setText(tr("ISBN:"));
    ShowSourceBoxes();
}

QString TNewEntryDialog::Caption() const
{
    if (FType == etArticle)
        return tr("New Article");
    return tr("New %1").arg(EntryTypeDisplayName(FType));
}

// ---------------------------------------------------------------- entry points

bool TNewEntryDialog::GetJournal(const QPoint &Pos, bool AlignBottom, bool TexStyle, QStringList &Authors,
                                 const TJournalList &Journals, QString &LastJournal, TBibItem &Item)
{
    // Set before the steps below, since Caption and UpdateOk decide by it.
    FType = etArticle;
    // Borrowed for the length of the modal run, so that btnEditJournalsClick can reach the list;
    // it is reset before returning.
    FJournals = &Journals;
    ClearBoxes(TexStyle, Authors);
    setWindowTitle(Caption());
    pcSource->setCurrentWidget(tsArticle);
    FillJournals(Journals.FindLongName(LastJournal));
    // Called directly because ClearBoxes triggers it only if the status really changes; when
    // "Submitted" is already checked, no signal comes.
    rgStatusClick();
    Place(Pos, AlignBottom);
    meAuthor->setFocus();
    // The journal is tested again besides the disabled OK button, because the index is used below
    // to fetch the journal and must not be -1.
    const bool ok = RunModal() == QDialog::Accepted && ChosenJournal() >= 0;
    FJournals = nullptr;
    if (!ok)
        return false;
    // Still valid after FJournals is reset, as the index is stored in the combo box item itself.
    const int journal = ChosenJournal();
    // Switching the status only hides the volume and page boxes; their text is kept and passed
    // along with whatever status is chosen.
    FillNewArticle(Item, Input(), Status(), Journals.GetJournal(journal), journal, edVolume->text(),
                   edPage->text());
    LastJournal = Journals.GetJournal(journal).Long;
    Authors = FAuthors;
    return true;
}

// Meant for types other than etArticle: with that type UpdateOk would make OK depend on a journal
// box this page doesn't show.
bool TNewEntryDialog::GetTitle(const QPoint &Pos, bool AlignBottom, bool TexStyle, QStringList &Authors,
                               TEntryType Type, TBibItem &Item)
{
    FType = Type;
    FJournals = nullptr;
    ClearBoxes(TexStyle, Authors);
    setWindowTitle(Caption());
    pcSource->setCurrentWidget(tsOther);
    ShowSourceBoxes();
    // An earlier article run may have left OK disabled; for this type it becomes enabled again.
    UpdateOk();
    Place(Pos, AlignBottom);
    meAuthor->setFocus();
    if (RunModal() != QDialog::Accepted)
        return false;
    // Stored first, since FillNewOther gets no type argument of its own.
    Item.EntryType = Type;
    FillNewOther(Item, Input(), edField1->text(), edField2->text(), edIsbn->text());
    Authors = FAuthors;
    return true;
}

// ---------------------------------------------------------------- steps

void TNewEntryDialog::ClearBoxes(bool TexStyle, const QStringList &Authors)
{
    FTexStyle = TexStyle;
    // A working copy: edits made during the run reach the caller's list only on OK.
    FAuthors = Authors;
    FillAuthorPicker();
    // The list dialogs are the window's; without them their buttons would do nothing.
    btnAuthorList->setVisible(bool(OnEditAuthors));
    btnEditJournals->setVisible(bool(OnEditJournals));
    for (QLineEdit *e : {edTitle, edVolume, edPage, edField1, edField2, edIsbn})
        e->clear();
    meAuthor->clear();
    SetStatus(nsSubmitted);
    seYear->setValue(QDate::currentDate().year());
}

void TNewEntryDialog::FillAuthorPicker()
{
    cbAuthor->clear();
    cbAuthor->addItems(FAuthors);
    cbAuthor->setCurrentIndex(-1);
}

void TNewEntryDialog::FillJournals(int Select)
{
    // Clearing and refilling would otherwise signal index changes and run UpdateOk on a
    // half-filled list; it runs once at the end instead.
    const QSignalBlocker block(cbJournals);
    cbJournals->clear();
    if (FJournals) {
        for (const auto &[name, index] : JournalPickerItems(*FJournals, false))
            cbJournals->addItem(name, index);
    }
    // Select is a journal index, not a row: if journal 7 stands in the third row, row 2 becomes
    // current. A journal that isn't among the items gives -1, hence no choice.
    cbJournals->setCurrentIndex(Select >= 0 ? cbJournals->findData(Select) : -1);
    UpdateOk();
}

void TNewEntryDialog::ShowSourceBoxes()
{
    const TSourceBoxes boxes = NewEntrySourceBoxes(FType);
    // A box without a label text gets an empty one, as Label may be null. The text is translated
    // here, at run time, because it depends on the entry type.
    auto show = [](QLabel *Label, QLineEdit *Edit, const TSourceBox &Box) {
        Label->setVisible(Box.Shown());
        Edit->setVisible(Box.Shown());
        Label->setText(Box.Label ? tr(Box.Label) : QString());
    };
    show(laField1, edField1, boxes.First);
    show(laField2, edField2, boxes.Second);
    laIsbn->setVisible(boxes.IsbnShown);
    edIsbn->setVisible(boxes.IsbnShown);
}

void TNewEntryDialog::UpdateOk()
{
    // Every new article needs a journal of the list: its key and folder come from it.
    btnOK->setEnabled(FType != etArticle || ChosenJournal() >= 0);
}

TNewEntryInput TNewEntryDialog::Input() const
{
    TNewEntryInput in;
    in.Authors = meAuthor->toPlainText();
    in.Title = edTitle->text();
    in.Year = seYear->value();
    return in;
}

TNewStatus TNewEntryDialog::Status() const
{
    if (rbPublished->isChecked())
        return nsPublished;
    if (rbInPrint->isChecked())
        return nsInPrint;
    return nsSubmitted;
}

// Checking the button that is already checked emits nothing, so callers can't count on
// rgStatusClick running.
void TNewEntryDialog::SetStatus(TNewStatus Status)
{
    (Status == nsPublished ? rbPublished : Status == nsInPrint ? rbInPrint : rbSubmitted)->setChecked(true);
}

int TNewEntryDialog::ChosenJournal() const
{
    // With nothing selected the data is invalid, and toInt would turn it into 0, which is a usable
    // journal index; hence the explicit -1.
    const QVariant data = cbJournals->currentData();
    return data.isValid() ? data.toInt() : -1;
}

// ---------------------------------------------------------------- commands

void TNewEntryDialog::cbAuthorSelect(int Index)
{
    if (Index >= 0 && Index < cbAuthor->count())
        meAuthor->setPlainText(AppendAuthor(meAuthor->toPlainText(), cbAuthor->itemText(Index), FTexStyle));
    // The picker offers the next name afresh.
    cbAuthor->setCurrentIndex(-1);
}

void TNewEntryDialog::btnRemoveLastClick()
{
    // Works on the box's current text, so a name typed by hand can be removed as well as a picked
    // one.
    meAuthor->setPlainText(RemoveLastAuthor(meAuthor->toPlainText()));
}

void TNewEntryDialog::btnRemoveAllClick()
{
    meAuthor->clear();
}

void TNewEntryDialog::btnPasteAuthorsClick()
{
    const QString clip = ClipboardText ? ClipboardText() : QString();
    if (clip.isEmpty())
        return;
    meAuthor->setPlainText(AppendClipboardAuthors(meAuthor->toPlainText(), clip, FTexStyle));
}

void TNewEntryDialog::btnPasteTitleClick()
{
    QString clip = ClipboardText ? ClipboardText() : QString();
    // A title copied from a PDF breaks where its lines did; a field holds one line.
    clip.replace(QLatin1String("\r\n"), QLatin1String(" "));
    // Runs after the pair is replaced, so "A\r\nB" becomes "A B" with one space; replacing the
    // single characters first would leave two.
    clip.replace(QLatin1Char('\n'), QLatin1Char(' '));
    clip.replace(QLatin1Char('\r'), QLatin1Char(' '));
    // Inserting goes in at the cursor and replaces a selection, so an empty clipboard must be
    // skipped or it would delete the selected text.
    if (!clip.isEmpty())
        edTitle->insert(clip);
}

void TNewEntryDialog::btnAuthorListClick()
{
    if (!OnEditAuthors)
        return;
    // The callback edits a copy, so if it returns false, FAuthors and the picker stay unchanged.
    QStringList list = FAuthors;
    if (!OnEditAuthors(list))
        return;
    FAuthors = list;
    FillAuthorPicker();
}

void TNewEntryDialog::btnEditJournalsClick()
{
    if (!OnEditJournals || !FJournals)
        return;
    const int chosen = ChosenJournal();
    // The name is copied before the callback runs, because afterwards the old index may point to
    // another journal or to none.
    const QString chosenName = chosen >= 0 ? FJournals->GetJournal(chosen).Long : QString();
    if (!OnEditJournals())
        return;
    // Positions may have moved: the choice is found again by its name.
    FillJournals(chosenName.isEmpty() ? -1 : FJournals->FindLongName(chosenName));
}

void TNewEntryDialog::rgStatusClick()
{
    const bool published = Status() == nsPublished;
    // The element type is spelled out because labels and line edits have different pointer types,
    // from which none could be deduced.
    for (QWidget *w : std::initializer_list<QWidget *>{laVolume, edVolume, laPage, edPage})
        w->setVisible(published);
}
