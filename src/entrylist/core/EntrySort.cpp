#include "entrylist/core/EntrySort.h"

#include "bibdata/BibData.h"
#include "bibdata/TextCompare.h"
#include "entrylist/core/DisplayText.h"

#include <QCollatorSortKey>

#include <algorithm>
#include <iterator>
#include <thread>

namespace lorvex::entrylist {

namespace {

// Entries that compare equal keep the file order, whichever way the column is sorted.
template <typename Less> void StableSort(TIndexArray &a, bool descending, const Less &less)
{
    if (descending)
        std::stable_sort(a.begin(), a.end(), [&](int x, int y) { return less(y, x); });
    else
        std::stable_sort(a.begin(), a.end(), less);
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
    // A bare value is stored with a leading "#": 1986 and #1986 are the same number.
    const QStringView value =
        text.startsWith(QLatin1Char('#')) ? QStringView(text).mid(1) : QStringView(text);
    bool ok = false;
    const int n = value.trimmed().toInt(&ok, 10);
    return ok ? n : 0;
}

void SortEntryIndex(const TBibData &bib, TIndexArray &index, const TListColumn &column, bool descending)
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
            numbers[size_t(e)] = SortNumber(DisplayValue(bib, bib.GetItemField(e, column.Caption)));
        StableSort(index, descending, [&](int a, int b) {
            return (valid(a) ? numbers[size_t(a)] : 0) < (valid(b) ? numbers[size_t(b)] : 0);
        });
        return;
    }

    // Each text is turned into its collation key once, so that every comparison is a byte compare.
    // Making the keys is most of the work; large lists share it out between the processor cores
    // (the bibliography is only read, and each thread has its own collator).
    auto sortText = [&](int e) {
        switch (rule) {
        case TSortRule::Key:
            return bib.GetKey(e);
        case TSortRule::EntryType:
            return bib.GetEntryType(e);
        default:
            // By what the cell shows, not by the stored form.
            return DisplayValue(bib, bib.GetItemField(e, column.Caption));
        }
    };
    auto makeKeys = [&](int from, int to, std::vector<QCollatorSortKey> &out) {
        out.reserve(size_t(to - from) + 1);
        for (int e = from; e < to; ++e)
            out.push_back(TextSortKey(sortText(e)));
    };
    constexpr int MinPerThread = 20000;
    const int threads =
        std::clamp(count / MinPerThread, 1, std::max(1, int(std::thread::hardware_concurrency())));
    std::vector<std::vector<QCollatorSortKey>> parts(static_cast<size_t>(threads));
    {
        std::vector<std::thread> workers;
        for (int t = 1; t < threads; ++t)
            workers.emplace_back(makeKeys, int(qint64(count) * t / threads),
                                 int(qint64(count) * (t + 1) / threads), std::ref(parts[size_t(t)]));
        makeKeys(0, int(qint64(count) / threads), parts[0]);
        for (std::thread &w : workers)
            w.join();
    }
    std::vector<QCollatorSortKey> keys = std::move(parts[0]);
    keys.reserve(size_t(count) + 1);
    for (size_t t = 1; t < parts.size(); ++t)
        std::move(parts[t].begin(), parts[t].end(), std::back_inserter(keys));
    keys.push_back(TextSortKey(QString()));
    auto key = [&](int e) -> const QCollatorSortKey & { return keys[size_t(valid(e) ? e : count)]; };
    StableSort(index, descending, [&](int a, int b) { return key(a).compare(key(b)) < 0; });
}

} // namespace lorvex::entrylist
