#pragma once

#include "pdf/core/FileCopy.h"

#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>

// Moving downloaded PDF documents into the repository.

// What the move needs to know about the file systems its folders lie on; tests stand in for
// the disks with their own answers.
class TFileSystemProbe
{
public:
    virtual ~TFileSystemProbe() = default;
    // The kind of file system ("ext4", "vfat", "ntfs3", ...) that holds Path, found through its
    // nearest existing folder; empty when none can be told.
    virtual QString FileSystemType(const QString &Path) const;
    // Where that file system is mounted; two folders below the same mount point share a kind.
    virtual QString MountPoint(const QString &Path) const;
};

// Whether a file system keeps file times in universal time. Only the FAT family keeps local
// time, so its times move by an hour against the others when summer time starts or ends.
bool IsUtcFileSystem(const QString &Type);

// Whether a download and a repository copy may differ by one whole hour only because one of
// the two folders keeps local time and the other universal time.
bool NeedsHourAllowance(const QString &Download, const QString &Root, const TFileSystemProbe &Probe);

// The article names the move takes: four characters, "-", six characters, ".pdf" (any case).
bool IsMovablePdfName(const QString &FileName);

// Whether a file begins with the PDF signature "%PDF-1".
bool HasPdfSignature(const QString &Path);

enum TPdfCopyResult
{
    pcCopied,    // Target is a complete copy with the source's time and permissions
    pcNotCopied, // the source cannot be read or is no PDF document, or its time or
                 // permissions could not be given to the copy; nothing else changed
    pcFailed     // writing the target failed (Error says how); the move must stop
};

// Copies Source to Target only when it begins with the PDF signature. The copy is written
// beside Target under a temporary name and takes Target's place only when complete.
TPdfCopyResult CopyPdfChecked(const QString &Source, const QString &Target, ECopyError &Error);

// What a move did.
struct TPdfMoveResult
{
    unsigned Found = 0;  // files to be moved
    unsigned Errors = 0; // files among them that stayed in the download folder
    QStringList Lines;   // one per file moved, removed or left with an error
    bool Cancelled = false;
    ECopyError Error; // a failure that ended the move; files handled before stay handled
};

struct TPdfMoveOptions
{
    bool HourAllowance = false;
    // Asked before each file; set from another thread to stop after the file being moved.
    const std::atomic<bool> *Cancel = nullptr;
    // Told the relative name of each file before it is moved (on the thread of the move).
    std::function<void(const QString &)> Progress;
};

// Moves the article PDFs found below SourceRoot/Relative into the same folders below
// TargetRoot/Relative, creating them. A download whose repository copy is as new (within two
// seconds, or an hour and two seconds with the allowance) is removed instead, and listed,
// provided the repository copy is a PDF document. Linked folders and files are not followed.
void MovePdfTree(const QString &SourceRoot, const QString &TargetRoot, const QString &Relative,
                 const TPdfMoveOptions &Options, TPdfMoveResult &Result);

// "1 file found - No errors" and the like: the first line of the move's report.
QString PdfMoveSummary(const TPdfMoveResult &Result);
