// The key index behind FindKey is kept up to date by every change of keys and
// positions; a random series of such changes must always agree with a plain
// scan for the first entry with the key.

#include "bibdata/BibData.h"
#include "bibdata/TextCompare.h"

#include <gtest/gtest.h>

#include <random>

namespace {

// The plain reference for FindKey: it folds both keys at each comparison and keeps no state, so it
// cannot go stale. The first match wins, and -1 means none.
int scanForKey(const TBibData &bd, const QString &key)
{
    for (int i = 0; i < bd.ItemCount(); ++i)
        if (lorvex::FoldCase(bd.GetKey(i)) == lorvex::FoldCase(key))
            return i;
    return -1;
}

} // namespace

TEST(KeyIndex, FollowsEveryChangeOfKeysAndPositions)
{
    // Few keys, several equal but for case, so duplicates are frequent; the empty key takes part
    // like the others.
    const QStringList keys = {QStringLiteral("a"),          QStringLiteral("A"),
                              QStringLiteral("b"),          QStringLiteral("Smith-2001"),
                              QStringLiteral("smith-2001"), QStringLiteral("Müller"),
                              QStringLiteral("MÜLLER"),     QStringLiteral("")};
    TBibData bd(QString(), false);
    bd.NewFile(QString());
    // The fixed seed repeats the same series in every run, so a reported step can be reproduced.
    std::mt19937 rng(7);
    auto pick = [&](int n) { return int(rng() % unsigned(n)); };

    for (int step = 0; step < 3000; ++step) {
        const int op = pick(10);
        // Adding is forced below two entries, so pick is never called with 0, which would divide
        // by zero. Adds are twice as likely as deletes, so the list tends to grow.
        if (op < 2 || bd.ItemCount() < 2) {
            auto bi = std::make_unique<TBibItem>(etArticle, false);
            bi->SetKey(keys[pick(int(keys.size()))]);
            bd.AddItem(std::move(bi));
        } else if (op < 7) {
            bd.ReadItem(pick(bd.ItemCount()))->SetKey(keys[pick(int(keys.size()))]);
        } else if (op < 8) {
            bd.DeleteItem(pick(bd.ItemCount()));
        } else {
            bd.ExchangeItems(pick(bd.ItemCount()), pick(bd.ItemCount()));
        }
        for (const QString &k : keys)
            ASSERT_EQ(bd.FindKey(k), scanForKey(bd, k)) << "step " << step << " key " << k.toStdString();
    }
}

TEST(KeyIndex, LoadedDuplicatesThenRenamed)
{
    TBibData bd(QString(), false);
    ASSERT_TRUE(bd.LoadFromBytes("@article{k,\n}\n@book{K,\n}\n@misc{k,\n}\n"));
    // One message for each repeated key; all three entries are still loaded.
    ASSERT_EQ(bd.LoadErrors.size(), 2u);
    bd.ReadItem(0)->SetKey(QStringLiteral("x"));
    EXPECT_EQ(bd.FindKey(QStringLiteral("k")), 1);
    bd.ReadItem(1)->SetKey(QStringLiteral("y"));
    EXPECT_EQ(bd.FindKey(QStringLiteral("K")), 2);
    // Entry 2 now equals entry 0 but for case, so x must still lead to 0, the first of them.
    bd.ReadItem(2)->SetKey(QStringLiteral("X"));
    EXPECT_EQ(bd.FindKey(QStringLiteral("k")), -1);
    EXPECT_EQ(bd.FindKey(QStringLiteral("x")), 0);
}
