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
// The last search hit and the last marked entry reached are remembered as list rows: after the list
// is sorted by another column the next step goes on from the same row number in the new order, so
// a step always walks the rows the user sees from where the last one stopped.
class TEntrySteps
{
public:
    // Both must outlive this object.
    TEntrySteps(const TBibData &bib, const std::vector<int> &entryIndex);

    // Whether a step that reaches an end of the list goes on at the other end (at most once around).
    // Off (the page's way), a step stops at the end and reports nothing found.
    bool Wrap = false;

    // --- search
    // The search page was set up (or a new search starts): no hit yet.
    void SetUpSearch();
    // -2 until the search was first set up, -1 without a hit since, else the row of the last hit.
    int LastSearchItem() const;
    // A step from `startRow`: the row of the first matching entry, which becomes the last hit; -1
    // when there is none (the last hit stays).
    int FindMatch(const TFilter &filter, int startRow, bool forward);
    // "Find entry" while the search page shows: a new search from the first row, forward.
    int FindFirst(const TFilter &filter);
    // "Search next entry" / "Search previous entry": one step on from the last hit.
    int FindNext(const TFilter &filter, bool forward);

    // --- marks
    // -1 at start, else the row last reached (by a step or SetLastCheckedItem).
    int LastCheckedItem() const;
    // The list calls this for a click on a row (and after marking commands, with the selected row).
    void SetLastCheckedItem(int row);
    // Like FindMatch for the first marked entry; it becomes the last checked one.
    int FindMarked(int startRow, bool forward);
    // "Go forward/back to next marked entry": one step on from the last checked entry.
    int NextMarked(bool forward);
    int MarkedCount() const;

    // --- keeping the remembered entries right
    // Call after the list lost a row (an entry was deleted): the rows below it move up by one, so a
    // remembered row below it does too; a remembered row that was the removed one stays as it is.
    void RowRemoved(int row);
    // After a load or a new file: nothing remembered (a search that was set up stays set up).
    void ForgetEntries();

private:
    // A remembered row, held inside the list (a shorter list since moves it to its last row).
    int CurrentRow(int row) const;

    const TBibData &FBib;
    const std::vector<int> &FEntryIndex;
    bool FSearchSetUp = false;
    int FLastHit = -1;
    int FLastChecked = -1;
};

// Text of the marked-entries label: "No entries" or "%1 entries from %2".
QString MarkedCountText(int marked, int total);
