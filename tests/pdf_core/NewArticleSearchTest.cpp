// The rules of the search for a new article's PDF: the proposed key, the file name of a DOI
// download and the reading of a PDF's file name back into journal, volume, prefix and page.

#include "pdf/core/NewArticleSearch.h"

#include "bibdata/JournalList.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

void PrintTo(const QString &s, std::ostream *os);

TEST(NewArticleSearch, KeyAndFolderOfAnAbbreviation)
{
    EXPECT_EQ(NewArticleKey(u"JRN"_s, u"12"_s, u"A"_s, 123), u"JRN_-0012-0A0123"_s);
    EXPECT_EQ(NewArticleKey(u"PRL"_s, u"7"_s, QString(), 5), u"PRL_-0007-000005"_s);
    EXPECT_EQ(NewArticleKey(u"OPTL"_s, u"12"_s, u"  "_s, 123), u"OPTL-0012-000123"_s);
    EXPECT_EQ(NewArticleKey(u"OL"_s, QString(), u"A"_s, 1), u"OL__-"_s); // no volume, no name

    const struct
    {
        QString Abbrev, Folder;
    } folders[] = {
        {u"JRN_"_s, u"JRN"_s}, {u"OL__"_s, u"OL"_s},    {u"PRL"_s, u"PRL"_s},
        {u"a/b"_s, u"a_b"_s},  {u"..\\x"_s, u".._x"_s}, {u".."_s, u"__"_s}, // never a way out
    };
    for (const auto &f : folders)
        EXPECT_EQ(AbbrevFolderName(f.Abbrev), f.Folder) << f.Abbrev.toStdString();
}

TEST(NewArticleSearch, DoiFileName)
{
    const struct
    {
        QString Doi, Name;
    } cases[] = {
        {u"10.1000/xyz:1"_s, u"DOI-10.1000-xyz-1.pdf"_s},
        {u"  10.1103/PhysRevLett.86.5188 "_s, u"DOI-10.1103-PhysRevLett.86.5188.pdf"_s},
        {u"10.1/a\"b*c<d>e?f\\g|h"_s, u"DOI-10.1-a-b-c-d-e-f-g-h.pdf"_s},
        {u"10.1/a\tb\x01"_s
         "c"_s,
         u"DOI-10.1-a-b-c.pdf"_s},
        {u"10.1/../../x"_s, u"DOI-10.1-..-..-x.pdf"_s}, // stays one name in its folder
        {u" "_s, QString()},
    };
    for (const auto &c : cases)
        EXPECT_EQ(DoiFileName(c.Doi), c.Name) << c.Doi.toStdString();
}

TEST(NewArticleSearch, ReadPdfFileName)
{
    TJournalList journals;
    // The list pads three letters to four: "PRL_".
    journals.Add(TJournalItem(u"\"Physical Review Letters\";\"Phys. Rev. Lett.\";PRL;;;;"_s));
    journals.Add(TJournalItem(u"\"Journal of Research\";\"J. Res.\";JRN_;;;;"_s));
    journals.Add(TJournalItem(u"\"Optics Letters\";\"Opt. Lett.\";OL__;;;;"_s));
    const struct
    {
        QString Path;
        QString Abbrev;
        int Journal;
        QString Volume, Prefix, Page, Key;
    } cases[] = {
        // in its journal's folder: the folder's name padded is the abbreviation
        {u"/pdf/Journals/JRN/0012-0A0123.pdf"_s, u"JRN_"_s, 1, u"12"_s, u"A"_s, u"123"_s,
         u"JRN_-0012-0A0123"_s},
        {u"/pdf/Journals/jrn/0012-000123.pdf"_s, u"jrn_"_s, 1, u"12"_s, QString(), u"123"_s,
         u"JRN_-0012-000123"_s},
        {u"/pdf/OL/0004-AB0010.PDF"_s, u"OL__"_s, 2, u"4"_s, u"AB"_s, u"10"_s, u"OL__-0004-AB0010"_s},
        // the abbreviation in front of the name (letter case ignored)
        {u"/x/prl_-0086-005188.pdf"_s, u"prl_"_s, 0, u"86"_s, QString(), u"5188"_s, u"PRL_-0086-005188"_s},
        {u"/x/JRN_-0012-0A0123.pdf"_s, u"JRN_"_s, 1, u"12"_s, u"A"_s, u"123"_s, u"JRN_-0012-0A0123"_s},
        // volume or page 0 or no number: blank
        {u"/x/PRL_-0000-000000.pdf"_s, u"PRL_"_s, 0, QString(), QString(), QString(), u"PRL_-"_s},
        {u"/x/PRL_-12a-0012x.pdf"_s, u"PRL_"_s, 0, QString(), QString(), QString(), u"PRL_-"_s},
        {u"/x/PRL_-0012-000123.tar.pdf"_s, u"PRL_"_s, 0, u"12"_s, QString(), QString(),
         u"PRL_-0012-000000"_s},
        {u"/x/PRL_-0012.pdf"_s, u"PRL_"_s, 0, QString(), QString(), QString(), u"PRL_-"_s},
        {u"/x/PRL_-7-5"_s, u"PRL_"_s, 0, u"7"_s, QString(), u"5"_s, u"PRL_-0007-000005"_s},
        // an unknown journal: nothing read
        {u"/x/PRL-0086-005188.pdf"_s, u"PRL"_s, -1, QString(), QString(), QString(),
         QString()}, // the list has PRL_
        {u"/x/XYZ-0001-000010.pdf"_s, u"XYZ"_s, -1, QString(), QString(), QString(), QString()},
        {u"/pdf/Other/0001-000010.pdf"_s, u"Other"_s, -1, QString(), QString(), QString(), QString()},
        {u"/x/paper.pdf"_s, u"paper.pdf"_s, -1, QString(), QString(), QString(), QString()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Path.toStdString());
        const TPdfNameReading r = ReadPdfFileName(c.Path, journals);
        EXPECT_EQ(r.Abbrev, c.Abbrev);
        EXPECT_EQ(r.Journal, c.Journal);
        EXPECT_EQ(r.Volume, c.Volume);
        EXPECT_EQ(r.Prefix, c.Prefix);
        EXPECT_EQ(r.StartPage, c.Page);
        EXPECT_EQ(r.Key, c.Key);
    }
}
