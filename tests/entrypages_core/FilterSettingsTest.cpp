// The filters in the settings file: round trips, masks with commas, and values as earlier
// versions wrote them.

#include "entrypages/core/FilterSettings.h"
#include "entrypages/core/Filter.h"
#include "support/TestSupport.h"
#include "util/IniFile.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

using namespace lorvex::test;

namespace {

// The section name passed to both WriteFilter and ReadFilter. The texts given to ReadText spell it
// out as "[SearchFilter]", so the two spellings have to change together or those tests read a
// missing section.
const QString Section = QStringLiteral("SearchFilter");

// gtest builds a new fixture object for each test, so every test starts with its own empty folder
// and no settings file left by another.
class FilterSettings : public ::testing::Test
{
protected:
    // A fatal failure in SetUp keeps the test body from running, so no test goes on with a path in
    // a folder that was never created.
    void SetUp() override { ASSERT_TRUE(FDir.isValid()); }
    QString IniPath() const { return FDir.filePath(QStringLiteral("lorvex.ini")); }

    // Writes `filter`, saves the file, and reads it back through a fresh TIniFile.
    TFilter RoundTrip(const TFilter &filter)
    {
        {
            // The inner block ends the writer's life before the reader opens the same path, so the
            // result can come from nothing but the file.
            TIniFile ini(IniPath());
            WriteFilter(ini, Section, filter);
            EXPECT_TRUE(ini.UpdateFile()) << ini.LastError().toStdString();
        }
        TIniFile ini(IniPath());
        TFilter back;
        ReadFilter(ini, Section, back);
        return back;
    }

    // Reads `section` from a settings file with the given text.
    TFilter ReadText(const QByteArray &text)
    {
        // EXPECT rather than ASSERT, because gtest's fatal assertions return without a value and
        // do not compile in a function that returns a TFilter.
        EXPECT_TRUE(writeFileBytes(IniPath(), text));
        TIniFile ini(IniPath());
        TFilter filter;
        ReadFilter(ini, Section, filter);
        return filter;
    }

    QTemporaryDir FDir{testHome() + QStringLiteral("/filter-XXXXXX")};
};

} // namespace

TEST_F(FilterSettings, RoundTripKeepsEveryConditionExactly)
{
    TFilter filter;
    // A subset of the types, so that falling back to the all-types default on reading would show
    // as a difference.
    filter.EntryTypes = entryTypeBit(etArticle) | entryTypeBit(etPhdThesis) | entryTypeBit(etUnpublished);
    filter.Add(TFilterItem(QStringLiteral("Author"), QStringLiteral("Smith, J"), false, foOr));
    // The stored line is itself separated by commas, so commas at the start, inside and at the end
    // of a mask are the hard case for splitting it again.
    filter.Add(
        TFilterItem(QStringLiteral("Title"), QStringLiteral(",,leading, inner, and trailing,"), true, foAnd));
    // An item with an empty mask is still a condition and must not be dropped on the way.
    filter.Add(TFilterItem(QStringLiteral("Note"), QString(), true, foOr));
    filter.Add(TFilterItem(QStringLiteral("Journal"), QStringLiteral(" spaced mask "), false, foAnd));
    // Characters with a meaning in INI files, a QString::arg placeholder and letters outside ASCII
    // must all come back unchanged.
    filter.Add(
        TFilterItem(QStringLiteral("Keywords"), QStringLiteral("a=b; [c] %1 \u00e9\u00df"), false, foOr));
    EXPECT_EQ(RoundTrip(filter), filter);

    TFilter none;
    // Zero is a real value here and must not be taken for a missing one, which would read back as
    // all types.
    none.EntryTypes = 0;
    EXPECT_EQ(RoundTrip(none), none);
}

TEST_F(FilterSettings, StoredFormStaysTheOneEarlierVersionsRead)
{
    TFilter filter;
    filter.Add(TFilterItem(QStringLiteral("Author"), QStringLiteral("Smith, J"), true, foAnd));
    filter.Add(TFilterItem(QStringLiteral("Year"), QStringLiteral("19"), false, foOr));
    {
        TIniFile ini(IniPath());
        // A leftover from a longer filter: WriteFilter has to remove it, or the key list checked
        // below would contain Filter07.
        ini.WriteString(Section, QStringLiteral("Filter07"), QStringLiteral("stale"));
        WriteFilter(ini, Section, filter);
        ASSERT_TRUE(ini.UpdateFile());
    }
    const TIniFile ini(IniPath());
    EXPECT_EQ(ini.ReadSection(Section),
              (QStringList{QStringLiteral("Types"), QStringLiteral("Count"), QStringLiteral("Filter00"),
                           QStringLiteral("Filter01")}));
    // The filter's types were left at their default, all 14 bits set: 2^14 - 1 = 16383.
    EXPECT_EQ(ini.ReadString(Section, QStringLiteral("Types"), QString()), QStringLiteral("16383"));
    EXPECT_EQ(ini.ReadString(Section, QStringLiteral("Count"), QString()), QStringLiteral("2"));
    // The order is negation flag, 1 for foAnd or 0 for foOr, mask, field name. With the field
    // last, the mask is whatever lies between the second and the last comma, here "Smith, J".
    EXPECT_EQ(ini.ReadString(Section, QStringLiteral("Filter00"), QString()),
              QStringLiteral("1,1,Smith, J,Author"));
    EXPECT_EQ(ini.ReadString(Section, QStringLiteral("Filter01"), QString()), QStringLiteral("0,0,19,Year"));
}

TEST_F(FilterSettings, ReadsValuesAsEarlierVersionsWroteThem)
{
    // Seven lines give five items. Blanks and tabs around the flags are accepted, and flags that
    // are no numbers count as 0. Filter04 has no field name and Filter05 too few parts, so both
    // are skipped without ending the read, as Filter06 after them shows.
    const TFilter f = ReadText("[SearchFilter]\r\n"
                               "Types=3\r\n"
                               "Count=7\r\n"
                               "Filter00=1,1,Smith,Author\r\n"
                               // Written by a version that cut the mask on reading: still whole.
                               "Filter01=0,0,Smith, J,Editor\r\n"
                               "Filter02= 0 ,\t1,Nature,Journal\r\n"
                               "Filter03=x,y,z,Title\r\n"
                               "Filter04=1,1,no field,\r\n"
                               "Filter05=1,1\r\n"
                               "Filter06=0,1,,Note\r\n"
                               "[ExportFilter]\r\n"
                               "Count=1\r\n"
                               "Filter00=0,1,other,Author\r\n");
    EXPECT_EQ(f.EntryTypes, TEntryTypes(3));
    const std::vector<TFilterItem> expected = {
        TFilterItem(QStringLiteral("Author"), QStringLiteral("Smith"), true, foAnd),
        TFilterItem(QStringLiteral("Editor"), QStringLiteral("Smith, J"), false, foOr),
        TFilterItem(QStringLiteral("Journal"), QStringLiteral("Nature"), false, foAnd),
        TFilterItem(QStringLiteral("Title"), QStringLiteral("z"), false, foOr),
        TFilterItem(QStringLiteral("Note"), QString(), false, foAnd),
    };
    EXPECT_EQ(f.Items, expected);
}

TEST_F(FilterSettings, MissingSectionGivesAllTypesAndReadingAppends)
{
    TFilter f = ReadText("[Config]\r\nLeft=1\r\n");
    EXPECT_EQ(f.EntryTypes, AllEntryTypes);
    EXPECT_TRUE(f.IsEmpty());

    ASSERT_TRUE(
        writeFileBytes(IniPath(), "[SearchFilter]\r\nTypes=99999\r\nCount=1\r\nFilter00=0,1,b,Title\r\n"));
    f.Add(TFilterItem(QStringLiteral("Author"), QStringLiteral("a"), false, foAnd));
    const TIniFile ini(IniPath());
    // Reading replaces EntryTypes but adds to the items already there, so a caller who wants just
    // the stored conditions has to start with an empty filter.
    ReadFilter(ini, Section, f);
    // 99999 = 6 * 16384 + 1695, so 1695 is left after masking.
    EXPECT_EQ(f.EntryTypes, TEntryTypes(99999 & AllEntryTypes)); // bits beyond the 14 types dropped
    ASSERT_EQ(f.Count(), 2);
    EXPECT_EQ(f.Item(0).Mask, QStringLiteral("a"));
    EXPECT_EQ(f.Item(1).Mask, QStringLiteral("b"));
}

TEST_F(FilterSettings, DamagedCountDoesNotRunAway)
{
    // The count promises two billion items but one line exists; the read must end soon and give
    // that one.
    const TFilter f = ReadText("[SearchFilter]\r\nCount=2000000000\r\nFilter00=0,1,x,Title\r\n");
    ASSERT_EQ(f.Count(), 1);
    EXPECT_EQ(f.Item(0).FieldName, QStringLiteral("Title"));
    // A negative count means no items, even though Filter00 is present.
    EXPECT_TRUE(ReadText("[SearchFilter]\r\nCount=-4\r\nFilter00=0,1,x,Title\r\n").IsEmpty());
}
