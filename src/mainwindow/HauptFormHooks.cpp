// Steps of loading, closing and shutdown that belong to the entry list, tree, view,
// editor and filters. Each is a placeholder until its part of the window fills it in.

#include "mainwindow/HauptForm.h"

#include "entrylist/EntryList.h"

#include "util/IniFile.h"

// Puts the rows in the order of a column (0: file order).
void THauptForm::SortEntries(int Column)
{
    EntryList->SortEntries(Column);
}

// Writes the columns and field list of a bibliography file (nothing for an empty name).
void THauptForm::WriteColumnSettings(TIniFile &Ini, const QString &FileName)
{
    EntryList->WriteColumnSettings(Ini, FileName, FieldList.Names());
}

// Sets the list columns back to the default ones ("New": all columns but "Nr." go first).
void THauptForm::SetDefaultColumns()
{
    EntryList->DeleteColumns();
    EntryList->SetDefaultColumns();
}

// Refills list, tree and view from BibRep.
void THauptForm::RebuildViews()
{
    Session->Reset();
}

// Rebuilds the views and selects the active entry again.
void THauptForm::RebuildAndReselect()
{
    EntryList->RebuildAndReselect();
}

// The dialogs that keep settings of their own read them at the first showing.
void THauptForm::ReadDialogSettings()
{
    ReadConvertSettings();
}
