#include "bibdata/SafeSave.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace lorvex {

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("TSafeFile", text);
}

QString native(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

// The system's text for an error number ("No space left on device").
QString systemText(int error)
{
    return qt_error_string(error);
}

// Where `path` leads when it is a symbolic link (followed through any chain of
// links); the path itself otherwise. A link whose target does not exist yet
// gives that target, so saving creates it and the link stays valid.
bool resolveLinks(const QString &path, QString &target, int &error)
{
    target = path;
    for (int hops = 0; hops < 40; ++hops) {
        const QByteArray name = QFile::encodeName(target);
        struct stat st;
        if (::lstat(name.constData(), &st) != 0 || !S_ISLNK(st.st_mode))
            return true;
        QByteArray buf(4096, Qt::Uninitialized);
        const ssize_t n = ::readlink(name.constData(), buf.data(), size_t(buf.size()));
        if (n < 0) {
            error = errno;
            return false;
        }
        buf.resize(n);
        const QString next = QFile::decodeName(buf);
        target =
            QDir::isAbsolutePath(next) ? next : QFileInfo(target).absolutePath() + QLatin1Char('/') + next;
        target = QDir::cleanPath(target);
    }
    error = ELOOP;
    return false;
}

} // namespace

TSafeFile::TSafeFile(const QString &FileName) : FFileName(FileName), FTarget(FileName) {}

TSafeFile::~TSafeFile()
{
    Cancel();
}

bool TSafeFile::Fail(const QString &Message)
{
    if (FError.isEmpty())
        FError = Message;
    return false;
}

bool TSafeFile::FailErrno(int Error)
{
    return Fail(tr("Cannot write %1: %2. The file on disk was left as it was.")
                    .arg(native(FFileName), systemText(Error)));
}

bool TSafeFile::Open()
{
    int error = 0;
    if (!resolveLinks(QFileInfo(FFileName).absoluteFilePath(), FTarget, error))
        return Fail(tr("Cannot write %1: %2").arg(native(FFileName), systemText(error)));
    const QByteArray target = QFile::encodeName(FTarget);
    const QString folder = QFileInfo(FTarget).absolutePath();

    struct stat st;
    if (::stat(target.constData(), &st) == 0) {
        // Writing to a device or a pipe would never make a bibliography file, and
        // replacing one would break whatever relies on it.
        if (S_ISDIR(st.st_mode))
            return Fail(tr("Cannot write %1: it is a folder.").arg(native(FFileName)));
        if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode))
            return Fail(tr("Cannot write %1: it is a device, not a regular file.").arg(native(FFileName)));
        if (S_ISFIFO(st.st_mode))
            return Fail(
                tr("Cannot write %1: it is a named pipe, not a regular file.").arg(native(FFileName)));
        if (!S_ISREG(st.st_mode))
            return Fail(tr("Cannot write %1: it is not a regular file.").arg(native(FFileName)));
        // A write-protected file stays protected (the folder alone would allow replacing it).
        if (::access(target.constData(), W_OK) != 0 && errno == EACCES)
            return Fail(tr("Cannot write %1: the file is write-protected.").arg(native(FFileName)));
        FExists = true;
        FMode = st.st_mode & 07777;
        FUid = st.st_uid;
        FGid = st.st_gid;
    } else if (errno != ENOENT && errno != ENOTDIR) {
        return FailErrno(errno);
    }

    // The temporary file: beside the target (so the final rename stays on one
    // file system), hidden, with a name no one else uses. An existing file's
    // contents are readable by the owner alone until its own bits are applied.
    const QString base = folder + QStringLiteral("/.") + QFileInfo(FTarget).fileName() + QStringLiteral(".");
    for (int attempt = 0; attempt < 100; ++attempt) {
        FTempPath = base + QString::number(QRandomGenerator::global()->generate() % 0xFFFFFF + 1, 36) +
                    QStringLiteral(".tmp");
        FFd = ::open(QFile::encodeName(FTempPath).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC,
                     FExists ? 0600 : 0666);
        if (FFd >= 0)
            return true;
        if (errno != EEXIST)
            break;
    }
    const int e = errno;
    FTempPath.clear();
    switch (e) {
    case EACCES:
    case EPERM:
        return Fail(tr("Cannot write %1: the folder %2 does not allow creating files in it (%3).")
                        .arg(native(FFileName), native(folder), systemText(e)));
    case EROFS:
        return Fail(tr("Cannot write %1: the folder %2 is on a read-only file system.")
                        .arg(native(FFileName), native(folder)));
    case ENOENT:
        return Fail(
            tr("Cannot write %1: the folder %2 does not exist.").arg(native(FFileName), native(folder)));
    case ENOTDIR:
        return Fail(tr("Cannot write %1: %2 is not a folder.").arg(native(FFileName), native(folder)));
    default:
        return FailErrno(e);
    }
}

bool TSafeFile::Write(QByteArrayView Data)
{
    if (FFd < 0)
        return Fail(tr("Cannot write %1: the file is not open.").arg(native(FFileName)));
    if (!FError.isEmpty())
        return false;
    const char *p = Data.data();
    qsizetype left = Data.size();
    while (left > 0) {
        const ssize_t n = ::write(FFd, p, size_t(left));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return FailErrno(errno);
        }
        p += n;
        left -= n;
    }
    return true;
}

bool TSafeFile::Commit()
{
    if (FFd < 0 || !FError.isEmpty()) {
        Cancel();
        return Fail(tr("Cannot write %1: the file is not open.").arg(native(FFileName)));
    }
    if (FExists) {
        // Owner and group first: changing them clears the set-user and set-group bits.
        // Either may be refused to a user who does not own the file; the file then
        // belongs to the one who saved it, as any new file would.
        if (::fchown(FFd, uid_t(FUid), gid_t(FGid)) != 0)
            (void)!::fchown(FFd, uid_t(-1), gid_t(FGid));
        // A file system without permission bits (a memory stick) refuses this too;
        // the save must not fail on it.
        (void)::fchmod(FFd, mode_t(FMode));
    }
    // The data must be on the disk before the new file takes the old one's place:
    // a full disk or a failing device shows here at the latest.
    if (::fsync(FFd) != 0 && errno != EINVAL) {
        const int e = errno;
        Cancel();
        return FailErrno(e);
    }
    const int fd = FFd;
    FFd = -1;
    if (::close(fd) != 0 && errno != EINTR) {
        const int e = errno;
        Cancel();
        return FailErrno(e);
    }
    if (::rename(QFile::encodeName(FTempPath).constData(), QFile::encodeName(FTarget).constData()) != 0) {
        const int e = errno;
        Cancel();
        return FailErrno(e);
    }
    FTempPath.clear();
    // Makes the rename itself durable; a folder that cannot be synced is no error.
    const int dir = ::open(QFile::encodeName(QFileInfo(FTarget).absolutePath()).constData(),
                           O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        (void)::fsync(dir);
        ::close(dir);
    }
    return true;
}

void TSafeFile::Cancel()
{
    if (FFd >= 0) {
        ::close(FFd);
        FFd = -1;
    }
    if (!FTempPath.isEmpty()) {
        ::unlink(QFile::encodeName(FTempPath).constData());
        FTempPath.clear();
    }
}

bool SaveWhole(const QString &FileName, const QByteArray &Data, QString &Error)
{
    TSafeFile file(FileName);
    if (file.Open() && file.Write(Data) && file.Commit())
        return true;
    Error = file.ErrorString();
    return false;
}

} // namespace lorvex
