/*
 * Moves article PDFs from a download tree into the same folders of a repository tree, by copying
 * each file and then deleting the source. MovePdfTree calls itself for each subfolder, and all
 * levels write to one TPdfMoveResult; once Error or Cancelled is set there, the whole walk ends.
 * Where the target already has a file of that name, the file times decide between copying and
 * removing the download. The caller can work out the hour allowance for that comparison beforehand
 * with NeedsHourAllowance, and gets the report's first line from PdfMoveSummary afterwards.
 */
#include "pdf/core/PdfMove.h"

#include "pdf/core/FileCopy.h"
#include "pdf/core/PluralText.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>

#include <cstdlib>

namespace {

QString tr(const char *Text)
{
    // These are free functions without a class of their own, so the translation context is given
    // by hand; the translation files must use the same word.
    return QCoreApplication::translate("MovePdfTree", Text);
}

const QByteArray kSignature = QByteArrayLiteral("%PDF-1");

// The nearest folder of Path that exists, so that a folder still to be made is judged by the
// disk it will be made on.
QString existingAncestor(const QString &Path)
{
    QString p = QDir::cleanPath(QDir(Path).absolutePath());
    while (!p.isEmpty() && !QFileInfo::exists(p)) {
        const QString parent = QFileInfo(p).path();
        // The top folder is its own parent; without this test the loop would not end if even that
        // one were missing.
        if (parent == p)
            break;
        p = parent;
    }
    return p;
}

QString joined(const QString &Folder, const QString &Name)
{
    // At the top of the walk Relative is empty: the paths are then the bare roots, and the report
    // shows bare file names.
    if (Name.isEmpty())
        return Folder;
    if (Folder.isEmpty())
        return Name;
    return Folder.endsWith(QLatin1Char('/')) ? Folder + Name : Folder + QLatin1Char('/') + Name;
}

// Whole seconds by which the source was written later than the target.
qint64 secondsNewer(const QFileInfo &Source, const QFileInfo &Target)
{
    // The division cuts toward zero, so 2999 ms count as 2 seconds.
    return (Source.lastModified().toMSecsSinceEpoch() - Target.lastModified().toMSecsSinceEpoch()) / 1000;
}

// FAT stores write times in steps of two seconds, so a difference that small does not prove a
// newer file. With the allowance, 3598 to 3602 seconds count as equally new too, while 3597 and
// 3603 do not. A source older than its target gives a negative value and is never worth moving.
bool worthMoving(qint64 Newer, bool HourAllowance)
{
    if (Newer <= 2)
        return false;
    return !HourAllowance || std::llabs(Newer - 3600) > 2;
}

bool cancelled(const TPdfMoveOptions &Options)
{
    return Options.Cancel && Options.Cancel->load();
}

} // namespace

QString TFileSystemProbe::FileSystemType(const QString &Path) const
{
    const QStorageInfo storage(existingAncestor(Path));
    return storage.isValid() ? QString::fromUtf8(storage.fileSystemType()) : QString();
}

QString TFileSystemProbe::MountPoint(const QString &Path) const
{
    const QStorageInfo storage(existingAncestor(Path));
    return storage.isValid() ? storage.rootPath() : QString();
}

bool IsUtcFileSystem(const QString &Type)
{
    const QString t = Type.toLower();
    // An empty or unlisted type counts as universal time, so two folders whose file systems cannot
    // be told get no hour allowance.
    return !(t == QLatin1String("vfat") || t == QLatin1String("msdos") || t == QLatin1String("fat") ||
             t == QLatin1String("fat12") || t == QLatin1String("fat16") || t == QLatin1String("fat32") ||
             t == QLatin1String("umsdos"));
}

bool NeedsHourAllowance(const QString &Download, const QString &Root, const TFileSystemProbe &Probe)
{
    const QString downloadMount = Probe.MountPoint(Download);
    // Two empty mount points do not prove a common disk, so the file system types are compared in
    // that case.
    if (!downloadMount.isEmpty() && downloadMount == Probe.MountPoint(Root))
        return false;
    return IsUtcFileSystem(Probe.FileSystemType(Download)) != IsUtcFileSystem(Probe.FileSystemType(Root));
}

bool IsMovablePdfName(const QString &FileName)
{
    // 4 + 1 + 6 + 4 characters make 15, as in "0012-000123.pdf". The size is tested first, which
    // keeps index 4 in range.
    return FileName.size() == 15 && FileName[4] == QLatin1Char('-') &&
           FileName.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive);
}

bool HasPdfSignature(const QString &Path)
{
    QFile f(Path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    return f.read(kSignature.size()) == kSignature;
}

TPdfCopyResult CopyPdfChecked(const QString &Source, const QString &Target, ECopyError &Error)
{
    Error = ECopyError();
    QFile in(Source);
    if (!in.open(QIODevice::ReadOnly))
        return pcNotCopied;
    // One byte more than the signature is read, so a file that holds the signature and nothing
    // else is refused too.
    const QByteArray head = in.read(kSignature.size() + 1);
    in.close();
    if (head.size() <= kSignature.size() || !head.startsWith(kSignature))
        return pcNotCopied;
    if (CopyFileWithTime(Source, Target, Error))
        return pcCopied;
    // Trouble with this one source gives pcNotCopied and a cleared Error, so the walk can go on to
    // the next file. Every other code keeps its Error and stops the move.
    switch (Error.CopyError) {
    case ceNone:       // nothing to copy: the source vanished or both name the same file
    case ceOpen:       // the source cannot be read
    case ceRead:       // it went bad midway: nothing was put in place, the download stays
    case ceTimestamp:  // the copy is complete but has not got the source's time
    case ceAttributes: // or its permissions
        Error = ECopyError();
        return pcNotCopied;
    default:
        return pcFailed;
    }
}

void MovePdfTree(const QString &SourceRoot, const QString &TargetRoot, const QString &Relative,
                 const TPdfMoveOptions &Options, TPdfMoveResult &Result)
{
    const QString source = joined(SourceRoot, Relative);
    const QString target = joined(TargetRoot, Relative);
    // A linked folder below the download folder may lead anywhere, even into the repository.
    if (!Relative.isEmpty() && QFileInfo(source).isSymLink())
        return;
    // Made before the files are listed, so a source folder without article PDFs gets its
    // counterpart too. mkpath also succeeds when the folder is already there.
    if (!QDir().mkpath(target)) {
        Result.Error = {ceCreate, tr("Could not create directory:") + QStringLiteral("\r\n") + target,
                        QString()};
        return;
    }

    const QDir dir(source);
    const QFileInfoList files = dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::NoSymLinks, QDir::Name);
    for (const QFileInfo &file : files) {
        if (!IsMovablePdfName(file.fileName()) || file.isSymLink())
            continue;
        // Asked only for files the move would take; a cancel that comes after the last of them
        // leaves Cancelled false.
        if (cancelled(Options)) {
            Result.Cancelled = true;
            return;
        }
        const QString shown = joined(Relative, file.fileName());
        const QString targetFile = joined(target, file.fileName());
        const QFileInfo existing(targetFile);
        if (existing.exists() && !worthMoving(secondsNewer(file, existing), Options.HourAllowance)) {
            // The repository holds this document already. Only a real PDF there allows the
            // download to go; anything else is left for the user to look at.
            if (HasPdfSignature(targetFile)) {
                if (QFile::remove(file.filePath()))
                    Result.Lines << tr("removed, repository copy is as new: ") + shown;
            } else {
                ++Result.Found;
                ++Result.Errors;
                Result.Lines << tr("* Error: ") + shown + tr(" (repository copy is no PDF file)");
            }
            continue;
        }

        ++Result.Found;
        if (Options.Progress)
            Options.Progress(shown);
        ECopyError error;
        switch (CopyPdfChecked(file.filePath(), targetFile, error)) {
        case pcCopied:
            // Must stay behind pcCopied, which stands for a complete copy; removing the download
            // any earlier could lose the only one.
            QFile::remove(file.filePath());
            Result.Lines << shown;
            break;
        case pcNotCopied:
            ++Result.Errors;
            Result.Lines << tr("* Error: ") + shown;
            break;
        case pcFailed:
            // This file is already counted in Found but gets no line and no error count; Error
            // alone tells of it.
            Result.Error = error;
            return;
        }
    }

    // Linked folders are listed here as well; the call for such a folder returns before it makes
    // anything in the target.
    const QStringList folders = dir.entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString &folder : folders) {
        MovePdfTree(SourceRoot, TargetRoot, joined(Relative, folder), Options, Result);
        if (Result.Error.Failed() || Result.Cancelled)
            return;
    }
}

// Found leaves out the downloads removed because the repository held them already, so those appear
// in Lines but not in this sum.
QString PdfMoveSummary(const TPdfMoveResult &Result)
{
    return PluralText(tr("No files"), tr("1 file"), tr("%u files"), Result.Found) + tr(" found - ") +
           PluralText(tr("No errors"), tr("1 error"), tr("%u errors"), Result.Errors);
}
