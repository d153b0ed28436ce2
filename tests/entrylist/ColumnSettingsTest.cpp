/*
 * Checks how the columns of the entry list and the field names of a bibliography are kept in an
 * ini file. Each bibliography has a section named after its file name without the folder, holding
 * a count and numbered keys for the columns and the same for the fields. Writing goes from the
 * lists to that section and reading comes back from it, with defaults for what is missing or
 * cannot be read. The tests look at the raw keys as well as at the lists, because the names of the
 * keys are part of the stored format.
 */
#include "entrylist/core/ColumnSettings.h"
#include "util/IniFile.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

using namespace lorvex::entrylist;

namespace {

class ColumnSettingsTest : public ::testing::Test
{
protected:
    QTemporaryDir dir;
    QString iniName() const { return dir.filePath(QStringLiteral("settings.ini")); }
};

} // namespace

TEST_F(ColumnSettingsTest, MissingSectionGivesDefaultColumns)
{
    TIniFile ini(iniName());
    const TColumnSettings s = ReadColumnSettings(ini, QStringLiteral("/data/refs.bib"));
    // Without a section the reader supplies this whole set; the field names have no such default
    // and stay empty.
    const TListColumns expected = {
        {"Key", 100, skText}, {"Entrytype", 60, skText}, {"Author", 110, skText}, {"Title", 250, skText},
        {"Year", 50, skText}, {"Journal", 110, skText},  {"Volume", 50, skText},  {"Pages", 65, skText}};
    EXPECT_EQ(s.Columns, expected);
    EXPECT_TRUE(s.FieldNames.isEmpty());
}

TEST_F(ColumnSettingsTest, RoundTripSharedByFilesOfTheSameName)
{
    const TListColumns cols = {{"key", 90, skText}, {"Volume", 45, skNumber}, {"url", 20, skText}};
    {
        // The inner block ends the writing object after UpdateFile, so the object below can know
        // the values only from the disk.
        TIniFile ini(iniName());
        WriteColumnSettings(ini, QStringLiteral("/home/a/refs.bib"), cols, {"Author", "eprint", ""});
        ASSERT_TRUE(ini.UpdateFile());
    }
    TIniFile ini(iniName());
    EXPECT_TRUE(ini.SectionExists(QStringLiteral("refs.bib")));
    // Another folder but the same file name leads to the same section, so both bibliographies
    // share their columns.
    const TColumnSettings s = ReadColumnSettings(ini, QStringLiteral("/elsewhere/refs.bib"));
    EXPECT_EQ(s.Columns, cols);
    // Stored names come back with a capital first letter; an empty one is dropped.
    EXPECT_EQ(s.FieldNames, (QStringList{"Author", "Eprint"}));
    // The file keeps names as they were given: key stays lower case, and eprint gets its capital
    // on reading, not on writing.
    EXPECT_EQ(ini.ReadString("refs.bib", "ColCaption01", {}), QStringLiteral("key"));
    EXPECT_EQ(ini.ReadString("refs.bib", "Field02", {}), QStringLiteral("eprint"));
}

TEST_F(ColumnSettingsTest, MissingAndBadKeysReadAsDefaults)
{
    TIniFile ini(iniName());
    ini.WriteString("refs.bib", "ColCount", "3");
    ini.WriteString("refs.bib", "ColCaption01", "Year");
    ini.WriteString("refs.bib", "ColWidth01", "wide");
    ini.WriteString("refs.bib", "ColSort01", "1");
    ini.WriteString("refs.bib", "FieldCount", "x");
    ini.WriteString("refs.bib", "Field01", "Title");
    const TColumnSettings s = ReadColumnSettings(ini, QStringLiteral("refs.bib"));
    // The count of 3 decides how many columns come back, even though keys exist for the first
    // alone. The width "wide" is no number and reads as 50, as do the missing ones.
    EXPECT_EQ(s.Columns, (TListColumns{{"Year", 50, skNumber}, {"", 50, skText}, {"", 50, skText}}));
    // A count of "x" reads as none, so Field01 is never looked at although it is there.
    EXPECT_TRUE(s.FieldNames.isEmpty());
}

TEST_F(ColumnSettingsTest, ZeroColumnsGiveDefaults)
{
    TIniFile ini(iniName());
    ini.WriteInteger("refs.bib", "ColCount", 0);
    ini.WriteInteger("refs.bib", "FieldCount", 1);
    ini.WriteString("refs.bib", "Field01", "doi");
    const TColumnSettings s = ReadColumnSettings(ini, QStringLiteral("refs.bib"));
    // A stored count of 0 is treated like a missing section, so the list cannot come back without
    // columns. The field names do not depend on this and are still read.
    EXPECT_EQ(s.Columns.size(), 8);
    EXPECT_EQ(s.FieldNames, QStringList{"Doi"});
}

TEST_F(ColumnSettingsTest, HundredthColumnHasThreeDigitKey)
{
    TListColumns cols;
    // Width and sort kind differ from row to row, so a mix-up of keys would show: column 101 gets
    // width 50 + 101 = 151 and sort kind 1.
    for (int i = 1; i <= 101; ++i)
        cols.append({QStringLiteral("f%1").arg(i), 50 + i, i % 2});
    TIniFile ini(iniName());
    WriteColumnSettings(ini, QStringLiteral("big.bib"), cols, {});
    // Numbers are padded to two digits and simply grow beyond that: 09, 99, 100.
    EXPECT_EQ(ini.ReadString("big.bib", "ColCaption09", {}), QStringLiteral("f9"));
    EXPECT_EQ(ini.ReadString("big.bib", "ColCaption99", {}), QStringLiteral("f99"));
    EXPECT_EQ(ini.ReadString("big.bib", "ColCaption100", {}), QStringLiteral("f100"));
    EXPECT_EQ(ini.ReadString("big.bib", "ColWidth101", {}), QStringLiteral("151"));
    EXPECT_EQ(ReadColumnSettings(ini, QStringLiteral("big.bib")).Columns, cols);
}

TEST_F(ColumnSettingsTest, WriteReplacesTheSectionAndSkipsUnnamedFiles)
{
    TIniFile ini(iniName());
    WriteColumnSettings(ini, QStringLiteral("refs.bib"), {{"a", 50, 0}, {"b", 50, 0}}, {"X", "Y"});
    WriteColumnSettings(ini, QStringLiteral("refs.bib"), {{"c", 60, 1}}, {});
    // The second write has fewer columns and no fields. Had the section not been emptied first,
    // ColCaption02 and Field01 would remain from the first write.
    EXPECT_EQ(ini.ReadSection("refs.bib"),
              (QStringList{"ColCount", "ColCaption01", "ColWidth01", "ColSort01", "FieldCount"}));

    // A bibliography without a file name has no section to go to, so nothing is written and no
    // empty section appears.
    WriteColumnSettings(ini, QString(), {{"a", 50, 0}}, {});
    EXPECT_EQ(ini.ReadSections(), QStringList{"refs.bib"});
}

TEST(ColumnSettings, SectionAndKeyNames)
{
    EXPECT_EQ(ColumnSection(QStringLiteral("/a/b/refs.bib")), QStringLiteral("refs.bib"));
    // A backslash separates folders as well, whatever the platform, so a Windows path gives the
    // same section.
    EXPECT_EQ(ColumnSection(QStringLiteral("C:\\papers\\refs.bib")), QStringLiteral("refs.bib"));
    EXPECT_EQ(NumberedKey(QStringLiteral("Field"), 1), QStringLiteral("Field01"));
    EXPECT_EQ(NumberedKey(QStringLiteral("Field"), 100), QStringLiteral("Field100"));
}
