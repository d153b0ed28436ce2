// lorvex-cli on input it must not take for a bibliography and on outputs it
// must not write: exit codes, messages, and files left as they were.

#include "CliRun.h"
#include "cli/CliApp.h"

#include "support/FailingDisk.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <unistd.h>

using namespace lorvex::test;

namespace {

QString S(const char *s)
{
    return QString::fromUtf8(s);
}

// The length is given because the text holds NUL bytes, at which a plain C string would end: 7
// bytes, 5 NULs and 14 bytes of entry make 26. The literal is split after \x7F because the E that
// follows would be read as another hex digit.
const QByteArray kBinary("\x7F"
                         "ELF\x02\x01\x01\0\0\0\0\0@article{k,\n}\n",
                         26);

} // namespace

TEST(CliCheck, ExitsNonZeroForInputThatDoesNotReadWithoutLoss)
{
    QTemporaryDir dir(testHome() + QStringLiteral("/cli-XXXXXX"));
    ASSERT_TRUE(dir.isValid());
    const QByteArray utf8 = "@article{k,\n  title = {M\xC3\xBCller}\n}\n";
    // Eight characters of UTF-16 without a mark hold 8 NUL bytes and are refused; the same text
    // with its mark is read. In the UTF-16BE row the mark and "@" fill offsets 0 to 3, so the lone
    // low surrogate DC00 is reported at offset 4. The unclosed entry still gets its counts printed
    // but fails, while a stray byte after valid UTF-8 only earns a note.
    const struct
    {
        const char *Name;
        QByteArray Bytes;
        int Code;
        const char *Out;  // start of the standard output
        const char *Says; // in the error output; empty: no error output
    } cases[] = {
        {"binary", kBinary, ceFailure, "",
         "a bibliography Lorvex can read without loss:\n  5 NUL bytes, the first at offset 7\n"},
        {"UTF-16 without a mark", QByteArray("@\0m\0i\0s\0c\0{\0k\0}\0", 16), ceFailure, "", "8 NUL bytes"},
        {"UTF-16LE with its mark", QByteArray("\xFF\xFE@\0m\0i\0s\0c\0{\0k\0}\0", 18), ceOk, "1 entries", ""},
        {"undecodable UTF-16BE", QByteArray("\xFE\xFF\0@\xDC\0", 6), ceFailure, "",
         "bytes that are not UTF-16BE at offset 4"},
        {"an entry never closed", "@article{a,\n  title = {x\n}\n@book{b,\n}\n", ceFailure, "2 entries",
         "\n  line 1: @article{a, is never closed\n"},
        {"UTF-8 then a stray byte", utf8 + "% caf\xE9\n", ceOk, "1 entries", "lorvex-cli: note: "},
        {"a plain file", utf8, ceOk, "1 entries", ""},
    };
    for (const auto &c : cases) {
        const QString path = dir.filePath(QStringLiteral("in.bib"));
        ASSERT_TRUE(writeFileBytes(path, c.Bytes));
        const TRun r = RunTool({QStringLiteral("check"), path});
        EXPECT_EQ(r.Code, c.Code) << c.Name << ": " << r.Err.toStdString();
        // An empty string in the table demands that nothing was printed; it does not skip the
        // check.
        if (*c.Out) {
            EXPECT_TRUE(r.Out.startsWith(S(c.Out))) << c.Name << ": " << r.Out.toStdString();
        } else {
            EXPECT_TRUE(r.Out.isEmpty()) << c.Name << ": " << r.Out.toStdString();
        }
        if (*c.Says) {
            EXPECT_TRUE(r.Err.startsWith(QStringLiteral("lorvex-cli: "))) << c.Name;
            EXPECT_TRUE(r.Err.contains(S(c.Says))) << c.Name << ": " << r.Err.toStdString();
        } else {
            EXPECT_TRUE(r.Err.isEmpty()) << c.Name << ": " << r.Err.toStdString();
        }
        // Checking must leave the file exactly as it was, also when it is refused.
        EXPECT_EQ(readFileBytes(path), c.Bytes) << c.Name;
    }
}

TEST(CliFormat, RefusesInputItCannotHoldAndWritesNothing)
{
    QTemporaryDir dir(testHome() + QStringLiteral("/cli-XXXXXX"));
    ASSERT_TRUE(dir.isValid());
    const QString in = dir.filePath(QStringLiteral("program.bib"));
    ASSERT_TRUE(writeFileBytes(in, kBinary));
    const QString out = dir.filePath(QStringLiteral("out.bib"));
    // Once in place and once into another file, since either way could leave something behind.
    for (const QStringList &args : {QStringList{QStringLiteral("format"), in},
                                    QStringList{QStringLiteral("format"), in, QStringLiteral("-o"), out}}) {
        const TRun r = RunTool(args);
        EXPECT_EQ(r.Code, ceFailure);
        EXPECT_TRUE(r.Err.contains(QStringLiteral("NUL bytes"))) << r.Err.toStdString();
    }
    EXPECT_EQ(readFileBytes(in), kBinary);
    EXPECT_FALSE(QFileInfo::exists(out));
    // Hidden files are listed too, so a temporary file left over from a broken-off write would be
    // found.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("program.bib")});
}

TEST(CliFormat, WritesUtf16BackAsUtf16)
{
    QTemporaryDir dir(testHome() + QStringLiteral("/cli-XXXXXX"));
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("wide.bib"));
    // Two bytes of mark and eleven characters of two bytes each make 24. The length is needed
    // because every second byte is NUL.
    ASSERT_TRUE(writeFileBytes(path, QByteArray("\xFE\xFF\0@\0m\0i\0s\0c\0{\0k\0,\0\n\0}\0\n", 24)));
    ASSERT_EQ(RunTool({QStringLiteral("format"), path}).Code, ceOk);
    const QByteArray written = readFileBytes(path);
    // The mark is kept, and the first character after it is a "%" in two bytes, high byte first.
    // Formatting therefore puts a line of its own before the entry without leaving the encoding.
    EXPECT_TRUE(written.startsWith(QByteArray("\xFE\xFF\0%", 4))) << written.toHex().toStdString();
    const TRun r = RunTool({QStringLiteral("check"), path});
    EXPECT_EQ(r.Code, ceOk) << r.Err.toStdString();
    EXPECT_TRUE(r.Out.startsWith(QStringLiteral("1 entries")));
}

TEST(CliFormat, NeverReplacesDevicesOrPipes)
{
    QTemporaryDir dir(testHome() + QStringLiteral("/cli-XXXXXX"));
    ASSERT_TRUE(dir.isValid());
    const QString in = dir.filePath(QStringLiteral("in.bib"));
    ASSERT_TRUE(writeFileBytes(in, "@misc{k,\n}\n"));
    const QString fifo = dir.filePath(QStringLiteral("fifo"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0644), 0);
    const QString devLink = dir.filePath(QStringLiteral("null.bib"));
    // The link has an ordinary name, so only looking at what it points to reveals the device.
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/null"), devLink));
    const struct
    {
        QString Out;
        const char *Says;
    } cases[] = {
        {fifo, "it is a named pipe, not a regular file"},
        {QStringLiteral("/dev/null"), "it is a device, not a regular file"},
        {devLink, "it is a device, not a regular file"},
    };
    for (const auto &c : cases) {
        const TRun r = RunTool({QStringLiteral("format"), in, QStringLiteral("-o"), c.Out});
        EXPECT_EQ(r.Code, ceFailure) << c.Out.toStdString();
        // The message names the path as it was given: for the link that is null.bib, not
        // /dev/null.
        EXPECT_EQ(r.Err, QStringLiteral("lorvex-cli: Cannot write %1: %2.\n").arg(c.Out, S(c.Says)));
    }
    struct stat st;
    // Writing by renaming a new file over the target would leave a regular file here. The types
    // are read again to show that device and pipe are still in place.
    ASSERT_EQ(::stat("/dev/null", &st), 0);
    EXPECT_TRUE(S_ISCHR(st.st_mode));
    ASSERT_EQ(::stat(QFile::encodeName(fifo).constData(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    EXPECT_TRUE(QFileInfo(devLink).isSymLink());
}

// The reproduction of a full disk: a small tmpfs holding the file and a filler.
TEST(CliFormat, FullDiskFailsAndKeepsTheFile)
{
    TSmallDisk disk;
    if (!disk.Mounted())
        GTEST_SKIP() << "mounting a small tmpfs is not allowed here";
    const QString path = disk.Path(QStringLiteral("x.bib"));
    const QByteArray old = "@misc{k,\n  title = {T}\n}\n";
    ASSERT_TRUE(writeFileBytes(path, old));
    // Filled only after the file is written: the old text has to fit, and the space for a new copy
    // has to be missing.
    ASSERT_TRUE(disk.Fill());
    const TRun r = RunTool({QStringLiteral("format"), path});
    EXPECT_EQ(r.Code, ceFailure);
    EXPECT_EQ(r.Err,
              QStringLiteral("lorvex-cli: Cannot write %1: No space left on device. The file on disk was "
                             "left as it was.\n")
                  .arg(path));
    EXPECT_EQ(readFileBytes(path), old);
}

// Root may write into any folder, so for root the command runs as "nobody".
TEST(CliFormat, FolderWithoutWritePermissionIsNamed)
{
    // The folder must let others enter and the input must let them read, or the run as another
    // user would fail before it reaches the locked folder.
    QTemporaryDir dir; // below the system's temporary folder, where "nobody" can reach it
    ASSERT_TRUE(dir.isValid());
    ::chmod(QFile::encodeName(dir.path()).constData(), 0755);
    const QString in = dir.filePath(QStringLiteral("in.bib"));
    ASSERT_TRUE(writeFileBytes(in, "@misc{k,\n}\n"));
    ::chmod(QFile::encodeName(in).constData(), 0644);
    const QString locked = dir.filePath(QStringLiteral("locked"));
    ASSERT_TRUE(QDir().mkdir(locked));
    ::chmod(QFile::encodeName(locked).constData(), 0555);
    const QString out = locked + QStringLiteral("/out.bib");
    const QString says = QStringLiteral("Cannot write %1: the folder %2 does not allow creating files in it "
                                        "(Permission denied).")
                             .arg(out, locked);
    // An ordinary user is stopped by the folder's mode, so the command can run in this process.
    // Root is not, and changing the user here would affect the tests that follow, so a child
    // process does it.
    if (::geteuid() != 0) {
        const TRun r = RunTool({QStringLiteral("format"), in, QStringLiteral("-o"), out});
        EXPECT_EQ(r.Code, ceFailure);
        EXPECT_EQ(r.Err, QStringLiteral("lorvex-cli: ") + says + QLatin1Char('\n'));
    } else {
        QProcess p;
        p.setChildProcessModifier([] {
            // The group is changed first, because a process that has given up root may no longer
            // change it. _exit ends the child without running the exit handlers copied from the
            // test program.
            if (::setgid(65534) != 0 || ::setuid(65534) != 0)
                ::_exit(77);
        });
        p.start(QStringLiteral(LORVEX_CLI_BIN), {QStringLiteral("format"), in, QStringLiteral("-o"), out});
        ASSERT_TRUE(p.waitForFinished(60000));
        // 77 is the code the child leaves with when it could not change its user; it says nothing
        // about the command, so the test is skipped.
        if (p.exitCode() == 77)
            GTEST_SKIP() << "cannot run as another user here";
        EXPECT_EQ(p.exitCode(), ceFailure);
        EXPECT_EQ(QString::fromUtf8(p.readAllStandardError()),
                  QStringLiteral("lorvex-cli: ") + says + QLatin1Char('\n'));
    }
    EXPECT_FALSE(QFileInfo::exists(out));
    ::chmod(QFile::encodeName(locked).constData(), 0755);
}
