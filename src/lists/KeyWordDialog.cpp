/*
 * Runs a modal dialog that edits a list of keywords in one of two modes, set by the Prepare method
 * that fills it. FListMode records the mode and decides, through Input(), which of the two text
 * inputs is in use. The commands change FItems first and then let ShowItems rebuild the list
 * widget from it, so a row number in the widget is also an index into FItems. The caller's data is
 * overwritten only after RunModal reports Accepted.
 */
#include "lists/KeyWordDialog.h"

#include "bibdata/TexText.h"
#include "bibdata/TextCompare.h"
#include "lists/core/UserLists.h"
#include "widgets/Prompter.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

TKeyWordDialog::TKeyWordDialog(TPrompter *Prompter, QWidget *parent)
    : TDialogBase(parent), FPrompter(Prompter)
{
    laKeywords = new QLabel(this);
    lbKeywords = new QListWidget(this);
    lbKeywords->setMinimumSize(220, 240);
    laKeywords->setBuddy(lbKeywords);
    laNewKeyword = new QLabel(this);
    cbNewKeyword = new QComboBox(this);
    // lineEdit() returns null until the box is editable, so this must come before the filter loop
    // below and before any use of Input().
    cbNewKeyword->setEditable(true);
    // The box must not insert typed text by itself; btAddKeywordClick does that after trimming the
    // text and checking for duplicates.
    cbNewKeyword->setInsertPolicy(QComboBox::NoInsert);
    cbNewKeyword->setMinimumWidth(200);
    edNewKeyword = new QLineEdit(this);
    for (QLineEdit *e : {cbNewKeyword->lineEdit(), edNewKeyword})
        e->installEventFilter(this);
    btAddKeyword = new QPushButton(this);
    btRemoveKeyword = new QPushButton(this);
    btImport = new QPushButton(this);
    // Push buttons in a QDialog are auto-default, so with focus one of these could take Enter away
    // from the default button.
    for (QPushButton *b : {btAddKeyword, btRemoveKeyword, btImport})
        b->setAutoDefault(false);

    auto *right = new QVBoxLayout();
    right->addWidget(laNewKeyword);
    right->addWidget(cbNewKeyword);
    right->addWidget(edNewKeyword);
    right->addWidget(btAddKeyword);
    right->addWidget(btRemoveKeyword);
    right->addWidget(btImport);
    right->addStretch(1);
    auto *left = new QVBoxLayout();
    left->addWidget(laKeywords);
    left->addWidget(lbKeywords, 1);
    auto *body = new QHBoxLayout();
    body->addLayout(left, 1);
    body->addLayout(right);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(body, 1);
    layout->addLayout(MakeOkCancelRow(btnOK, btnCancel));

    connect(btAddKeyword, &QPushButton::clicked, this, [this] { btAddKeywordClick(); });
    connect(btRemoveKeyword, &QPushButton::clicked, this, [this] { btRemoveKeywordClick(); });
    connect(btImport, &QPushButton::clicked, this, [this] { btImportClick(); });
    // activated comes only from a choice by the user, so filling or resetting the box in
    // PrepareAddKeywords adds no keyword.
    connect(cbNewKeyword, &QComboBox::activated, this, [this](int Item) { cbNewKeywordSelect(Item); });
    connect(lbKeywords, &QListWidget::itemClicked, this,
            [this](QListWidgetItem *Item) { lbKeywordsClick(lbKeywords->row(Item)); });
    // Has to follow the creation of the labels and buttons, because it writes to them without a
    // check.
    Retranslate();
}

void TKeyWordDialog::Retranslate()
{
    laKeywords->setText(tr("&Keywords:"));
    laNewKeyword->setText(tr("&New keyword:"));
    btAddKeyword->setText(tr("&Add keyword"));
    btRemoveKeyword->setText(tr("&Remove keyword"));
    btImport->setText(tr("&Import keywords"));
}

QLineEdit *TKeyWordDialog::Input() const
{
    return FListMode ? edNewKeyword : cbNewKeyword->lineEdit();
}

QString TKeyWordDialog::InputText() const
{
    return Input()->text();
}

void TKeyWordDialog::SetInputText(const QString &Text)
{
    Input()->setText(Text);
}

QString TKeyWordDialog::CommaText() const
{
    return WriteCommaText(FItems);
}

// Rebuilds the widget from FItems, which loses the current row; Row sets it again. A Row outside
// the list, such as -1, leaves no row selected by this call.
void TKeyWordDialog::ShowItems(int Row)
{
    lbKeywords->clear();
    lbKeywords->addItems(FItems);
    if (Row >= 0 && Row < lbKeywords->count())
        lbKeywords->setCurrentRow(Row);
}

void TKeyWordDialog::PrepareAddKeywords(const QPoint &Pos, const QString &Title, const QStringList &Choices,
                                        const QString &Keywords)
{
    FListMode = false;
    FRepName.clear();
    setWindowTitle(Title);
    cbNewKeyword->clear();
    cbNewKeyword->addItems(Choices);
    // Adding items to an empty combo box makes the first one current and shows its text; the input
    // has to start empty instead.
    cbNewKeyword->setCurrentIndex(-1);
    cbNewKeyword->clearEditText();
    cbNewKeyword->show();
    edNewKeyword->hide();
    laNewKeyword->setBuddy(cbNewKeyword);
    FItems = ReadCommaText(Keywords);
    ShowItems(-1);
    btImport->hide();
    cbNewKeyword->setFocus();
    // The same dialog object can be filled again, so an Accepted from an earlier run must not
    // linger.
    setResult(QDialog::Rejected);
    Place(Pos);
}

bool TKeyWordDialog::AddKeywords(const QPoint &Pos, const QString &Title, const QStringList &Choices,
                                 QString &Keywords)
{
    PrepareAddKeywords(Pos, Title, Choices, Keywords);
    if (RunModal() != QDialog::Accepted)
        return false;
    Keywords = CommaText();
    return true;
}

void TKeyWordDialog::PrepareEditList(const QPoint &Pos, const QString &Title, const QString &RepName,
                                     const QStringList &KeywordList)
{
    FListMode = true;
    FRepName = RepName;
    setWindowTitle(Title);
    cbNewKeyword->hide();
    edNewKeyword->clear();
    edNewKeyword->show();
    // The shortcut of the label moves the focus to its buddy, so the buddy has to be the input
    // that is visible in this mode.
    laNewKeyword->setBuddy(edNewKeyword);
    // This is a copy by value: the commands work on FItems, and a cancelled dialog leaves the
    // caller's list as it was.
    FItems = KeywordList;
    ShowItems(-1);
    btImport->show();
    edNewKeyword->setFocus();
    setResult(QDialog::Rejected);
    Place(Pos);
}

bool TKeyWordDialog::EditKeywordList(const QPoint &Pos, const QString &Title, const QString &RepName,
                                     QStringList &KeywordList)
{
    PrepareEditList(Pos, Title, RepName, KeywordList);
    if (RunModal() != QDialog::Accepted)
        return false;
    KeywordList = FItems;
    return true;
}

// Works for both modes through Input(). AddUniqueItem reports whether the list grew; the new
// keyword is then last, which is the row selected. A duplicate leaves list and selection alone,
// and blank text adds nothing.
void TKeyWordDialog::btAddKeywordClick()
{
    // Blanks around a keyword would only make a second, different-looking keyword.
    const QString text = InputText().trimmed();
    if (!text.isEmpty()) {
        if (AddUniqueItem(FItems, text))
            ShowItems(int(FItems.size()) - 1);
        // MatchFixedString ignores case, so with "Laser" among the choices "laser" is not offered
        // as well. This runs even if the keyword was already in FItems.
        if (!FListMode && cbNewKeyword->findText(text, Qt::MatchFixedString) < 0)
            cbNewKeyword->addItem(text);
    }
    // With the old text selected, typing replaces it, so several keywords can be entered one after
    // another.
    Input()->selectAll();
    Input()->setFocus();
}

// Adds the chosen text as it stands, without the trimming that typed text gets.
void TKeyWordDialog::cbNewKeywordSelect(int Item)
{
    if (Item < 0 || Item >= cbNewKeyword->count())
        return;
    if (AddUniqueItem(FItems, cbNewKeyword->itemText(Item)))
        ShowItems(int(FItems.size()) - 1);
}

void TKeyWordDialog::btRemoveKeywordClick()
{
    const int row = lbKeywords->currentRow();
    if (row < 0)
        return;
    // RemoveItemAt shortens FItems and returns the row to select next; ShowItems then brings the
    // widget back in step.
    ShowItems(RemoveItemAt(FItems, row));
}

// Copies the clicked keyword into the plain field as a starting point for a new one. The clicked
// keyword itself stays in the list: adding the altered text appends a further item.
void TKeyWordDialog::lbKeywordsClick(int Row)
{
    if (!FListMode || Row < 0 || Row >= FItems.size())
        return;
    edNewKeyword->setText(FItems.at(Row));
    edNewKeyword->setFocus();
}

void TKeyWordDialog::btImportClick()
{
    const QString start = FRepName.isEmpty() ? UserPath : QFileInfo(FRepName).absolutePath();
    const QString file =
        FPrompter->OpenFileName(tr("Import keywords from BibTex file"),
                                tr("BibTex files|*.%1|all|*.*").arg(QStringLiteral("bib")), start);
    // An empty file name means that nothing was chosen, so the list stays as it is and no error is
    // shown.
    if (file.isEmpty())
        return;
    if (!ImportMetaList(file, QStringLiteral("selector_keywords"), FItems)) {
        FPrompter->ShowError(tr("Error reading from BibTex file:") + QLatin1Char('\n') +
                             QDir::toNativeSeparators(file));
        return;
    }
    // The argument is evaluated before ShowItems clears the widget, so the same row number is
    // selected again after the rebuild.
    ShowItems(lbKeywords->currentRow());
}

// Watches both line edits, whichever mode is active. Returning true consumes the key, so neither
// the line edit nor the dialog's default button gets it; everything else goes on to the base
// class.
bool TKeyWordDialog::eventFilter(QObject *watched, QEvent *event)
{
    // Enter in the input adds the keyword; it must not close the dialog.
    if (event->type() == QEvent::KeyPress &&
        (watched == edNewKeyword || watched == cbNewKeyword->lineEdit())) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            btAddKeywordClick();
            return true;
        }
    }
    return TDialogBase::eventFilter(watched, event);
}
