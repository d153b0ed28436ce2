/*
 * Copies one file through a temporary file that replaces the target on commit, then carries over
 * the modification time and permissions. The steps run in a fixed order, and the first one that
 * fails fills the caller's ECopyError and ends the copy. A plain false with a cleared error means
 * nothing had to be done.
 */
#include "pdf/core/FileCopy.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {

QString tr(const char *Text)
{
    return QCoreApplication::translate("CopyFileWithTime", Text);
}

bool fail(ECopyError &Error, TCopyError Code, const char *Format, const QString &File, const QString &Reason)
{
    Error.CopyError = Code;
    Error.Message = tr(Format).replace(QLatin1String("%s"), File);
    Error.Reason = Reason;
    return false;
}

constexpr qint64 kBlockSize = 65536;

} // namespace

QString ECopyError::Text() const
{
    return Reason.isEmpty() ? Message : Message + QLatin1Char('\n') + Reason;
}

bool CopyFileWithTime(const QString &Source, const QString &Target, ECopyError &Error)
{
    Error = ECopyError();
    const QFileInfo source(Source);
    if (!source.exists() || source.isDir())
        return false;
    const QFileInfo target(Target);
    // Both exist: QFileInfo compares the files they lead to, with the file system's own rule
    // for letter case, so "a.pdf" and "A.pdf" on a case-sensitive disk stay two files.
    if (target.exists() && source == target)
        return false;

    // The source is opened first, so an unreadable one ends the copy before the target's
    // permissions are touched.
    QFile in(Source);
    if (!in.open(QIODevice::ReadOnly))
        return fail(Error, ceOpen, "Error opening %s", Source, in.errorString());
    if (target.exists() && !target.isWritable()) {
        // So that a read-only copy from an earlier run can be replaced.
        if (!QFile::setPermissions(Target, QFile::permissions(Target) | QFileDevice::WriteOwner))
            return fail(Error, ceCreate, "Error creating %s", Target, QString());
    }
    QSaveFile out(Target);
    if (!out.open(QIODevice::WriteOnly))
        return fail(Error, ceCreate, "Error creating %s", Target, out.errorString());

    QByteArray block(kBlockSize, Qt::Uninitialized);
    qint64 copied = 0;
    // A file of 150000 bytes normally takes blocks of 65536, 65536 and 18928 bytes; the read that
    // returns 0 ends the loop.
    for (;;) {
        const qint64 got = in.read(block.data(), kBlockSize);
        if (got < 0) {
            out.cancelWriting();
            return fail(Error, ceRead, "Error reading from %s", Source, in.errorString());
        }
        if (got == 0)
            break;
        if (out.write(block.constData(), got) != got) {
            // Fetched before cancelWriting, which sets an error text of its own.
            const QString reason = out.errorString();
            out.cancelWriting();
            return fail(Error, ceWrite, "Error writing to %s", Target, reason);
        }
        copied += got;
    }
    // A mismatch is caught before the commit, so an incomplete copy does not replace the target.
    if (copied != source.size()) {
        out.cancelWriting();
        return fail(Error, ceRead, "Error reading from %s", Source, QString());
    }
    in.close();
    if (!out.commit())
        return fail(Error, ceClose, "Error closing %s", Target, out.errorString());
    if (QFileInfo(Target).size() != source.size())
        return fail(Error, ceRead, "Error reading from %s", Source, QString());

    QDateTime written = source.lastModified();
    const QDateTime now = QDateTime::currentDateTime();
    // A source dated three days ahead gets the current time; one dated two hours ahead keeps its
    // own.
    if (written > now.addDays(1))
        written = now;
    {
        // Qt sets file times only on an open file, and ReadWrite opens it without truncating. The
        // block closes the file again before the permissions change.
        QFile copy(Target);
        if (!copy.open(QIODevice::ReadWrite) || !copy.setFileTime(written, QFileDevice::FileModificationTime))
            return fail(Error, ceTimestamp, "Error setting timestamp of %s", Target, copy.errorString());
    }
    // Permissions come last: those of a read-only source would keep the copy from being opened for
    // writing above.
    if (!QFile::setPermissions(Target, source.permissions()))
        return fail(Error, ceAttributes, "Error setting attributes of %s", Target, QString());
    return true;
}
