#pragma once

#include <QHash>
#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <utility>
#include <vector>

class TBibData;
class TBibItem;
class TBibSession;
class TJournalList;
class TJournalLookup;

// The first entry whose value of one field sounds like a given text, by the rule of
// TBibData::FindItem (the sound codes of both texts cut to the shorter text's length), found
// without going through the entries: the codes are made once per entry and kept in order.
class TSoundIndex
{
public:
    // Adds the value of the entry at Index; entries must come in rising order of Index.
    void Add(const QString &Value, int Index);
    void Clear();
    // FindItem's result for Contents: the lowest index that sounds alike, -1 for none.
    int Find(const QString &Contents) const;

private:
    void SortCodes() const;

    int FEmpty = -1;                // first entry with an empty value
    QHash<QString, int> FCodes;     // whole code -> first entry with it
    QHash<QString, int> FTight;     // code of a value that gave one code character per letter
    std::set<qsizetype> FTightSize; // the lengths of those codes
    // Every code in order, for the codes that begin with a given one. Sorted only when such a
    // look-up first comes (rarely: the text looked up must itself give a digit per letter);
    // codes added after that go into FLate.
    mutable std::vector<std::pair<QString, int>> FOrdered;
    mutable bool FOrderedSorted = false;
    std::map<QString, int> FLate;
};

// Finds, for an entry of an imported file, the entry of the open bibliography that describes
// the same work: the same key; else the same reference text (journal reference of an article,
// ISBN of others); else the entry that both the first sound-alike author and the first
// sound-alike title point at. The bibliography is indexed once; entries appended later are
// added to the index as they come, a replaced entry makes it rebuild before the next search.
class TImportMatcher
{
public:
    explicit TImportMatcher(const TBibData &Bib);

    // Position of the counterpart of the entry at ImpIndex of Imp; -1 for none.
    int FindCounterpart(const TBibData &Imp, int ImpIndex);
    // The entry at Index was appended to the bibliography.
    void EntryAdded(int Index);
    // The fields of the entry at Index changed.
    void EntryChanged(int Index);

private:
    void Rebuild();

    const TBibData &FBib;
    bool FValid = false;
    int FIndexed = 0; // entries indexed so far
    QHash<QString, int> FRefs;
    TSoundIndex FAuthors, FTitles;
};

// The journal position an imported article takes: the journal whose name sounds most like its
// "journal" field when the rating is above 95; -1 for other entry types and weaker ratings.
int ImportJournalIndex(const TBibItem &Item, const TJournalLookup &Journals);

// True when the articles of Bib mostly name their journal by its short name (also when none
// names a known journal); false when long names are in the majority.
bool UsesShortJournalNames(const TBibData &Bib, const TJournalLookup &Journals);

// What the user decided for an imported entry that has a counterpart; the numbers are the
// confirmation dialog's modal results.
enum TImportChoice : int
{
    icReplace = 1,
    icCancel = 2,
    icSkip = 5,
    icAdd = 6
};

// Asked for each marked entry that has a counterpart (BrOrg at OrgIndex of the open
// bibliography): Count of Total marked entries. For icAdd and icReplace BrNew holds the values
// to take, which the user may have edited.
using TConfirmImport =
    std::function<int(int Total, int Count, TBibItem &BrNew, const TBibItem &BrOrg, int OrgIndex)>;

struct TImportOutcome
{
    int Total = 0;     // marked entries
    int Processed = 0; // visited before the end or the cancel
    int Added = 0;
    int Replaced = 0;
    bool Cancelled = false;
};

// Merges the marked entries of Imp into the session's bibliography in file order: the field
// names of each go into the field list; one without counterpart is appended, one with a
// counterpart is put to Confirm. Entries appended are announced in batches, before each
// question and at the end. What was done before a cancel stays.
TImportOutcome MergeImport(TBibSession &Session, TBibData &Imp, const TConfirmImport &Confirm);
