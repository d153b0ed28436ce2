/*
 * Reads, completes and writes the global settings, and finds the text converter's program file.
 * FillDefaults belongs after ReadFromIni, since reading assigns the stored fields anew and would
 * undo the defaults. The converter setting can stay a bare name there; PdfToTextProgram turns it
 * into a path when a run needs it.
 */
#include "mainwindow/UserOptions.h"

#include "util/IniFile.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {
const QString Config = QStringLiteral("Config");
} // namespace

QString ShippedJournalList()
{
    return QStringLiteral("journals.csv");
}

QString DefaultPdfRoot(const QString &UserDir)
{
    // Plain joining, so UserDir must end with a slash: "/data/" gives "/data/pdf/", but "/data"
    // would give "/datapdf/".
    return UserDir + QStringLiteral("pdf/");
}

QString DefaultPdfDownload(const QString &UserDir)
{
    return UserDir + QStringLiteral("downloads/");
}

QString DefaultPdfLocal(const QString &UserDir)
{
    return UserDir + QStringLiteral("local/");
}

bool PdfFolderReady(const QString &Dir)
{
    // mkpath creates missing parent folders too and also succeeds when the folder already exists,
    // so this can be called before every write.
    return !Dir.isEmpty() && QDir().mkpath(Dir);
}

QString DefaultPdfToText()
{
    return QStringLiteral("pdftotext");
}

void TUserOptions::ReadFromIni(const TIniFile &Ini)
{
    JournalFile = Ini.ReadString(Config, QStringLiteral("Journals"), QString());
    PdfRoot = Ini.ReadString(Config, QStringLiteral("PdfRoot"), QString());
    PdfDownload = Ini.ReadString(Config, QStringLiteral("PdfDownload"), QString());
    PdfLocal = Ini.ReadString(Config, QStringLiteral("PdfLocal"), QString());
    PdfToText = Ini.ReadString(Config, QStringLiteral("PdfToText"), DefaultPdfToText());
    Owner = Ini.ReadString(Config, QStringLiteral("Owner"), QString());
}

void TUserOptions::FillDefaults()
{
    // Without a user folder the defaults would become relative paths such as "pdf/", so nothing is
    // filled in.
    if (UserDir.isEmpty())
        return;
    if (JournalFile.trimmed().isEmpty()) {
        const QString copied = UserDir + ShippedJournalList();
        // The field stays empty when the copied list is missing, so it does not name a file that
        // is not there.
        if (QFileInfo(copied).isFile())
            JournalFile = copied;
    }
    if (PdfRoot.trimmed().isEmpty())
        PdfRoot = DefaultPdfRoot(UserDir);
    if (PdfDownload.trimmed().isEmpty())
        PdfDownload = DefaultPdfDownload(UserDir);
    if (PdfLocal.trimmed().isEmpty())
        PdfLocal = DefaultPdfLocal(UserDir);
}

void TUserOptions::WriteToIni(TIniFile &Ini) const
{
    Ini.WriteString(Config, QStringLiteral("Journals"), JournalFile);
    Ini.WriteString(Config, QStringLiteral("PdfRoot"), PdfRoot);
    Ini.WriteString(Config, QStringLiteral("PdfDownload"), PdfDownload);
    Ini.WriteString(Config, QStringLiteral("PdfLocal"), PdfLocal);
    Ini.WriteString(Config, QStringLiteral("PdfToText"), PdfToText);
    Ini.WriteString(Config, QStringLiteral("Owner"), Owner);
}

QString ResolvePdfToText(const QString &Value, const QString &ProgramDir)
{
    if (Value.trimmed().isEmpty())
        return QString();
    if (QDir::isAbsolutePath(Value))
        return QFileInfo(Value).isFile() ? Value : QString();
    // The program folder comes before the PATH, so a converter placed beside the program wins over
    // an installed one. A name with a folder, such as "tools/pdftotext", is tried here and nowhere
    // else.
    const QString local = QDir(ProgramDir).absoluteFilePath(Value);
    if (QFileInfo(local).isFile())
        return QDir::cleanPath(local);
    // Only a bare name is looked for on the PATH (as a shell would).
    if (!Value.contains(QLatin1Char('/')))
        return QStandardPaths::findExecutable(Value);
    return QString();
}

QString PdfToTextProgram(const QString &Setting, const QString &ProgramDir)
{
    if (!Setting.isEmpty() && QFileInfo(Setting).isAbsolute())
        return Setting;
    return ResolvePdfToText(Setting.isEmpty() ? DefaultPdfToText() : Setting, ProgramDir);
}
