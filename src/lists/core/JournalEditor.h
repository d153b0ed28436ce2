#pragma once

#include "bibdata/JournalList.h"

#include <QString>

#include <vector>

// The abbreviation as the journal list keeps it: trimmed, upper case and filled up with "_" to four
// characters, so that keys, folder names and the key mask always see four ("JRN_-0012-000123").
QString StoredAbbrev(const QString &Text);
// Three or four letters or digits (after trimming): what an abbreviation may be.
bool ValidAbbrev(const QString &Text);

// The journal dialog's working copy of the journal list without its window: the journals, and
// the rows of the dialog's list (long names in alphabetical order, each with its journal's
// position in the copy).
class TJournalEditor
{
public:
    TJournalEditor() = default;
    TJournalEditor(const TJournalEditor &) = delete;
    TJournalEditor &operator=(const TJournalEditor &) = delete;

    // Takes a copy of Source and sorts the rows.
    void Load(const TJournalList &Source);
    const TJournalList &Journals() const { return FJournals; }
    TJournalList &Journals() { return FJournals; }

    int RowCount() const { return int(FRows.size()); }
    // Position in Journals() of the journal of a row; -1 outside the rows.
    int RowJournal(int Row) const;
    // The row of the journal at a position; -1 when there is none.
    int RowOf(int Position) const;
    QString RowText(int Row) const { return FJournals.GetJournal(RowJournal(Row)).Long; }

    enum TAddResult
    {
        arAdded,
        arInvalid,  // not three or four letters or digits
        arDuplicate // the stored abbreviation is already used (Existing says by which journal)
    };
    // Appends a journal with Fields and the abbreviation as stored; Row receives its row.
    TAddResult Add(const TJournalItem &Fields, int &Row, int &Existing);

    // True when Text, as stored, is not the abbreviation of the journal of Row (case ignored).
    bool AbbrevDiffers(int Row, const QString &Text) const;
    // The journal of Row takes every field of Fields except the abbreviation, which an existing
    // journal keeps. Returns the journal's row after the rows were sorted again; -1 for no row.
    int Change(int Row, const TJournalItem &Fields);
    // Removes the journal of Row; the rows of later journals follow their new positions. Returns
    // the row to select next (the same place, or the last row); -1 when none is left.
    int Remove(int Row);

private:
    void SortRows();
    int InsertRow(int Position);

    TJournalList FJournals;
    std::vector<int> FRows;
};
