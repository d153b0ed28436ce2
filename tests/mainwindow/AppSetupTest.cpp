/*
 * Checks the decisions made before the main window works: which settings and language files to
 * use, which language to start in, and which converter program to run. The arguments go through
 * TCommandLine::Parse first, and the functions that make file names combine its result with a
 * TAppFolders. Writing and reading are decided apart: MakeIniName names the user's settings file,
 * and MakeRdIniName may turn to the program folder for reading. The remaining tests cover how long
 * paths are shortened for display and whether a path's drive or top folder is present. Tests that
 * depend on existing files build them in a temporary folder.
 */
#include "mainwindow/AppSetup.h"
#include "mainwindow/UserOptions.h"

#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Folder names end in "/" because file names are joined to them directly. The program and settings
// folders are created, the documents folder is not. The result of mkpath is not looked at: the
// tests rooted at "/r" compare only names.
TAppFolders TestFolders(const QString &root)
{
    TAppFolders f;
    f.ProgramDir = root + QStringLiteral("/prog/");
    f.ProgramName = QStringLiteral("lorvex");
    f.AppPath = root + QStringLiteral("/app/");
    f.UserPath = root + QStringLiteral("/docs/");
    f.ProgPath = QStringLiteral("/usr/bin/");
    QDir().mkpath(f.ProgramDir);
    QDir().mkpath(f.AppPath);
    return f;
}

} // namespace

TEST(CommandLine, OptionsAndBibliography)
{
    const TAppFolders f = TestFolders(QStringLiteral("/r"));
    struct
    {
        // An option starts with "-" or "/", and its name may be shortened and written in either
        // case, so "-In:" still means "ini". A relative settings name is put into AppPath, an
        // absolute one is kept, and ".ini" is added only where there is no extension: "work"
        // becomes "/r/app/work.ini", "work.cfg" stays. Unknown options and those without a value
        // are passed over.
        QStringList args;
        QString ini;  // resulting settings file
        QString lang; // "" when not given
        // The last argument that is not an option wins. "/home/u/b.bib" also starts with "/", yet
        // has to be taken as a file.
        QString bib;
    } cases[] = {
        {{}, QStringLiteral("/r/app/lorvex.ini"), {}, {}},
        {{QStringLiteral("-ini:work")}, QStringLiteral("/r/app/work.ini"), {}, {}},
        {{QStringLiteral("/I:work.cfg")}, QStringLiteral("/r/app/work.cfg"), {}, {}},
        {{QStringLiteral("-In:/etc/lv/set")}, QStringLiteral("/etc/lv/set.ini"), {}, {}},
        {{QStringLiteral("-inis:x")},
         QStringLiteral("/r/app/lorvex.ini"),
         {},
         {}}, // not a beginning of "ini"
        {{QStringLiteral("-lang:DE")}, QStringLiteral("/r/app/lorvex.ini"), QStringLiteral("de"), {}},
        {{QStringLiteral("/l:fr"), QStringLiteral("a.bib")},
         QStringLiteral("/r/app/lorvex.ini"),
         QStringLiteral("fr"),
         QStringLiteral("a.bib")},
        {{QStringLiteral("a.bib"), QStringLiteral("-x:y"), QStringLiteral("/home/u/b.bib")},
         QStringLiteral("/r/app/lorvex.ini"),
         {},
         QStringLiteral("/home/u/b.bib")},
        {{QStringLiteral("-verbose"), QStringLiteral("-ini")}, QStringLiteral("/r/app/lorvex.ini"), {}, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.args.join(QLatin1Char(' ')).toStdString());
        const TCommandLine cmd = TCommandLine::Parse(c.args);
        EXPECT_EQ(MakeIniName(f, cmd), c.ini);
        // Lang counts only when HasLang is set; a missing option is turned into the empty text the
        // table uses.
        EXPECT_EQ(cmd.HasLang ? cmd.Lang : QString(), c.lang);
        EXPECT_EQ(cmd.BibFile, c.bib);
    }
}

TEST(CommandLine, LanguageFileFollowsAnAbsoluteIniOption)
{
    const TAppFolders f = TestFolders(QStringLiteral("/r"));
    EXPECT_EQ(MakeLanguageCfgName(f, TCommandLine::Parse({})), QStringLiteral("/r/app/lorvex.cfg"));
    // A relative settings name moves nothing: the language file stays in AppPath.
    EXPECT_EQ(MakeLanguageCfgName(f, TCommandLine::Parse({QStringLiteral("-ini:rel")})),
              QStringLiteral("/r/app/lorvex.cfg"));
    // Only the folder is taken from the option: of "/etc/lv/set" the "/etc/lv/" is kept and "set"
    // is dropped.
    EXPECT_EQ(MakeLanguageCfgName(f, TCommandLine::Parse({QStringLiteral("-ini:/etc/lv/set")})),
              QStringLiteral("/etc/lv/lorvex.cfg"));
}

TEST(SettingsFiles, ReadFromProgramFolderOnlyWhenTheUsersFileIsMissing)
{
    QTemporaryDir tmp;
    const TAppFolders f = TestFolders(tmp.path());
    const QString ini = f.AppPath + QStringLiteral("lorvex.ini");
    EXPECT_EQ(MakeRdIniName(f, ini), ini); // neither exists
    // The files are made one after the other, as each step needs the state before it: first
    // neither, then only the program's copy, then both.
    ASSERT_TRUE(lorvex::test::writeFileBytes(f.ProgramDir + QStringLiteral("lorvex.ini"), "[Config]\r\n"));
    EXPECT_EQ(MakeRdIniName(f, ini), f.ProgramDir + QStringLiteral("lorvex.ini"));
    ASSERT_TRUE(lorvex::test::writeFileBytes(ini, "[Config]\r\n"));
    // With both present the user's file wins, so the program's copy cannot hide settings the user
    // has stored.
    EXPECT_EQ(MakeRdIniName(f, ini), ini);
}

TEST(SettingsFiles, StartLanguageOrder)
{
    QTemporaryDir tmp;
    const QString cfg = tmp.filePath(QStringLiteral("lorvex.cfg"));
    // The language file does not exist yet, so the option alone decides.
    EXPECT_EQ(StartLanguage(cfg, TCommandLine::Parse({QStringLiteral("-lang:fr")})), QStringLiteral("fr"));
    ASSERT_TRUE(StoreLanguage(cfg, QStringLiteral("de")));
    EXPECT_EQ(StartLanguage(cfg, TCommandLine::Parse({})), QStringLiteral("de"));
    // The option goes before the stored "de", here in its one-letter form.
    EXPECT_EQ(StartLanguage(cfg, TCommandLine::Parse({QStringLiteral("-l:fr")})), QStringLiteral("fr"));
}

TEST(ShortenPath, CutsFoldersFromTheRight)
{
    // The first path has 60 characters. Without "Physics/" and "Optics/" but with the dots it
    // would still have 48, so "Bibliography/" goes too and 35 remain. The file name itself stays
    // whole as long as there are folders to drop.
    struct
    {
        QString path;
        QString shown;
    } cases[] = {
        {QStringLiteral("C:/Users/user/Documents/Bibliography/Physics/Optics/refs.bib"),
         QStringLiteral("C:/Users/user/Documents/...refs.bib")},
        {QStringLiteral("/home/u/refs.bib"), QStringLiteral("/home/u/refs.bib")},
        // 45 characters: shown as it is
        {QStringLiteral("/aaaaaaaaaa/bbbbbbbbbb/cccccccccc/dddddd.bib"),
         QStringLiteral("/aaaaaaaaaa/bbbbbbbbbb/cccccccccc/dddddd.bib")},
        // Only the separator before the file name: "..." and the last 44 characters
        {QStringLiteral("/") + QString(50, QLatin1Char('x')) + QStringLiteral(".bib"),
         QStringLiteral("...") + QString(40, QLatin1Char('x')) + QStringLiteral(".bib")},
        {QString(50, QLatin1Char('y')), QStringLiteral("...") + QString(44, QLatin1Char('y'))},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ShortenPath(c.path), c.shown) << c.path.toStdString();
}

TEST(PathAvailability, RelativeAndMountedPaths)
{
    QTemporaryDir tmp;
    // A relative path names no drive or top folder to look for, so it counts as available.
    EXPECT_TRUE(PathAvailable(QStringLiteral("relative/file.csv")));
    EXPECT_TRUE(PathAvailable(tmp.filePath(QStringLiteral("missing/file.csv")))); // /tmp is there
    EXPECT_FALSE(PathAvailable(QStringLiteral("/no-such-top-folder-xyz/file.csv")));
    // Expected to be false even where /media or /mnt itself exists, so the name below the mount
    // folder has to be checked as well.
    EXPECT_FALSE(PathAvailable(QStringLiteral("/media/no-such-stick-xyz/pdf")));
    EXPECT_FALSE(PathAvailable(QStringLiteral("/mnt/no-such-share-xyz")));
}

TEST(UserOptions, TheConverterOfARunIsLookedUpAgain)
{
    QTemporaryDir tmp;
    const QString prog = tmp.path() + QStringLiteral("/");
    // Installed after the start, under the name the setting gives: found now.
    ASSERT_TRUE(lorvex::test::writeFileBytes(prog + QStringLiteral("pdftotext-x"), "#!/bin/sh\n"));
    EXPECT_EQ(PdfToTextProgram(QStringLiteral("pdftotext-x"), prog), prog + QStringLiteral("pdftotext-x"));
    // A full path stays as written, so the run can name what is missing.
    EXPECT_EQ(PdfToTextProgram(prog + QStringLiteral("gone"), prog), prog + QStringLiteral("gone"));
    // An empty setting means the default name.
    EXPECT_EQ(PdfToTextProgram(QString(), prog), ResolvePdfToText(DefaultPdfToText(), prog));
}

TEST(UserOptions, PdfToTextIsMadeAbsoluteOrEmpty)
{
    QTemporaryDir tmp;
    const QString prog = tmp.path() + QStringLiteral("/");
    ASSERT_TRUE(lorvex::test::writeFileBytes(prog + QStringLiteral("pdftotext-x"), "#!/bin/sh\n"));
    // A bare name is first looked for in the program folder and comes back as a full path.
    EXPECT_EQ(ResolvePdfToText(QStringLiteral("pdftotext-x"), prog), prog + QStringLiteral("pdftotext-x"));
    EXPECT_EQ(ResolvePdfToText(prog + QStringLiteral("pdftotext-x"), prog),
              prog + QStringLiteral("pdftotext-x"));
    EXPECT_EQ(ResolvePdfToText(prog + QStringLiteral("gone"), prog), QString());
    // A name with a folder in it that leads to no file ends empty as well.
    EXPECT_EQ(ResolvePdfToText(QStringLiteral("sub/gone"), prog), QString());
    EXPECT_EQ(ResolvePdfToText(QString(), prog), QString());
    // A bare name missing in the program folder is looked for on the PATH.
    const QString sh = ResolvePdfToText(QStringLiteral("sh"), prog);
    // Checked on its own, because the comparison below would also hold if both searches found
    // nothing.
    EXPECT_FALSE(sh.isEmpty());
    EXPECT_EQ(sh, QStandardPaths::findExecutable(QStringLiteral("sh")));
}
