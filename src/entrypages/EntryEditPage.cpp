/*
 * Lets the user edit one bibliography entry field by field, with a tree of captions and contents
 * on the left and a text editor with a tool strip on the right. ShowEntry and RebuildRows derive
 * FRows from the entry, and ShowRows mirrors them row for row in the tree. Clicks, arrows and
 * Enter meet in lvBibEntryClick, which stores the loaded field through UpdateField before
 * EditField loads the next one. FEditor holds the text being edited with its row and caption;
 * typing reaches it through textChanged, the tool buttons through ChangeText. Changing the type or
 * key and reading a PDF are only requested by signals.
 */
#include "entrypages/EntryEditPage.h"

#include "bibdata/BibData.h"
#include "bibdata/BibItem.h"
#include "entrypages/core/EntryTypeNames.h"
#include "session/BibSession.h"
#include "widgets/Prompter.h"

#include <QBoxLayout>
#include <QClipboard>
#include <QComboBox>
#include <QEvent>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>

namespace {
QPushButton *Button(QWidget *parent, QBoxLayout *layout)
{
    auto *b = new QPushButton(parent);
    layout->addWidget(b);
    return b;
}

QComboBox *Picker(QWidget *parent, QBoxLayout *layout)
{
    auto *c = new QComboBox(parent);
    c->setMinimumWidth(200);
    // Keeps the box from growing with its longest item, since an author or journal name could
    // otherwise widen the whole page.
    c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    c->setMinimumContentsLength(20);
    layout->addWidget(c, 1);
    return c;
}

// Hands back both the page and its layout, so the caller can go on adding widgets. The title stays
// empty because the tab bar is hidden.
QWidget *ToolTab(QTabWidget *tabs, QHBoxLayout *&layout)
{
    auto *w = new QWidget(tabs);
    layout = new QHBoxLayout(w);
    layout->setContentsMargins(0, 2, 0, 2);
    tabs->addTab(w, QString());
    return w;
}
} // namespace

// Session and Prompter are kept as references and must outlive the page. Widgets are built without
// texts; Retranslate at the end supplies them.
TEntryEditPage::TEntryEditPage(TBibSession &Session, TPrompter &Prompter, QWidget *parent)
    : QWidget(parent), FSession(Session), FPrompter(Prompter)
{
    setObjectName(QStringLiteral("EntryEditPage"));
    // The page shares the lower right with the other pages: its width is what the tree leaves,
    // never a minimum that would hold the tree's splitter back.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);

    // Type and key above the field list.
    laEntryType = new QLabel(this);
    QFont bold = laEntryType->font();
    bold.setBold(true);
    laEntryType->setFont(bold);
    btnChangeEntryType = new QPushButton(this);
    laKey = new QLabel(this);
    laKey->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // An ignored width lets a long key be cut off instead of forcing the head row wider.
    laKey->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    btnNewKey = new QToolButton(this);
    btnNewKey->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    auto *head = new QHBoxLayout();
    head->addWidget(laEntryType);
    head->addWidget(btnChangeEntryType);
    head->addSpacing(16);
    head->addWidget(btnNewKey);
    head->addWidget(laKey, 1);

    lvBibEntry = new QTreeWidget(this);
    lvBibEntry->setColumnCount(2);
    lvBibEntry->setRootIsDecorated(false);
    lvBibEntry->setUniformRowHeights(true);
    lvBibEntry->setSelectionMode(QAbstractItemView::SingleSelection);
    lvBibEntry->setContextMenuPolicy(Qt::CustomContextMenu);
    lvBibEntry->header()->setStretchLastSection(true);
    lvBibEntry->setColumnWidth(0, 110);
    UpBtn = new QToolButton(this);
    UpBtn->setArrowType(Qt::UpArrow);
    DownBtn = new QToolButton(this);
    DownBtn->setArrowType(Qt::DownArrow);
    auto *arrows = new QVBoxLayout();
    arrows->addWidget(UpBtn);
    arrows->addWidget(DownBtn);
    arrows->addStretch(1);
    auto *listRow = new QHBoxLayout();
    listRow->addWidget(lvBibEntry, 1);
    listRow->addLayout(arrows);
    auto *left = new QVBoxLayout();
    left->addLayout(head);
    left->addLayout(listRow, 1);

    // The field editor and its tool strip.
    laField = new QLabel(this);
    laField->setFont(bold);
    btUpdateField = new QPushButton(this);
    auto *fieldHead = new QHBoxLayout();
    fieldHead->addWidget(laField, 1);
    fieldHead->addWidget(btUpdateField);
    meField = new QPlainTextEdit(this);
    // Tab moves on to the next widget, so a tab character cannot be typed into a value.
    meField->setTabChangesFocus(true);
    meField->installEventFilter(this);
    laField->setBuddy(meField);

    pcFields = new QTabWidget(this);
    pcFields->tabBar()->hide();
    pcFields->setDocumentMode(true);
    QHBoxLayout *l = nullptr;
    // EditField selects a strip by the index that FieldTabFor returns, so the order in which these
    // pages are added matters: author 0, journal 1, keywords 2, other 3.
    tsAuthor = ToolTab(pcFields, l);
    cbAuthor = Picker(tsAuthor, l);
    btRemAuthor = Button(tsAuthor, l);
    btnRemAll = Button(tsAuthor, l);
    tsJournal = ToolTab(pcFields, l);
    cbJournalSelect = Picker(tsJournal, l);
    btSubm = Button(tsJournal, l);
    btAccept = Button(tsJournal, l);
    tsKeywords = ToolTab(pcFields, l);
    cbKeywords = Picker(tsKeywords, l);
    btnRemKeyword = Button(tsKeywords, l);
    btnRemAll1 = Button(tsKeywords, l);
    tsOther = ToolTab(pcFields, l);
    btnUndo = Button(tsOther, l);
    btnInsertText = Button(tsOther, l);
    l->addStretch(1);
    pcFields->setFixedHeight(pcFields->sizeHint().height());

    btnFromPdf = new QPushButton(this);
    btnFromPdf->setObjectName(QStringLiteral("btnFromPdf"));
    btUpdateEditEntry = new QPushButton(this);
    btnCancelEditEntry = new QPushButton(this);
    auto *bottom = new QHBoxLayout();
    bottom->addWidget(btnFromPdf);
    bottom->addStretch(1);
    bottom->addWidget(btUpdateEditEntry);
    bottom->addWidget(btnCancelEditEntry);

    auto *right = new QVBoxLayout();
    right->addLayout(fieldHead);
    right->addWidget(meField, 1);
    right->addWidget(pcFields);
    right->addLayout(bottom);

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addLayout(left, 1);
    layout->addLayout(right, 1);

    pmFields = new QMenu(lvBibEntry);
    FNewField = pmFields->addAction(QString(), this, [this] { emit editFieldsRequested(); });
    FEditFields = pmFields->addAction(QString(), this, [this] { emit editFieldsRequested(); });
    FAddKeywords = pmFields->addAction(QString(), this, [this] { emit addKeywordsRequested(); });
    pmFields->addSeparator();
    // The menu owns this action and closes itself; nothing on the page changes.
    FCancelMenu = pmFields->addAction(QString(), pmFields, &QMenu::close);

    // Mouse clicks and activation, for example by keyboard, share one handler, so both store the
    // loaded field before switching.
    connect(lvBibEntry, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem *Item) { lvBibEntryClick(lvBibEntry->indexOfTopLevelItem(Item)); });
    connect(lvBibEntry, &QTreeWidget::itemActivated, this,
            [this](QTreeWidgetItem *Item) { lvBibEntryClick(lvBibEntry->indexOfTopLevelItem(Item)); });
    connect(lvBibEntry, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem *Item) { lvBibEntryDblClick(lvBibEntry->indexOfTopLevelItem(Item)); });
    // The position arrives in viewport coordinates, so it must be mapped through the viewport;
    // mapping through the tree would be off by the header height.
    connect(lvBibEntry, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &Pos) { pmFields->popup(lvBibEntry->viewport()->mapToGlobal(Pos)); });
    // ShowEditorText also triggers textChanged. The flag keeps text set by the program from being
    // recorded as typed, which would make CheckFieldSaved ask about changes nobody made.
    connect(meField, &QPlainTextEdit::textChanged, this, [this] {
        if (!FSettingText)
            FEditor.Type(meField->toPlainText());
    });
    connect(UpBtn, &QToolButton::clicked, this, [this] { UpBtnClick(); });
    connect(DownBtn, &QToolButton::clicked, this, [this] { DownBtnClick(); });
    connect(btUpdateField, &QPushButton::clicked, this, [this] { btUpdateFieldClick(); });
    connect(btnUndo, &QPushButton::clicked, this, [this] { btnUndoClick(); });
    connect(btnInsertText, &QPushButton::clicked, this, [this] { btnInsertTextClick(); });
    // activated fires only for a choice by the user, even when the same item is picked again. The
    // setCurrentIndex calls elsewhere on the page therefore add nothing to the text.
    connect(cbAuthor, &QComboBox::activated, this, [this](int Item) { btAddAuthorCloseUp(Item); });
    connect(btRemAuthor, &QPushButton::clicked, this, [this] { btRemAuthorClick(); });
    connect(btnRemAll, &QPushButton::clicked, this, [this] { btnRemAllClick(); });
    // Both "remove all" buttons just empty the editor, so the keyword strip can use the author
    // strip's handler.
    connect(btnRemAll1, &QPushButton::clicked, this, [this] { btnRemAllClick(); });
    connect(cbKeywords, &QComboBox::activated, this, [this](int Item) { cbKeywordsCloseUp(Item); });
    connect(btnRemKeyword, &QPushButton::clicked, this, [this] { btnRemKeywordClick(); });
    connect(cbJournalSelect, &QComboBox::activated, this, [this](int Item) { cbJournalSelectCloseUp(Item); });
    connect(btSubm, &QPushButton::clicked, this, [this] { btSubmClick(); });
    connect(btAccept, &QPushButton::clicked, this, [this] { btAcceptClick(); });
    connect(btnChangeEntryType, &QPushButton::clicked, this, &TEntryEditPage::changeEntryTypeClicked);
    connect(btnNewKey, &QToolButton::clicked, this, &TEntryEditPage::newKeyClicked);
    connect(btUpdateEditEntry, &QPushButton::clicked, this, &TEntryEditPage::updateEntryClicked);
    connect(btnCancelEditEntry, &QPushButton::clicked, this, &TEntryEditPage::cancelEditEntryClicked);
    connect(btnFromPdf, &QPushButton::clicked, this, &TEntryEditPage::getFromPdfClicked);

    // The rows refer to the entry: it must not outlive it.
    connect(&FSession, &TBibSession::entryAboutToBeRemoved, this, [this](TBibItem *Item) {
        if (Item == FEntry)
            DropEntry();
    });
    // After a reset FEntry is compared only by address, without being read, because the old entry
    // may no longer exist. The page keeps it only if it is still the session's active entry.
    connect(&FSession, &TBibSession::reset, this, [this] {
        if (FSession.ActiveEntry() != FEntry)
            DropEntry();
    });

    pcFields->setCurrentWidget(tsOther);
    Retranslate();
}

// Runs at the end of construction and on each language change, so a text set anywhere else would
// stay in the old language.
void TEntryEditPage::Retranslate()
{
    btnChangeEntryType->setText(tr("Change"));
    btnNewKey->setToolTip(tr("Edit or generate new key"));
    lvBibEntry->setHeaderLabels({tr("Field"), tr("Contents")});
    UpBtn->setToolTip(tr("Move item up"));
    DownBtn->setToolTip(tr("Move item down"));
    btUpdateField->setText(tr("Update field entry"));
    cbAuthor->setPlaceholderText(tr("Select and add new author"));
    cbAuthor->setToolTip(tr("Select and add new author"));
    btRemAuthor->setText(tr("Remove last author"));
    btnRemAll->setText(tr("Remove all authors"));
    cbJournalSelect->setPlaceholderText(tr("Select journal"));
    cbJournalSelect->setToolTip(tr("Select journal"));
    btSubm->setText(tr("Add \"Submitted\""));
    btAccept->setText(tr("Add \"In print\""));
    cbKeywords->setPlaceholderText(tr("Select and add keyword"));
    cbKeywords->setToolTip(tr("Select and add keyword"));
    btnRemKeyword->setText(tr("Remove last keyword"));
    btnRemAll1->setText(tr("Remove all keywords"));
    btnUndo->setText(tr("Undo last change"));
    btnInsertText->setText(tr("Insert text from clipboard"));
    btUpdateEditEntry->setText(tr("OK"));
    btUpdateEditEntry->setToolTip(tr("Update selected entry"));
    btnCancelEditEntry->setText(tr("Discard all changes"));
    btnFromPdf->setText(tr("Get from PDF"));
    btnFromPdf->setToolTip(tr("Get article entries from PDF"));
    FNewField->setText(tr("New field"));
    FEditFields->setText(tr("Edit fields"));
    FAddKeywords->setText(tr("Add / Remove keywords .."));
    FCancelMenu->setText(tr("Cancel"));
}

void TEntryEditPage::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        Retranslate();
    QWidget::changeEvent(event);
}

bool TEntryEditPage::eventFilter(QObject *watched, QEvent *event)
{
    // Enter in the editor goes on to the next field; values have no line breaks.
    if (watched == meField && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // On the last row this does nothing, but the key is still consumed, so no line break
            // gets into the value.
            DownBtnClick();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// ---- filling

void TEntryEditPage::ShowEntry(TBibItem *Item, const QStringList &FieldNames)
{
    // The page borrows the entry and does not delete it. Null is allowed and empties both labels.
    FEntry = Item;
    FRows = EntryFieldRows(FieldNames, Item);
    ShowRows();
    if (Item) {
        SetKeyLabel(Item->Key());
        SetEntryTypeLabel(Item->EntryType);
    } else {
        laKey->clear();
        laEntryType->clear();
    }
    // Text not yet stored is dropped here without a question. CheckFieldSaved is the method that
    // asks, so it has to run before the entry changes.
    FEditor.Clear();
    laField->clear();
    ShowEditorText();
    pcFields->setCurrentWidget(tsOther);
    // Only marks the first row. The editor stays empty until a row is clicked or EditField is
    // called.
    SelectRow(0);
}

void TEntryEditPage::RebuildRows(const QStringList &FieldNames, const QString &Select, bool Load)
{
    // The caption must be read before FRows is replaced, because afterwards the old row number may
    // point to a different field.
    const int selected = SelectedRow();
    const QString selectedCaption = selected >= 0 ? FRows[size_t(selected)].Caption : QString();
    FRows = EntryFieldRows(FieldNames, FEntry);
    ShowRows();
    if (!Load) {
        // Rows may have moved: the selection and the loaded field follow their names.
        SelectRow(FindRow(selectedCaption));
        // Only the editor's row number changes; its text stays, so typing in progress survives the
        // rebuild and UpdateField later writes to the right row.
        if (FEditor.Loaded())
            FEditor.MoveTo(FindRow(FEditor.Caption()));
        return;
    }
    // If Select is not among the rows, the first row is loaded. With no rows at all, SelectRow
    // clears the selection and EditField returns at once.
    const int row = FindRow(Select);
    const int pick = row >= 0 ? row : 0;
    SelectRow(pick);
    EditField(pick);
}

// Empties the display but leaves FEntry and the type label as they are; DropEntry clears those
// too.
void TEntryEditPage::ClearEntry()
{
    FRows.clear();
    ShowRows();
    laKey->clear();
    FEditor.Clear();
    laField->clear();
    ShowEditorText();
}

// Called when the entry is going away, so it must not read from it. Resetting FEntry also makes
// UpdateField refuse to write.
void TEntryEditPage::DropEntry()
{
    FEntry = nullptr;
    ClearEntry();
    laEntryType->clear();
}

void TEntryEditPage::SetEntryTypeLabel(TEntryType Type)
{
    laEntryType->setText(EntryTypeDisplayName(Type));
}

void TEntryEditPage::SetKeyLabel(const QString &Key)
{
    laKey->setText(KeyLabelText(Key));
}

// Returns the text as displayed, which KeyLabelText has formatted, and not the key as stored in
// the entry.
QString TEntryEditPage::KeyLabel() const
{
    return laKey->text();
}

void TEntryEditPage::SetAuthorItems(const QStringList &Names)
{
    cbAuthor->clear();
    cbAuthor->addItems(Names);
    cbAuthor->setCurrentIndex(Names.isEmpty() ? -1 : 0);
}

void TEntryEditPage::SetKeywordItems(const QStringList &Keywords)
{
    cbKeywords->clear();
    cbKeywords->addItems(Keywords);
    cbKeywords->setCurrentIndex(Keywords.isEmpty() ? -1 : 0);
}

// Each item carries its number as item data, which cbJournalSelectCloseUp sends on in
// journalPicked. No item is preselected, so the placeholder shows.
void TEntryEditPage::SetJournalItems(const std::vector<std::pair<QString, int>> &Items)
{
    cbJournalSelect->clear();
    for (const auto &[name, index] : Items)
        cbJournalSelect->addItem(name, index);
    cbJournalSelect->setCurrentIndex(-1);
}

// Tree row i must stay FRows[i], since clicks, selection and ShowRowText use one number for both.
// Call this after each replacement of FRows.
void TEntryEditPage::ShowRows()
{
    lvBibEntry->clear();
    QList<QTreeWidgetItem *> items;
    items.reserve(qsizetype(FRows.size()));
    for (const TFieldRow &r : FRows)
        items.append(new QTreeWidgetItem(QStringList{r.Caption, r.Contents}));
    lvBibEntry->addTopLevelItems(items);
}

void TEntryEditPage::ShowRowText(int Row)
{
    // topLevelItem gives null for a row outside the tree, and this test also guards the FRows
    // access because both have the same length.
    if (QTreeWidgetItem *item = lvBibEntry->topLevelItem(Row))
        item->setText(1, FRows[size_t(Row)].Contents);
}

int TEntryEditPage::SelectedRow() const
{
    QTreeWidgetItem *item = lvBibEntry->currentItem();
    return item ? lvBibEntry->indexOfTopLevelItem(item) : -1;
}

// A row that does not exist, such as the -1 from FindRow, clears the selection. Neither
// itemClicked nor itemActivated is emitted, so nothing is stored or loaded.
void TEntryEditPage::SelectRow(int Row)
{
    if (QTreeWidgetItem *item = lvBibEntry->topLevelItem(Row))
        lvBibEntry->setCurrentItem(item);
    else
        lvBibEntry->setCurrentItem(nullptr);
}

int TEntryEditPage::FindRow(const QString &Caption) const
{
    for (size_t i = 0; i < FRows.size(); ++i)
        if (FRows[i].Caption.compare(Caption, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

void TEntryEditPage::SetRow(int Row, const QString &Contents, int Position)
{
    if (Row < 0 || Row >= int(FRows.size()))
        return;
    FRows[size_t(Row)].Contents = Contents;
    // A position of 0 or less means "no new position", and the row keeps the one it has.
    if (Position > 0)
        FRows[size_t(Row)].Position = Position;
    ShowRowText(Row);
}

// ---- the field editor

void TEntryEditPage::ShowEditorText()
{
    FSettingText = true;
    // setPlainText also resets the widget's own undo history, which is why btnUndo goes through
    // FEditor. The cursor then moves to the end so that typing continues after the text.
    meField->setPlainText(FEditor.Text());
    meField->moveCursor(QTextCursor::End);
    FSettingText = false;
}

// Common path of the tool buttons: FEditor takes the new text first, then the widget is refreshed
// from it. The entry itself changes only at the next UpdateField.
void TEntryEditPage::ChangeText(const QString &Text)
{
    FEditor.Change(Text);
    ShowEditorText();
    meField->setFocus();
}

// Replaces whatever the editor holds without storing it, so callers run UpdateField first when
// that text matters.
void TEntryEditPage::EditField(int Row)
{
    if (Row < 0 || Row >= int(FRows.size()))
        return;
    const TFieldRow &r = FRows[size_t(Row)];
    laField->setText(FieldLabelText(r.Caption));
    pcFields->setCurrentIndex(FieldTabFor(r.Caption));
    // Index -1 brings back the placeholder and leaves no name from the previous field in the box.
    cbAuthor->setCurrentIndex(-1);
    cbKeywords->setCurrentIndex(-1);
    QString text;
    // Position counts from 1, so 3 reads Fields[2]. With 0, or a position beyond the entry's
    // fields, the editor starts empty.
    if (FEntry && r.Position > 0 && r.Position <= int(FEntry->Fields.size()))
        text = FEntry->Fields[size_t(r.Position - 1)].Value.Contents().trimmed();
    FEditor.Load(Row, r.Caption, text);
    ShowEditorText();
    // A placeholder ("<title>") is replaced by what the user types.
    if (text.startsWith(QLatin1Char('<')))
        meField->selectAll();
    meField->setFocus();
}

// Writes the editor text into the loaded row, which need not be the selected one: lvBibEntryClick
// selects the new row before calling this. Returns true only if the entry really changed.
bool TEntryEditPage::UpdateField()
{
    if (!FEditor.Loaded() || !FEntry || FEditor.Row() >= int(FRows.size()))
        return false;
    const int row = FEditor.Row();
    FSession.WaitForReaders(); // the tree build reads the entries on its own thread
    const bool changed = WriteFieldRow(*FEntry, FRows[size_t(row)], FEditor.Text());
    // Reached even when the write changed nothing, so the editor learns in both cases that its
    // text has been dealt with.
    FEditor.Stored();
    if (!changed)
        return false;
    // The tree is refreshed before the signal, so receivers find the page already up to date.
    ShowRowText(row);
    emit fieldModified();
    return true;
}

void TEntryEditPage::CheckFieldSaved(const QPoint &)
{
    // The question comes only after a change FEditor counts as typed. Answering no discards the
    // text, because the editor is emptied either way.
    if (FEditor.Typed() && FPrompter.Ask(tr("Save changes for field \"%1\"?").arg(laField->text())))
        UpdateField();
    FEditor.Clear();
    laField->clear();
    ShowEditorText();
}

// ---- commands

void TEntryEditPage::lvBibEntryClick(int Row)
{
    if (Row < 0 || Row >= int(FRows.size()))
        return;
    // The order matters: UpdateField still needs the old field in FEditor, and EditField
    // overwrites it.
    SelectRow(Row);
    UpdateField();
    EditField(Row);
}

void TEntryEditPage::lvBibEntryDblClick(int Row)
{
    // A double click loads the field like a single one and then selects the whole text, ready to
    // be replaced.
    lvBibEntryClick(Row);
    meField->selectAll();
}

// Moves the selection, not the field: the order of the rows stays the same. Going through
// lvBibEntryClick stores the loaded field first. Nothing happens on the first row or without a
// selection.
void TEntryEditPage::UpBtnClick()
{
    const int row = SelectedRow();
    if (row > 0)
        lvBibEntryClick(row - 1);
}

void TEntryEditPage::DownBtnClick()
{
    const int row = SelectedRow();
    if (row >= 0 && row + 1 < int(FRows.size()))
        lvBibEntryClick(row + 1);
}

void TEntryEditPage::btUpdateFieldClick()
{
    UpdateField();
    // Loads the selected row again, so the editor shows the value as the entry now holds it,
    // trimmed. Without a selection the row is -1 and the call does nothing.
    EditField(SelectedRow());
}

void TEntryEditPage::btnUndoClick()
{
    FEditor.Undo();
    ShowEditorText();
    meField->setFocus();
}

void TEntryEditPage::btnInsertTextClick()
{
    // An empty clipboard, or one without text such as an image, leaves the field alone.
    const QString text = QGuiApplication::clipboard()->text();
    if (text.isEmpty())
        return;
    meField->insertPlainText(text); // counts as typed through textChanged
    meField->setFocus();
}

void TEntryEditPage::btAddAuthorCloseUp(int Item)
{
    if (Item < 0 || Item >= cbAuthor->count())
        return;
    // Without an open bibliography BibRep is null, and the name is added in the non-TeX form.
    const bool tex = FSession.BibRep && FSession.BibRep->TexStyle();
    ChangeText(AddAuthorText(meField->toPlainText(), cbAuthor->itemText(Item), tex));
}

void TEntryEditPage::btRemAuthorClick()
{
    ChangeText(RemoveLastAuthorText(meField->toPlainText()));
}

void TEntryEditPage::btnRemAllClick()
{
    ChangeText(QString());
}

void TEntryEditPage::cbKeywordsCloseUp(int Item)
{
    if (Item < 0 || Item >= cbKeywords->count())
        return;
    ChangeText(AddKeywordText(meField->toPlainText(), cbKeywords->itemText(Item)));
}

void TEntryEditPage::btnRemKeywordClick()
{
    ChangeText(RemoveLastKeywordText(meField->toPlainText()));
}

void TEntryEditPage::cbJournalSelectCloseUp(int Item)
{
    if (Item < 0 || Item >= cbJournalSelect->count()) {
        // Without a valid choice the text stays the same, but it still passes through ChangeText,
        // which puts the focus back in the editor.
        ChangeText(meField->toPlainText());
        return;
    }
    // A journal replaces the whole text, whereas authors and keywords are built onto the existing
    // one. The signal follows last, so receivers already see the new name in the editor.
    ChangeText(cbJournalSelect->itemText(Item));
    emit journalPicked(cbJournalSelect->itemData(Item).toInt());
}

void TEntryEditPage::btSubmClick()
{
    // Works on the text in the widget, so typing that has not been stored yet is included.
    ChangeText(AddSubmittedText(meField->toPlainText()));
}

void TEntryEditPage::btAcceptClick()
{
    ChangeText(AddInPrintText(meField->toPlainText()));
}
