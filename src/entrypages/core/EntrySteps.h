#pragma once

// Stepping through the entry list without widgets: to the next entry that matches the search
// filter, to the next marked entry, and the count of marked entries. Rows are list rows, so the
// steps follow the order the list shows; the row map (row -> entry position in the bibliography)
// is the list's own and may be re-sorted between two steps.

#include <QString>

#include <functional>
#include <vector>

class TBibData;
class TFilter;

// The first row, from `startRow` on and moving one row at a time (down when `forward`), whose
// entry `accept` takes; -1 when none. Without `wrap` the walk ends at the end of the list and a
// start outside the list finds nothing. With `wrap` it goes on at the other end and stops when it
// has seen every row once; a start outside the list begins at the top (forward) or at the bottom
// (backward). Never looks at a row twice.
int FindRow(const std::vector<int> &entryIndex, int startRow, bool forward, bool wrap,
            const std::function<bool(int entryIndex)> &accept);

// The search and marked-entry steps with what they remember between two presses.
//
// The last search hit and the last marked entry reached are remembered as entries, not rows: after
// the list is sorted by another column the next step goes on from the same entry at its new row.
class TEntrySteps
{
public:
    // Both must outlive this object.
    TEntrySteps(const TBibData &bib, const std::vector<int> &entryIndex);

    // Whether a step that reaches an end of the list goes on at the other end (at most once around).
    // Off, a step stops at the end and reports nothing found.
    bool Wrap = true;

    // --- search
    // The search page was set up (or a new search starts): no hit yet.
    void SetUpSearch();
    // -2 until the search was first set up, -1 without a hit since, else the row the last hit's entry
    // stands on now.
    int LastSearchItem() const;
    // A step from `startRow`: the row of the first matching entry, which becomes the last hit; -1
    // when there is none (the last hit stays).
    int FindMatch(const TFilter &filter, int startRow, bool forward);
    // "Find entry" while the search page shows: a new search from the first row, forward.
    int FindFirst(const TFilter &filter);
    // "Search next entry" / "Search previous entry": one step on from the last hit.
    int FindNext(const TFilter &filter, bool forward);

    // --- marks
    // -1 at start, else the row the entry last reached (by a step or SetLastCheckedItem) stands on.
    int LastCheckedItem() const;
    // The list calls this for a click on a row (and after marking commands, with the selected row).
    void SetLastCheckedItem(int row);
    // Like FindMatch for the first marked entry; it becomes the last checked one.
    int FindMarked(int startRow, bool forward);
    // "Go forward/back to next marked entry": one step on from the last checked entry.
    int NextMarked(bool forward);
    int MarkedCount() const;

    // --- keeping the remembered entries right
    // Call after an entry was removed from the bibliography (positions behind it move up by one).
    void EntryDeleted(int entryIndex);
    // After a load or a new file: nothing remembered (a search that was set up stays set up).
    void ForgetEntries();

private:
    // A remembered place: the entry, and its row at the time as a fallback once the entry is gone.
    struct TPlace
    {
        int Entry = -1;
        int Row = -1;
    };
    int CurrentRow(const TPlace &place) const;
    TPlace PlaceOfRow(int row) const;
    static void Forget(TPlace &place, int entryIndex);

    const TBibData &FBib;
    const std::vector<int> &FEntryIndex;
    bool FSearchSetUp = false;
    TPlace FLastHit;
    TPlace FLastChecked;
};

// Text of the marked-entries label: "No entries" or "%1 entries from %2".
QString MarkedCountText(int marked, int total);
