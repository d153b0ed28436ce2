#pragma once

#include <QString>

// What stopped a file copy.
enum TCopyError
{
    ceNone,
    ceOpen,      // the source cannot be opened
    ceCreate,    // the target cannot be made writable or created
    ceRead,      // a read failed or the copy's size differs from the source's
    ceWrite,     // a write failed or was short
    ceClose,     // the finished copy could not be put in place
    ceTimestamp, // the copy's last-write time could not be set
    ceAttributes // the copy's permissions could not be set
};

// A failed copy: the code and the message naming the file concerned, plus the system's
// reason where it gave one. Copies report it as a value; a command shows Text() and stops.
struct ECopyError
{
    TCopyError CopyError = ceNone;
    QString Message; // "Error opening <file>" and the like
    QString Reason;  // the system's words, may be empty

    bool Failed() const { return CopyError != ceNone; }
    // The message and, on a line of its own, the reason.
    QString Text() const;
};

// Copies Source to Target in blocks of 64 KiB and gives the copy the source's last-write time
// (a time more than a day ahead is taken as now) and permissions. True when a copy was made.
// False without an error when there was nothing to do: the source is missing or both names
// lead to the same file. False with Error set when the copy failed; the copy is written
// beside the target and takes its place only when complete, so a failed copy leaves an
// existing target as it was. A read-only target is replaced.
bool CopyFileWithTime(const QString &Source, const QString &Target, ECopyError &Error);
