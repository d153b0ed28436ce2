/*
 * Edits a list of journals on a copy held by FEditor, with one journal's properties shown in the
 * fields. Execute loads the copy, shows the first row and gives the copy back after OK. FEditor
 * translates between rows, which are sorted, and journal positions, and since a change can move a
 * row, its methods return the new row for FillRows to select. LastIndex names the row the fields
 * belong to, the modified flags of the fields tell whether there are edits not yet taken over, and
 * Changed tells whether the copy has changes not yet saved.
 */
#include "lists/JournalDialog.h"

#include "widgets/Prompter.h"

#include <QBoxLayout>
#include <QFileInfo>
#include <QFormLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpressionValidator>

TJournalDialog::TJournalDialog(TPrompter *Prompter, QWidget *parent)
    : TDialogBase(parent), FPrompter(Prompter)
{
    laFile = new QLabel(this);
    laFile->setTextInteractionFlags(Qt::TextSelectableByMouse);
    laJournals = new QLabel(this);
    lbJournals = new QListWidget(this);
    lbJournals->setMinimumWidth(300);
    laJournals->setBuddy(lbJournals);

    edAbbrev = new QLineEdit(this);
    // Three letters or digits, a fourth optional; stored upper case and filled up with "_".
    edAbbrev->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[A-Za-z0-9]{0,4}")), edAbbrev));
    edAbbrev->setMaximumWidth(80);
    // textEdited is emitted for typing but not for setText, so the handler does not call itself.
    // setText moves the cursor to the end and clears the modified flag; both are put back, or
    // typing in the middle would jump to the end and FieldsModified would miss the edit.
    connect(edAbbrev, &QLineEdit::textEdited, this, [this](const QString &t) {
        const int cursor = edAbbrev->cursorPosition();
        edAbbrev->setText(t.toUpper());
        edAbbrev->setCursorPosition(cursor);
        edAbbrev->setModified(true);
    });
    laAbbrevNote = new QLabel(this);
    laAbbrevNote->setWordWrap(true);
    edLong = new QLineEdit(this);
    edShort = new QLineEdit(this);
    edArtLink = new QLineEdit(this);
    edJournalLink = new QLineEdit(this);
    edTitLine = new QLineEdit(this);
    edAutLine = new QLineEdit(this);
    for (QLineEdit *e : {edTitLine, edAutLine}) {
        // The validator allows an empty box as an intermediate state; Fields reads that as 0.
        e->setValidator(new QIntValidator(0, 9999, e));
        e->setMaximumWidth(80);
    }
    laAbbrev = new QLabel(this);
    laLong = new QLabel(this);
    laShort = new QLabel(this);
    laArtLink = new QLabel(this);
    laJournalLink = new QLabel(this);
    laTitLine = new QLabel(this);
    laAutLine = new QLabel(this);
    laAbbrev->setBuddy(edAbbrev);
    laLong->setBuddy(edLong);
    laShort->setBuddy(edShort);
    laArtLink->setBuddy(edArtLink);
    laJournalLink->setBuddy(edJournalLink);
    laTitLine->setBuddy(edTitLine);
    laAutLine->setBuddy(edAutLine);

    auto *abbrevRow = new QHBoxLayout();
    abbrevRow->addWidget(edAbbrev);
    abbrevRow->addWidget(laAbbrevNote, 1);
    auto *lines = new QHBoxLayout();
    lines->addWidget(edTitLine);
    lines->addSpacing(12);
    lines->addWidget(laAutLine);
    lines->addWidget(edAutLine);
    lines->addStretch(1);
    auto *form = new QFormLayout();
    form->addRow(laAbbrev, abbrevRow);
    form->addRow(laLong, edLong);
    form->addRow(laShort, edShort);
    form->addRow(laArtLink, edArtLink);
    form->addRow(laJournalLink, edJournalLink);
    form->addRow(laTitLine, lines);

    btnAdd = new QPushButton(this);
    btnChange = new QPushButton(this);
    btnRemove = new QPushButton(this);
    btnClear = new QPushButton(this);
    btnSaveAs = new QPushButton(this);
    auto *commands = new QHBoxLayout();
    for (QPushButton *b : {btnAdd, btnChange, btnRemove, btnClear})
        commands->addWidget(b);
    commands->addStretch(1);

    auto *right = new QVBoxLayout();
    right->addLayout(form);
    right->addLayout(commands);
    right->addStretch(1);
    auto *left = new QVBoxLayout();
    left->addWidget(laJournals);
    left->addWidget(lbJournals, 1);
    auto *middle = new QHBoxLayout();
    middle->addLayout(left);
    middle->addLayout(right, 1);

    auto *bottom = MakeOkCancelRow(btnOk, btnCancel);
    bottom->insertWidget(0, btnSaveAs);
    // "OK" asks the closing question first.
    disconnect(btnOk, &QPushButton::clicked, this, &QDialog::accept);
    // With the direct connection to accept still in place, the dialog would be accepted before the
    // question is asked.
    connect(btnOk, &QPushButton::clicked, this, &TJournalDialog::btnOkClick);

    auto *top = new QVBoxLayout(this);
    top->addWidget(laFile);
    top->addLayout(middle, 1);
    top->addLayout(bottom);
    setMinimumSize(780, 420);

    connect(lbJournals, &QListWidget::itemClicked, this,
            [this](QListWidgetItem *item) { lbJournalsClick(lbJournals->row(item)); });
    // Keyboard moves in the list act as clicks.
    connect(lbJournals, &QListWidget::currentRowChanged, this, [this](int row) {
        // A row of -1 means no current row, and a row equal to LastIndex is already shown in the
        // fields, so neither needs handling.
        if (row >= 0 && row != LastIndex)
            lbJournalsClick(row);
    });
    connect(btnAdd, &QPushButton::clicked, this, &TJournalDialog::btnAddClick);
    connect(btnChange, &QPushButton::clicked, this, &TJournalDialog::btnChangeClick);
    connect(btnRemove, &QPushButton::clicked, this, &TJournalDialog::btnRemoveClick);
    connect(btnClear, &QPushButton::clicked, this, &TJournalDialog::btnClearClick);
    connect(btnSaveAs, &QPushButton::clicked, this, &TJournalDialog::btnSaveAsClick);
    Retranslate();
}

void TJournalDialog::Retranslate()
{
    setWindowTitle(tr("Edit journal properties"));
    laJournals->setText(tr("J&ournals:"));
    laAbbrev->setText(tr("&Abbreviation:"));
    laAbbrevNote->setText(tr("The abbreviation must be unique and consist of 3 or 4 characters."));
    laLong->setText(tr("&Long name:"));
    laShort->setText(tr("&Short name:"));
    laArtLink->setText(tr("&Template for article link:"));
    laJournalLink->setText(tr("Link to &journal;"));
    laTitLine->setText(tr("T&itle line:"));
    laAutLine->setText(tr("A&uthors line:"));
    btnAdd->setText(tr("Add &new journal"));
    btnChange->setText(tr("C&hange properties"));
    btnRemove->setText(tr("&Remove journal"));
    btnClear->setText(tr("&Clear fields"));
    btnSaveAs->setText(tr("Save journal list as .."));
}

bool TJournalDialog::Execute(const QPoint &APos, QString &JListName, TJournalList &Journals)
{
    FFileName = JListName;
    laFile->setText(FFileName);
    FEditor.Load(Journals);
    // No row belongs to the fields yet, so edits left from an earlier run cannot be attributed to
    // a journal of the new list.
    LastIndex = -1;
    FillRows(0);
    ShowJournal(FEditor.RowCount() > 0 ? 0 : -1);
    Changed = false;
    // OK stays disabled until SetChanged runs, so a dialog without changes is left by Cancel.
    btnOk->setEnabled(false);
    Place(APos);
    if (RunModal() != QDialog::Accepted)
        return false;
    // Until this point the caller's list and file name are untouched, so cancelling drops all
    // edits to the copy.
    Journals.Assign(FEditor.Journals());
    JListName = FFileName;
    return true;
}

void TJournalDialog::FillRows(int Select)
{
    // Clearing and refilling the list moves its current row. Unblocked, this would call
    // lbJournalsClick in the middle of the rebuild and could ask about the fields. LastIndex is
    // not updated here, so callers must do that afterwards, directly or through ShowJournal.
    const QSignalBlocker block(lbJournals);
    lbJournals->clear();
    for (int r = 0; r < FEditor.RowCount(); ++r)
        lbJournals->addItem(FEditor.RowText(r));
    lbJournals->setCurrentRow(Select);
}

// Shows the journal of a row and makes that row current. It overwrites the fields without asking,
// so edits worth keeping must have been taken over before.
void TJournalDialog::ShowJournal(int Row)
{
    const TJournalItem &j = FEditor.Journals().GetJournal(FEditor.RowJournal(Row));
    edAbbrev->setText(j.Abbrev);
    edLong->setText(j.Long);
    edShort->setText(j.Short);
    edArtLink->setText(j.ArtLink);
    edJournalLink->setText(j.JournalLink);
    // Zero is shown as an empty box, and Fields turns the empty box back into 0. A value of 3
    // appears as "3" and is read back as 3.
    edTitLine->setText(j.TitLine > 0 ? QString::number(j.TitLine) : QString());
    edAutLine->setText(j.AutLine > 0 ? QString::number(j.AutLine) : QString());
    LastIndex = Row;
    {
        const QSignalBlocker block(lbJournals);
        lbJournals->setCurrentRow(Row);
    }
    SetUnmodified();
}

TJournalItem TJournalDialog::Fields() const
{
    TJournalItem j;
    // The abbreviation is not trimmed like the other texts, because its validator lets no spaces
    // in.
    j.Abbrev = edAbbrev->text();
    j.Long = edLong->text().trimmed();
    j.Short = edShort->text().trimmed();
    j.ArtLink = edArtLink->text().trimmed();
    j.JournalLink = edJournalLink->text().trimmed();
    j.TitLine = edTitLine->text().toInt();
    j.AutLine = edAutLine->text().toInt();
    return j;
}

// Relies on the flag that QLineEdit sets when the user types and clears on setText, so texts
// filled in by ShowJournal do not count as edits.
bool TJournalDialog::FieldsModified() const
{
    for (const QLineEdit *e : {edAbbrev, edLong, edShort, edArtLink, edJournalLink, edTitLine, edAutLine})
        if (e->isModified())
            return true;
    return false;
}

void TJournalDialog::SetUnmodified()
{
    for (QLineEdit *e : {edAbbrev, edLong, edShort, edArtLink, edJournalLink, edTitLine, edAutLine})
        e->setModified(false);
}

// To be called after each change to the copy. Saving under a name resets Changed but leaves OK
// enabled, since the caller still has to receive the edited copy.
void TJournalDialog::SetChanged()
{
    Changed = true;
    btnOk->setEnabled(true);
}

void TJournalDialog::lbJournalsClick(int Row)
{
    if (Row < 0 || Row >= FEditor.RowCount())
        return;
    // The journal clicked, by position: taking over the fields may sort the rows anew.
    const int clicked = FEditor.RowJournal(Row);
    // Asked only when there are edits and a row they belong to. If the user declines here or in
    // ChangeRow, ShowJournal below replaces the edits with the clicked journal's data.
    if (FieldsModified() && LastIndex >= 0 &&
        FPrompter->Ask(tr("Accept changes for \"%1\"?").arg(edLong->text())))
        ChangeRow(LastIndex);
    // With rows A, B, C, renaming A to D and clicking B at row 1 gives B, C, D once the change is
    // accepted. B is then at row 0, and using the old row would show C.
    const int row = FEditor.RowOf(clicked);
    ShowJournal(row);
}

void TJournalDialog::btnAddClick()
{
    const TJournalItem fields = Fields();
    int row = -1;
    int existing = -1;
    // Add reports through its two outputs: row is where the new journal is listed, and existing is
    // the position of the journal that already has the abbreviation. On both errors the method
    // returns early, so the fields keep what was typed and can be corrected.
    switch (FEditor.Add(fields, row, existing)) {
    case TJournalEditor::arInvalid:
        FPrompter->ShowError(tr("The abbreviation must be unique and consist of 3 or 4 characters."));
        edAbbrev->setFocus();
        return;
    case TJournalEditor::arDuplicate:
        FPrompter->ShowError(tr("Abbreviations must be unique!\r\n\"%1\" is already used for \"%2\"!")
                                 .arg(edAbbrev->text(), FEditor.Journals().GetJournal(existing).Long));
        return;
    case TJournalEditor::arAdded:
        break;
    }
    // The list must be refilled before ShowJournal, which makes the new row current in it.
    FillRows(row);
    ShowJournal(row);
    SetChanged();
}

bool TJournalDialog::ChangeRow(int Row)
{
    // A negative position means that Row has no journal, so there is nothing to change.
    const int p = FEditor.RowJournal(Row);
    if (p < 0)
        return false;
    // A journal keeps its abbreviation for good. Declining the question leaves the copy and the
    // fields as they are; agreeing continues with the other fields.
    if (FEditor.AbbrevDiffers(Row, edAbbrev->text())) {
        const QString own = FEditor.Journals().GetJournal(p).Abbrev;
        if (!FPrompter->Ask(tr("You cannot change the abbreviation of an existing journal!\r\nDo you want to "
                               "accept other changes to the original abbreviation (%1)?")
                                .arg(own)))
            return false;
        // Must come before Fields() below, which reads the box, so that the original abbreviation
        // is what reaches Change.
        edAbbrev->setText(own);
    }
    const int row = FEditor.Change(Row, Fields());
    FillRows(row);
    // The fields already show this journal, so only its new row is recorded. Without this,
    // LastIndex could point to another journal after a new long name has moved the row.
    LastIndex = row;
    SetUnmodified();
    SetChanged();
    return true;
}

void TJournalDialog::btnChangeClick()
{
    ChangeRow(lbJournals->currentRow());
}

void TJournalDialog::btnRemoveClick()
{
    const int row = lbJournals->currentRow();
    if (row < 0 || row >= FEditor.RowCount())
        return;
    if (!FPrompter->Ask(FEditor.RowText(row) + QStringLiteral("\r\n") + tr("Remove journal from list?")))
        return;
    // Remove returns the row to show next, which is selected in the refilled list and loaded into
    // the fields.
    const int next = FEditor.Remove(row);
    FillRows(next);
    ShowJournal(next);
    SetChanged();
}

void TJournalDialog::btnClearClick()
{
    for (QLineEdit *e : {edAbbrev, edLong, edShort, edArtLink, edJournalLink, edTitLine, edAutLine})
        e->clear();
    // The emptied fields must not count as edits, or a click on another journal would offer to
    // store them in the journal of LastIndex. The copy is not changed; clicking the journal again
    // brings its data back.
    SetUnmodified();
    edAbbrev->setFocus();
}

bool TJournalDialog::WriteList(const QString &FileName)
{
    // Writes the copy in FEditor, not the caller's list. Edits still waiting in the fields are not
    // part of it until Add or Change takes them over.
    TJournalList &list = FEditor.Journals();
    if (list.SaveToFile(FileName))
        return true;
    FPrompter->ShowError(
        tr("Could not write the list of journals to file:\r\n%1\r\n%2").arg(FileName, list.LastError()));
    return false;
}

void TJournalDialog::btnSaveAsClick()
{
    const QString name = FPrompter->SaveFileName(tr("Save journal list as .."),
                                                 tr("Journal list|*.%1|all|*.*").arg(QStringLiteral("csv")),
                                                 QStringLiteral("csv"), FFileName);
    if (name.isEmpty())
        return;
    if (!WriteList(name))
        return;
    // The new name is adopted only after a successful write, so a failure keeps the old name and
    // leaves Changed as it was. Execute passes the name to the caller on OK.
    FFileName = name;
    laFile->setText(FFileName);
    Changed = false;
}

void TJournalDialog::btnOkClick()
{
    // Right after a successful save under a name Changed is false and no question is asked. The
    // dialog is accepted whatever the answer or the outcome of the write, so the caller receives
    // the edited list in each case.
    if (Changed && FPrompter->Ask(tr("Journal data were changed - save to file?")))
        WriteList(FFileName);
    accept();
}
