// The safe save: what it refuses to replace, what it keeps of the old file, and
// that a failing write is reported and leaves the old file whole.

#include "bibdata/SafeSave.h"
#include "bibdata/BibData.h"
#include "support/FailingDisk.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstring>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

using namespace lorvex::test;

namespace {

QString S(const char *s)
{
    return QString::fromUtf8(s);
}

// Every name in `dir`, hidden ones too: a failed save must leave no temporary file.
QStringList AllNames(const QString &dir)
{
    return QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                               QDir::Name);
}

struct stat StatOf(const QString &path)
{
    struct stat st = {};
    ::lstat(QFile::encodeName(path).constData(), &st);
    return st;
}

// A bibliography of about `size` bytes when saved.
void Fill(TBibData &bd, int size)
{
    bd.NewFile(QString());
    const auto add = [&bd](int count) {
        for (int i = 0; i < count; ++i) {
            auto bi = std::make_unique<TBibItem>(etArticle, false);
            bi->SetKey(QStringLiteral("key%1").arg(bd.ItemCount()));
            bi->SetField(QStringLiteral("title"), QStringLiteral("A title long enough to fill the file up"));
            bd.AddItem(std::move(bi));
        }
    };
    add(10);
    const qsizetype each = bd.SaveToBytes().size() / 10;
    add(int(size / each));
}

} // namespace

TEST(SafeSave, RefusesWhatIsNoRegularFile)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString fifo = dir.filePath(QStringLiteral("pipe"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0644), 0);
    const QString sock = dir.filePath(QStringLiteral("sock"));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un addr = {};
    addr.sun_family = AF_UNIX;
    const QByteArray sockName = QFile::encodeName(sock);
    ASSERT_LT(size_t(sockName.size()), sizeof(addr.sun_path));
    std::memcpy(addr.sun_path, sockName.constData(), size_t(sockName.size()));
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr *>(&addr), sizeof(addr)), 0);
    const QString folder = dir.filePath(QStringLiteral("folder"));
    ASSERT_TRUE(QDir().mkdir(folder));
    const QString linkToFifo = dir.filePath(QStringLiteral("link-to-pipe"));
    ASSERT_TRUE(QFile::link(fifo, linkToFifo));

    const struct
    {
        QString Path;
        const char *Says;
        mode_t Kind;
    } cases[] = {
        {fifo, "named pipe", S_IFIFO},
        {linkToFifo, "named pipe", S_IFLNK},
        {QStringLiteral("/dev/null"), "device", S_IFCHR},
        {sock, "not a regular file", S_IFSOCK},
        {folder, "folder", S_IFDIR},
    };
    TBibData bd(QStringLiteral("%"), false);
    Fill(bd, 200);
    for (const auto &c : cases) {
        const std::string name = c.Path.toStdString();
        // Nothing may be opened: opening a pipe with no reader would block.
        lorvex::TSafeFile f(c.Path);
        EXPECT_FALSE(f.Open()) << name;
        EXPECT_TRUE(f.ErrorString().contains(c.Path)) << f.ErrorString().toStdString();
        EXPECT_TRUE(f.ErrorString().contains(S(c.Says))) << f.ErrorString().toStdString();
        EXPECT_FALSE(bd.SaveToFile(c.Path)) << name;
        EXPECT_EQ(bd.LastError(), f.ErrorString());
        EXPECT_EQ(StatOf(c.Path).st_mode & S_IFMT, c.Kind) << name;
    }
    EXPECT_EQ(AllNames(dir.path()), (QStringList{QStringLiteral("folder"), QStringLiteral("link-to-pipe"),
                                                 QStringLiteral("pipe"), QStringLiteral("sock")}));
    ::close(fd);
}

TEST(SafeSave, SavesThroughSymbolicLinks)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QDir().mkdir(dir.filePath(QStringLiteral("real")));
    const QString target = dir.filePath(QStringLiteral("real/refs.bib"));
    ASSERT_TRUE(writeFileBytes(target, "@misc{old,\n}\n"));
    // A relative link, and a link to that link.
    const QString link = dir.filePath(QStringLiteral("refs.bib"));
    ASSERT_EQ(::symlink("real/refs.bib", QFile::encodeName(link).constData()), 0);
    const QString link2 = dir.filePath(QStringLiteral("again.bib"));
    ASSERT_TRUE(QFile::link(link, link2));

    TBibData bd(QStringLiteral("% note"), false);
    ASSERT_TRUE(bd.LoadFromFile(link2));
    ASSERT_TRUE(bd.SaveToFile()) << bd.LastError().toStdString();
    EXPECT_TRUE(readFileBytes(target).startsWith("% note"));
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_TRUE(QFileInfo(link2).isSymLink());
    EXPECT_EQ(AllNames(dir.filePath(QStringLiteral("real"))), QStringList{QStringLiteral("refs.bib")});

    // A link whose target does not exist yet: the save creates the target.
    const QString dangling = dir.filePath(QStringLiteral("new.bib"));
    ASSERT_EQ(::symlink("real/new.bib", QFile::encodeName(dangling).constData()), 0);
    ASSERT_TRUE(bd.SaveToFile(dangling)) << bd.LastError().toStdString();
    EXPECT_TRUE(QFileInfo(dangling).isSymLink());
    EXPECT_TRUE(readFileBytes(dir.filePath(QStringLiteral("real/new.bib"))).startsWith("% note"));
}

TEST(SafeSave, KeepsModeAndGroupAndBreaksHardLinks)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("refs.bib"));
    ASSERT_TRUE(writeFileBytes(path, "@misc{old,\n}\n"));
    const QString other = dir.filePath(QStringLiteral("hard.bib"));
    ASSERT_EQ(::link(QFile::encodeName(path).constData(), QFile::encodeName(other).constData()), 0);

    // Read-only for the owner (a root save must not make it writable), with the
    // set-group bit; a group other than the user's own where the system allows it.
    const bool root = ::geteuid() == 0;
    const mode_t mode = root ? 02444 : 02640;
    const gid_t group = root ? 1 : ::getegid();
    ASSERT_EQ(::chown(QFile::encodeName(path).constData(), uid_t(-1), group), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), mode), 0);
    const struct stat before = StatOf(path);

    TBibData bd(QStringLiteral("% note"), false);
    ASSERT_TRUE(bd.LoadFromFile(path));
    ASSERT_TRUE(bd.SaveToFile()) << bd.LastError().toStdString();
    const struct stat after = StatOf(path);
    EXPECT_EQ(after.st_mode & 07777, before.st_mode & 07777);
    EXPECT_EQ(after.st_gid, before.st_gid);
    EXPECT_EQ(after.st_uid, before.st_uid);
    EXPECT_NE(after.st_ino, before.st_ino);
    // The other name of the old file keeps the old contents.
    EXPECT_EQ(readFileBytes(other), QByteArray("@misc{old,\n}\n"));
    EXPECT_TRUE(readFileBytes(path).startsWith("% note"));

    // A new file gets the usual bits of the user's file-creation mask.
    const mode_t mask = ::umask(022);
    ::umask(mask);
    const QString fresh = dir.filePath(QStringLiteral("fresh.bib"));
    ASSERT_TRUE(bd.SaveToFile(fresh));
    EXPECT_EQ(StatOf(fresh).st_mode & 07777, 0666 & ~mask);
}

// The kernel refuses writes past a size limit: the error must reach the caller
// whether the output is small (once lost in a write buffer) or large, and the
// old file must stay as it was with no temporary file left beside it.
TEST(SafeSave, FailedWritesAreReportedAndKeepTheOldFile)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("refs.bib"));
    const QByteArray old = "@misc{old,\n}\n";
    for (const int size : {3000, 40000, 3 * 1024 * 1024}) {
        ASSERT_TRUE(writeFileBytes(path, old));
        TBibData bd(QStringLiteral("%"), false);
        Fill(bd, size);
        QString error;
        {
            lorvex::test::TFileSizeLimit limit(1000);
            EXPECT_FALSE(bd.SaveToFile(path)) << size;
            EXPECT_FALSE(lorvex::SaveWhole(path, bd.SaveToBytes(), error)) << size;
        }
        EXPECT_TRUE(bd.LastError().contains(path)) << bd.LastError().toStdString();
        EXPECT_TRUE(bd.LastError().contains(S("File too large"))) << bd.LastError().toStdString();
        EXPECT_FALSE(bd.LastError().contains(S("Unknown error")));
        EXPECT_TRUE(bd.Modified());
        EXPECT_EQ(error, bd.LastError());
        EXPECT_EQ(readFileBytes(path), old);
        EXPECT_EQ(AllNames(dir.path()), QStringList{QStringLiteral("refs.bib")});
    }
}

TEST(SafeSave, FullDiskIsReportedAndKeepsTheOldFile)
{
    lorvex::test::TSmallDisk disk;
    if (!disk.Mounted())
        GTEST_SKIP() << "mounting a small tmpfs is not allowed here";
    const QString path = disk.Path(QStringLiteral("x.bib"));
    const QByteArray old = "@misc{old,\n  title = {Old}\n}\n";
    ASSERT_TRUE(writeFileBytes(path, old));
    ASSERT_TRUE(disk.Fill());

    TBibData bd(QStringLiteral("%"), false);
    ASSERT_TRUE(bd.LoadFromFile(path));
    bd.SetItemField(0, QStringLiteral("title"), QStringLiteral("New"));
    EXPECT_FALSE(bd.SaveToFile());
    EXPECT_TRUE(bd.LastError().contains(S("No space left on device"))) << bd.LastError().toStdString();
    EXPECT_TRUE(bd.Modified());
    QString error;
    EXPECT_FALSE(lorvex::SaveWhole(disk.Path(QStringLiteral("settings.ini")), "[Config]\n", error));
    EXPECT_TRUE(error.contains(S("No space left on device"))) << error.toStdString();
    EXPECT_EQ(readFileBytes(path), old);
    EXPECT_EQ(AllNames(disk.Path(QString())),
              (QStringList{QStringLiteral("filler"), QStringLiteral("x.bib")}));
}

TEST(SafeSave, FolderProblemsNameTheFolder)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString missing = dir.filePath(QStringLiteral("no/such/refs.bib"));
    const QString file = dir.filePath(QStringLiteral("plain"));
    ASSERT_TRUE(writeFileBytes(file, "x"));
    const struct
    {
        QString Path;
        QString Says;
    } cases[] = {
        {missing,
         QStringLiteral("the folder %1 does not exist").arg(dir.filePath(QStringLiteral("no/such")))},
        {file + QStringLiteral("/refs.bib"), QStringLiteral("%1 is not a folder").arg(file)},
    };
    for (const auto &c : cases) {
        QString error;
        EXPECT_FALSE(lorvex::SaveWhole(c.Path, "data", error));
        EXPECT_TRUE(error.contains(c.Says)) << error.toStdString();
    }
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("no"))));

    // A folder without write permission (root may write anywhere: the command
    // line tests run that case as another user).
    if (::geteuid() != 0) {
        const QString locked = dir.filePath(QStringLiteral("locked"));
        ASSERT_TRUE(QDir().mkdir(locked));
        ::chmod(QFile::encodeName(locked).constData(), 0555);
        QString error;
        EXPECT_FALSE(lorvex::SaveWhole(locked + QStringLiteral("/refs.bib"), "data", error));
        EXPECT_TRUE(error.contains(QStringLiteral("the folder %1 does not allow").arg(locked)))
            << error.toStdString();
        ::chmod(QFile::encodeName(locked).constData(), 0755);
    }
}
