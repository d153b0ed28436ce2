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

// Reads a field text as a decimal integer; anything that is not one counts as 0.
int SortNumber(const QString &text);

// Sorts the row map `index` (entry positions) ascending by the column. Only `index` is permuted;
// the entries stay where they are. The order of entries that compare equal is not defined.
void SortEntryIndex(const TBibData &bib, TIndexArray &index, const TListColumn &column);

} // namespace lorvex::entrylist
