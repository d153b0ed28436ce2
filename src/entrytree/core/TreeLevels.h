#pragma once

#include "bibdata/BibTypes.h"

#include <QHash>
#include <QString>

#include <array>
#include <optional>

class TBibItem;
class TJournalList;

// Images of the tree's nodes, by the index the nodes carry.
enum TTreeImage : int
{
    tiEntryType = 0, // top level
    tiSchool = 1,
    tiJournal = 2, // journal or series
    tiVolume = 3,  // volume or year of an article, book title, title of a book-like entry
    tiPage = 4,    // page of an article, or title
};

// One level of a tree path.
struct TTreeDesc
{
    int ImageIndex = -1;
    QString Desc;
};

// The tree path of one entry: the type node and up to three levels below it.
struct TTreeLevels
{
    std::array<TTreeDesc, 4> Levels;
    int LevelCount = 0;
    // The path ends in a provisional leaf: an entry without title, or a submitted
    // article whose key has no number yet. New entries get such leaves numbered.
    bool Prov = false;
};

// What the tree needs of the journal list: the short name of a journal found by
// long name first, then by short name, ignoring case. Held as a copy so the build
// thread never reads the list that the journal dialog may change meanwhile, and
// hashed because a large bibliography looks up every article.
class TJournalShortNames
{
public:
    TJournalShortNames() = default;
    // The names of all journals of the list.
    explicit TJournalShortNames(const TJournalList &List);

    // Journals are added in list order; the first one with a name wins.
    void Add(const QString &Long, const QString &Short);
    void Clear();
    // The short name of the journal known by Name; none when the list does not know it.
    std::optional<QString> Find(const QString &Name) const;

private:
    QHash<QString, QString> FByLong;
    QHash<QString, QString> FByShort;
};

// The fixed texts of paths in the current language: made once for a whole build
// rather than translated again for every entry.
struct TTreeTexts
{
    QString Vol;  // "Vol. "
    QString Page; // "P. "
    QString UnknownPage;
    QString Untitled;
    std::array<QString, EntryTypeCount> TypeNames; // the entry types with the first letter in upper case

    static TTreeTexts Current();
};

// The tree path of an entry. Journals may be null (no journal list); Texts null
// means the current ones.
void GetTreeLevels(const TBibItem &Item, const TJournalShortNames *Journals, TTreeLevels &Levels,
                   const TTreeTexts *Texts = nullptr);

// The placeholder of a missing title; InsertEntryNode puts a number in place of %u.
QString UntitledText();

// A volume or page text as paths and keys show it: trimmed, cut at the first
// character that is no ASCII letter or digit, padded with "0" on the left to Width.
// Empty when nothing is left.
QString PaddedNumberText(const QString &Text, int Width);

// Whether two paths are equal level by level, ignoring case.
bool SameTreePath(const TTreeLevels &a, const TTreeLevels &b);
