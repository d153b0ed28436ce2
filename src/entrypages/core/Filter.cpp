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
    : FBib(bib), FTypes(filter.EntryTypes)
{
    FConditions.reserve(filter.Items.size());
    for (const TFilterItem &item : filter.Items) {
        FConditions.push_back(TCondition{lorvex::TTextFinder(item.FieldName), lorvex::TTextFinder(item.Mask),
                                         item.Mask.isEmpty(), item.Negate, item.Operator});
    }
}

QStringView TFilterMatcher::DisplayValue(const TBibItem &item, const TCondition &cond)
{
    // The first field of that name, as the entry's own look-up finds it.
    const auto field = std::find_if(item.Fields.begin(), item.Fields.end(), [&cond](const TBibFieldEntry &f) {
        return cond.FieldName.Equals(f.Name);
    });
    if (field == item.Fields.end())
        return {};
    const QString &stored = field->Value.Contents();
    if (stored.isEmpty() || stored.front() != QLatin1Char('#'))
        return stored;
    // Bare values repeat a lot (years, months, journal macros): resolve each distinct one once
    // per walk instead of scanning the macro list for every entry.
    auto it = FResolved.constFind(stored);
    if (it == FResolved.constEnd())
        it = FResolved.insert(stored, FBib.ReplaceString(stored));
    return it.value();
}

bool TFilterMatcher::Holds(const TBibItem &item, const TCondition &cond)
{
    // An empty mask is contained in nothing; skip the field look-up for it.
    const bool c = !cond.EmptyMask && cond.Mask.In(DisplayValue(item, cond));
    return c != cond.Negate;
}

bool TFilterMatcher::Matches(const TBibItem &item)
{
    if (!hasEntryType(FTypes, item.EntryType) || FConditions.empty())
        return false;
    // Strictly left to right, no precedence: A or B and C is (A or B) and C. A condition that
    // cannot change the result so far (And after false, Or after true) is not tested.
    bool result = Holds(item, FConditions.front());
    for (size_t i = 1; i < FConditions.size(); ++i) {
        const TCondition &cond = FConditions[i];
        if ((cond.Operator == foAnd) == result)
            result = Holds(item, cond);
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
