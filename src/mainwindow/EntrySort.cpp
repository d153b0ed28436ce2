#include "mainwindow/EntrySort.h"

#include "bibdata/BibData.h"
#include "bibdata/TextCompare.h"

#include <QCollatorSortKey>

namespace lorvex::entrylist {

namespace {

// Quicksort with the middle element as pivot (Hoare partition), on the row map only.
template <typename Less> void QuickSort(TIndexArray &a, int lo, int hi, const Less &less)
{
    while (lo < hi) {
        const int pivot = a[size_t(lo + (hi - lo) / 2)];
        int i = lo;
        int j = hi;
        while (i <= j) {
            while (less(a[size_t(i)], pivot))
                ++i;
            while (less(pivot, a[size_t(j)]))
                --j;
            if (i <= j) {
                std::swap(a[size_t(i)], a[size_t(j)]);
                ++i;
                --j;
            }
        }
        // Recurse into the smaller part and loop on the larger, so the stack stays shallow.
        if (j - lo < hi - i) {
            if (lo < j)
                QuickSort(a, lo, j, less);
            lo = i;
        } else {
            if (i < hi)
                QuickSort(a, i, hi, less);
            hi = j;
        }
    }
}

} // namespace

TSortRule SortRuleOf(const TListColumn &column)
{
    if (SameText(column.Caption, KeyCaption()))
        return TSortRule::Key;
    if (SameText(column.Caption, EntryTypeCaption()))
        return TSortRule::EntryType;
    if (column.SortKind == skNumber)
        return TSortRule::Number;
    return TSortRule::Text;
}

int SortNumber(const QString &text)
{
    bool ok = false;
    const int n = text.toInt(&ok, 10);
    return ok ? n : 0;
}

void SortEntryIndex(const TBibData &bib, TIndexArray &index, const TListColumn &column)
{
    const int n = int(index.size());
    if (n < 2)
        return;
    const int count = bib.ItemCount();
    // Entry positions outside the bibliography (a stale map) sort first, as an empty text would.
    auto valid = [count](int e) { return e >= 0 && e < count; };

    const TSortRule rule = SortRuleOf(column);
    if (rule == TSortRule::Number) {
        std::vector<int> numbers(size_t(count), 0);
        for (int e = 0; e < count; ++e)
            numbers[size_t(e)] = SortNumber(bib.GetItemField(e, column.Caption));
        QuickSort(index, 0, n - 1, [&](int a, int b) {
            return (valid(a) ? numbers[size_t(a)] : 0) < (valid(b) ? numbers[size_t(b)] : 0);
        });
        return;
    }

    // Each text is turned into its collation key once, so that every comparison is a byte compare.
    std::vector<QCollatorSortKey> keys;
    keys.reserve(size_t(count) + 1);
    for (int e = 0; e < count; ++e) {
        QString text;
        switch (rule) {
        case TSortRule::Key:
            text = bib.GetKey(e);
            break;
        case TSortRule::EntryType:
            text = bib.GetEntryType(e);
            break;
        default:
            text = bib.GetItemField(e, column.Caption);
            break;
        }
        keys.push_back(TextSortKey(text));
    }
    keys.push_back(TextSortKey(QString()));
    auto key = [&](int e) -> const QCollatorSortKey & { return keys[size_t(valid(e) ? e : count)]; };
    QuickSort(index, 0, n - 1, [&](int a, int b) { return key(a).compare(key(b)) < 0; });
}

} // namespace lorvex::entrylist
