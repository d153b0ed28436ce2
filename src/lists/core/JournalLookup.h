#pragma once

#include "bibdata/JournalList.h"

#include <QHash>
#include <QString>

#include <vector>

// The look-ups of a journal list prepared once for many names: the exact look-ups go through
// hashes of the case-folded names, and the sound codes of every long and short name are made once
// instead of once per name looked up. The results are those of the list's own Find* methods. The
// list must not change while the look-up is in use.
class TJournalLookup
{
public:
    explicit TJournalLookup(const TJournalList &Journals);

    int FindAbbrev(const QString &s) const;
    int FindLongName(const QString &s) const;
    int FindShortName(const QString &s) const;
    int Find(const QString &s) const;
    void FindSimilar(const QString &s, int &Index, int &Rating) const;

    const TJournalList &Journals() const { return FJournals; }

private:
    // A name's sound code as long as the name itself; the code of any shorter or longer length
    // is this one cut or filled up with "0".
    struct TSound
    {
        qsizetype Length = 0;
        QString Code;
    };

    static int Similarity(const QString &Code, const TSound &Name, int n);

    const TJournalList &FJournals;
    QHash<QString, int> FAbbrevs, FLongs, FShorts;
    std::vector<TSound> FLongSounds, FShortSounds;
};

// The journal name of an article's "journal" field without a leading "\subm " or "\acc " status
// word (a submitted or accepted article names its journal behind it).
QString JournalOfArticle(const QString &Journal);

class TBibData;

// Sets the journal position (Tag) of every article from its "journal" field, the way a load does;
// other entries keep theirs. Run after the journal list changed: positions of removed or moved
// journals would otherwise point at other journals.
void RetagJournals(TBibData &Bib, const TJournalList &Journals);
