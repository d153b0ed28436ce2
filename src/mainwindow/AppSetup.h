#pragma once

#include <QString>
#include <QStringList>

// The folders the program works with, each with a trailing "/".
struct TAppFolders
{
    QString ProgramDir;  // folder of the program file (shipped data lie there)
    QString ProgramName; // program file's name without extension ("lorvex")
    QString AppPath;     // the user's settings folder
    QString UserPath;    // the user's documents folder
    QString ProgPath;    // the system's folder of installed programs

    // The folders of the running program; AppPath is created when missing (the program
    // folder when that fails).
    static TAppFolders FromSystem();
    // The user's data folder: UserPath + "Lorvex/".
    QString UserDir() const { return UserPath + QStringLiteral("Lorvex/"); }
};

// Adds a trailing "/" unless there is one.
QString WithSlash(const QString &Dir);

// The options and the bibliography given on the command line.
struct TCommandLine
{
    bool HasIni = false;
    QString Ini; // as written
    bool HasLang = false;
    QString Lang;    // two-letter code, lower case
    QString BibFile; // the last argument that is no option; empty when none

    // Options are "-word:value" or "/word:value"; the word is compared ignoring case and
    // may be shortened to any beginning of "ini" or "lang". Other "-" arguments are
    // ignored. As "/" also begins every absolute path here, a "/" argument that is not
    // one of the two options is a file name.
    static TCommandLine Parse(const QStringList &Args);
};

// The settings file all settings are written to: AppPath + program name + ".ini", or
// the file named by the ini option (".ini" added to a name without extension; a
// relative name lies in AppPath).
QString MakeIniName(const TAppFolders &Folders, const TCommandLine &Cmd);
// The settings file to read from: IniName when it exists, else a file of that name in
// the program folder when that exists (shipped defaults), else IniName.
QString MakeRdIniName(const TAppFolders &Folders, const QString &IniName);
// The small file holding the language choice: named like the program with ".cfg", in
// AppPath, or beside the settings file when the ini option gave an absolute path.
QString MakeLanguageCfgName(const TAppFolders &Folders, const TCommandLine &Cmd);
// The language to start with: the lang option, else the stored choice, else the system's.
QString StartLanguage(const QString &CfgName, const TCommandLine &Cmd);
// The stored choice ("" for the system default).
QString StoredLanguage(const QString &CfgName);
bool StoreLanguage(const QString &CfgName, const QString &Code);

// Whether the volume of a path is there: a relative path counts as available; an
// absolute one when the first folder below the root exists (for the usual mount
// roots /media, /mnt and /run/media, the mount point below them).
bool PathAvailable(const QString &Path);

// The path as shown above the entry list: from 46 characters on, the folders before
// the file name are replaced by "..." from the right until the text is at most 46
// characters; when no folder gives that, "..." and the last 44 characters.
QString ShortenPath(const QString &Path, int MaxLength = 46);
