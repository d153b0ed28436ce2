// The "Edit entry" page in the main window and the commands around it: the key command, the
// entry-type change, the field-list command, the keyword commands of the entry list, the
// field list and the Selections page, and the keyword and author lists of the bibliography.

#include "mainwindow/HauptForm.h"

#include "entrylist/EntryList.h"
#include "entrypages/EditFieldDialog.h"
#include "entrypages/EntryEditPage.h"
#include "entrypages/EntryTypeDialog.h"
#include "entrypages/EntryViewPage.h"
#include "entrypages/InputBibTexKey.h"
#include "entrypages/SelectionsPage.h"
#include "entrypages/core/EntryEditor.h"
#include "entrypages/core/KeyProposal.h"
#include "lists/EditAuthorDialog.h"
#include "lists/KeyWordDialog.h"

#include <QAction>
#include <QClipboard>
#include <QCursor>
#include <QGuiApplication>
#include <QLayout>
#include <QMenu>
#include <QTabWidget>
#include <QToolButton>

// Builds the edit page, its dialogs and its menu actions, and carries out the commands behind
// them. A command typically takes the session's active entry, lets a dialog edit a value and, on
// OK, waits for background readers before it writes to the entry. Some commands then store at once
// through UpdateEntry and refill the pages with LoadEntryControls; others raise a mark in
// EntryFlags, so the change stays pending until it is saved or discarded. EntryList,
// SelectionsPage and the preferences menu must exist before CreateEditCommands runs.
void THauptForm::CreateEditCommands()
{
    EditPage = new TEntryEditPage(*Session, Prompter(), tsEdit);
    tsEdit->layout()->addWidget(EditPage);
    KeyWordDialog = new TKeyWordDialog(FPrompter.get(), this);
    KeyWordDialog->UserPath = Folders.UserPath;
    EditAuthorDialog = new TEditAuthorDialog(FPrompter.get(), this);
    EditAuthorDialog->UserPath = Folders.UserPath;
    EditFieldDialog = new TEditFieldDialog(this, FPrompter.get());

    connect(EditPage, &TEntryEditPage::fieldModified, this, [this] {
        EntryFlags.FieldMod = true;
        EntryList->RepaintActiveRow();
    });
    // The signal carries a journal number, not a box row. The two pages fill their journal boxes
    // with different item lists, so findData looks up the row that holds this number in the view
    // page's box.
    connect(EditPage, &TEntryEditPage::journalPicked, this,
            [this](int Journal) { EntryView->PickJournal(EntryView->cbJournals->findData(Journal)); });
    connect(EditPage, &TEntryEditPage::changeEntryTypeClicked, this, &THauptForm::btnChangeEntryTypeClick);
    connect(EditPage, &TEntryEditPage::newKeyClicked, this, &THauptForm::btnNewKeyClick);
    connect(EditPage, &TEntryEditPage::updateEntryClicked, this, &THauptForm::btnUpdateClick);
    connect(EditPage, &TEntryEditPage::cancelEditEntryClicked, this, &THauptForm::btnCancelEditEntryClick);
    connect(EditPage, &TEntryEditPage::editFieldsRequested, this, &THauptForm::itmFieldsClick);
    connect(EditPage, &TEntryEditPage::addKeywordsRequested, this, &THauptForm::itmAddKeyword2Click);
    connect(btnEdit, &QToolButton::clicked, this, &THauptForm::btnEditClick);
    connect(SelectionsPage, &TSelectionsPage::addKeywordsRequested, this, &THauptForm::itmAddKwdMarkedClick);

    itmFields = new QAction(this);
    itmFields->setShortcut(QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_F));
    itmKeywords = new QAction(this);
    itmKeywords->setShortcut(QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_K));
    itmAuthors = new QAction(this);
    itmAuthors->setShortcut(QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_A));
    miPreferences->insertActions(miColumns->menuAction(), {itmFields, itmKeywords, itmAuthors});
    connect(itmFields, &QAction::triggered, this, &THauptForm::itmFieldsClick);
    connect(itmKeywords, &QAction::triggered, this, &THauptForm::itmKeywordsClick);
    connect(itmAuthors, &QAction::triggered, this, &THauptForm::itmAuthorsClick);

    QMenu *popup = EntryList->pmEntries;
    // In an empty menu value(0) is null, and Qt then appends instead of inserting. Otherwise the
    // four commands and the separator land above the former first item.
    QAction *before = popup->actions().value(0);
    itmAddKeyword = new QAction(popup);
    itmAddKwdMarked = new QAction(popup);
    itmNewKey = new QAction(popup);
    itmCopyKey = new QAction(popup);
    popup->insertActions(before, {itmAddKeyword, itmAddKwdMarked, itmNewKey, itmCopyKey});
    popup->insertSeparator(before);
    connect(itmAddKeyword, &QAction::triggered, this, &THauptForm::itmAddKeywordClick);
    connect(itmAddKwdMarked, &QAction::triggered, this, &THauptForm::itmAddKwdMarkedClick);
    connect(itmNewKey, &QAction::triggered, this, &THauptForm::btnNewKeyClick);
    connect(itmCopyKey, &QAction::triggered, this, &THauptForm::itmCopyKeyClick);
    connect(SelectionsPage, &TSelectionsPage::markedCountChanged, this,
            [this](int Marked) { itmAddKwdMarked->setEnabled(Marked > 0); });
    // Starts disabled, because the connection above sets the state only once a count is reported.
    itmAddKwdMarked->setEnabled(false);
    RetranslateEdit();
}

void THauptForm::RetranslateEdit()
{
    // Null until CreateEditCommands has made the actions. That method creates all seven before it
    // calls this one, so testing one is enough.
    if (!itmFields)
        return;
    itmFields->setText(tr("&Fields .."));
    itmKeywords->setText(tr("&Keywords .."));
    itmAuthors->setText(tr("&Authors .."));
    itmAddKeyword->setText(tr("Edit keywords of selected entry .."));
    itmAddKwdMarked->setText(tr("Add keywords to all marked entries .."));
    itmNewKey->setText(tr("Create new key .."));
    itmCopyKey->setText(tr("Copy key to clipboard"));
}

// Shows AuthorList and KeywordList in their pickers, the first item selected.
void THauptForm::FillMetaPickers()
{
    EditPage->SetAuthorItems(AuthorList);
    EditPage->SetKeywordItems(KeywordList);
}

void THauptForm::btnEditClick()
{
    if (!Session->ActiveEntry()) {
        NewEntry();
        return;
    }
    // Leaving the view page can ask about unsaved boxes and reload the edit rows, so the selected
    // row is read only afterwards.
    ShowPage(epEdit);
    const int row = EditPage->SelectedRow();
    if (row >= 0)
        EditPage->EditField(row);
}

// Lets the user edit the active entry's key and writes it straight into the entry. False means no
// entry or a cancelled dialog; true means OK, even when the key was left empty or unchanged and
// nothing was written. Storing and redrawing the list are left to the caller.
bool THauptForm::EditKey(bool ShowCancel)
{
    TBibItem *item = Session->ActiveEntry();
    if (!item)
        return false;
    const TKeyDialogText text = EditKeyDialogText(*item, EntryView->Panel().Isbn.Text);
    QString result = text.Text;
    if (!KeyDialog->Execute(QPoint(-1, -1), ShowCancel, text.Type, text.Description, text.Mask, result))
        return false;
    const QString label = KeyDialogLabel(result);
    QString key = KeyFromLabel(label);
    if (key.isEmpty() || key == item->Key())
        return true; // an entry without a key could not be cited; nothing to do for the same key
    // A key that another entry has would make the file ambiguous for BibTeX.
    const QString unique = MakeKeyUnique(*BibRep, *item, key);
    if (unique != key) {
        Prompter().ShowInfo(
            tr("Another entry already has the key \"%1\"; the entry gets the key \"%2\".").arg(key, unique));
        key = unique;
    }
    // The tree is built on another thread that reads the entries, so the key must not change under
    // it.
    Session->WaitForReaders();
    item->SetKey(key);
    EditPage->SetKeyLabel(key);
    return true;
}

// The field still being edited is settled first, so that UpdateEntry works on its final text.
// UpdateEntry(true) may open the key dialog for a newly proposed key and ends by clearing the
// controls, hence the reload.
void THauptForm::btnUpdateClick()
{
    EditPage->CheckFieldSaved(QCursor::pos());
    UpdateEntry(true);
    EntryList->RepaintActiveRow();
    LoadEntryControls(true);
}

// The entry itself keeps its type here. The choice waits in NewEntryType, which UpdateEntry hands
// on when the entry is stored and LoadEntryControls sets back to the entry's own type.
void THauptForm::btnChangeEntryTypeClick()
{
    TBibItem *item = Session->ActiveEntry();
    if (!item)
        return;
    TEntryType type = NewEntryType;
    if (!EntryTypeDialog->Select(QCursor::pos(), false, tr("Change entry type"), type))
        return;
    NewEntryType = type;
    if (type != item->EntryType) {
        EditPage->SetEntryTypeLabel(type);
        EntryFlags.EntryMod = true;
    }
}

void THauptForm::btnNewKeyClick()
{
    if (!EditKey(true))
        return;
    EntryFlags.KeyMod = true;
    // False keeps UpdateEntry from opening a second key dialog right after the one in EditKey.
    UpdateEntry(false);
    EntryList->RepaintActiveRow();
    LoadEntryControls(true);
}

void THauptForm::itmCopyKeyClick()
{
    if (TBibItem *item = Session->ActiveEntry())
        QGuiApplication::clipboard()->setText(item->Key());
}

void THauptForm::itmFieldsClick()
{
    const QPoint pos = QCursor::pos();
    const TEntryTypes types = BibRep ? BibRep->UsedEntryTypes : entryTypeBit(etArticle);
    FieldList.SetMandatoryFields(types);
    if (!EditFieldDialog->Exexute(pos, false, types, FieldList))
        return;
    // Rebuilding replaces the rows, so an open edit is settled first. The selection is remembered
    // by caption because a row number may mean another field in the new list; an empty caption
    // stands for no selection.
    EditPage->CheckFieldSaved(pos);
    const int selected = EditPage->SelectedRow();
    const QString caption = selected >= 0 ? EditPage->Rows()[size_t(selected)].Caption : QString();
    EditPage->RebuildRows(FieldList.Names(), caption, CurrentPage() == epEdit);
}

// Unlike itmAddKeyword2Click, which serves the edit page, this stores the change at once and
// returns to the view page. The dialog starts with the entry's present keywords, so they can be
// removed as well as added to.
void THauptForm::itmAddKeywordClick()
{
    TBibItem *item = Session->ActiveEntry();
    if (!item)
        return;
    QString keywords = item->GetField(QStringLiteral("keywords")).trimmed();
    if (!KeyWordDialog->AddKeywords(QCursor::pos(), tr("Add/Remove keywords"), KeywordList, keywords))
        return;
    Session->WaitForReaders();
    MergeEntryKeywords(*item, true, keywords);
    UpdateEntry(false);
    EntryList->RepaintActiveRow();
    LoadEntryControls(true);
}

void THauptForm::itmAddKeyword2Click()
{
    TBibItem *item = Session->ActiveEntry();
    if (!item)
        return;
    static const QString kKeywords = QStringLiteral("keywords");
    // The edit page needs a row for the keywords before one can be selected below. The added row
    // stays even if the dialog is then cancelled.
    if (FieldList.IndexOf(kKeywords) < 0) {
        FieldList.Add(QStringLiteral("Keywords"));
        EditPage->RebuildRows(FieldList.Names(), QString(), false);
    }
    QString keywords = item->GetField(kKeywords).trimmed();
    if (!KeyWordDialog->AddKeywords(QCursor::pos(), tr("Add/Remove keywords"), KeywordList, keywords))
        return;
    Session->WaitForReaders();
    MergeEntryKeywords(*item, true, keywords);
    // The entry already holds the new keywords, but nothing is stored yet. The mark reports the
    // change as pending, so that cancelling can bring back the copy in LastBibItem.
    EntryFlags.FieldMod = true;
    EntryList->RepaintActiveRow();
    // The row shows the field as it is now (it may have been created or removed).
    const int row = EditPage->FindRow(kKeywords);
    EditPage->SetRow(row, item->GetField(kKeywords), item->FieldIndex(kKeywords) + 1);
    EditPage->SelectRow(row);
    EditPage->EditField(row);
}

// The dialog starts empty, since the marked entries may have different keywords. What is entered
// is merged into each marked entry, whether or not it is the active one.
void THauptForm::itmAddKwdMarkedClick()
{
    QString keywords;
    if (!KeyWordDialog->AddKeywords(QCursor::pos(), tr("Add keywords"), KeywordList, keywords))
        return;
    if (!keywords.isEmpty()) {
        Session->WaitForReaders();
        for (int i = 0; i < BibRep->ItemCount(); ++i) {
            TBibItem *item = BibRep->ReadItem(i);
            if (item->Selected)
                MergeEntryKeywords(*item, false, keywords);
        }
    }
    EntryList->RepaintVisibleRows();
    ShowPage(epView);
    Session->SetChanged();
    // The active entry may be one of the marked ones. Reloading also renews its undo copy, so a
    // later cancel does not take these keywords away again.
    LoadEntryControls(true);
}

void THauptForm::itmKeywordsClick()
{
    if (!KeyWordDialog->EditKeywordList(QCursor::pos(), tr("Edit list of keywords"), RepName, KeywordList))
        return;
    // The pickers on the edit page are filled from the list, so they have to be filled again after
    // it was edited.
    FillMetaPickers();
    Session->SetChanged();
}

void THauptForm::itmAuthorsClick()
{
    if (!EditAuthorDialog->Execute(QCursor::pos(), AuthorList))
        return;
    FillMetaPickers();
    Session->SetChanged();
}
