/*
 * Works out where the program finds its files at start-up and in which language it begins.
 * TAppFolders::FromSystem and TCommandLine::Parse come first; their results go into MakeIniName
 * and MakeLanguageCfgName, whose names then feed MakeRdIniName and StartLanguage. Settings can
 * thus be read from one file and written to another, with a shipped file as the source of
 * defaults. PathAvailable and ShortenPath stand apart and work on a path alone.
 */
#include "mainwindow/AppSetup.h"

#include "util/DataDir.h"
#include "util/IniFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include "util/GettextTranslator.h"

QString WithSlash(const QString &Dir)
{
    // An empty folder stays empty; a slash added to it would name the root.
    if (Dir.isEmpty() || Dir.endsWith(QLatin1Char('/')))
        return Dir;
    return Dir + QLatin1Char('/');
}

TAppFolders TAppFolders::FromSystem()
{
    TAppFolders f;
    f.ProgramDir = WithSlash(QCoreApplication::applicationDirPath());
    f.ProgramName = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
    if (f.ProgramName.isEmpty())
        f.ProgramName = QStringLiteral("lorvex");
    // ~/.config/Lorvex/, whatever organisation name the application carries.
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    const QString app = base.isEmpty() ? QString() : base + QStringLiteral("/Lorvex");
    // mkpath also succeeds for a folder that exists already, so the program folder is used just
    // when there is no config location or the folder cannot be created.
    f.AppPath = (!app.isEmpty() && QDir().mkpath(app)) ? WithSlash(app) : f.ProgramDir;
    QString docs = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (docs.isEmpty())
        docs = QDir::homePath();
    f.UserPath = WithSlash(docs);
    f.ProgPath = QStringLiteral("/usr/bin/");
    return f;
}

TCommandLine TCommandLine::Parse(const QStringList &Args)
{
    TCommandLine c;
    for (const QString &a : Args) {
        if (a.isEmpty())
            continue;
        const QChar first = a.at(0);
        if (first == QLatin1Char('-') || first == QLatin1Char('/')) {
            const qsizetype colon = a.indexOf(QLatin1Char(':'));
            // A word needs at least one character before the colon, so "-:x" has none. The value
            // runs from the first colon to the end and may hold more colons.
            const QString word = colon > 1 ? a.mid(1, colon - 1) : QString();
            const QString value = colon > 1 ? a.mid(colon + 1) : QString();
            // The typed word must be a beginning of the option name, not the reverse: "-i:work"
            // sets Ini to "work", while "-init:work" is skipped. An empty value switches an
            // earlier ini option off again.
            if (!word.isEmpty() && QStringLiteral("ini").startsWith(word, Qt::CaseInsensitive)) {
                c.HasIni = !value.isEmpty();
                c.Ini = value;
                continue;
            }
            if (!word.isEmpty() && QStringLiteral("lang").startsWith(word, Qt::CaseInsensitive)) {
                c.HasLang = !value.isEmpty();
                c.Lang = value.trimmed().toLower();
                continue;
            }
            if (first == QLatin1Char('-'))
                continue; // an option of no concern here
        }
        // A path such as "/home/user/a:b.bib" is split into a word too, but matches neither option
        // and arrives here whole.
        c.BibFile = a;
    }
    return c;
}

QString MakeIniName(const TAppFolders &Folders, const TCommandLine &Cmd)
{
    if (!Cmd.HasIni)
        return Folders.AppPath + Folders.ProgramName + QStringLiteral(".ini");
    QString name = Cmd.Ini;
    if (!QFileInfo(name).fileName().contains(QLatin1Char('.')))
        name += QStringLiteral(".ini");
    if (!QDir::isAbsolutePath(name))
        name = Folders.AppPath + name;
    return QDir::cleanPath(name);
}

QString MakeRdIniName(const TAppFolders &Folders, const QString &IniName)
{
    if (QFileInfo::exists(IniName))
        return IniName;
    const QString shipped = lorvex::DataFile(Folders.ProgramDir, QFileInfo(IniName).fileName());
    if (QFileInfo::exists(shipped))
        return shipped;
    return IniName;
}

QString MakeLanguageCfgName(const TAppFolders &Folders, const TCommandLine &Cmd)
{
    const QString name = Folders.ProgramName + QStringLiteral(".cfg");
    if (Cmd.HasIni && QDir::isAbsolutePath(Cmd.Ini))
        return WithSlash(QFileInfo(Cmd.Ini).absolutePath()) + name;
    return Folders.AppPath + name;
}

QString StoredLanguage(const QString &CfgName)
{
    const TIniFile cfg(CfgName);
    return cfg.ReadString(QStringLiteral("Language"), QStringLiteral("LangID"), QString())
        .trimmed()
        .toLower();
}

bool StoreLanguage(const QString &CfgName, const QString &Code)
{
    TIniFile cfg(CfgName);
    cfg.WriteString(QStringLiteral("Language"), QStringLiteral("LangID"), Code);
    return cfg.UpdateFile();
}

QString StartLanguage(const QString &CfgName, const TCommandLine &Cmd)
{
    if (Cmd.HasLang)
        return Cmd.Lang;
    const QString stored = StoredLanguage(CfgName);
    if (!stored.isEmpty())
        return stored;
    return lorvex::SystemLanguage();
}

bool PathAvailable(const QString &Path)
{
    if (!QDir::isAbsolutePath(Path))
        return true;
    const QStringList parts = QDir::cleanPath(Path).split(QLatin1Char('/'), Qt::SkipEmptyParts);
    if (parts.isEmpty())
        return true; // the root itself
    int depth = 1;
    if (parts.at(0) == QLatin1String("media") || parts.at(0) == QLatin1String("mnt"))
        depth = 2;
    else if (parts.at(0) == QLatin1String("run") && parts.value(1) == QLatin1String("media"))
        depth = 4; // /run/media/<user>/<volume>
    // A path with fewer parts than the wanted depth is tested as far as it goes: a bare "/mnt" has
    // one part, not two.
    depth = qMin(depth, int(parts.size()));
    return QFileInfo(QLatin1Char('/') + parts.mid(0, depth).join(QLatin1Char('/'))).isDir();
}

QString ShortenPath(const QString &Path, int MaxLength)
{
    if (Path.size() < MaxLength)
        return Path;
    const qsizetype fileSep = Path.lastIndexOf(QLatin1Char('/'));
    const QString ellipsis = QStringLiteral("...");
    if (fileSep > 0) {
        const QString tail = ellipsis + Path.mid(fileSep + 1);
        // Starts at the slash before the file's own folder and goes left. With MaxLength 20,
        // "/home/user/papers/2020/refs.bib" would need 29, then 22, then 17 characters, so
        // "/home/...refs.bib" is returned. The test for s > 0 ends the search at the root, since
        // lastIndexOf takes -1 as the last character and would begin again from the right.
        for (qsizetype s = Path.lastIndexOf(QLatin1Char('/'), fileSep - 1); s >= 0;
             s = s > 0 ? Path.lastIndexOf(QLatin1Char('/'), s - 1) : -1) {
            if (s + 1 + tail.size() <= MaxLength)
                return Path.left(s + 1) + tail;
        }
    }
    return ellipsis + Path.right(MaxLength - 2);
}
