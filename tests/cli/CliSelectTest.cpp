// lorvex-cli select: entries matching a filter written as a new bibliography.

#include "CliRun.h"
#include "cli/CliApp.h"

#include "bibdata/BibData.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QTemporaryDir>

using namespace lorvex::test;

namespace {

// The entries hold near misses on purpose: b1 has Smith in its title but not its author, a2 writes
// SMITH in capitals, a1 names its journal through the macro jgg, and m1 has no year. The bytes C3
// BC are ü in UTF-8; the escape ends at the l because that is no hex digit.
const QByteArray SelectBib =
    "@preamble{\"\\newcommand{\\noop}[1]{}\"}\n"
    "@string{jgg = \"J. Geophysical Research\"}\n"
    "@article{a1, author = {Smith, John}, journal = jgg, year = 1999}\n"
    "@article{a2, author = {SMITH, Anna and Jones, Bob}, journal = {Nature}, year = {2005}}\n"
    "@book{b1, author = {M\xC3\xBCller, Hans}, title = {Smith, J and others}, year = 2010}\n"
    "@inproceedings{c1, author = {Jones, Bob}, year = {1987}}\n"
    "@misc{m1, author = {Smith, J}, note = {Smith, J}}\n";

// The keys come in file order, so comparing the list checks the order of the written entries as
// well as the choice.
QStringList Keys(const TBibData &bib)
{
    QStringList keys;
    for (int i = 0; i < bib.ItemCount(); ++i)
        keys << bib.GetKey(i);
    return keys;
}

class CliSelect : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running, so no test works on a missing
        // input.
        ASSERT_TRUE(FDir.isValid());
        In = FDir.filePath(QStringLiteral("in.bib"));
        ASSERT_TRUE(writeFileBytes(In, SelectBib));
    }
    QString Path(const char *name) const { return FDir.filePath(QString::fromLatin1(name)); }
    // Runs select on the input with `filterArgs`, writing to a file, and returns its entries' keys.
    QStringList Select(const QStringList &filterArgs)
    {
        const QString out = Path("out.bib");
        // Calls within one test share out.bib; without the removal, a run that writes nothing
        // could pass on the file left by the call before.
        QFile::remove(out);
        const TRun r = RunTool(QStringList{QStringLiteral("select"), In} + filterArgs +
                               QStringList{QStringLiteral("-o"), out});
        // ASSERT needs a function that returns void, so a failed run is noted here and the load
        // still goes on.
        EXPECT_EQ(r.Code, ceOk) << r.Err.toStdString();
        TBibData bib(QString(), true);
        EXPECT_TRUE(bib.LoadFromFile(out));
        return Keys(bib);
    }

    QTemporaryDir FDir{testHome() + QStringLiteral("/select-XXXXXX")};
    QString In;
};

const QString Where = QStringLiteral("--where");
const QString And = QStringLiteral("--and");
const QString Or = QStringLiteral("--or");
const QString Types = QStringLiteral("--types");

} // namespace

TEST_F(CliSelect, WritesMatchingEntriesWithMacrosAndPreamble)
{
    const QString out = Path("geo.bib");
    // a1 stores jgg, which does not contain Geophysical, so it can match only if the filter looks
    // at the macro's text. a2 has Nature and the other entries have no journal, which makes 1 of
    // 5.
    const TRun r = RunTool({QStringLiteral("select"), In, Where,
                            QStringLiteral("Journal,contains,Geophysical"), QStringLiteral("-o"), out});
    ASSERT_EQ(r.Code, ceOk) << r.Err.toStdString();
    EXPECT_EQ(r.Out, QStringLiteral("1 of 5 entries written to %1\n").arg(out));

    TBibData bib(QString(), true);
    ASSERT_TRUE(bib.LoadFromFile(out));
    EXPECT_EQ(Keys(bib), QStringList{QStringLiteral("a1")});
    // Still a bibliography that means the same: the macro and the preamble came along.
    EXPECT_EQ(bib.ReplaceString(bib.ReadItem(0)->GetJournal()), QStringLiteral("J. Geophysical Research"));
    EXPECT_EQ(bib.Preambles().size(), 1);
    EXPECT_TRUE(readFileBytes(out).startsWith(CliProgramNote().toUtf8() + "\n")); // a new file: LF line ends
}

TEST_F(CliSelect, ConditionsTypesAndChains)
{
    struct TCase
    {
        QStringList Args;
        QStringList Expected;
    };
    // Smith by author is a1, a2 and m1, never b1. Chains run from left to right: smith or jones
    // gives a1, a2, c1 and m1, then the year condition drops a1 (1999) and c1 (1987), while m1
    // passes "contains not" because it has no year. If --and bound tighter than --or, a1 would
    // stay.
    const QList<TCase> cases = {
        {{Where, QStringLiteral("Author,contains,smith")},
         {QStringLiteral("a1"), QStringLiteral("a2"), QStringLiteral("m1")}},
        {{Types, QStringLiteral("article,Book"), Where, QStringLiteral("Author,contains not,smith")},
         {QStringLiteral("b1")}},
        // (smith or jones) and not 19..
        {{Where, QStringLiteral("Author,contains,smith"), Or, QStringLiteral("Author,contains,jones"), And,
          QStringLiteral("Year,contains not,19")},
         {QStringLiteral("a2"), QStringLiteral("m1")}},
        // The mask is everything after the second comma, commas included; blanks around parts go.
        {{Where, QStringLiteral(" Title , CONTAINS ,  Smith, J ")}, {QStringLiteral("b1")}},
        {{Where, QStringLiteral("author,contains,m\u00fcLLER")}, {QStringLiteral("b1")}},
    };
    for (const TCase &c : cases)
        EXPECT_EQ(Select(c.Args), c.Expected) << c.Args.join(QLatin1Char(' ')).toStdString();
}

TEST_F(CliSelect, WithoutOutputWritesTheBibliographyToStandardOutput)
{
    const TRun r = RunTool({QStringLiteral("select"), In, Where, QStringLiteral("Author,contains,jones")});
    ASSERT_EQ(r.Code, ceOk) << r.Err.toStdString();
    // The count line printed with -o must not turn up on standard error when the bibliography
    // itself goes to standard output.
    EXPECT_TRUE(r.Err.isEmpty());
    TBibData bib(QString(), true);
    ASSERT_TRUE(bib.LoadFromBytes(r.Out.toUtf8()));
    EXPECT_EQ(Keys(bib), (QStringList{QStringLiteral("a2"), QStringLiteral("c1")}));
    // The macro is written although neither entry uses it: a2 has a literal journal and c1 has
    // none.
    EXPECT_EQ(bib.BibStrings().size(), 1u);

    // The program writes the same bytes to its standard output.
    QProcess p;
    p.start(QStringLiteral(LORVEX_CLI_BIN),
            {QStringLiteral("select"), In, Where, QStringLiteral("Author,contains,jones")});
    // The wait is limited to 60 seconds; ASSERT stops here on a timeout, since the exit code and
    // output mean nothing before the process has ended.
    ASSERT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitCode(), ceOk);
    EXPECT_EQ(p.readAllStandardOutput(), r.Out.toUtf8());
}

TEST_F(CliSelect, WrongCallsPrintUsageAndExitTwo)
{
    const QString cond = QStringLiteral("Author,contains,x");
    // One fault per call, in order: no filter, no input, two inputs, a chain that starts with
    // --and, a second --where, a condition without a mask, an empty field name, an unknown
    // operator, an unknown type, an empty type list, --types twice, then --where and -o without
    // their values, and an unknown option.
    const QList<QStringList> calls = {
        {QStringLiteral("select"), In},
        {QStringLiteral("select"), Where, cond},
        {QStringLiteral("select"), In, In, Where, cond},
        {QStringLiteral("select"), In, And, cond},
        {QStringLiteral("select"), In, Where, cond, Where, cond},
        {QStringLiteral("select"), In, Where, QStringLiteral("Author,contains")},
        {QStringLiteral("select"), In, Where, QStringLiteral(",contains,x")},
        {QStringLiteral("select"), In, Where, QStringLiteral("Author,is,x")},
        {QStringLiteral("select"), In, Types, QStringLiteral("article,letter"), Where, cond},
        {QStringLiteral("select"), In, Types, QStringLiteral(","), Where, cond},
        {QStringLiteral("select"), In, Types, QStringLiteral("book"), Types, QStringLiteral("book"), Where,
         cond},
        {QStringLiteral("select"), In, Where},
        {QStringLiteral("select"), In, Where, cond, QStringLiteral("-o")},
        {QStringLiteral("select"), In, Where, cond, QStringLiteral("--verbose")},
    };
    for (const QStringList &args : calls) {
        const TRun r = RunTool(args);
        const std::string call = args.join(QLatin1Char(' ')).toStdString();
        EXPECT_EQ(r.Code, ceUsage) << call;
        EXPECT_TRUE(r.Err.startsWith(QStringLiteral("lorvex-cli: "))) << call;
        EXPECT_TRUE(r.Err.contains(QStringLiteral("usage: lorvex-cli select"))) << call;
        EXPECT_TRUE(r.Out.isEmpty()) << call;
    }
}

TEST_F(CliSelect, NeverWritesOverItsInput)
{
    // The second target names the same file through "/./", so comparing the two paths as plain
    // text would miss it. The call is well formed, hence ceFailure and not ceUsage.
    for (const QString &target : {In, FDir.path() + QStringLiteral("/./in.bib")}) {
        const TRun r = RunTool({QStringLiteral("select"), In, Where, QStringLiteral("Author,contains,jones"),
                                QStringLiteral("-o"), target});
        EXPECT_EQ(r.Code, ceFailure) << target.toStdString();
        EXPECT_TRUE(r.Err.contains(QStringLiteral("input file"))) << r.Err.toStdString();
    }
    // Checked after both refusals, byte for byte: a run that opened the target for writing before
    // refusing would have emptied it.
    EXPECT_EQ(readFileBytes(In), SelectBib);

    const TRun missing =
        RunTool({QStringLiteral("select"), Path("none.bib"), Where, QStringLiteral("A,contains,x")});
    EXPECT_EQ(missing.Code, ceFailure);
    EXPECT_TRUE(missing.Err.contains(Path("none.bib")));
}
