#pragma once

#include <QString>

#include <functional>
#include <vector>

class TBibData;
class TJournalList;

// Rating from which a sound-alike name counts as the journal itself.
constexpr int SameJournalRating = 96;
// Rating above which the review offers the best journal as the suggested name.
constexpr int SuggestionRating = 84;

// One journal name found in the entries during a conversion.
class TJournalHits
{
public:
    TJournalHits(int ABibIndex, int ARating, const QString &ANew, const QString &AJournalAbbrev);
    void AddHit(int ABibIndex) { BibIndex.push_back(ABibIndex); }

    QString JournalAbbrev;     // abbreviation of the journal it becomes, or of its best candidate
    QString NewName;           // the name to write into the entries; empty: leave them unchanged
    int Rating = 0;            // similarity to the best candidate; 100 for a name taken as known
    std::vector<int> BibIndex; // positions of the entries that carry this name
};

// A name as found in the entries with what is to become of it.
struct TJournalCandidate
{
    QString Name;
    TJournalHits Hits;
};

using TJournalCandidates = std::vector<TJournalCandidate>;

// The journal names of the marked entries of Bib that are to change so that every journal is
// named by its short (AShort) or long name. A name in the target form is left alone; a name of the
// other form becomes one candidate per entry; an unknown name becomes one candidate for all its
// entries, taken as a journal when it sounds like one with a rating of at least SameJournalRating,
// otherwise left for the review with its best journal and rating.
TJournalCandidates CollectJournalNames(const TBibData &Bib, const TJournalList &Journals, bool AShort);

// Writes every candidate's non-empty new name into the "journal" field of its entries and sets
// their journal positions (Tag) to the journal of the new name. Returns the number of entries
// rewritten.
int ApplyJournalNames(TBibData &Bib, const TJournalList &Journals, const TJournalCandidates &Candidates);

// Shows the candidates for review; true when the changes are to be applied. The review may set
// the candidates' new names and abbreviations.
using TJournalReview = std::function<bool(TJournalCandidates &Candidates, bool AShort)>;

// Collects, lets Review decide and applies. The result is the number of candidates (0: nothing to
// change, Review not called), or -1 when Review declined and nothing changed.
int ConvertJournalNames(TBibData &Bib, const TJournalList &Journals, bool AShort,
                        const TJournalReview &Review);
