#include "lists/core/JournalLookup.h"

#include "ListsFixture.h"

#include <gtest/gtest.h>

using namespace lists_test;

namespace {

// Names around the shipped journals: exact names in other cases, cut and extended ones, typos,
// and lengths at the edge of the five-character window.
QStringList probeNames(const TJournalList &list)
{
    QStringList names{QString(),
                      QStringLiteral("x"),
                      QStringLiteral("Phys Rev B"),
                      QStringLiteral("Phys. Rev. B"),
                      QStringLiteral("PHYSICAL REVIEW LETTERS"),
                      QStringLiteral("J. Appl. Phys"),
                      QStringLiteral("Journ. of Chem. Physics"),
                      QStringLiteral("0123"),
                      QStringLiteral("\u00c4rzteblatt"),
                      QString(300, QLatin1Char('z'))};
    for (int i = 0; i < list.Count(); i += 3) {
        const TJournalItem &j = list.GetJournal(i);
        names << j.Long.toLower() << j.Short << j.Long.left(j.Long.size() - 5)
              << j.Short + QStringLiteral("xxxxx") << j.Short + QStringLiteral("xxxxxx")
              << QString(j.Long).replace(QLatin1Char('a'), QLatin1Char('e')) << j.Abbrev.toLower();
    }
    return names;
}

} // namespace

// The prepared look-up must give exactly what the list's own scans give, or conversions and
// tags would differ from what a load computes.
TEST(JournalLookup, AgreesWithTheListsOwnLookUps)
{
    TJournalList list;
    ASSERT_TRUE(list.LoadFromFile(shippedList()));
    fillJournals(list);
    list.Add(TJournalItem()); // an empty journal: empty names have no sound
    const TJournalLookup lookup(list);
    QStringList names = probeNames(list);
    names << rated96() << rated90() << rated84();
    for (const QString &s : names) {
        SCOPED_TRACE(s.toStdString());
        EXPECT_EQ(lookup.FindLongName(s), list.FindLongName(s));
        EXPECT_EQ(lookup.FindShortName(s), list.FindShortName(s));
        EXPECT_EQ(lookup.FindAbbrev(s), list.FindAbbrev(s));
        EXPECT_EQ(lookup.Find(s), list.Find(s));
        int i1 = -2, r1 = -2, i2 = -2, r2 = -2;
        lookup.FindSimilar(s, i1, r1);
        list.FindSimilar(s, i2, r2);
        EXPECT_EQ(i1, i2);
        EXPECT_EQ(r1, r2);
    }
}

TEST(JournalLookup, FirstOfEqualNamesWins)
{
    TJournalList list;
    list.Add(journal(QStringLiteral("Same"), QStringLiteral("S1"), QStringLiteral("AAA_")));
    list.Add(journal(QStringLiteral("SAME"), QStringLiteral("S2"), QStringLiteral("aaa_")));
    list.Add(journal(QStringLiteral("Other"), QStringLiteral("same"), QStringLiteral("BBB_")));
    const TJournalLookup lookup(list);
    EXPECT_EQ(lookup.FindLongName(QStringLiteral("same")), 0);
    EXPECT_EQ(lookup.FindAbbrev(QStringLiteral("AAA_")), 0);
    // A long name is preferred over an earlier journal's short name and vice versa.
    EXPECT_EQ(lookup.Find(QStringLiteral("same")), 0);
    EXPECT_EQ(lookup.FindShortName(QStringLiteral("SAME")), 2);
}

// After a journal is removed from the list, the articles' positions must follow, or an article
// of a later journal would silently name the journal that moved into its old place.
TEST(JournalLookup, RetagFollowsTheListAfterARemoval)
{
    TJournalList list;
    fillJournals(list);
    TBibData bib(QString(), false);
    TBibItem &prb = addArticle(bib, QStringLiteral("Phys. Rev. B"));
    TBibItem &nat = addArticle(bib, QStringLiteral("Nature"));
    TBibItem &sub = addArticle(bib, QStringLiteral("\\subm Applied Physics Letters"));
    TBibItem &unknown = addArticle(bib, QStringLiteral("Unheard Of"));
    auto book = std::make_unique<TBibItem>(etBook, false);
    book->SetField(QStringLiteral("journal"), QStringLiteral("Nature"));
    book->Tag = 7;
    TBibItem &bk = *bib.ReadItem(bib.AddItem(std::move(book)));

    RetagJournals(bib, list);
    EXPECT_EQ(prb.Tag, 0);
    EXPECT_EQ(sub.Tag, 1);
    EXPECT_EQ(nat.Tag, 2);
    EXPECT_EQ(unknown.Tag, -1);

    list.Delete(1);
    RetagJournals(bib, list);
    EXPECT_EQ(prb.Tag, 0);
    EXPECT_EQ(sub.Tag, -1);
    EXPECT_EQ(nat.Tag, 1);
    EXPECT_EQ(list.GetJournal(nat.Tag).Abbrev, QStringLiteral("NAT_"));
    EXPECT_EQ(bk.Tag, 7); // not an article: left alone
}
