// lorvex-cli --version, --help and the help of each command.

#include "CliRun.h"
#include "cli/CliApp.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QProcess>

TEST(CliHelp, VersionPrintsTheProjectVersion)
{
    const TRun r = RunTool({QStringLiteral("--version")});
    EXPECT_EQ(r.Code, ceOk);
    EXPECT_EQ(r.Out, QStringLiteral("lorvex-cli " LORVEX_VERSION "\n"));

    // The built program answers the same, without any display or settings.
    QProcess p;
    p.start(QStringLiteral(LORVEX_CLI_BIN), {QStringLiteral("--version")});
    ASSERT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitCode(), ceOk);
    EXPECT_EQ(QString::fromUtf8(p.readAllStandardOutput()),
              QStringLiteral("lorvex-cli " LORVEX_VERSION "\n"));
}

TEST(CliHelp, EachCommandPrintsOnlyItsOwnUsage)
{
    struct TCase
    {
        QStringList Args;
        QString Synopsis;
        QString Description;
        QString Foreign; // text of another command that must not appear
    };
    const QList<TCase> cases = {
        {{QStringLiteral("check"), QStringLiteral("--help")},
         QStringLiteral("usage: lorvex-cli check FILE\n"),
         QStringLiteral("  check   print the counts of entries, string macros, comments and load\n"
                        "          errors, then one line per duplicate key"),
         QStringLiteral("format")},
        {{QStringLiteral("format"), QStringLiteral("x.bib"), QStringLiteral("-h")},
         QStringLiteral("usage: lorvex-cli format IN [-o OUT]\n"),
         QStringLiteral("  format  rewrite IN"),
         QStringLiteral("check")},
        // A synopsis that goes on over two lines keeps both.
        {{QStringLiteral("select"), QStringLiteral("--help")},
         QStringLiteral("usage: lorvex-cli select IN [--types T,..] --where COND\n"
                        "                        [--and|--or COND].. [-o OUT]\n"),
         QStringLiteral("  select  write the entries of IN that match"),
         QStringLiteral("format")},
    };
    for (const TCase &c : cases) {
        const TRun r = RunTool(c.Args);
        const std::string call = c.Args.join(QLatin1Char(' ')).toStdString();
        EXPECT_EQ(r.Code, ceOk) << call;
        EXPECT_TRUE(r.Out.startsWith(c.Synopsis)) << call << "\n" << r.Out.toStdString();
        EXPECT_TRUE(r.Out.contains(c.Description)) << call << "\n" << r.Out.toStdString();
        EXPECT_FALSE(r.Out.contains(c.Foreign)) << call << "\n" << r.Out.toStdString();
        EXPECT_TRUE(r.Err.isEmpty()) << call;
    }
}

TEST(CliHelp, HelpAfterDoubleDashIsAFileName)
{
    // "--" ends the options: "-h" is then a file, which does not exist.
    const TRun r = RunTool({QStringLiteral("check"), QStringLiteral("--"), QStringLiteral("-h")});
    EXPECT_EQ(r.Code, ceFailure);
    EXPECT_TRUE(r.Out.isEmpty());
    EXPECT_TRUE(r.Err.contains(QStringLiteral("cannot read -h"))) << r.Err.toStdString();

    // An unknown command asking for help is still an unknown command.
    const TRun u = RunTool({QStringLiteral("bogus"), QStringLiteral("--help")});
    EXPECT_EQ(u.Code, ceUsage);
    EXPECT_TRUE(u.Err.contains(QStringLiteral("unknown command bogus")));
}
