#pragma once

#include "entrylist/core/ListColumn.h"

class TBibData;

namespace lorvex::entrylist {

// Sort test of a column: "key", "entrytype", a number column or a text column.
enum class TSortRule
{
    Key,
    EntryType,
    Number,
    Text
};
TSortRule SortRuleOf(const TListColumn &column);

// Reads a field text as a decimal integer, a bare value's leading "#" left out; anything that is
// not an integer counts as 0.
int SortNumber(const QString &text);

// Sorts the row map `index` (entry positions) by the column, ascending or descending. Only `index`
// is permuted; the entries stay where they are. Text and number columns compare what the cells
// show (DisplayValue). The sort is stable: entries that compare equal keep their order in
// `index` (the file order when it comes in file order).
void SortEntryIndex(const TBibData &bib, TIndexArray &index, const TListColumn &column,
                    bool descending = false);

} // namespace lorvex::entrylist
