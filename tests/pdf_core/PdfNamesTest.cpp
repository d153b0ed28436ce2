// Article file names, search names and journal folder names.

#include "pdf/core/PdfNames.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

// Compares tables of inputs with the names built from them, without touching the disk. Names for
// storing and for searching share one pattern, a volume of at least four characters and a page
// part of at least six, so a search name can match a stored file.
void PrintTo(const QString &s, std::ostream *os);

// Takes the leading run of ASCII letters and digits and pads it with zeros: "123--130" gives 123,
// then 000123. In "Ä1" the run ends before it starts, so the volume becomes 0000 and not 0001.
TEST(PdfNames, MakePdfName)
{
    const struct
    {
        QString Volume, Pages, Expected;
    } cases[] = {
        {u"12"_s, u"123--130"_s, u"0012-000123"_s},
        {u"12"_s, u"123-130"_s, u"0012-000123"_s},
        {u"12"_s, u"L45"_s, u"0012-000L45"_s},
        {u"12345"_s, u"1234567"_s, u"12345-1234567"_s}, // longer parts stay whole
        {u" 7 "_s, u"\t5 "_s, u"0007-000005"_s},        // blanks around are no part
        {u"3(2)"_s, u"e101"_s, u"0003-00e101"_s},       // the run ends at "("
        {QString(), QString(), u"0000-000000"_s},
        {u"Ä1"_s, u"12"_s, u"0000-000012"_s}, // only ASCII letters count
    };
    for (const auto &c : cases)
        EXPECT_EQ(MakePdfName(c.Volume, c.Pages), c.Expected) << c.Volume.toStdString();
}

// With a prefix the page is padded to four digits first: 123 becomes 0123, then A0123, then
// 0A0123. Without a volume there is no name at all.
TEST(PdfNames, SearchPdfName)
{
    const struct
    {
        QString Volume, Prefix;
        int Page;
        QString Expected;
    } cases[] = {
        {u"12"_s, u"A"_s, 123, u"0012-0A0123"_s}, {u"12"_s, QString(), 123, u"0012-000123"_s},
        {u"7"_s, u"  "_s, 5, u"0007-000005"_s}, // a blank prefix is none
        {QString(), u"A"_s, 5, QString()},        {u"1234"_s, u"AB"_s, 12345, u"1234-AB12345"_s},
    };
    for (const auto &c : cases)
        EXPECT_EQ(SearchPdfName(c.Volume, c.Prefix, c.Page), c.Expected) << c.Volume.toStdString();
}

// The key counts up to its first hyphen, without closing underscores. If nothing is left, as with
// "__-x", the result is xxxx and not the journal.
TEST(PdfNames, JournalFolderName)
{
    const struct
    {
        QString Key, Abbrev, Expected;
    } cases[] = {
        {QString(), u"PRB"_s, u"PRB"_s},
        {u"APL-0012-000345"_s, u"PRB"_s, u"APL"_s}, // the key wins over the journal
        {u"JRN_-0012-0A0123"_s, u"JRN_"_s, u"JRN"_s},
        {u"atcl"_s, u"PRB"_s, u"atcl"_s},
        {u"__-x"_s, u"PRB"_s, u"xxxx"_s},
        {QString(), QString(), u"xxxx"_s},
    };
    for (const auto &c : cases)
        EXPECT_EQ(JournalFolderName(c.Key, c.Abbrev), c.Expected) << c.Key.toStdString();
}

// Separators and colons become underscores. "." and ".." are replaced because they mean folders;
// "..." is an ordinary name.
TEST(PdfNames, SafeFileNameKeepsOneName)
{
    const struct
    {
        QString Name, Expected;
    } cases[] = {
        {u"PRB"_s, u"PRB"_s}, {u"a/b\\c:d"_s, u"a_b_c_d"_s}, {u"."_s, u"_"_s},
        {u".."_s, u"__"_s},   {u"..."_s, u"..."_s},          {u"x.pdf"_s, u"x.pdf"_s},
    };
    for (const auto &c : cases)
        EXPECT_EQ(SafeFileName(c.Name), c.Expected) << c.Name.toStdString();
}
