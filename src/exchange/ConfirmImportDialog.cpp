/*
 * Asks what to do with an imported entry that resembles an existing one. Execute fills two
 * matching columns of fields, runs the dialog and returns the answer passed to done(), which is a
 * TImportChoice value and not the usual accepted or rejected. The copy buttons merely move text
 * from the right fields to the left ones. The imported entry itself changes in WriteBack, which
 * runs after add or replace; the existing entry is taken as const and just read.
 */
#include "exchange/ConfirmImportDialog.h"

#include "bibdata/BibItem.h"
#include "exchange/core/BibImport.h"

#include <QBoxLayout>
#include <QFormLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

TConfirmImportDialog::TConfirmImportDialog(QWidget *parent) : TDialogBase(parent)
{
    setObjectName(QStringLiteral("ConfirmImportDialog"));
    laHeading = new QLabel(this);
    laHeading->setWordWrap(true);
    QFont bold = laHeading->font();
    bold.setBold(true);
    laHeading->setFont(bold);
    laStatus = new QLabel(this);

    // The left side is the one that can be edited and is the source for WriteBack.
    Imported = MakeSide(true);
    Original = MakeSide(false);

    btnCopyAuthor = new QPushButton(this);
    btnCopyTitle = new QPushButton(this);
    btnCopyJournal = new QPushButton(this);
    btnCopyNumbers = new QPushButton(this);
    auto *copies = new QVBoxLayout();
    copies->addStretch(1);
    // Push buttons in a dialog are auto-default unless told otherwise and would take Enter when
    // focused. Switched off here and for the other answers, Enter stays with bbtAdd.
    for (QPushButton *b : {btnCopyAuthor, btnCopyTitle, btnCopyJournal, btnCopyNumbers}) {
        b->setAutoDefault(false);
        copies->addWidget(b);
    }
    copies->addStretch(1);

    auto *sides = new QHBoxLayout();
    sides->addWidget(Imported.Group, 1);
    sides->addLayout(copies);
    sides->addWidget(Original.Group, 1);

    bbtAdd = new QPushButton(this);
    bbtAdd->setDefault(true);
    bbtReplace = new QPushButton(this);
    bbtSkip = new QPushButton(this);
    bbtCancel = new QPushButton(this);
    for (QPushButton *b : {bbtReplace, bbtSkip, bbtCancel})
        b->setAutoDefault(false);
    auto *buttons = new QHBoxLayout();
    buttons->addWidget(laStatus, 1);
    for (QPushButton *b : {bbtAdd, bbtReplace, bbtSkip, bbtCancel})
        buttons->addWidget(b);

    auto *top = new QVBoxLayout(this);
    top->addWidget(laHeading);
    top->addLayout(sides, 1);
    top->addLayout(buttons);
    setMinimumSize(960, 330);

    connect(btnCopyAuthor, &QPushButton::clicked, this,
            [this] { Imported.edAuthor->setText(Original.edAuthor->text()); });
    connect(btnCopyTitle, &QPushButton::clicked, this,
            [this] { Imported.edTitle->setText(Original.edTitle->text()); });
    connect(btnCopyJournal, &QPushButton::clicked, this,
            [this] { Imported.edJournal->setText(Original.edJournal->text()); });
    connect(btnCopyNumbers, &QPushButton::clicked, this, [this] {
        Imported.edVolume->setText(Original.edVolume->text());
        Imported.edPages->setText(Original.edPages->text());
        Imported.edYear->setText(Original.edYear->text());
    });
    // The value given to done() becomes the result of the modal run, so Execute can tell the four
    // answers apart.
    connect(bbtAdd, &QPushButton::clicked, this, [this] { done(icAdd); });
    connect(bbtReplace, &QPushButton::clicked, this, [this] { done(icReplace); });
    connect(bbtSkip, &QPushButton::clicked, this, [this] { done(icSkip); });
    connect(bbtCancel, &QPushButton::clicked, this, [this] { done(icCancel); });
    // Sets the texts of widgets on both sides, so it has to come after all of them have been
    // created.
    Retranslate();
}

// Builds the same form for either side; the sides differ just in whether the edits are read-only.
// The widgets belong to the group box and the group box to the dialog, so the returned struct
// holds plain pointers and can be copied freely.
TConfirmImportDialog::TSide TConfirmImportDialog::MakeSide(bool Editable)
{
    TSide s;
    s.Group = new QGroupBox(this);
    auto *form = new QFormLayout(s.Group);
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    s.laType = new QLabel(s.Group);
    form->addRow(s.laType);
    // Takes the pointers by reference so that the new widgets land in s. The order of the calls
    // below is the order of the rows on screen.
    const auto row = [&](QLabel *&label, QLineEdit *&edit) {
        label = new QLabel(s.Group);
        edit = new QLineEdit(s.Group);
        edit->setReadOnly(!Editable);
        edit->setMinimumWidth(250);
        label->setBuddy(edit);
        form->addRow(label, edit);
    };
    row(s.laAuthor, s.edAuthor);
    row(s.laTitle, s.edTitle);
    row(s.laYear, s.edYear);
    row(s.laJournal, s.edJournal);
    row(s.laVolume, s.edVolume);
    row(s.laPages, s.edPages);
    return s;
}

void TConfirmImportDialog::Retranslate()
{
    setWindowTitle(tr("Confirm import"));
    laHeading->setText(tr("The imported entry is similar to an existing entry in the original Bib-Tex file"));
    Imported.Group->setTitle(tr("Imported data set"));
    // The title contains the position of the existing entry, which is why Execute calls
    // Retranslate again for each entry.
    Original.Group->setTitle(tr("Original data set") + QStringLiteral(" (%1)").arg(FOrgPosition));
    for (TSide *s : {&Imported, &Original}) {
        s->laAuthor->setText(tr("Author:"));
        s->laTitle->setText(tr("Title:"));
        s->laYear->setText(tr("Year:"));
        s->laJournal->setText(tr("Journal:"));
        s->laVolume->setText(tr("Volume:"));
        s->laPages->setText(tr("Page:"));
    }
    btnCopyAuthor->setText(tr("Replace imported author"));
    btnCopyTitle->setText(tr("Replace imported Title"));
    btnCopyJournal->setText(tr("Replace imported journal"));
    btnCopyNumbers->setText(tr("Replace imported volume, pages and year"));
    bbtAdd->setText(tr("Add to original data"));
    bbtReplace->setText(tr("Replace original data"));
    bbtSkip->setText(tr("Skip"));
    bbtCancel->setText(tr("Cancel"));
}

void TConfirmImportDialog::Fill(TSide &Side, const TBibItem &Item)
{
    // Journal, volume and pages are shown for articles alone. For other types they are emptied
    // too, so that no value of the previously shown entry lingers in a hidden field.
    const bool article = Item.EntryType == etArticle;
    Side.laType->setText(EntryTypeNames[size_t(Item.EntryType)]);
    Side.edAuthor->setText(Item.GetField(QStringLiteral("author")));
    Side.edTitle->setText(Item.GetTitle());
    Side.edYear->setText(Item.GetField(QStringLiteral("year")));
    Side.edJournal->setText(article ? Item.GetJournal() : QString());
    Side.edVolume->setText(article ? Item.GetField(QStringLiteral("volume")) : QString());
    Side.edPages->setText(article ? Item.GetField(QStringLiteral("pages")) : QString());
    for (QWidget *w : std::initializer_list<QWidget *>{Side.laJournal, Side.edJournal, Side.laVolume,
                                                       Side.edVolume, Side.laPages, Side.edPages})
        w->setVisible(article);
    // setText leaves the cursor at the end, which would scroll a long text to its tail; position 0
    // shows its beginning.
    for (QLineEdit *e : {Side.edAuthor, Side.edTitle, Side.edJournal})
        e->setCursorPosition(0);
}

void TConfirmImportDialog::WriteBack(TBibItem &Item) const
{
    Item.SetField(QStringLiteral("author"), Imported.edAuthor->text().trimmed());
    Item.SetField(QStringLiteral("title"), Imported.edTitle->text().trimmed());
    Item.SetField(QStringLiteral("year"), Imported.edYear->text().trimmed());
    // The same condition as in Fill. For other types these fields are hidden and blank, and
    // writing them would replace stored values with empty texts.
    if (Item.EntryType == etArticle) {
        Item.SetField(QStringLiteral("journal"), Imported.edJournal->text().trimmed());
        Item.SetField(QStringLiteral("volume"), Imported.edVolume->text().trimmed());
        Item.SetField(QStringLiteral("pages"), Imported.edPages->text().trimmed());
    }
}

int TConfirmImportDialog::Execute(int Total, int Count, TBibItem &BrNew, const TBibItem &BrOrg)
{
    // Must be set before Retranslate, which puts it in the group title: index 0 shows as "(1)".
    FOrgPosition = BrOrg.Index + 1;
    Retranslate();
    // The arguments replace the lowest marker first, so Count 2 and Total 5 read "Data set 2 from
    // 5".
    laStatus->setText(tr("Data set %1 from %2").arg(Count).arg(Total));
    Fill(Imported, BrNew);
    Fill(Original, BrOrg);
    setResult(icCancel);
    // The same dialog can serve several entries in a row, so the focus is put back on the add
    // button for each.
    bbtAdd->setFocus();
    Place(QPoint(-1, -1));
    const int choice = RunModal();
    // Skip and cancel leave BrNew as it was, whatever has been typed or copied into the left
    // fields.
    if (choice == icAdd || choice == icReplace)
        WriteBack(BrNew);
    return choice;
}

// QDialog calls this when the window is closed; the base version would end with QDialog::Rejected
// instead of one of the import answers.
void TConfirmImportDialog::reject()
{
    done(icCancel);
}

void TConfirmImportDialog::keyPressEvent(QKeyEvent *event)
{
    // Plain Escape is caught before QDialog sees it, which would call reject() and so cancel the
    // whole import instead of skipping one entry. Escape with a modifier goes on to the base
    // class.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        done(icSkip);
        return;
    }
    TDialogBase::keyPressEvent(event);
}
