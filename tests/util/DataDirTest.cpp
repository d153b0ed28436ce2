// Where the program finds its shipped files: beside the program (build tree) first,
// then in ../share/lorvex/ (installed).

#include "util/DataDir.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

namespace {

// A prefix with bin/ and, when asked, share/lorvex/ holding the given files.
struct TPrefix
{
    // Declared as a member so that the whole tree lives as long as the prefix and is removed with
    // it.
    QTemporaryDir Tmp;
    QString Bin() const { return Tmp.path() + QStringLiteral("/bin/"); }
    QString Share() const { return Tmp.path() + QStringLiteral("/share/lorvex/"); }

    // bin/ is made in every case, share/lorvex/ only on request, because the lookup of a missing
    // file depends on whether that folder exists. Files listed as installed create it through Put
    // as well.
    TPrefix(const QStringList &besideProgram, const QStringList &installed, bool withShare)
    {
        QDir().mkpath(Bin());
        if (withShare)
            QDir().mkpath(Share());
        for (const QString &f : besideProgram)
            Put(Bin() + f);
        for (const QString &f : installed)
            Put(Share() + f);
    }
    static void Put(const QString &path)
    {
        // Makes the parent folders first, since a name such as locale/de/LC_MESSAGES/lorvex.mo
        // brings sub-folders that opening a file would not create.
        QDir().mkpath(QFileInfo(path).absolutePath());
        lorvex::test::writeFileBytes(path, "x");
    }
};

} // namespace

TEST(DataDir, ProgramFolderFirstThenInstalledFolder)
{
    const QString mo = QStringLiteral("locale/de/LC_MESSAGES/lorvex.mo");
    const QString cfg = QStringLiteral("Language.cfg");
    struct TCase
    {
        const char *What;
        QStringList Beside;
        QStringList Installed;
        bool WithShare;
        QString Name;
        bool ExpectBeside; // else the installed folder
    };
    // The last two rows hold no file at all and differ only in WithShare: with the folder the
    // expected path is in share/lorvex/, without it in bin/.
    const QList<TCase> cases = {
        {"build tree: beside the program", {cfg}, {}, false, cfg, true},
        {"installed: in share/lorvex", {}, {cfg}, true, cfg, false},
        {"both: the program's folder wins", {cfg}, {cfg}, true, cfg, true},
        {"sub-folders are found too", {}, {mo}, true, mo, false},
        {"missing, installed: named in share/lorvex", {}, {}, true, cfg, false},
        {"missing, build tree: named beside the program", {}, {}, false, cfg, true},
    };
    for (const TCase &c : cases) {
        // A new tree for each row, so files of one case cannot satisfy the next.
        const TPrefix p(c.Beside, c.Installed, c.WithShare);
        const QString expected = (c.ExpectBeside ? p.Bin() : p.Share()) + c.Name;
        EXPECT_EQ(lorvex::DataFile(p.Bin(), c.Name), expected) << c.What;
        // The program folder given without its trailing slash gives the same.
        EXPECT_EQ(lorvex::DataFile(p.Bin().chopped(1), c.Name), expected) << c.What;
    }
}

TEST(DataDir, DirsListBothFoldersInSearchOrder)
{
    const TPrefix p({}, {}, true);
    // Bin() and Share() end in a slash, so the listed folders must end in one too.
    EXPECT_EQ(lorvex::DataDirs(p.Bin()), (QStringList{p.Bin(), p.Share()}));
    // With no program folder there is nothing to search from, and the list is empty.
    EXPECT_TRUE(lorvex::DataDirs(QString()).isEmpty());
}
