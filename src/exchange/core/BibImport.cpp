#include "exchange/core/BibImport.h"

#include "bibdata/BibData.h"
#include "bibdata/BibItem.h"
#include "bibdata/TexText.h"
#include "bibdata/TextCompare.h"
#include "lists/core/JournalLookup.h"
#include "session/BibSession.h"

#include <QStringList>

#include <algorithm>
#include <climits>

// ---- sound-alike look-up
//
// FindItem compares the codes of two texts cut to n characters, n the length of the shorter
// text, and fills a short code up with "0". A whole code is the first letter followed by digits
// 1 to 6 and is never longer than its text. So two non-empty texts v and c sound alike when
//  - their whole codes are equal, or
//  - the code of one is the beginning of the other's and that shorter code is as long as its
//    text (it gave one digit for every letter after the first; only then is it not cut
//    before the point where the codes part).
// Codes that part before either ends never match: both would be cut past that point.

void TSoundIndex::Add(const QString &Value, int Index)
{
    if (Value.isEmpty()) {
        if (FEmpty < 0)
            FEmpty = Index;
        return;
    }
    const QString code = SoundCode(Value, 0); // 0: the whole code, nothing filled up
    if (code.size() == Value.size()) {
        if (!FTight.contains(code)) // an earlier entry with the code stays first
            FTight.insert(code, Index);
        FTightSize.insert(code.size());
    }
    if (!FCodes.contains(code))
        FCodes.insert(code, Index);
    if (FOrderedSorted)
        FLate.emplace(code, Index);
    else
        FOrdered.emplace_back(code, Index);
}

void TSoundIndex::Clear()
{
    FEmpty = -1;
    FCodes.clear();
    FTight.clear();
    FTightSize.clear();
    FOrdered.clear();
    FOrderedSorted = false;
    FLate.clear();
}

void TSoundIndex::SortCodes() const
{
    std::sort(FOrdered.begin(), FOrdered.end());
    FOrderedSorted = true;
}

int TSoundIndex::Find(const QString &Contents) const
{
    if (Contents.isEmpty())
        return FEmpty; // only an empty value sounds like nothing
    const QString code = SoundCode(Contents, 0);
    int best = INT_MAX;
    // Equal codes.
    if (const auto it = FCodes.constFind(code); it != FCodes.cend())
        best = it.value();
    // Shorter codes that are the beginning of this one and as long as their text.
    for (const qsizetype n : FTightSize) {
        if (n >= code.size())
            break;
        if (const auto it = FTight.constFind(code.left(n)); it != FTight.cend())
            best = std::min(best, it.value());
    }
    // Longer codes that begin with this one, when this one is as long as its text. Digits stop
    // at "6", so every such code sorts before code + "7".
    if (code.size() == Contents.size()) {
        if (!FOrderedSorted)
            SortCodes();
        const QString after = code + QLatin1Char('7');
        const auto byCode = [](const std::pair<QString, int> &a, const QString &b) { return a.first < b; };
        const auto end = std::lower_bound(FOrdered.cbegin(), FOrdered.cend(), after, byCode);
        for (auto it = std::lower_bound(FOrdered.cbegin(), FOrdered.cend(), code, byCode); it != end; ++it)
            best = std::min(best, it->second);
        const auto lateEnd = FLate.lower_bound(after);
        for (auto it = FLate.lower_bound(code); it != lateEnd; ++it)
            best = std::min(best, it->second);
    }
    return best == INT_MAX ? -1 : best;
}

// ---- counterparts

TImportMatcher::TImportMatcher(const TBibData &Bib) : FBib(Bib) {}

void TImportMatcher::Rebuild()
{
    FRefs.clear();
    FAuthors.Clear();
    FTitles.Clear();
    FIndexed = 0;
    FValid = true;
    FRefs.reserve(FBib.ItemCount());
    while (FIndexed < FBib.ItemCount())
        EntryAdded(FIndexed);
}

void TImportMatcher::EntryAdded(int Index)
{
    if (!FValid || Index != FIndexed)
        return; // the next search rebuilds, or the entry is indexed already
    const TBibItem *item = FBib.ReadItem(Index);
    const QString ref = lorvex::FoldCase(FBib.GetRef(Index));
    if (!FRefs.contains(ref)) // the first entry with the reference stays
        FRefs.insert(ref, Index);
    FAuthors.Add(item->GetField(QStringLiteral("author")), Index);
    FTitles.Add(item->GetField(QStringLiteral("title")), Index);
    ++FIndexed;
}

void TImportMatcher::EntryChanged(int)
{
    // Taking an entry's old values out of the "first entry" maps is no cheaper than making
    // them anew; a replace happens only after the user decided, one at a time.
    FValid = false;
}

int TImportMatcher::FindCounterpart(const TBibData &Imp, int ImpIndex)
{
    if (!FValid || FIndexed != FBib.ItemCount())
        Rebuild();
    const TBibItem *e = Imp.ReadItem(ImpIndex);
    if (const int byKey = FBib.FindKey(e->Key()); byKey >= 0)
        return byKey;
    if (const auto it = FRefs.constFind(lorvex::FoldCase(Imp.GetRef(ImpIndex))); it != FRefs.cend())
        return it.value();
    const int byAuthor = FAuthors.Find(e->GetField(QStringLiteral("author")));
    const int byTitle = FTitles.Find(e->GetTitle());
    return byAuthor == byTitle ? byAuthor : -1;
}

// ---- journals

int ImportJournalIndex(const TBibItem &Item, const TJournalLookup &Journals)
{
    if (Item.EntryType != etArticle)
        return -1;
    int index = -1;
    int rating = 0;
    Journals.FindSimilar(JournalOfArticle(Item.GetJournal()), index, rating);
    return rating > 95 ? index : -1;
}

bool UsesShortJournalNames(const TBibData &Bib, const TJournalLookup &Journals)
{
    int shortNames = 0;
    int longNames = 0;
    for (int i = 0; i < Bib.ItemCount(); ++i) {
        const TBibItem *item = Bib.ReadItem(i);
        if (item->EntryType != etArticle)
            continue;
        const QString name = JournalOfArticle(Bib.ReplaceString(item->GetJournal()));
        if (name.isEmpty())
            continue;
        // A journal whose two names are the same counts for neither.
        const bool isShort = Journals.FindShortName(name) >= 0;
        const bool isLong = Journals.FindLongName(name) >= 0;
        if (isShort != isLong)
            ++(isShort ? shortNames : longNames);
    }
    return shortNames >= longNames;
}

// ---- the merge

TImportOutcome MergeImport(TBibSession &Session, TBibData &Imp, const TConfirmImport &Confirm)
{
    TImportOutcome out;
    out.Total = Imp.SelectedCount();
    const TJournalLookup journals(Session.Journals);
    TBibData &bib = *Session.BibRep;
    TImportMatcher matcher(bib);
    int unannounced = bib.ItemCount(); // first entry appended and not yet announced
    const auto announce = [&] {
        Session.EntriesAppended(unannounced, bib.ItemCount() - unannounced);
        unannounced = bib.ItemCount();
    };

    for (int i = 0; i < Imp.ItemCount(); ++i) {
        TBibItem *e = Imp.ReadItem(i);
        if (!e->Selected)
            continue;
        ++out.Processed;
        QStringList names;
        names.reserve(qsizetype(e->Fields.size()));
        for (const auto &f : e->Fields)
            names << f.Name;
        Session.FieldList.Merge(names); // also for an entry the user then skips
        const int journal = ImportJournalIndex(*e, journals);
        const int p = matcher.FindCounterpart(Imp, i);
        int choice = icAdd;
        if (p >= 0) {
            announce();
            choice = Confirm ? Confirm(out.Total, out.Processed, *e, *bib.ReadItem(p), p) : icSkip;
        }
        if (choice == icAdd) {
            const int index = Session.AppendEntry(TBibItem::CreateFrom(*e, journal), false);
            matcher.EntryAdded(index);
            ++out.Added;
        } else if (choice == icReplace) {
            Session.ReplaceEntryFields(p, *e, journal);
            matcher.EntryChanged(p);
            ++out.Replaced;
        } else if (choice == icCancel) {
            out.Cancelled = true;
            break;
        }
    }
    announce();
    return out;
}
