/*
 * Edits a sorted list of author names on a copy, FItems, which Execute hands back after OK. Each
 * command changes FItems first and then calls ShowItems, which rebuilds the list box, so row n of
 * the box is FItems.at(n). The name boxes are joined into one list entry by EnteredName and filled
 * from an entry by lbAuthorsClick. Prepare must run before the dialog is shown, as it loads and
 * sorts the copy.
 */
#include "lists/EditAuthorDialog.h"

#include "lists/core/UserLists.h"
#include "widgets/Prompter.h"

#include <QBoxLayout>
#include <QDir>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

TEditAuthorDialog::TEditAuthorDialog(TPrompter *Prompter, QWidget *parent)
    : TDialogBase(parent), FPrompter(Prompter)
{
    lbAuthors = new QListWidget(this);
    lbAuthors->setMinimumSize(240, 260);
    laLastName = new QLabel(this);
    edLastName = new QLineEdit(this);
    laFirstName = new QLabel(this);
    edFirstName = new QLineEdit(this);
    laLastName->setBuddy(edLastName);
    laFirstName->setBuddy(edFirstName);
    for (QLineEdit *e : {edLastName, edFirstName}) {
        e->setMinimumWidth(180);
        // The filter sees key presses before the boxes do, which is what lets eventFilter take
        // over Enter.
        e->installEventFilter(this);
    }
    btAddAuthor = new QPushButton(this);
    btReplaceAuthor = new QPushButton(this);
    btRemoveAuthor = new QPushButton(this);
    btImport = new QPushButton(this);
    for (QPushButton *b : {btAddAuthor, btReplaceAuthor, btRemoveAuthor, btImport})
        b->setAutoDefault(false);

    auto *right = new QVBoxLayout();
    right->addWidget(laLastName);
    right->addWidget(edLastName);
    right->addWidget(laFirstName);
    right->addWidget(edFirstName);
    right->addSpacing(8);
    right->addWidget(btAddAuthor);
    right->addWidget(btReplaceAuthor);
    right->addWidget(btRemoveAuthor);
    right->addWidget(btImport);
    right->addStretch(1);
    auto *body = new QHBoxLayout();
    body->addWidget(lbAuthors, 1);
    body->addLayout(right);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(body, 1);
    layout->addLayout(MakeOkCancelRow(btnOK, btnCancel));

    connect(btAddAuthor, &QPushButton::clicked, this, [this] { btAddAuthorClick(); });
    connect(btReplaceAuthor, &QPushButton::clicked, this, [this] { btReplaceAuthorClick(); });
    connect(btRemoveAuthor, &QPushButton::clicked, this, [this] { btRemoveAuthorClick(); });
    connect(btImport, &QPushButton::clicked, this, [this] { btImportClick(); });
    // Setting the current row from code does not emit itemClicked, so ShowItems can select a row
    // without overwriting what is typed in the name boxes.
    connect(lbAuthors, &QListWidget::itemClicked, this,
            [this](QListWidgetItem *Item) { lbAuthorsClick(lbAuthors->row(Item)); });
    Retranslate();
}

void TEditAuthorDialog::Retranslate()
{
    setWindowTitle(tr("Edit list of authors"));
    laLastName->setText(tr("&Last name:"));
    laFirstName->setText(tr("&First name:"));
    btAddAuthor->setText(tr("&Add author"));
    btReplaceAuthor->setText(tr("Re&place author"));
    btRemoveAuthor->setText(tr("&Remove author"));
    btImport->setText(tr("&Import authors"));
}

// A Row outside the list, such as the -1 from Prepare, leaves the rebuilt list without a
// selection.
void TEditAuthorDialog::ShowItems(int Row)
{
    lbAuthors->clear();
    lbAuthors->addItems(FItems);
    if (Row >= 0 && Row < lbAuthors->count())
        lbAuthors->setCurrentRow(Row);
}

int TEditAuthorDialog::SelectedRow() const
{
    return lbAuthors->currentRow();
}

QString TEditAuthorDialog::EnteredName() const
{
    return AuthorListName(edLastName->text(), edFirstName->text());
}

void TEditAuthorDialog::Prepare(const QPoint &Pos, const QStringList &AuthorList)
{
    FItems = AuthorList;
    // The list passed in may be in any order; it is sorted here once, and later additions go
    // through InsertSortedName to keep it so.
    SortNames(FItems);
    ShowItems(-1);
    edLastName->clear();
    edFirstName->clear();
    edLastName->setFocus();
    // Clears the result of an earlier run, so the dialog does not start out as accepted.
    setResult(QDialog::Rejected);
    Place(Pos);
}

bool TEditAuthorDialog::Execute(const QPoint &Pos, QStringList &AuthorList)
{
    Prepare(Pos, AuthorList);
    if (RunModal() != QDialog::Accepted)
        return false;
    AuthorList = FItems;
    return true;
}

void TEditAuthorDialog::btAddAuthorClick()
{
    // InsertSortedName changes FItems and returns the row to select, so the call must come before
    // the list box is rebuilt, as it does here as an argument.
    ShowItems(InsertSortedName(FItems, EnteredName()));
}

void TEditAuthorDialog::btReplaceAuthorClick()
{
    // Without a selection the row is -1 and nothing is replaced. The old name is removed before
    // the new one is inserted, so the new row is counted in the shortened list.
    const int row = SelectedRow();
    if (row < 0 || row >= FItems.size())
        return;
    // The list stays sorted: the new name goes to its own place.
    FItems.removeAt(row);
    ShowItems(InsertSortedName(FItems, EnteredName()));
}

void TEditAuthorDialog::btRemoveAuthorClick()
{
    const int row = SelectedRow();
    if (row < 0 || row >= FItems.size())
        return;
    if (!FPrompter->Ask(tr("Remove author from list: \r\n%1?").arg(FItems.at(row)), windowTitle()))
        return;
    // RemoveItemAt returns the row to select after the removal.
    ShowItems(RemoveItemAt(FItems, row));
}

// Puts the two parts of the clicked name in the boxes, where they can be edited and stored again
// with Replace.
void TEditAuthorDialog::lbAuthorsClick(int Row)
{
    if (Row < 0 || Row >= FItems.size())
        return;
    QString last;
    QString first;
    SplitAuthorName(FItems.at(Row), last, first);
    edLastName->setText(last);
    edFirstName->setText(first);
}

void TEditAuthorDialog::btImportClick()
{
    const QString file =
        FPrompter->OpenFileName(tr("Import authors from BibTex file"),
                                tr("BibTex files|*.%1|all|*.*").arg(QStringLiteral("bib")), UserPath);
    if (file.isEmpty())
        return;
    // The names are read into a list of their own, so a failed import leaves FItems as it was.
    QStringList names;
    if (!ImportMetaList(file, QStringLiteral("selector_author"), names)) {
        FPrompter->ShowError(tr("Error reading from BibTex file:") + QLatin1Char('\n') +
                             QDir::toNativeSeparators(file));
        return;
    }
    for (const QString &n : names)
        InsertSortedName(FItems, n);
    // SelectedRow() is evaluated before ShowItems clears the box; afterwards there would be no
    // current row to read.
    ShowItems(SelectedRow());
}

bool TEditAuthorDialog::eventFilter(QObject *watched, QEvent *event)
{
    // Enter moves from the last name to the first name and adds from there; it never closes
    // the dialog.
    if (event->type() == QEvent::KeyPress && (watched == edLastName || watched == edFirstName)) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // Key_Return is the main key and Key_Enter the one on the keypad; both must be tested.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (watched == edLastName)
                edFirstName->setFocus();
            else
                btAddAuthorClick();
            // Returning true ends the event here. Passed on, Enter would travel from the box to
            // the dialog and could press its default button.
            return true;
        }
    }
    return TDialogBase::eventFilter(watched, event);
}
