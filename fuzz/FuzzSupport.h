#pragma once

// Small helpers shared by the fuzz targets.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

namespace lorvex::fuzz {

// A private folder for the files a target must go through; in memory when /dev/shm exists.
inline QTemporaryDir &WorkDir()
{
    static QTemporaryDir dir(QDir(QStringLiteral("/dev/shm")).exists()
                                 ? QStringLiteral("/dev/shm/lorvex-fuzz-XXXXXX")
                                 : QDir::tempPath() + QStringLiteral("/lorvex-fuzz-XXXXXX"));
    if (!dir.isValid()) {
        std::fputs("cannot create a temporary folder\n", stderr);
        std::abort();
    }
    return dir;
}

inline QString WriteInput(const QString &name, const char *data, size_t size)
{
    const QString path = WorkDir().filePath(name);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(data, qint64(size)) != qint64(size)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        std::abort();
    }
    return path;
}

// Control characters as \xNN, so a report shows what differs.
inline QByteArray Visible(const QString &text)
{
    QByteArray out;
    for (const QChar c : text) {
        if (c.unicode() < 32 || c.unicode() == 127)
            out += "\\x" + QByteArray::number(c.unicode(), 16).rightJustified(2, '0');
        else
            out += QString(c).toUtf8();
    }
    return out;
}

// A broken property is a finding: report it and stop like a crash would.
[[noreturn]] inline void Fail(const char *what, const QString &expected, const QString &actual)
{
    std::fprintf(stderr, "PROPERTY BROKEN: %s\n  expected: %s\n  actual:   %s\n", what,
                 Visible(expected).constData(), Visible(actual).constData());
    std::abort();
}

} // namespace lorvex::fuzz
