#pragma once

// Journals and entries shared by the tests of journal-list editing and journal-name conversion.

#include "bibdata/BibData.h"
#include "bibdata/BibItem.h"
#include "bibdata/JournalList.h"

#include <QDir>

#include <memory>

namespace lists_test {

inline TJournalItem journal(const QString &Long, const QString &Short, const QString &Abbrev)
{
    TJournalItem j;
    j.Long = Long;
    j.Short = Short;
    j.Abbrev = Abbrev;
    return j;
}

// 0 Physical Review B, 1 Applied Physics Letters, 2 Nature, and 3 a journal whose long name
// "Qb" followed by 23 "a" has the sound code "Q1" and zeros: names of the same letter and length
// rate against it by how many of their code's places are "0".
inline void fillJournals(TJournalList &list)
{
    list.Add(
        journal(QStringLiteral("Physical Review B"), QStringLiteral("Phys. Rev. B"), QStringLiteral("PRB_")));
    list.Add(journal(QStringLiteral("Applied Physics Letters"), QStringLiteral("Appl. Phys. Lett."),
                     QStringLiteral("APL_")));
    list.Add(journal(QStringLiteral("Nature"), QStringLiteral("Nature"), QStringLiteral("NAT_")));
    list.Add(journal(QStringLiteral("Qb") + QString(23, QLatin1Char('a')), QStringLiteral("Q. B."),
                     QStringLiteral("QB__")));
}

// Names that rate 96, 90 and 84 against journal 3 and lower against every other journal.
inline QString rated96()
{
    return QStringLiteral("Q") + QString(24, QLatin1Char('a')); // "Q" and 24 zeros: 24 of 25
}
inline QString rated90()
{
    return QStringLiteral("Qbcd") + QString(16, QLatin1Char('a')); // "Q123" and zeros: 18 of 20
}
inline QString rated84()
{
    return QStringLiteral("Qbcdlm") + QString(19, QLatin1Char('a')); // "Q12345" and zeros: 21 of 25
}

// An article with a journal name, marked or not.
inline TBibItem &addArticle(TBibData &bib, const QString &journalName, bool marked = true)
{
    auto item = std::make_unique<TBibItem>(etArticle, false);
    item->SetKey(QStringLiteral("k%1").arg(bib.ItemCount()));
    if (!journalName.isEmpty())
        item->SetField(QStringLiteral("journal"), journalName);
    item->Selected = marked;
    const int i = bib.AddItem(std::move(item));
    return *bib.ReadItem(i);
}

inline QString shippedList()
{
    return QDir::cleanPath(QStringLiteral(LORVEX_FIXTURES "/../../data/journals.csv"));
}

} // namespace lists_test
