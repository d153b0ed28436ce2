// The entry list in the main window: its place, buttons, menu commands and the steps of the
// window that belong to it.

#include "mainwindow/HauptForm.h"

#include "entrylist/EntryList.h"
#include "entrylist/EntryListView.h"
#include "util/IniFile.h"

#include <QAction>
#include <QMenu>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

void THauptForm::CreateEntryList()
{
    EntryList = new TEntryList(pnlListArea);
    pnlListLayout->addWidget(EntryList->lvEntries);
    EntryList->SetBibData(BibRep.get());

    auto &h = EntryList->Hooks;
    h.IsLoaded = [this] { return Loaded; };
    h.CheckEntrySaved = [this](QPoint pos) { CheckEntrySaved(pos); };
    h.SelectionsPageShowing = [this] { return pcEntry->currentWidget() == tsSelect; };
    h.ShowViewPage = [this] { pcEntry->setCurrentWidget(tsView); };
    h.UpdateMarkedCount = [this] { UpdateMarkedCount(); };
    h.SetChanged = [this] { Changed = true; };
    h.FieldListNames = [this] { return FieldList.Names(); };
    h.AskYesNo = [this](const QString &text) { return Prompter().Ask(text); };
    h.ShowError = [this](const QString &text) { Prompter().ShowError(text); };
    EntryList->InheritIniName = [this] { return RdIniName; };

    connect(btUp, &QToolButton::clicked, this, [this] { btUpClick(); });
    connect(btDown, &QToolButton::clicked, this, [this] { btDownClick(); });
    connect(btnDelete, &QToolButton::clicked, this, [this] { btnDeleteClick(); });
    connect(EntryList, &TEntryList::moveButtonsEnabledChanged, this, [this](bool enabled) {
        btUp->setEnabled(enabled);
        btDown->setEnabled(enabled);
    });
    miColumns->addAction(EntryList->itmEditColumns);
    miColumns->addAction(EntryList->itmInheritColumns);
}

int THauptForm::FindEntryRow(int EntryIndex) const
{
    return EntryList->FindEntryRow(EntryIndex);
}

void THauptForm::GotoEntry(int EntryIndex)
{
    EntryList->GotoEntry(EntryIndex);
}

void THauptForm::SetActiveEntry(TBibItem *Entry)
{
    EntryList->SetActiveEntry(Entry);
}

void THauptForm::DeleteEntry(int EntryIndex)
{
    EntryList->DeleteEntry(EntryIndex);
}

void THauptForm::btUpClick()
{
    WaitForTreeBuild(); // the build must not read the entries while two swap places
    EntryList->btUpClick();
}

void THauptForm::btDownClick()
{
    WaitForTreeBuild();
    EntryList->btDownClick();
}

void THauptForm::btnDeleteClick()
{
    EntryList->btnDeleteClick();
}

void THauptForm::btnColumnsClick()
{
    EntryList->btnColumnsClick();
}

void THauptForm::itmImportColumnsClick()
{
    EntryList->itmImportColumnsClick(RdIniName);
}
