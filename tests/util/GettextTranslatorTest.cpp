/*
 * Checks TGettextTranslator against catalogues built in memory by MakeMo, against damaged copies
 * of one, and against the shipped German catalogue. A load must succeed before lookups mean
 * anything, so the tests assert it first.
 */
#include "util/GettextTranslator.h"

#include "support/MoFile.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

using lorvex::test::MakeMo;

TEST(GettextTranslator, LooksUpTextsContextsAndPlurals)
{
    TGettextTranslator t;
    // The plural entry joins its forms with a NUL byte, so explicit lengths are needed: 7 + 1 + 8
    // = 16 and 8 + 1 + 10 = 19. The literal for Öffnen is split because the f after \x96 would be
    // read as another hex digit.
    ASSERT_TRUE(
        t.LoadData(MakeMo({{"", "Content-Type: text/plain; charset=UTF-8\n"},
                           {"&Help", "&Hilfe"},
                           {"menu\x04Open", "\xc3\x96"
                                            "ffnen"},
                           {QByteArray("%n file\0%n files", 16), QByteArray("%n Datei\0%n Dateien", 19)}})));
    EXPECT_EQ(t.translate("THauptForm", "&Help"), QStringLiteral("&Hilfe"));
    // The third argument selects the entry stored as menu, byte 4, Open.
    EXPECT_EQ(t.translate("X", "Open", "menu"), QString::fromUtf8("\xc3\x96"
                                                                  "ffnen"));
    // The translator picks the plural form but leaves %n in place.
    EXPECT_EQ(t.translate("X", "%n file", nullptr, 1), QStringLiteral("%n Datei"));
    EXPECT_EQ(t.translate("X", "%n file", nullptr, 3), QStringLiteral("%n Dateien"));
    EXPECT_TRUE(t.translate("X", "Unknown").isEmpty());
}

TEST(GettextTranslator, RejectsDamagedCatalogues)
{
    QByteArray good = MakeMo({{"a", "b"}});
    QByteArray badMagic = good;
    badMagic[0] = 'x';
    QByteArray truncated = good.left(good.size() - 4);
    QByteArray hugeCount = good;
    // Bytes 8 to 11 of an MO header hold the number of strings, so this claims at least 65535
    // entries in a tiny file.
    hugeCount[8] = char(0xff);
    hugeCount[9] = char(0xff);
    for (const QByteArray &data : {QByteArray(), QByteArray("short"), badMagic, truncated, hugeCount}) {
        TGettextTranslator t;
        EXPECT_FALSE(t.LoadData(data));
        EXPECT_TRUE(t.isEmpty());
    }
}

TEST(GettextTranslator, ShippedGermanCatalogue)
{
    TGettextTranslator t;
    ASSERT_TRUE(
        t.LoadMo(lorvex::CatalogueFile(QCoreApplication::applicationDirPath(), QStringLiteral("de"))));
    EXPECT_EQ(t.translate("THauptForm", "Bib-&File"), QStringLiteral("Bib-&Datei"));
    // The key must match exactly, with its \r\n and %1.
    EXPECT_EQ(t.translate("THauptForm", "Could not load list of journals from file:\r\n%1!"),
              QStringLiteral("Die Zeitschriftenliste konnte nicht geladen werden aus:\r\n%1!"));
}
