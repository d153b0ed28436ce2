/*
 * Checks the list of recent files: its order, its limit of 15 entries, its menu captions and its
 * storage in an ini section. New entries go to the front, so the last item is the one that drops
 * out. File names are compared without regard to case.
 */
#include "util/HistoryList.h"
#include "util/IniFile.h"

#include "support/TestSupport.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

TEST(HistoryList, AddMovesToFrontIgnoringCaseAndDropsTheOldest)
{
    THistoryList list;
    // Leaves f14 at the front and f0 at the end, with the list exactly full.
    for (int i = 0; i < 15; ++i)
        list.Add(QStringLiteral("/bib/f%1.bib").arg(i));
    EXPECT_EQ(list.Count(), 15);

    list.Add(QStringLiteral("/BIB/F3.BIB")); // already there, other case
    EXPECT_EQ(list.Count(), 15);
    // The spelling of the latest call replaces the old one.
    EXPECT_EQ(list.Items().first(), QStringLiteral("/BIB/F3.BIB"));
    EXPECT_EQ(list.Items().filter(QStringLiteral("f3"), Qt::CaseInsensitive).size(), 1);

    list.Add(QStringLiteral("/bib/new.bib")); // 16th file: the oldest goes
    EXPECT_EQ(list.Count(), 15);
    EXPECT_EQ(list.Items().first(), QStringLiteral("/bib/new.bib"));
    EXPECT_EQ(list.IndexOf(QStringLiteral("/bib/f0.bib")), -1);
    // f0 was last and has gone, so f1 is now the oldest.
    EXPECT_EQ(list.Items().last(), QStringLiteral("/bib/f1.bib"));

    list.Remove(QStringLiteral("/bib/NEW.bib"));
    EXPECT_EQ(list.IndexOf(QStringLiteral("/bib/new.bib")), -1);
}

// The zero-based index is shown plus one as a hex digit: 9 gives A and 14 gives F, so all 15
// positions need just one character.
TEST(HistoryList, CaptionsAreHexadecimal)
{
    EXPECT_EQ(THistoryList::Caption(0, QStringLiteral("/a.bib")), QStringLiteral("1 /a.bib"));
    EXPECT_EQ(THistoryList::Caption(9, QStringLiteral("/a.bib")), QStringLiteral("A /a.bib"));
    EXPECT_EQ(THistoryList::Caption(14, QStringLiteral("/a.bib")), QStringLiteral("F /a.bib"));
}

TEST(HistoryList, IniRoundTripWithBlankEntryAndGaps)
{
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("h.ini"));
    // The empty History1 and the missing numbers are skipped, ? stands for a blank entry, and
    // History20 lies beyond the 15 places.
    ASSERT_TRUE(lorvex::test::writeFileBytes(name,
                                             "[BibFiles]\r\nHistory0=/a.bib\r\nHistory1=\r\nHistory2=?\r\n"
                                             "History5=/b.bib\r\nHistory20=/ignored.bib\r\n"));
    THistoryList list;
    {
        TIniFile ini(name);
        list.ReadFromIni(ini, QStringLiteral("BibFiles"));
    }
    EXPECT_EQ(list.Items(),
              (QStringList{QStringLiteral("/a.bib"), QStringLiteral(" "), QStringLiteral("/b.bib")}));

    {
        TIniFile ini(name);
        list.WriteToIni(ini, QStringLiteral("BibFiles"));
        ASSERT_TRUE(ini.UpdateFile());
    }
    // Writing numbers the entries afresh: the blank becomes History1=?, /b.bib moves from 5 to 2,
    // and the old keys disappear.
    const QByteArray text = lorvex::test::readFileBytes(name);
    EXPECT_TRUE(text.contains("History1=?"));
    EXPECT_TRUE(text.contains("History2=/b.bib"));
    EXPECT_FALSE(text.contains("History5"));
    EXPECT_FALSE(text.contains("ignored"));
}
