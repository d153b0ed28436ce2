#pragma once

#include <QByteArray>
#include <QString>

namespace lorvex {

// Replaces a file so that a failure at any point leaves the old one whole and is
// reported: the new contents go into a temporary file beside the target, every
// write is checked as it happens and the data is synced to the disk before the
// temporary file takes the target's place. Nothing is held in a buffer that could
// lose its error on the way.
//
// Only regular files are replaced. A symbolic link is followed: its target file
// is replaced and the link stays. Devices, named pipes, sockets and folders are
// refused before anything is written. The replaced file keeps its permission bits
// and, where the system allows, its owner and group. Hard links to the old file
// keep the old contents: the replace gives the name a new file.
class TSafeFile
{
public:
    explicit TSafeFile(const QString &FileName);
    ~TSafeFile();
    TSafeFile(const TSafeFile &) = delete;
    TSafeFile &operator=(const TSafeFile &) = delete;

    // Checks the target and creates the temporary file. False with ErrorString() set.
    bool Open();
    // False once any write has failed; the first error is kept.
    bool Write(QByteArrayView Data);
    // Syncs, closes and puts the new file in place. False (old file untouched) on any error.
    bool Commit();
    // Drops the temporary file; the target stays as it was.
    void Cancel();

    // One sentence naming the file (or its folder) and what went wrong.
    const QString &ErrorString() const { return FError; }
    // The file that is replaced: the name given, or where its symbolic links lead.
    const QString &TargetPath() const { return FTarget; }

private:
    bool Fail(const QString &Message);
    bool FailErrno(int Error);

    QString FFileName;
    QString FTarget;
    QString FTempPath;
    QString FError;
    int FFd = -1;
    bool FExists = false;
    unsigned FMode = 0;
    unsigned FUid = 0;
    unsigned FGid = 0;
};

// Replaces FileName with Data through TSafeFile. On failure returns false with a
// sentence naming the file and the system's reason in Error.
bool SaveWhole(const QString &FileName, const QByteArray &Data, QString &Error);

} // namespace lorvex
