/*
 * Converts the journal names of the selected entries to their short or long form in three steps:
 * collect, review, apply. CollectJournalNames only reads the entries and builds candidates; the
 * review may fill in or change their new names; ApplyJournalNames then writes the names that are
 * not empty. Candidates refer to entries by position, so no entry may be added, removed or moved
 * between collecting and applying.
 */
#include "lists/core/JournalConvert.h"

#include "bibdata/BibData.h"
#include "bibdata/TextCompare.h"
#include "lists/core/JournalLookup.h"

#include <QHash>

TJournalHits::TJournalHits(int ABibIndex, int ARating, const QString &ANew, const QString &AJournalAbbrev)
    : JournalAbbrev(AJournalAbbrev), NewName(ANew), Rating(ARating), BibIndex{ABibIndex}
{
}

namespace {

const QString JournalField = QStringLiteral("journal");

const QString &Target(const TJournalItem &j, bool AShort)
{
    return AShort ? j.Short : j.Long;
}

} // namespace

TJournalCandidates CollectJournalNames(const TBibData &Bib, const TJournalList &Journals, bool AShort)
{
    const TJournalLookup lookup(Journals);
    TJournalCandidates out;
    // Unknown names seen so far (case-folded) with their candidate's place in out.
    QHash<QString, size_t> unknown;
    for (int i = 0; i < Bib.ItemCount(); ++i) {
        const TBibItem *item = Bib.ReadItem(i);
        if (!item->Selected)
            continue;
        // The name as the entry means it: a macro stands for its text.
        const QString name = Bib.ReplaceString(item->GetJournal());
        if (name.isEmpty())
            continue;
        // A name already in the target form needs no change, even if it is also the other form of
        // some journal.
        if ((AShort ? lookup.FindShortName(name) : lookup.FindLongName(name)) >= 0)
            continue;
        const int other = AShort ? lookup.FindLongName(name) : lookup.FindShortName(name);
        if (other >= 0) {
            const TJournalItem &j = Journals.GetJournal(other);
            out.push_back({name, TJournalHits(i, 100, Target(j, AShort), j.Abbrev)});
            continue;
        }
        // Spellings that differ only in case share one candidate, which keeps the first spelling
        // found and gathers the positions of the others.
        const QString folded = lorvex::FoldCase(name);
        const auto seen = unknown.constFind(folded);
        if (seen != unknown.cend()) {
            out[*seen].Hits.AddHit(i);
            continue;
        }
        int best = -1;
        int rating = 0;
        lookup.FindSimilar(name, best, rating);
        const TJournalItem &j = Journals.GetJournal(best);
        // Stores the index the candidate is about to get, so this must come before push_back. An
        // index stays valid when the vector grows; a pointer would not.
        unknown.insert(folded, out.size());
        // A rating of 97 gets a new name at once and is recorded as 100; a rating of 90 keeps its
        // value and an empty new name, which leaves the decision to the review.
        if (rating >= SameJournalRating)
            out.push_back({name, TJournalHits(i, 100, Target(j, AShort), j.Abbrev)});
        else
            out.push_back({name, TJournalHits(i, rating, QString(), j.Abbrev)});
    }
    return out;
}

int ApplyJournalNames(TBibData &Bib, const TJournalList &Journals, const TJournalCandidates &Candidates)
{
    const TJournalLookup lookup(Journals);
    int rewritten = 0;
    for (const TJournalCandidate &c : Candidates) {
        const QString &name = c.Hits.NewName;
        if (name.isEmpty())
            continue;
        // A plain name that begins with "#" must not be taken for a bare value.
        const QString stored = name.startsWith(QLatin1Char('#')) ? QLatin1Char('#') + name : name;
        // Looked up with the plain name, not with the stored one, whose extra "#" would keep it
        // from matching. It is -1 if no journal has this name.
        const int tag = lookup.Find(name);
        for (const int index : c.Hits.BibIndex) {
            if (index < 0 || index >= Bib.ItemCount())
                continue;
            TBibItem *item = Bib.ReadItem(index);
            item->SetField(JournalField, stored);
            if (item->EntryType == etArticle)
                item->Tag = tag;
            ++rewritten;
        }
    }
    return rewritten;
}

int ConvertJournalNames(TBibData &Bib, const TJournalList &Journals, bool AShort,
                        const TJournalReview &Review)
{
    TJournalCandidates candidates = CollectJournalNames(Bib, Journals, AShort);
    if (candidates.empty())
        return 0;
    // An empty Review function counts as a refusal, so nothing is written without a decision.
    if (!Review || !Review(candidates, AShort))
        return -1;
    ApplyJournalNames(Bib, Journals, candidates);
    // Counts candidates, including those whose new name stayed empty, not the entries rewritten.
    return int(candidates.size());
}
