#include "util/GettextTranslator.h"

#include <QtEndian>

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

// A little-endian catalogue in the layout msgfmt writes.
QByteArray MakeMo(const std::vector<std::pair<QByteArray, QByteArray>> &entries)
{
    const quint32 n = quint32(entries.size());
    const quint32 origTable = 28;
    const quint32 transTable = origTable + 8 * n;
    quint32 data = transTable + 8 * n;
    QByteArray head, tables, strings;
    const auto word = [](QByteArray &out, quint32 v) {
        const quint32 le = qToLittleEndian(v);
        out.append(reinterpret_cast<const char *>(&le), 4);
    };
    word(head, 0x950412de);
    word(head, 0);
    word(head, n);
    word(head, origTable);
    word(head, transTable);
    word(head, 0);
    word(head, 0);
    QByteArray orig, trans;
    for (const auto &e : entries) {
        word(orig, quint32(e.first.size()));
        word(orig, data + quint32(strings.size()));
        strings += e.first + '\0';
    }
    for (const auto &e : entries) {
        word(trans, quint32(e.second.size()));
        word(trans, data + quint32(strings.size()));
        strings += e.second + '\0';
    }
    return head + orig + trans + strings;
}

} // namespace

TEST(GettextTranslator, LooksUpTextsContextsAndPlurals)
{
    TGettextTranslator t;
    ASSERT_TRUE(
        t.LoadData(MakeMo({{"", "Content-Type: text/plain; charset=UTF-8\n"},
                           {"&Help", "&Hilfe"},
                           {"menu\x04Open", "\xc3\x96"
                                            "ffnen"},
                           {QByteArray("%n file\0%n files", 16), QByteArray("%n Datei\0%n Dateien", 19)}})));
    EXPECT_EQ(t.translate("THauptForm", "&Help"), QStringLiteral("&Hilfe"));
    EXPECT_EQ(t.translate("X", "Open", "menu"), QString::fromUtf8("\xc3\x96"
                                                                  "ffnen"));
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
    hugeCount[8] = char(0xff);
    hugeCount[9] = char(0xff);
    for (const QByteArray &data : {QByteArray(), QByteArray("short"), badMagic, truncated, hugeCount}) {
        TGettextTranslator t;
        EXPECT_FALSE(t.LoadData(data));
        EXPECT_TRUE(t.isEmpty());
    }
}
