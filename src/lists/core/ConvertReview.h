#pragma once

#include "lists/core/JournalConvert.h"

#include <QString>

#include <vector>

class TJournalList;

// The review of a journal-name conversion without its window: one row per candidate whose new
// name is still empty (the unknown names), sorted by the name found, and the user's changes to
// them. Accept, Replace and Undo act on the selected row and do nothing while none is selected.
class TConvertReview
{
public:
    enum TRowMark
    {
        rmNoSuggestion,
        rmSuggestion,
        rmChanged
    };

    struct TRow
    {
        QString Found; // the name as found in the entries
        QString Shown; // the suggested name, or the one chosen
        TRowMark Mark = rmNoSuggestion;
        TJournalCandidate *Candidate = nullptr;
    };

    // Rows for the unknown names of Candidates, which must outlive the review.
    TConvertReview(TJournalCandidates &Candidates, const TJournalList &Journals, bool AShort);

    const std::vector<TRow> &Rows() const { return FRows; }
    int RowCount() const { return int(FRows.size()); }
    // The number of candidates (rows or not): what the question without rows counts.
    int CandidateCount() const { return FCandidateCount; }

    int Selected() const { return FSelected; }
    // Selects a row (-1: none); a click in the rows also ends the chance to undo.
    void Select(int Row);

    // The selected row takes its suggested name as new name. Nothing happens without a
    // suggestion: there is no name to take.
    bool Accept();
    // The selected row takes the short (or long) name and the abbreviation of the journal at
    // JournalIndex of the list.
    bool Replace(int JournalIndex);
    bool CanUndo() const { return FCanUndo; }
    // The selected row gets back what it had before the last Accept or Replace.
    bool Undo();

private:
    bool Remember();

    std::vector<TRow> FRows;
    const TJournalList &FJournals;
    bool FShort = true;
    int FCandidateCount = 0;
    int FSelected = -1;

    // What Undo brings back.
    bool FCanUndo = false;
    int FLastIndex = -1; // the row changed last
    TRow FLast;
    QString FLastNewName;
    QString FLastAbbrev;
};
