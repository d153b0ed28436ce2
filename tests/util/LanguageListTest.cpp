/*
 * Parses a base list, then a translated one into the same object, so the second half depends on
 * the entries the first left.
 */
#include "util/LanguageList.h"

#include <gtest/gtest.h>

TEST(LanguageList, ParsesCodesNamesAndRemarks)
{
    TLanguageList list;
    list.Parse(
        "# languages\r\n\r\nen=English\r\nfr = Francais # partly\r\nde=Deutsch\r\nbroken line\r\n=x\r\n",
        false);
    // en, fr and de remain; the line without = and the one with no code are dropped.
    ASSERT_EQ(list.Languages().size(), 3u);
    EXPECT_EQ(list.NameOf(QStringLiteral("fr")), QStringLiteral("Francais"));
    const auto sorted = list.Sorted();
    EXPECT_EQ(sorted.front().Code, QStringLiteral("de"));
    EXPECT_EQ(sorted.back().Code, QStringLiteral("fr"));

    // A translated list renames known codes and adds nothing.
    list.Parse("de=German\nxx=Unknown\n", true);
    EXPECT_EQ(list.NameOf(QStringLiteral("de")), QStringLiteral("German"));
    EXPECT_FALSE(list.Contains(QStringLiteral("xx")));
}
