// lorvex-cli convert: the shipped templates from the command line.

#include "cli/CliApp.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

using namespace lorvex::test;
using namespace Qt::StringLiterals;

namespace {

struct TConvertRun
{
    int Code = -1;
    QString Out;
    QString Err;
};

// Runs the command in this process as "convert", the fixture bibliography, then the given
// arguments; the two prepends are therefore in reverse order. Every "@" becomes the templates
// folder beside the test program, so no argument may hold an "@" meant literally.
TConvertRun Convert(QStringList args)
{
    const QDir bin(QCoreApplication::applicationDirPath());
    args.prepend(fixturePath(u"convert/small.bib"_s));
    args.prepend(u"convert"_s);
    args.replaceInStrings(u"@"_s, bin.filePath(u"templates/"_s));
    TConvertRun r;
    QTextStream out(&r.Out);
    QTextStream err(&r.Err);
    r.Code = RunCli(args, out, err);
    return r;
}

} // namespace

TEST(CliConvert, WritesTheDocumentToStandardOutputOrAFile)
{
    const TConvertRun r = Convert(
        {u"--template"_s, u"@html-references.bct"_s, u"--replacements"_s, u"@html-replacements.txt"_s});
    EXPECT_EQ(r.Code, ceOk) << r.Err.toStdString();
    // Compared as whole bytes, so a change in line ends or encoding fails as well.
    EXPECT_EQ(r.Out.toUtf8(), readFileBytes(fixturePath(u"convert/small.expected.html"_s)));

    QTemporaryDir dir;
    const QString out = dir.filePath(u"list.csv"_s);
    const TConvertRun f = Convert({u"-o"_s, out, u"--template"_s, u"@csv-table.bct"_s, u"--replacements"_s,
                                   u"@csv-replacements.txt"_s});
    EXPECT_EQ(f.Code, ceOk) << f.Err.toStdString();
    // With -o the document goes to the file alone.
    EXPECT_TRUE(f.Out.isEmpty());
    EXPECT_EQ(readFileBytes(out), readFileBytes(fixturePath(u"convert/small.expected.csv"_s)));
}

TEST(CliConvert, KeysYearAndEntriesOnly)
{
    const TConvertRun keys = Convert({u"--template"_s, u"@csv-table.bct"_s, u"--key"_s, u"ADAMS1999"_s,
                                      u"--key"_s, u"jones2003"_s, u"--entries-only"_s});
    EXPECT_EQ(keys.Code, ceOk) << keys.Err.toStdString();
    // Jones comes first although ADAMS1999 was asked for first, so the order of the options does
    // not set the order of the output. The text starts directly with a record: entries-only leaves
    // out whatever the template puts before the entries.
    EXPECT_EQ(
        keys.Out,
        u"\"Ann Jones\",\"Ångström ~ scale\",\"J. Phys.\",\"\",\"7\",\"\",\"100\",\"\",\"2003\",\"\"\r\n\r\n"
        "\"Douglas Adams\",\"The Guide {\\`a} la carte\",\"\",\"\",\"\",\"\",\"\",\"Pan {\\&} Co\","
        "\"1999\",\"\"\r\n\r\n"_s);

    const TConvertRun year = Convert({u"--template"_s, u"@csv-table.bct"_s, u"--year"_s, u"2001"_s});
    EXPECT_EQ(year.Code, ceOk);
    // The quotes are part of the search, so only a whole field holding 2001 is counted, not those
    // digits inside other text.
    EXPECT_EQ(year.Out.count(u"\"2001\""_s), 2) << "bare years match";
    EXPECT_FALSE(year.Out.contains(u"1999"_s));
}

TEST(CliConvert, Failures)
{
    struct TCase
    {
        QStringList Args;
        int Code;
        const char *Message;
    };
    // Mistakes in the command line itself give ceUsage. A well-formed command that fails on a file
    // or finds no entries, such as the year 1850, gives ceFailure.
    const QList<TCase> cases = {
        {{}, ceUsage, "no template given"},
        {{u"--template"_s}, ceUsage, "--template needs a value"},
        {{u"--template"_s, u"@csv-table.bct"_s, u"--year"_s, u"soon"_s}, ceUsage, "--year needs a year"},
        {{u"--template"_s, u"@csv-table.bct"_s, u"--bogus"_s}, ceUsage, "unknown option --bogus"},
        {{u"--template"_s, u"@missing.bct"_s}, ceFailure, "cannot read template"},
        {{u"--template"_s, u"@csv-table.bct"_s, u"--replacements"_s, u"@missing.txt"_s},
         ceFailure,
         "cannot read replacements"},
        {{u"--template"_s, u"@csv-table.bct"_s, u"--key"_s, u"nokey"_s},
         ceFailure,
         "no entry with key nokey"},
        {{u"--template"_s, u"@csv-table.bct"_s, u"--year"_s, u"1850"_s}, ceFailure, "no matching entries"},
    };
    for (const TCase &c : cases) {
        const TConvertRun r = Convert(c.Args);
        EXPECT_EQ(r.Code, c.Code) << c.Message;
        EXPECT_TRUE(r.Err.contains(QLatin1String(c.Message))) << r.Err.toStdString();
        // A failed run prints no part of a document, so a program reading the output cannot take a
        // fragment for a result.
        EXPECT_TRUE(r.Out.isEmpty()) << c.Message;
    }
}
