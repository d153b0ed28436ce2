#pragma once

// The keyword and author lists of a bibliography as the two list dialogs edit them: adding
// without case-blind duplicates, sorted insertion of names, removal with the selection kept in
// place, the parts of a name, and the lists of another bibliography file.

#include <QString>
#include <QStringList>

// Appends Text unless the list already holds it (letter case ignored). True when added.
bool AddUniqueItem(QStringList &List, const QString &Text);
// Removes the item at Row; the row that is selected afterwards (the same position, or the new
// last item; -1 for an empty list). A row outside the list changes nothing and gives Row back
// (or -1).
int RemoveItemAt(QStringList &List, int Row);

// "Smith, John" from the two boxes of the author dialog, as typed.
QString AuthorListName(const QString &LastName, const QString &FirstName);
// Inserts the name at its sorted place (an equal name may already be there) and returns the row.
int InsertSortedName(QStringList &List, const QString &Name);
// The name split at its first comma: last name before it (the whole name without a comma),
// first name after it, trimmed.
void SplitAuthorName(const QString &Name, QString &LastName, QString &FirstName);
// The list sorted as the author picker keeps it.
void SortNames(QStringList &List);

// Reads FileName into a bibliography of its own (TeX style on) and appends its meta list Id
// ("selector_keywords", "selector_author") to List; a file without that list adds nothing.
// False when the file could not be read; List is untouched then.
bool ImportMetaList(const QString &FileName, const QString &Id, QStringList &List);
