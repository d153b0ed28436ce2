// The entry list in the main window: its place, buttons, menu commands and the steps of the
// window that belong to it.

#include "mainwindow/HauptForm.h"

#include "entrylist/EntryList.h"
#include "entrylist/EntryListView.h"
#include "mainwindow/HauptFormHosts.h"
#include "util/IniFile.h"

#include <QAction>
#include <QMenu>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

// Joins the entry list to the main window. Button clicks reach the window's click methods, which
// pass them on to EntryList, where the work is done; a signal from the list comes back to set the
// move buttons. CreateEntryList() must run before the other methods, as they all call through the
// pointer it sets.
void THauptForm::CreateEntryList()
{
    // Made before the list, whose constructor is given *FListHost.
    FListHost = std::make_unique<TListHost>(*this);
    EntryList = new TEntryList(*Session, *FListHost, pnlListArea);
    pnlListLayout->addWidget(EntryList->lvEntries);

    connect(btUp, &QToolButton::clicked, this, [this] { btUpClick(); });
    connect(btDown, &QToolButton::clicked, this, [this] { btDownClick(); });
    connect(btnDelete, &QToolButton::clicked, this, [this] { btnDeleteClick(); });
    // One flag sets both buttons, so they are enabled and disabled together.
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

// Takes an entry index, not a list row: NewEntry() passes what Session->AddEntry() returned.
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
    EntryList->btUpClick();
}

void THauptForm::btDownClick()
{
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
    EntryList->itmImportColumnsClick();
}
