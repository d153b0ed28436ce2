// lorvex-cli: the check and format commands, their messages and exit codes.

#include "CliRun.h"
#include "cli/CliApp.h"

#include "bibdata/BibData.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

using namespace lorvex::test;

namespace {

// The tests read or copy this file and never name it as a target; the in-place test formats a
// copy, so the other tests keep finding the same four entries.
QString DupFixture()
{
    return fixturePath(QStringLiteral("cli/dupkeys.bib"));
}

// Keys and field values of every entry, in file order, for comparing two loads.
QStringList Entries(const QString &path)
{
    TBibData bib(QString(), true);
    // A failed load is recorded and the function still returns, so two failed loads may compare as
    // equal lists, but the test fails all the same.
    EXPECT_TRUE(bib.LoadFromFile(path)) << path.toStdString();
    QStringList rows;
    for (int i = 0; i < bib.ItemCount(); ++i) {
        const TBibItem *item = bib.ReadItem(i);
        // A row looks like article{k1|year=1999. Equal lists therefore mean the same entries in
        // the same order, with fields in the same order too.
        QString row = item->WrittenTypeName() + QLatin1Char('{') + item->Key();
        for (const TBibFieldEntry &f : item->Fields)
            row += QLatin1Char('|') + f.Name + QLatin1Char('=') + f.Value.Contents();
        rows << row;
    }
    return rows;
}

} // namespace

TEST(Cli, CheckReportsCountsAndDuplicateKeys)
{
    const TRun r = RunTool({QStringLiteral("check"), DupFixture()});
    EXPECT_EQ(r.Code, ceOk) << r.Err.toStdString();
    // Entries are counted from 1 here, unlike the indexes of TBibData. Load errors and duplicate
    // keys are findings, not failures, so the exit code stays ceOk.
    EXPECT_EQ(r.Out, QStringLiteral("4 entries, 2 string macros, 1 comments, 2 load errors\n"
                                    "Duplicate keys: smith2001 (entries 1 and 3)\n"
                                    "Duplicate keys: Knuth84 (entries 2 and 4)\n"));
    EXPECT_TRUE(r.Err.isEmpty());
}

TEST(Cli, WrongCallsPrintUsageAndExitTwo)
{
    const QString f = DupFixture();
    // In order: no command, an unknown command, check without a file, with two files and with an
    // -o it does not take, then format without a file, with -o lacking its value, with -o twice,
    // and with an unknown option.
    const QList<QStringList> calls = {
        {},
        {QStringLiteral("frobnicate"), f},
        {QStringLiteral("check")},
        {QStringLiteral("check"), f, f},
        {QStringLiteral("check"), QStringLiteral("-o"), QStringLiteral("x.bib"), f},
        {QStringLiteral("format")},
        {QStringLiteral("format"), f, QStringLiteral("-o")},
        {QStringLiteral("format"), f, QStringLiteral("-o"), QStringLiteral("a"), QStringLiteral("-o"),
         QStringLiteral("b")},
        {QStringLiteral("format"), QStringLiteral("--verbose"), f},
    };
    for (const QStringList &args : calls) {
        const TRun r = RunTool(args);
        const std::string call = args.join(QLatin1Char(' ')).toStdString();
        EXPECT_EQ(r.Code, ceUsage) << call;
        EXPECT_TRUE(r.Err.contains(QStringLiteral("usage: lorvex-cli"))) << call;
        EXPECT_TRUE(r.Out.isEmpty()) << call;
    }
}

TEST(Cli, FileErrorsPrintOneLineAndExitOne)
{
    QTemporaryDir dir(testHome() + QStringLiteral("/cli-XXXXXX"));
    ASSERT_TRUE(dir.isValid());
    const QString missing = dir.filePath(QStringLiteral("missing.bib"));
    // The parent folders do not exist, and format must report that rather than create them; the
    // last check of this test looks for the file.
    const QString noFolder = dir.filePath(QStringLiteral("no/such/folder/out.bib"));
    struct TCase
    {
        QStringList Args;
        QString Path;
    };
    // Path is the name the message must contain: the input where reading fails, the output where
    // writing fails. A folder given in place of a file counts as a failure on either side.
    const QList<TCase> cases = {
        {{QStringLiteral("check"), missing}, missing},
        {{QStringLiteral("check"), dir.path()}, dir.path()},
        {{QStringLiteral("format"), missing}, missing},
        {{QStringLiteral("format"), DupFixture(), QStringLiteral("-o"), noFolder}, noFolder},
        {{QStringLiteral("format"), DupFixture(), QStringLiteral("-o"), dir.path()}, dir.path()},
    };
    for (const TCase &c : cases) {
        const TRun r = RunTool(c.Args);
        const std::string call = c.Args.join(QLatin1Char(' ')).toStdString();
        EXPECT_EQ(r.Code, ceFailure) << call;
        EXPECT_TRUE(r.Err.startsWith(QStringLiteral("lorvex-cli: "))) << call << r.Err.toStdString();
        EXPECT_TRUE(r.Err.contains(c.Path)) << call;
        // Exactly one line end means that no usage text follows, as it does after a wrong call.
        EXPECT_EQ(r.Err.count(QLatin1Char('\n')), 1) << call << r.Err.toStdString();
        EXPECT_TRUE(r.Out.isEmpty()) << call;
    }
    EXPECT_FALSE(QFile::exists(noFolder));
}

TEST(Cli, FormatWritesLorvexLayoutAndKeepsEntries)
{
    QTemporaryDir dir(testHome() + QStringLiteral("/cli-XXXXXX"));
    ASSERT_TRUE(dir.isValid());
    const QString out = dir.filePath(QStringLiteral("out.bib"));

    const TRun r = RunTool({QStringLiteral("format"), DupFixture(), QStringLiteral("-o"), out});
    ASSERT_EQ(r.Code, ceOk) << r.Err.toStdString();
    const QByteArray written = readFileBytes(out);
    // The first line ends in CR LF here, while the select test expects a bare LF after the same
    // note.
    EXPECT_TRUE(written.startsWith(CliProgramNote().toUtf8() + "\r\n")) << written.left(80).toStdString();
    // The layout may change, so the parsed entries are compared and not the bytes. The rows
    // include entries with repeated keys, so dropping a duplicate would show.
    EXPECT_EQ(Entries(out), Entries(DupFixture()));

    // Formatting a formatted file changes nothing.
    const QString again = dir.filePath(QStringLiteral("again.bib"));
    ASSERT_EQ(RunTool({QStringLiteral("format"), out, QStringLiteral("-o"), again}).Code, ceOk);
    EXPECT_EQ(readFileBytes(again), written);
}

TEST(Cli, FormatInPlaceReplacesTheFile)
{
    QTemporaryDir dir(testHome() + QStringLiteral("/cli-XXXXXX"));
    ASSERT_TRUE(dir.isValid());
    // The name starts with a dash and holds a blank. Without the "--" in the call below it would
    // be read as an option.
    const QString file = dir.filePath(QStringLiteral("-odd name.bib"));
    ASSERT_TRUE(QFile::copy(DupFixture(), file));
    // QFile::copy takes over the permissions of its source, so a read-only fixture would give a
    // copy that cannot be replaced.
    QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);

    const TRun r = RunTool({QStringLiteral("format"), QStringLiteral("--"), file});
    ASSERT_EQ(r.Code, ceOk) << r.Err.toStdString();
    EXPECT_TRUE(readFileBytes(file).startsWith(CliProgramNote().toUtf8()));
    EXPECT_EQ(Entries(file), Entries(DupFixture()));
    // The rewrite may leave no second file beside the target, such as a temporary or a backup;
    // hidden files are not in this list.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("-odd name.bib")});
}

// The other tests of these commands go through RunTool; this one starts the program itself, to see
// that the codes arrive as the exit status of a process.
TEST(Cli, BinaryUsesTheSameExitCodes)
{
    const QString bin = QStringLiteral(LORVEX_CLI_BIN);
    struct TCase
    {
        QStringList Args;
        int Code;
    };
    const QList<TCase> cases = {
        {{QStringLiteral("check"), DupFixture()}, ceOk},
        {{QStringLiteral("check"), testHome() + QStringLiteral("/none.bib")}, ceFailure},
        {{QStringLiteral("bogus")}, ceUsage},
    };
    for (const TCase &c : cases) {
        QProcess p;
        p.start(bin, c.Args);
        ASSERT_TRUE(p.waitForFinished(60000)) << bin.toStdString();
        // The exit code has a meaning only after a normal exit, so a crash is told apart here.
        EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(p.exitCode(), c.Code) << c.Args.join(QLatin1Char(' ')).toStdString();
    }
}
