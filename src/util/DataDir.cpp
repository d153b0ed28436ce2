/*
 * Builds the paths of shipped files from the program's folder, trying that folder before the
 * installed data folder, so a copy beside the program wins.
 */
#include "util/DataDir.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace lorvex {

namespace {

QString Slashed(const QString &Dir)
{
    return Dir.endsWith(QLatin1Char('/')) ? Dir : Dir + QLatin1Char('/');
}

// bin/ and share/ sit side by side below the install prefix.
QString InstalledDir(const QString &ProgramDir)
{
    // cleanPath resolves the ".." in the text and leaves no trailing slash: "/usr/bin" becomes
    // "/usr/share/lorvex", and Slashed adds the "/".
    return Slashed(QDir::cleanPath(ProgramDir + QStringLiteral("/../share/lorvex")));
}

} // namespace

QStringList DataDirs(const QString &ProgramDir)
{
    if (ProgramDir.isEmpty())
        return {};
    return {Slashed(ProgramDir), InstalledDir(ProgramDir)};
}

QString DataFile(const QString &ProgramDir, const QString &Name)
{
    const QStringList dirs = DataDirs(ProgramDir);
    // Without a program folder the bare name is returned, which is then relative to the working
    // directory.
    if (dirs.isEmpty())
        return Name;
    for (const QString &d : dirs) {
        const QString path = d + Name;
        if (QFileInfo::exists(path))
            return path;
    }
    const QString installed = dirs.last();
    return (QFileInfo(installed).isDir() ? installed : dirs.first()) + Name;
}

QString DataFile(const QString &Name)
{
    return DataFile(QCoreApplication::applicationDirPath(), Name);
}

} // namespace lorvex
