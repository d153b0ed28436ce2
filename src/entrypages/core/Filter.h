#pragma once

// Filters: a set of accepted entry types plus an ordered chain of "contains" / "contains not"
// conditions. The search filter steps through the list, the export filter marks entries; both
// use the one matching rule here.

#include "bibdata/BibTypes.h"
#include "bibdata/TextCompare.h"

#include <QHash>
#include <QString>

#include <vector>

class TBibData;
class TBibItem;

// How a condition joins the result of the conditions before it. The numbers are stored.
enum TFilterOperator : int
{
    foOr = 0,
    foAnd = 1
};

// One condition: the field named FieldName contains (or, with Negate, contains not) Mask.
class TFilterItem
{
public:
    TFilterItem() = default;
    TFilterItem(const QString &AFieldName, const QString &AMask, bool ANegate, TFilterOperator AOperator)
        : FieldName(AFieldName), Mask(AMask), Negate(ANegate), Operator(AOperator)
    {
    }

    QString FieldName;                // as chosen from the field list ("Author"); case does not matter
    QString Mask;                     // plain text, no wildcards; empty is contained in nothing
    bool Negate = false;              // "contains not"
    TFilterOperator Operator = foAnd; // ignored for the first condition

    friend bool operator==(const TFilterItem &, const TFilterItem &) = default;
};

// Accepted entry types plus the conditions in order. A new filter accepts all types and has no
// conditions; a filter without conditions matches no entry.
class TFilter
{
public:
    TEntryTypes EntryTypes = AllEntryTypes;
    std::vector<TFilterItem> Items;

    int Count() const { return int(Items.size()); }
    bool IsEmpty() const { return Items.empty(); }
    const TFilterItem &Item(int i) const { return Items[size_t(i)]; }
    TFilterItem &Item(int i) { return Items[size_t(i)]; }

    void Add(const TFilterItem &item) { Items.push_back(item); }
    // Out-of-range positions are ignored, so a page may pass its "no selection" row as it is.
    void Delete(int i);
    // Moves condition `from` to position `to` (both clamped to the list); the page's arrows.
    void Move(int from, int to);
    // Removes the conditions; the accepted types stay.
    void Clear() { Items.clear(); }

    // Matching one entry. Builds a fresh matcher each call: fine for one entry, use
    // TFilterMatcher for a walk over many.
    bool Matches(const TBibData &bib, const TBibItem &item) const;

    friend bool operator==(const TFilter &, const TFilter &) = default;
};

// A filter prepared for one walk over a bibliography. Field values are tested as the list shows
// them: a bare value loses its storage "#" and its macro references are resolved through the
// file's macros. The text comparison ignores letter case (non-ASCII letters too).
//
// The matcher copies the filter, so later edits of the filter do not reach it; it keeps a
// reference to `bib` and caches resolved bare values, so build a new one after the macros change.
// Not for use from two threads at once.
class TFilterMatcher
{
public:
    TFilterMatcher(const TFilter &filter, const TBibData &bib);

    bool Matches(const TBibItem &item);
    bool Matches(int entryIndex);

private:
    struct TCondition
    {
        lorvex::TTextFinder FieldName;
        lorvex::TTextFinder Mask;
        bool EmptyMask;
        bool Negate;
        TFilterOperator Operator;
    };
    bool Holds(const TBibItem &item, const TCondition &cond);
    QStringView DisplayValue(const TBibItem &item, const TCondition &cond);

    const TBibData &FBib;
    TEntryTypes FTypes;
    std::vector<TCondition> FConditions;
    QHash<QString, QString> FResolved; // bare value as stored -> value with macros resolved
};

// Positions (file order) of the entries that match.
std::vector<int> MatchingEntries(const TBibData &bib, const TFilter &filter);

// "Apply filters": every entry's mark is set to whether it matches (an empty filter unmarks all).
// Returns the number of marked entries.
int MarkMatchingEntries(TBibData &bib, const TFilter &filter);

// Text of a condition's relation as the page shows it: "contains" or "contains not".
QString FilterRelationText(bool negate);
