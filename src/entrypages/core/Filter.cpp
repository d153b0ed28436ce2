#include "entrypages/core/Filter.h"

#include "bibdata/BibData.h"
#include "bibdata/BibItem.h"
#include "bibdata/TextCompare.h"

#include <QCoreApplication>

#include <algorithm>

namespace {
QString tr(const char *text)
{
    return QCoreApplication::translate("TFilter", text);
}
} // namespace

void TFilter::Delete(int i)
{
    if (i >= 0 && i < Count())
        Items.erase(Items.begin() + i);
}

void TFilter::Move(int from, int to)
{
    if (from < 0 || from >= Count())
        return;
    to = std::clamp(to, 0, Count() - 1);
    if (from == to)
        return;
    const auto first = Items.begin();
    if (from < to)
        std::rotate(first + from, first + from + 1, first + to + 1);
    else
        std::rotate(first + to, first + from, first + from + 1);
}

bool TFilter::Matches(const TBibData &bib, const TBibItem &item) const
{
    return TFilterMatcher(*this, bib).Matches(item);
}

TFilterMatcher::TFilterMatcher(const TFilter &filter, const TBibData &bib)
    : FBib(bib), FTypes(filter.EntryTypes), FItems(filter.Items)
{
}

QString TFilterMatcher::DisplayValue(const TBibItem &item, const QString &fieldName)
{
    const int i = item.FieldIndex(fieldName);
    if (i < 0)
        return QString();
    const QString &stored = item.Fields[size_t(i)].Value.Contents();
    if (!stored.startsWith(QLatin1Char('#')))
        return stored;
    // Bare values repeat a lot (years, months, journal macros): resolve each distinct one once
    // per walk instead of scanning the macro list for every entry.
    auto it = FResolved.constFind(stored);
    if (it == FResolved.constEnd())
        it = FResolved.insert(stored, FBib.ReplaceString(stored));
    return it.value();
}

bool TFilterMatcher::Matches(const TBibItem &item)
{
    if (!hasEntryType(FTypes, item.EntryType) || FItems.empty())
        return false;
    bool result = false;
    bool first = true;
    // Strictly left to right, no precedence: A or B and C is (A or B) and C.
    for (const TFilterItem &cond : FItems) {
        // An empty mask never holds; skip the field look-up for it.
        const bool c =
            !cond.Mask.isEmpty() && lorvex::ContainsText(DisplayValue(item, cond.FieldName), cond.Mask);
        const bool value = c != cond.Negate;
        if (first)
            result = value;
        else if (cond.Operator == foAnd)
            result = value && result;
        else
            result = value || result;
        first = false;
    }
    return result;
}

bool TFilterMatcher::Matches(int entryIndex)
{
    if (entryIndex < 0 || entryIndex >= FBib.ItemCount())
        return false;
    return Matches(*FBib.ReadItem(entryIndex));
}

std::vector<int> MatchingEntries(const TBibData &bib, const TFilter &filter)
{
    std::vector<int> found;
    TFilterMatcher matcher(filter, bib);
    for (int i = 0; i < bib.ItemCount(); ++i) {
        if (matcher.Matches(*bib.ReadItem(i)))
            found.push_back(i);
    }
    return found;
}

int MarkMatchingEntries(TBibData &bib, const TFilter &filter)
{
    TFilterMatcher matcher(filter, bib);
    int marked = 0;
    for (int i = 0; i < bib.ItemCount(); ++i) {
        TBibItem *item = bib.ReadItem(i);
        item->Selected = matcher.Matches(*item);
        if (item->Selected)
            ++marked;
    }
    return marked;
}

QString FilterRelationText(bool negate)
{
    return negate ? tr("contains not") : tr("contains");
}
