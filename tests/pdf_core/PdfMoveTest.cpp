// Moving downloaded PDF documents into the repository, on temporary folders.

#include "pdf/core/PdfMove.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QTemporaryDir>

using namespace lorvex::test;
using namespace Qt::StringLiterals;

// Runs whole moves between two real folders and compares the reported lines, counts and error with
// what is left on disk. Put fills either tree with files whose times are offsets from one shared
// base time, and Move then starts the walk with new options and a new result. The summary text,
// the checked copy and the hour allowance are also called directly, the last with made-up disks in
// place of real ones. PrintTo is defined in PdfFilesTest.cpp, so both must be linked into the same
// program.
void PrintTo(const QString &s, std::ostream *os);

namespace {

const QByteArray kPdf = "%PDF-1.4 test document";

// A download folder and a repository below a temporary folder.
struct TMoveTree
{
    QTemporaryDir Tmp;
    // Built from Tmp, so it has to stay declared after it: members are initialised in the order of
    // their declaration.
    QString Download = Tmp.path() + u"/download"_s;
    QString Root = Tmp.path() + u"/root"_s;
    // Read once per tree, so differences between files are exact. Ten days back keeps the largest
    // offset used here, 7200 seconds, well in the past.
    QDateTime Base = QDateTime::currentDateTime().addDays(-10);

    // A file below the download folder (Where "d") or the repository ("r"), written
    // Seconds after Base.
    QString Put(const QString &Where, const QString &Rel, const QByteArray &Data, qint64 Seconds = 0)
    {
        // Any value other than "d" selects the repository.
        const QString full = (Where == u"d"_s ? Download : Root) + QLatin1Char('/') + Rel;
        QDir().mkpath(QFileInfo(full).absolutePath());
        EXPECT_TRUE(writeFileBytes(full, Data));
        // The time is set after the content is written, since writing would replace it with the
        // current time.
        QFile f(full);
        EXPECT_TRUE(f.open(QIODevice::ReadWrite));
        EXPECT_TRUE(f.setFileTime(Base.addSecs(Seconds), QFileDevice::FileModificationTime));
        return full;
    }

    TPdfMoveResult Move(bool HourAllowance = false)
    {
        TPdfMoveResult result;
        TPdfMoveOptions options;
        options.HourAllowance = HourAllowance;
        MovePdfTree(Download, Root, QString(), options, result);
        return result;
    }
};

// Folders on made-up disks: the first path prefix that matches names the mount.
class TFakeDisks : public TFileSystemProbe
{
public:
    QMap<QString, QString> Types; // mount point -> file system kind

    // A path below none of the mount points gives an empty kind.
    QString FileSystemType(const QString &Path) const override { return Types.value(MountPoint(Path)); }
    QString MountPoint(const QString &Path) const override
    {
        // Looks through all mount points and keeps the longest one that starts the path, so a disk
        // mounted inside another would win whatever the order in the map. Without a match the
        // result stays empty.
        QString best;
        for (auto it = Types.cbegin(); it != Types.cend(); ++it)
            if (Path.startsWith(it.key()) && it.key().size() > best.size())
                best = it.key();
        return best;
    }
};

} // namespace

// Without the allowance a download counts as newer from 3 seconds on; 2 seconds, the step of FAT
// times, still count as equal. With it, differences close to one hour are taken as equal too: 3599
// and 3601 lead to removal, 3603 to a move. The allowance is no general tolerance, as 3 seconds
// and 7200 seconds still mean a move.
TEST(PdfMove, TimesDecideBetweenMoveAndRemoval)
{
    // Download time relative to the repository copy, with and without the hour allowance.
    const struct
    {
        qint64 Newer;
        bool Allowance;
        bool Moved;
    } cases[] = {
        {3, false, true},    {2, false, false},   {0, false, false},  {-100, false, false},
        {3601, false, true}, {3601, true, false}, // one NTFS, one FAT disk: the same file
        {3599, true, false}, {3603, true, true},  {7200, true, true}, {3, true, true},
    };
    for (const auto &c : cases) {
        TMoveTree t;
        // The two files differ in content, so the bytes at the target tell which one survived.
        const QByteArray newer = kPdf + " newer";
        const QString src = t.Put(u"d"_s, u"PRL/0012-000123.pdf"_s, newer, c.Newer);
        const QString dst = t.Put(u"r"_s, u"PRL/0012-000123.pdf"_s, kPdf, 0);
        const TPdfMoveResult r = t.Move(c.Allowance);
        SCOPED_TRACE(testing::Message() << c.Newer << (c.Allowance ? " with allowance" : ""));
        EXPECT_FALSE(QFileInfo::exists(src)); // moved or removed, the download goes either way
        EXPECT_EQ(readFileBytes(dst), c.Moved ? newer : kPdf);
        // A download that is removed because the repository copy is as new has its own line but is
        // not counted as found.
        EXPECT_EQ(r.Found, c.Moved ? 1u : 0u);
        EXPECT_EQ(r.Lines,
                  QStringList{c.Moved ? u"PRL/0012-000123.pdf"_s
                                      : u"removed, repository copy is as new: PRL/0012-000123.pdf"_s});
        if (c.Moved) {
            // The moved file takes its time along. Otherwise a later download would be compared
            // with the time of the move.
            EXPECT_EQ(QFileInfo(dst).lastModified().toSecsSinceEpoch(),
                      t.Base.addSecs(c.Newer).toSecsSinceEpoch());
        }
    }
}

TEST(PdfMove, WalksTheTreeAndReports)
{
    TMoveTree t;
    t.Put(u"d"_s, u"0001-000001.pdf"_s, kPdf);             // top level: the name alone
    t.Put(u"d"_s, u"PRL/sub/0012-000123.PDF"_s, kPdf);     // nested, upper-case extension
    t.Put(u"d"_s, u"PRL/0012-000124.pdf"_s, "<html>oops"); // no PDF: error, stays
    t.Put(u"d"_s, u"PRL/paper.pdf"_s, kPdf);               // not an article name: untouched
    t.Put(u"d"_s, u"PRL/0012-00012.pdf"_s, kPdf);          // one character short: untouched
    t.Put(u"d"_s, u"PRL/0012-000125.pdf"_s, "%PDF-");      // too short to be a PDF
    QDir().mkpath(t.Download + u"/Empty"_s);
    const TPdfMoveResult r = t.Move();

    // The order is fixed: files of a folder by name first, then its subfolders. That is why
    // PRL/sub comes after both refused files of PRL.
    EXPECT_EQ(r.Lines, (QStringList{u"0001-000001.pdf"_s, u"* Error: PRL/0012-000124.pdf"_s,
                                    u"* Error: PRL/0012-000125.pdf"_s, u"PRL/sub/0012-000123.PDF"_s}));
    // Two moved and two refused files make four. Files whose names are no article names are not
    // counted.
    EXPECT_EQ(PdfMoveSummary(r), u"4 files found - 2 errors"_s);
    // Refused files only raise the error count. Error is kept for a failure that ends the whole
    // move.
    EXPECT_FALSE(r.Error.Failed());
    EXPECT_EQ(readFileBytes(t.Root + u"/PRL/sub/0012-000123.PDF"_s), kPdf);
    EXPECT_FALSE(QFileInfo::exists(t.Root + u"/PRL/0012-000124.pdf"_s));
    for (const char *stays : {"PRL/0012-000124.pdf", "PRL/paper.pdf", "PRL/0012-00012.pdf"})
        EXPECT_TRUE(QFileInfo::exists(t.Download + u'/' + QString::fromLatin1(stays))) << stays;
    EXPECT_TRUE(QFileInfo(t.Root + u"/Empty"_s).isDir()); // folders are made even when empty
    // No temporary copy is left behind in the repository.
    EXPECT_EQ(QDir(t.Root + u"/PRL"_s).entryList(QDir::Files), QStringList{});
}

TEST(PdfMove, SummaryLine)
{
    // Both counts are worded independently, each with its own form for none, one and many.
    const struct
    {
        unsigned Found, Errors;
        QString Expected;
    } cases[] = {
        {0, 0, u"No files found - No errors"_s},
        {1, 1, u"1 file found - 1 error"_s},
        {12, 0, u"12 files found - No errors"_s},
    };
    for (const auto &c : cases) {
        TPdfMoveResult r;
        r.Found = c.Found;
        r.Errors = c.Errors;
        EXPECT_EQ(PdfMoveSummary(r), c.Expected);
    }
}

TEST(PdfMove, KeepsDownloadWhenRepositoryCopyIsNoPdf)
{
    TMoveTree t;
    const QString src = t.Put(u"d"_s, u"PRL/0012-000123.pdf"_s, kPdf, 0);
    // The repository copy is 100 seconds newer, so by time alone the download would be removed.
    // That would lose the only real PDF, hence the content of the repository copy has to count as
    // well.
    const QString dst = t.Put(u"r"_s, u"PRL/0012-000123.pdf"_s, "<html>login page", 100);
    const TPdfMoveResult r = t.Move();
    EXPECT_TRUE(QFileInfo::exists(src));
    EXPECT_EQ(readFileBytes(dst), QByteArray("<html>login page"));
    ASSERT_EQ(r.Lines.size(), 1);
    // Compares just the beginning, which leaves the text after the name open.
    EXPECT_TRUE(r.Lines[0].startsWith(u"* Error: PRL/0012-000123.pdf"_s)) << r.Lines[0].toStdString();
    EXPECT_EQ(PdfMoveSummary(r), u"1 file found - 1 error"_s);
}

TEST(PdfMove, SymlinkedFolderAndFileAreNotFollowed)
{
    TMoveTree t;
    // Lies outside both trees, so a link that was followed would change files the move has no
    // business with.
    QTemporaryDir elsewhere;
    const QString outside = elsewhere.path() + u"/0012-000123.pdf"_s;
    ASSERT_TRUE(writeFileBytes(outside, kPdf));
    QDir().mkpath(t.Download);
    ASSERT_TRUE(QFile::link(elsewhere.path(), t.Download + u"/Linked"_s));
    // The link bears a valid article name, so being a link is the one thing that keeps it from
    // being moved.
    ASSERT_TRUE(QFile::link(outside, t.Download + u"/0012-000999.pdf"_s));
    const TPdfMoveResult r = t.Move();
    EXPECT_EQ(r.Lines, QStringList{});
    EXPECT_TRUE(QFileInfo::exists(outside));
    EXPECT_FALSE(QFileInfo::exists(t.Root + u"/Linked"_s));
    EXPECT_FALSE(QFileInfo::exists(t.Root + u"/0012-000999.pdf"_s));
}

TEST(PdfMove, CancelStopsBeforeTheNextFile)
{
    TMoveTree t;
    t.Put(u"d"_s, u"0001-000001.pdf"_s, kPdf);
    t.Put(u"d"_s, u"0001-000002.pdf"_s, kPdf);
    std::atomic<bool> cancel = false;
    TPdfMoveOptions options;
    // The move gets a pointer to the flag, so a change made during the run is seen by it. The flag
    // must outlive the call.
    options.Cancel = &cancel;
    QStringList shown;
    // Called with the name before the file is finished. Setting the flag here lets the first file
    // complete, and the check before the second one ends the walk, so its name is not shown.
    options.Progress = [&](const QString &name) {
        shown << name;
        cancel = true; // pressed while the first file is being moved
    };
    TPdfMoveResult r;
    MovePdfTree(t.Download, t.Root, QString(), options, r);
    EXPECT_TRUE(r.Cancelled);
    EXPECT_EQ(shown, QStringList{u"0001-000001.pdf"_s});
    EXPECT_EQ(r.Lines, QStringList{u"0001-000001.pdf"_s}); // the moved file stays moved
    EXPECT_TRUE(QFileInfo::exists(t.Root + u"/0001-000001.pdf"_s));
    EXPECT_TRUE(QFileInfo::exists(t.Download + u"/0001-000002.pdf"_s));
}

TEST(PdfMove, FolderThatCannotBeMadeEndsTheMove)
{
    TMoveTree t;
    t.Put(u"d"_s, u"A/0001-000001.pdf"_s, kPdf);
    t.Put(u"d"_s, u"B/0001-000002.pdf"_s, kPdf);
    // A plain file named A occupies the place where the move needs the folder A.
    t.Put(u"r"_s, u"A"_s, "a file where the folder should be");
    const TPdfMoveResult r = t.Move();
    // Unlike a refused document, a folder that cannot be made stops everything: even B, which
    // could have been made, is left out.
    EXPECT_EQ(r.Error.CopyError, ceCreate);
    EXPECT_TRUE(r.Error.Message.contains(t.Root + u"/A"_s)) << r.Error.Message.toStdString();
    EXPECT_TRUE(QFileInfo::exists(t.Download + u"/A/0001-000001.pdf"_s));
    EXPECT_TRUE(QFileInfo::exists(t.Download + u"/B/0001-000002.pdf"_s)); // not reached
    EXPECT_FALSE(QFileInfo::exists(t.Root + u"/B"_s));
}

TEST(PdfMove, CopyPdfChecked)
{
    QTemporaryDir tmp;
    const QString src = tmp.path() + u"/s.pdf"_s, dst = tmp.path() + u"/t.pdf"_s;
    QByteArray big = kPdf + QByteArray(200000, 'x'); // several blocks
    ASSERT_TRUE(writeFileBytes(src, big));
    ASSERT_TRUE(writeFileBytes(dst, "old"));
    QFile::setPermissions(src, QFileDevice::ReadOwner); // read only: the copy is too
    ECopyError error;
    // The old content of the target is replaced in full.
    EXPECT_EQ(CopyPdfChecked(src, dst, error), pcCopied);
    EXPECT_EQ(readFileBytes(dst), big);
    EXPECT_FALSE(QFileInfo(dst).isWritable() && !QFileInfo(src).isWritable());

    ASSERT_TRUE(writeFileBytes(tmp.path() + u"/n.pdf"_s, "%PDF-2 no"));
    // Content that is not accepted and a missing source give the same result, with no failure in
    // error and no target created.
    EXPECT_EQ(CopyPdfChecked(tmp.path() + u"/n.pdf"_s, tmp.path() + u"/m.pdf"_s, error), pcNotCopied);
    EXPECT_EQ(CopyPdfChecked(tmp.path() + u"/missing.pdf"_s, tmp.path() + u"/m.pdf"_s, error), pcNotCopied);
    EXPECT_FALSE(QFileInfo::exists(tmp.path() + u"/m.pdf"_s));
    EXPECT_FALSE(error.Failed());
}

TEST(PdfMove, HourAllowanceIsDecidedPerMountPoint)
{
    TFakeDisks disks;
    // Two names stand for NTFS here, ntfs3 and fuseblk, and two for FAT, vfat and msdos.
    disks.Types = {{u"/mnt/c"_s, u"ntfs3"_s}, {u"/mnt/d"_s, u"fuseblk"_s}, {u"/media/stick"_s, u"vfat"_s},
                   {u"/home"_s, u"ext4"_s},   {u"/mnt/x"_s, u"exfat"_s},   {u"/media/card"_s, u"msdos"_s}};
    // The allowance is needed when exactly one of the two disks is FAT, which stores local time
    // and so can be an hour off against the others. exFAT counts with the others: paired with FAT
    // it needs the allowance.
    const struct
    {
        const char *Download, *Root;
        bool Needed;
    } cases[] = {
        {"/mnt/c/dl", "/media/stick/pdf", true}, // one NTFS, one FAT
        {"/mnt/c/dl", "/mnt/d/pdf", false},      // two NTFS
        {"/mnt/x/dl", "/media/card/pdf", true},  // exFAT and FAT
        {"/home/u/dl", "/media/stick/pdf", true},
        {"/home/u/dl", "/mnt/c/pdf", false},
        {"/media/stick/dl", "/media/card/pdf", false}, // both keep local time
        {"/media/stick/dl", "/media/stick/pdf", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(NeedsHourAllowance(QString::fromLatin1(c.Download), QString::fromLatin1(c.Root), disks),
                  c.Needed)
            << c.Download << " " << c.Root;

    // The real disks: a folder not made yet is judged by the disk it will be made on.
    QTemporaryDir tmp;
    const TFileSystemProbe real;
    // The folder does not exist, so the kind must come from the nearest parent that does.
    EXPECT_FALSE(real.FileSystemType(tmp.path() + u"/not/yet"_s).isEmpty());
    // Both paths end up on the same disk, where times cannot drift apart.
    EXPECT_FALSE(NeedsHourAllowance(tmp.path(), tmp.path() + u"/not/yet"_s, real));
}
