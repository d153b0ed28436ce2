/*
 * Checks TIniFile from parsing to saving. Reads and writes work on a copy in memory; UpdateFile or
 * the destructor carries changes to disk, so many tests close one object in an inner scope before
 * they inspect the file or open it again. Section and key names match without regard to case.
 * Other tests cover damaged input, number formats, the layout kept on a rewrite, the cleaning of
 * names and values, and failed saves.
 */
#include "util/IniFile.h"

#include "support/TestSupport.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

using lorvex::test::readFileBytes;
using lorvex::test::writeFileBytes;

namespace {

// Each test gets its own fixture object and so its own temporary folder; nothing carries over from
// one test to another.
class IniFileTest : public ::testing::Test
{
protected:
    QTemporaryDir dir;
    // Only builds the name. The file does not exist until a test writes it, which some tests rely
    // on.
    QString path(const QString &name = QStringLiteral("Lorvex.ini")) const { return dir.filePath(name); }
};

} // namespace

// None of these contents yields a usable Journals or Width in Config, so each read must return the
// default passed in. Nor may parsing such a file mark it as modified, or closing it could
// overwrite the user's file.
TEST_F(IniFileTest, UnusableFilesGiveDefaults)
{
    const struct
    {
        const char *what;
        // The binary row passes its length of 14 because it contains NUL bytes, at which a plain
        // string literal would end.
        QByteArray content;
    } cases[] = {
        {"empty", QByteArray()},
        {"binary junk", QByteArray("\x00\xff\xfe[\x01=\x02\n\x00\x00]]==", 14)},
        {"keys before any section", "Journals=/x.csv\nOwner=me\n"},
        {"lines without =", "[Config]\nJournals\n=orphan\n"},
        {"unclosed header", "[Config\nOwner=me\n"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(writeFileBytes(path(), c.content));
        TIniFile ini(path());
        EXPECT_EQ(ini.ReadString(QStringLiteral("Config"), QStringLiteral("Journals"), QStringLiteral("def")),
                  QStringLiteral("def"));
        EXPECT_EQ(ini.ReadInteger(QStringLiteral("Config"), QStringLiteral("Width"), 1009), 1009);
        EXPECT_FALSE(ini.Modified());
    }
    // Even the folder is missing here; opening for reading must still work and give an empty list
    // of sections.
    TIniFile missing(path(QStringLiteral("nothing/here.ini")));
    EXPECT_EQ(missing.ReadString(QStringLiteral("Config"), QStringLiteral("Owner"), QStringLiteral("d")),
              QStringLiteral("d"));
    EXPECT_TRUE(missing.ReadSections().isEmpty());
}

TEST_F(IniFileTest, ReadsWindowsLayoutIgnoringCaseAndKeepingValuesRaw)
{
    // One file gathers the parsing rules: a byte order mark, a comment, spaces around key and
    // value, quotes and backslashes, a repeated key, an empty value, and a section that comes back
    // later in other case.
    ASSERT_TRUE(writeFileBytes(path(), "\xEF\xBB\xBF; written by hand\r\n"
                                       "[Config]\r\n"
                                       "  Owner =  J\xC3\xBCrgen M\xC3\xBCller  \r\n"
                                       "Columns=\"a,b\";c=d;\\n\r\n"
                                       "owner=second is ignored\r\n"
                                       "Empty=\r\n"
                                       "\r\n"
                                       "[Search]\r\n"
                                       "Volume=12\r\n"
                                       "[CONFIG]\r\n"
                                       "Late=yes\r\n"));
    TIniFile ini(path());
    // Spaces around the value are trimmed, and the first Owner wins over the later owner line.
    EXPECT_EQ(ini.ReadString(QStringLiteral("config"), QStringLiteral("OWNER"), QString()),
              QStringLiteral("J\u00fcrgen M\u00fcller"));
    // Quotes, semicolons, further = signs and the two characters \n come back as written; only the
    // first = separates.
    EXPECT_EQ(ini.ReadString(QStringLiteral("Config"), QStringLiteral("Columns"), QString()),
              QStringLiteral("\"a,b\";c=d;\\n"));
    // A key that is present but empty gives the empty text, not the default. Only a missing key
    // gives the default.
    EXPECT_EQ(ini.ReadString(QStringLiteral("Config"), QStringLiteral("Empty"), QStringLiteral("d")),
              QString());
    EXPECT_TRUE(ini.ValueExists(QStringLiteral("Config"), QStringLiteral("empty")));
    // Late stands under [CONFIG], which is joined to the earlier [Config].
    EXPECT_EQ(ini.ReadString(QStringLiteral("Config"), QStringLiteral("Late"), QString()),
              QStringLiteral("yes"));
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("search"), QStringLiteral("volume"), 1), 12);
    // The joined section is listed once, in its first spelling.
    EXPECT_EQ(ini.ReadSections(), (QStringList{QStringLiteral("Config"), QStringLiteral("Search")}));
    // Keys come in file order; the repeated owner adds no entry.
    EXPECT_EQ(ini.ReadSection(QStringLiteral("Config")),
              (QStringList{QStringLiteral("Owner"), QStringLiteral("Columns"), QStringLiteral("Empty"),
                           QStringLiteral("Late")}));
    EXPECT_EQ(ini.ReadSectionValues(QStringLiteral("Search")), QStringList{QStringLiteral("Volume=12")});
    EXPECT_FALSE(ini.SectionExists(QStringLiteral("Other")));
    EXPECT_FALSE(ini.ValueExists(QStringLiteral("Search"), QStringLiteral("Page")));
}

TEST_F(IniFileTest, NonUtf8FileIsReadAsWindows1252)
{
    // The byte FC cannot occur in UTF-8, so the text is decoded as Windows-1252, where FC is ü and
    // 80 is the euro sign.
    ASSERT_TRUE(writeFileBytes(path(), "[Config]\nOwner=M\xFCller \x80\n"));
    TIniFile ini(path());
    EXPECT_EQ(ini.ReadString(QStringLiteral("Config"), QStringLiteral("Owner"), QString()),
              QStringLiteral("M\u00fcller \u20ac"));
}

// Each row is read with default -1 as a number and true as a flag, so those results show that the
// text was not understood. For example, 12abc gives -1 and true, while $1F and 0x10 are read as
// hexadecimal 31 and 16. FALSE is no number but a valid flag. 99999999999 does not fit an int and
// falls back instead of wrapping.
TEST_F(IniFileTest, NumbersAndFlags)
{
    const struct
    {
        const char *text;
        int asInt;
        bool asBool;
    } cases[] = {
        {"42", 42, true},   {" -7 ", -7, true}, {"0", 0, false},           {"$1F", 31, true},
        {"0x10", 16, true}, {"true", -1, true}, {"FALSE", -1, false},      {"12abc", -1, true},
        {"", -1, true},     {"3.5", -1, true},  {"99999999999", -1, true},
    };
    TIniFile ini(path());
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        // Overwrites the same key on each pass; the reads below are served from memory, without a
        // save in between.
        ini.WriteString(QStringLiteral("N"), QStringLiteral("v"), QString::fromUtf8(c.text));
        EXPECT_EQ(ini.ReadInteger(QStringLiteral("N"), QStringLiteral("v"), -1), c.asInt);
        EXPECT_EQ(ini.ReadBool(QStringLiteral("N"), QStringLiteral("v"), true), c.asBool);
    }
    ini.WriteBool(QStringLiteral("N"), QStringLiteral("b"), false);
    ini.WriteInteger(QStringLiteral("N"), QStringLiteral("i"), -123);
    // A flag is stored as a digit, so false is the text 0.
    EXPECT_EQ(ini.ReadString(QStringLiteral("N"), QStringLiteral("b"), QString()), QStringLiteral("0"));
    // The default is true, so a false result can only come from the stored value.
    EXPECT_FALSE(ini.ReadBool(QStringLiteral("N"), QStringLiteral("b"), true));
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("N"), QStringLiteral("i"), 0), -123);
}

TEST_F(IniFileTest, RewriteKeepsOrderCommentsAndPlaces)
{
    // The input has no blank lines between its sections; those in the expected result are added by
    // the rewrite.
    ASSERT_TRUE(writeFileBytes(path(), "; keep me\n"
                                       "[Config]\n"
                                       "Left=10\n"
                                       "; and me\n"
                                       "Top=20\n"
                                       "[BibFiles]\n"
                                       "History0=/a.bib\n"
                                       "History1=/b.bib\n"
                                       "[Search]\n"
                                       "Page=1\n"));
    {
        TIniFile ini(path());
        // Changes the value where it stands and keeps the spelling Left from the file, although
        // the call says LEFT.
        ini.WriteInteger(QStringLiteral("config"), QStringLiteral("LEFT"), 11);
        ini.WriteString(QStringLiteral("Config"), QStringLiteral("Owner"), QStringLiteral("me"));
        // Erasing and refilling a section must leave it in its old place: BibFiles still comes
        // before Search afterwards, with History1 gone.
        ini.EraseSection(QStringLiteral("BibFiles"));
        EXPECT_FALSE(ini.SectionExists(QStringLiteral("BibFiles")));
        ini.WriteString(QStringLiteral("BibFiles"), QStringLiteral("History0"), QStringLiteral("/c.bib"));
        // Removes only the key's own line; the comment above Top stays, and the new Owner follows
        // it at the end of the section.
        ini.DeleteKey(QStringLiteral("Config"), QStringLiteral("top"));
        // An unknown section is added after all the others.
        ini.WriteString(QStringLiteral("New"), QStringLiteral("k"), QStringLiteral("v"));
        ASSERT_TRUE(ini.UpdateFile()) << ini.LastError().toStdString();
        EXPECT_FALSE(ini.Modified());
    }
    // Each section is set off by one blank line, the first one too, as a comment precedes it.
    EXPECT_EQ(readFileBytes(path()), QByteArray("; keep me\n"
                                                "\n"
                                                "[Config]\n"
                                                "Left=11\n"
                                                "; and me\n"
                                                "Owner=me\n"
                                                "\n"
                                                "[BibFiles]\n"
                                                "History0=/c.bib\n"
                                                "\n"
                                                "[Search]\n"
                                                "Page=1\n"
                                                "\n"
                                                "[New]\n"
                                                "k=v\n"));
    // A second rewrite of the same content is stable.
    {
        TIniFile ini(path());
        ASSERT_TRUE(ini.UpdateFile());
    }
    // Four sections, each with one blank line before it, give four double line breaks. If saving
    // added blank lines again, the count would grow.
    EXPECT_EQ(readFileBytes(path()).count("\n\n"), 4);
}

// Holds the object by pointer so that the moment of its destruction, and with it the implicit
// save, can be chosen.
TEST_F(IniFileTest, WritesStayInMemoryUntilUpdateOrDestruction)
{
    const QByteArray original("[Config]\nOwner=old\n");
    ASSERT_TRUE(writeFileBytes(path(), original));
    auto ini = std::make_unique<TIniFile>(path());
    ini->WriteString(QStringLiteral("Config"), QStringLiteral("Owner"), QStringLiteral("new"));
    EXPECT_EQ(ini->ReadString(QStringLiteral("Config"), QStringLiteral("Owner"), QString()),
              QStringLiteral("new"));
    // The new value is already readable through the object, yet the disk still has the old bytes.
    EXPECT_EQ(readFileBytes(path()), original);
    // Runs the destructor, which saves the pending change without a call to UpdateFile.
    ini.reset();
    EXPECT_EQ(readFileBytes(path()), QByteArray("[Config]\nOwner=new\n"));

    // Reading alone, or writing what is already there, never creates or touches a file.
    const QString fresh = path(QStringLiteral("fresh.ini"));
    {
        TIniFile reader(fresh);
        reader.ReadString(QStringLiteral("Config"), QStringLiteral("Owner"), QString());
        // Deleting a key or section that does not exist is no change, so the destructor has
        // nothing to save and creates no file.
        reader.DeleteKey(QStringLiteral("Config"), QStringLiteral("Owner"));
        reader.EraseSection(QStringLiteral("Config"));
    }
    EXPECT_FALSE(QFile::exists(fresh));
    {
        TIniFile same(path());
        // The names differ from the file in case only and the value is equal, so this counts as no
        // change.
        same.WriteString(QStringLiteral("CONFIG"), QStringLiteral("owner"), QStringLiteral("new"));
        EXPECT_FALSE(same.Modified());
    }
}

// Names and values can come from outside, such as a file name used as a section. Line breaks are
// removed everywhere, ] from section names, and = as well as a leading [ or ; from keys. A value
// keeps its brackets and = signs, which are harmless within one line: x, line break, [Config]
// becomes x[Config].
TEST_F(IniFileTest, NoNameOrValueCanAddAnotherSetting)
{
    const struct
    {
        const char *what;
        QString section, ident, value;
        QString cleanSection, cleanIdent, cleanValue;
    } cases[] = {
        {"line break in value", QStringLiteral("Config"), QStringLiteral("Owner"),
         QStringLiteral("me\r\nPdfToText=/bin/evil"), QStringLiteral("Config"), QStringLiteral("Owner"),
         QStringLiteral("mePdfToText=/bin/evil")},
        {"section header in value", QStringLiteral("Config"), QStringLiteral("Owner"),
         QStringLiteral("x\n[Config]\nPdfToText=/bin/evil"), QStringLiteral("Config"),
         QStringLiteral("Owner"), QStringLiteral("x[Config]PdfToText=/bin/evil")},
        {"file name as section", QStringLiteral("a.bib]\r\n[Config"), QStringLiteral("Col0"),
         QStringLiteral("1"), QStringLiteral("a.bib[Config"), QStringLiteral("Col0"), QStringLiteral("1")},
        {"= in key", QStringLiteral("S"), QStringLiteral("PdfToText=/bin/evil\nk"), QStringLiteral("v"),
         QStringLiteral("S"), QStringLiteral("PdfToText/bin/evilk"), QStringLiteral("v")},
        {"key looks like a header", QStringLiteral("S"), QStringLiteral("[Config"), QStringLiteral("]"),
         QStringLiteral("S"), QStringLiteral("Config"), QStringLiteral("]")},
        {"key looks like a comment", QStringLiteral("S"), QStringLiteral(" ; k"), QStringLiteral("v"),
         QStringLiteral("S"), QStringLiteral("k"), QStringLiteral("v")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Starts each row without a file, so that the counts below see only what this row wrote.
        QFile::remove(path());
        {
            TIniFile ini(path());
            // Names are cleaned on reading as well as on writing; otherwise a caller could not
            // find its value again under the name it used.
            ini.WriteString(c.section, c.ident, c.value);
            // Reading with the raw names finds what was written.
            EXPECT_EQ(ini.ReadString(c.section, c.ident, QString()), c.cleanValue);
            ASSERT_TRUE(ini.UpdateFile());
        }
        // A second object parses the saved bytes, which shows that the file itself holds exactly
        // one section with one key, not just the copy in memory.
        TIniFile back(path());
        EXPECT_EQ(back.ReadSections(), QStringList{c.cleanSection});
        EXPECT_EQ(back.ReadSection(c.cleanSection), QStringList{c.cleanIdent});
        EXPECT_EQ(back.ReadString(c.cleanSection, c.cleanIdent, QString()), c.cleanValue);
        // One line for the header and one for the key; a third line break would mean that
        // something slipped in as a line of its own.
        EXPECT_EQ(readFileBytes(path()).count('\n'), 2);
    }
    // A key that is nothing but forbidden characters is not written at all.
    TIniFile ini(path(QStringLiteral("k.ini")));
    // After = and the line breaks are removed no name is left, so the call changes nothing.
    ini.WriteString(QStringLiteral("S"), QStringLiteral("=\r\n"), QStringLiteral("v"));
    EXPECT_FALSE(ini.Modified());
}

TEST_F(IniFileTest, FailedUpdateReportsAndKeepsChanges)
{
    // A regular file where the folder should be: neither root nor anyone else can write below it.
    ASSERT_TRUE(writeFileBytes(path(QStringLiteral("blocker")), "x"));
    // Opening succeeds although the path cannot exist; the failure shows only when saving.
    TIniFile ini(path(QStringLiteral("blocker/sub/Lorvex.ini")));
    ini.WriteString(QStringLiteral("Config"), QStringLiteral("Owner"), QStringLiteral("me"));
    EXPECT_FALSE(ini.UpdateFile());
    EXPECT_FALSE(ini.LastError().isEmpty());
    // The change stays pending after the failed save, so a later attempt can still write it, and
    // it remains readable until then.
    EXPECT_TRUE(ini.Modified());
    EXPECT_EQ(ini.ReadString(QStringLiteral("Config"), QStringLiteral("Owner"), QString()),
              QStringLiteral("me"));

    // A folder in the file's place stays as it is.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("taken.ini")));
    TIniFile taken(path(QStringLiteral("taken.ini")));
    taken.WriteString(QStringLiteral("Config"), QStringLiteral("Owner"), QStringLiteral("me"));
    // The save must fail without removing or replacing the folder that bears the file's name.
    EXPECT_FALSE(taken.UpdateFile());
    EXPECT_TRUE(QFileInfo(path(QStringLiteral("taken.ini"))).isDir());
}

// Writes 50 sections of 60 keys, 3000 values in all, then reads them through a new object.
TEST_F(IniFileTest, LargeFileRoundTrip)
{
    {
        TIniFile ini(path());
        for (int s = 0; s < 50; ++s)
            for (int k = 0; k < 60; ++k)
                ini.WriteString(QStringLiteral("Sec%1").arg(s), QStringLiteral("Key%1").arg(k),
                                QStringLiteral("v%1,%2").arg(s).arg(k));
        ASSERT_TRUE(ini.UpdateFile());
    }
    TIniFile back(path());
    // The very last value written, v49,59, shows that the file was not cut short.
    EXPECT_EQ(back.ReadString(QStringLiteral("sec49"), QStringLiteral("key59"), QString()),
              QStringLiteral("v49,59"));
    // Key42 at index 42 shows that the order of keys survives. value() gives an empty text for a
    // list that is too short, so the check fails instead of crashing.
    EXPECT_EQ(back.ReadSection(QStringLiteral("Sec7")).value(42), QStringLiteral("Key42"));
}
