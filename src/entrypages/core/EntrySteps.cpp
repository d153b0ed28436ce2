/*
 * Walks the list's rows to find matching or marked entries. FindMatch and FindMarked both hand a
 * test to FindRow, which does the walking, and each remembers its hit in its own field, so
 * searching and stepping through marks do not disturb each other. The row map is read afresh on
 * each step, and remembered rows are clamped to its current size.
 */
#include "entrypages/core/EntrySteps.h"

#include "bibdata/BibData.h"
#include "entrypages/core/Filter.h"

#include <QCoreApplication>

#include <algorithm>

namespace {
// Texts of the Selections page (the catalogue picks up tr() calls).
QString tr(const char *text)
{
    return QCoreApplication::translate("TEntrySteps", text);
}
} // namespace

int FindRow(const std::vector<int> &entryIndex, int startRow, bool forward, bool wrap,
            const std::function<bool(int entryIndex)> &accept)
{
    const int n = int(entryIndex.size());
    if (n == 0)
        return -1;
    int row = startRow;
    if (row < 0 || row >= n) {
        if (!wrap)
            return -1;
        row = forward ? 0 : n - 1;
    }
    const int step = forward ? 1 : -1;
    // Without wrap only the rows up to the end are seen; with it, every row exactly once.
    const int rows = wrap ? n : (forward ? n - row : row + 1);
    // The count bounds the walk, not the row number. With five rows and a forward start at 3, rows
    // 3 and 4 are seen without wrap, and 3, 4, 0, 1, 2 with it.
    for (int seen = 0; seen < rows; ++seen) {
        if (accept(entryIndex[size_t(row)]))
            return row;
        row += step;
        if (row == n)
            row = 0;
        else if (row < 0)
            row = n - 1;
    }
    return -1;
}

TEntrySteps::TEntrySteps(const TBibData &bib, const std::vector<int> &entryIndex)
    : FBib(bib), FEntryIndex(entryIndex)
{
}

int TEntrySteps::CurrentRow(int row) const
{
    if (row < 0)
        return -1;
    // An empty list gives -1 here too, since its size minus 1 is -1.
    return std::min(row, int(FEntryIndex.size()) - 1);
}

void TEntrySteps::SetUpSearch()
{
    FSearchSetUp = true;
    FLastHit = -1;
}

int TEntrySteps::LastSearchItem() const
{
    return FSearchSetUp ? CurrentRow(FLastHit) : -2;
}

int TEntrySteps::FindMatch(const TFilter &filter, int startRow, bool forward)
{
    TFilterMatcher matcher(filter, FBib);
    const int count = FBib.ItemCount();
    // The range test guards the matcher against positions the bibliography does not hold.
    const int row = FindRow(FEntryIndex, startRow, forward, Wrap, [&matcher, count](int entry) {
        return entry >= 0 && entry < count && matcher.Matches(entry);
    });
    if (row >= 0) {
        FSearchSetUp = true;
        FLastHit = row;
    }
    return row;
}

int TEntrySteps::FindFirst(const TFilter &filter)
{
    // Forgets the old hit first, so a failed search leaves -1 instead of the previous row.
    SetUpSearch();
    return FindMatch(filter, 0, true);
}

int TEntrySteps::FindNext(const TFilter &filter, bool forward)
{
    const int from = FSearchSetUp ? CurrentRow(FLastHit) : -1;
    // With no hit yet, a forward step starts at row 0. A backward one starts at -2, outside the
    // list, which finds nothing unless Wrap sends it to the last row.
    return FindMatch(filter, from + (forward ? 1 : -1), forward);
}

int TEntrySteps::LastCheckedItem() const
{
    return CurrentRow(FLastChecked);
}

void TEntrySteps::SetLastCheckedItem(int row)
{
    FLastChecked = row >= 0 && row < int(FEntryIndex.size()) ? row : -1;
}

int TEntrySteps::FindMarked(int startRow, bool forward)
{
    const int count = FBib.ItemCount();
    const int row = FindRow(FEntryIndex, startRow, forward, Wrap, [this, count](int entry) {
        return entry >= 0 && entry < count && FBib.ReadItem(entry)->Selected;
    });
    if (row >= 0)
        FLastChecked = row;
    return row;
}

int TEntrySteps::NextMarked(bool forward)
{
    return FindMarked(LastCheckedItem() + (forward ? 1 : -1), forward);
}

int TEntrySteps::MarkedCount() const
{
    return FBib.SelectedCount();
}

void TEntrySteps::RowRemoved(int row)
{
    if (row < 0)
        return;
    // After row 2 is removed, a remembered 5 becomes 4, while 2 and 1 stay.
    if (FLastHit > row)
        --FLastHit;
    if (FLastChecked > row)
        --FLastChecked;
}

void TEntrySteps::ForgetEntries()
{
    FLastHit = -1;
    FLastChecked = -1;
}

QString MarkedCountText(int marked, int total)
{
    if (marked < 1)
        return tr("No entries");
    return tr("%1 entries from %2").arg(marked).arg(total);
}
