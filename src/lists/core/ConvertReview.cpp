/*
 * Keeps the state of a review of journal names: rows that point into the caller's candidates, one
 * selected row and a single undo step. Accept and Replace save the selected row through Remember
 * and then write straight into its candidate, so the caller finds the decisions there. Undo writes
 * the saved values back.
 */
#include "lists/core/ConvertReview.h"

#include "bibdata/JournalList.h"
#include "bibdata/TextCompare.h"

#include <algorithm>

TConvertReview::TConvertReview(TJournalCandidates &Candidates, const TJournalList &Journals, bool AShort)
    : FJournals(Journals), FShort(AShort), FCandidateCount(int(Candidates.size()))
{
    for (TJournalCandidate &c : Candidates) {
        if (!c.Hits.NewName.isEmpty())
            continue;
        TRow row;
        row.Found = c.Name;
        // Points into the caller's vector, so that vector must not grow, shrink or be reordered
        // while the rows are in use. Sorting FRows below is harmless, as only the pointers move.
        row.Candidate = &c;
        // A rating of 84 gives no suggestion, 85 does. If the journal has no name in the wanted
        // form, Shown stays empty and the row counts as having no suggestion.
        if (c.Hits.Rating > SuggestionRating) {
            const TJournalItem &j = Journals.GetJournal(Journals.FindAbbrev(c.Hits.JournalAbbrev));
            row.Shown = AShort ? j.Short : j.Long;
        }
        row.Mark = row.Shown.isEmpty() ? rmNoSuggestion : rmSuggestion;
        FRows.push_back(row);
    }
    std::stable_sort(FRows.begin(), FRows.end(),
                     [](const TRow &a, const TRow &b) { return lorvex::CompareText(a.Found, b.Found) < 0; });
    if (!FRows.empty())
        FSelected = 0;
}

void TConvertReview::Select(int Row)
{
    FSelected = (Row >= 0 && Row < RowCount()) ? Row : -1;
    FCanUndo = false;
}

// Holds one step only: after Replace and then Accept on the same row, Undo returns to the state
// Replace left.
bool TConvertReview::Remember()
{
    if (FSelected < 0)
        return false;
    const TRow &row = FRows[size_t(FSelected)];
    FLastIndex = FSelected;
    FLast = row;
    FLastNewName = row.Candidate->Hits.NewName;
    FLastAbbrev = row.Candidate->Hits.JournalAbbrev;
    FCanUndo = true;
    return true;
}

bool TConvertReview::Accept()
{
    if (FSelected < 0 || FRows[size_t(FSelected)].Shown.isEmpty())
        return false;
    Remember();
    TRow &row = FRows[size_t(FSelected)];
    row.Candidate->Hits.NewName = row.Shown;
    row.Mark = rmChanged;
    return true;
}

bool TConvertReview::Replace(int JournalIndex)
{
    if (FSelected < 0 || JournalIndex < 0 || JournalIndex >= FJournals.Count())
        return false;
    Remember();
    const TJournalItem &j = FJournals.GetJournal(JournalIndex);
    TRow &row = FRows[size_t(FSelected)];
    row.Shown = FShort ? j.Short : j.Long;
    row.Candidate->Hits.NewName = row.Shown;
    // Unlike Accept, which keeps the candidate's journal, this picks another one, so the
    // abbreviation has to change along with the name.
    row.Candidate->Hits.JournalAbbrev = j.Abbrev;
    row.Mark = rmChanged;
    return true;
}

bool TConvertReview::Undo()
{
    if (!FCanUndo || FSelected < 0 || FLastIndex != FSelected)
        return false;
    TRow &row = FRows[size_t(FSelected)];
    row.Shown = FLast.Shown;
    row.Mark = FLast.Mark;
    row.Candidate->Hits.NewName = FLastNewName;
    row.Candidate->Hits.JournalAbbrev = FLastAbbrev;
    FCanUndo = false;
    return true;
}
