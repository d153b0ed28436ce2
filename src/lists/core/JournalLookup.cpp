/*
 * Finds journals by exact name, ignoring case, or by similar sound. The constructor builds hashes
 * of folded names and lists of sound codes that yield positions in the journal list, so a lookup
 * is valid only while that list stays unchanged. FindSimilar rates a name against the journals
 * through Similarity, and RetagJournals uses the exact search to set the journal position of every
 * article.
 */
#include "lists/core/JournalLookup.h"

#include "bibdata/BibData.h"
#include "bibdata/TexText.h"
#include "bibdata/TextCompare.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace {

// insert replaces an existing entry, so the result depends on the caller's order: if journals 5
// and 2 share a name, 5 is added first and 2 then overwrites it.
void addFirst(QHash<QString, int> &hash, const QString &name, int index)
{
    // The first journal with a name wins, as in a scan of the list.
    hash.insert(lorvex::FoldCase(name), index);
}

int lookUp(const QHash<QString, int> &hash, const QString &s)
{
    return hash.value(lorvex::FoldCase(s), -1);
}

} // namespace

TJournalLookup::TJournalLookup(const TJournalList &Journals) : FJournals(Journals)
{
    const int count = Journals.Count();
    FLongSounds.reserve(size_t(count));
    FShortSounds.reserve(size_t(count));
    // Backwards, so that the first of equal names is the one left in the hash.
    for (int i = count - 1; i >= 0; --i) {
        const TJournalItem &j = Journals.GetJournal(i);
        addFirst(FAbbrevs, j.Abbrev, i);
        addFirst(FLongs, j.Long, i);
        addFirst(FShorts, j.Short, i);
    }
    const auto sound = [](const QString &name) {
        const int n = int(std::min<qsizetype>(name.size(), std::numeric_limits<int>::max()));
        return TSound{name.size(), SoundCode(name, n)};
    };
    // Runs forwards, unlike the loop above, so that an index into the sound lists equals the
    // journal's position, which FindSimilar returns.
    for (int i = 0; i < count; ++i) {
        const TJournalItem &j = Journals.GetJournal(i);
        FLongSounds.push_back(sound(j.Long));
        FShortSounds.push_back(sound(j.Short));
    }
}

int TJournalLookup::FindAbbrev(const QString &s) const
{
    return lookUp(FAbbrevs, s);
}

int TJournalLookup::FindLongName(const QString &s) const
{
    return lookUp(FLongs, s);
}

int TJournalLookup::FindShortName(const QString &s) const
{
    return lookUp(FShorts, s);
}

int TJournalLookup::Find(const QString &s) const
{
    const int i = FindLongName(s);
    return i >= 0 ? i : FindShortName(s);
}

// Gives the percentage of the first n places at which both codes agree. Code must have at least n
// characters and n must be above zero, as it is the divisor.
int TJournalLookup::Similarity(const QString &Code, const TSound &Name, int n)
{
    // The code of an empty name is empty too, and shares no position with any other.
    if (Name.Code.isEmpty())
        return 0;
    const QChar *a = Code.constData();
    const QChar *b = Name.Code.constData();
    const qsizetype have = std::min(qsizetype(n), Name.Code.size());
    qint64 same = 0;
    for (qsizetype i = 0; i < have; ++i)
        same += a[i] == b[i];
    // A name code shorter than n is treated as if filled up with "0".
    const QChar zero = QLatin1Char('0');
    for (qsizetype i = have; i < n; ++i)
        same += a[i] == zero;
    // 100 * same / n, rounded to the nearest integer and a half to the even one.
    const qint64 num = 100 * same;
    // With n = 8, 5 equal places give 62.5 and become 62, while 7 give 87.5 and become 88.
    qint64 q = num / n;
    const qint64 twice = 2 * (num % n);
    if (twice > n || (twice == n && q % 2 != 0))
        ++q;
    return int(q);
}

void TJournalLookup::FindSimilar(const QString &s, int &Index, int &Rating) const
{
    Index = -1;
    Rating = 0;
    const int n = int(std::min<qsizetype>(s.size(), std::numeric_limits<int>::max()));
    if (n == 0)
        return;
    const QString code = SoundCode(s, n);
    // Names whose length differs by more than five characters are not compared at all.
    const auto near = [n](const TSound &name) { return std::abs(qint64(name.Length) - n) <= 5; };
    for (size_t i = 0; i < FLongSounds.size(); ++i) {
        int rating = -1;
        if (near(FShortSounds[i]))
            rating = Similarity(code, FShortSounds[i], n);
        if (near(FLongSounds[i]))
            rating = std::max(rating, Similarity(code, FLongSounds[i], n));
        // A journal counts with the better of its two names. The strict comparison keeps the first
        // journal on a tie and leaves Index at -1 if nothing rates above 0.
        if (rating > Rating) {
            Rating = rating;
            Index = int(i);
        }
    }
}

// Drops a leading status macro up to the first blank: "\submitted Some Journal" gives "Some
// Journal". A macro with no blank after it names no journal, so the result is empty.
QString JournalOfArticle(const QString &Journal)
{
    if (Journal.startsWith(QLatin1String("\\subm"), Qt::CaseInsensitive) ||
        Journal.startsWith(QLatin1String("\\acc"), Qt::CaseInsensitive)) {
        const qsizetype blank = Journal.indexOf(QLatin1Char(' '));
        return blank < 0 ? QString() : Journal.mid(blank + 1);
    }
    return Journal;
}

// Articles whose journal is not found get -1, which replaces any earlier position; entries of
// other types keep their Tag.
void RetagJournals(TBibData &Bib, const TJournalList &Journals)
{
    const TJournalLookup lookup(Journals);
    for (int i = 0; i < Bib.ItemCount(); ++i) {
        TBibItem *item = Bib.ReadItem(i);
        if (item->EntryType == etArticle)
            item->Tag = lookup.Find(JournalOfArticle(item->GetJournal()));
    }
}
