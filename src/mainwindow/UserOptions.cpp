#include "mainwindow/UserOptions.h"

#include "util/IniFile.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {
const QString Config = QStringLiteral("Config");
} // namespace

QString DefaultPdfToText()
{
    return QStringLiteral("pdftotext");
}

void TUserOptions::ReadFromIni(const TIniFile &Ini)
{
    JournalFile = Ini.ReadString(Config, QStringLiteral("Journals"), QString());
    PdfRoot = Ini.ReadString(Config, QStringLiteral("PdfRoot"), QString());
    PdfDownload = Ini.ReadString(Config, QStringLiteral("PdfDownload"), UserDir);
    PdfLocal = Ini.ReadString(Config, QStringLiteral("PdfLocal"), UserDir);
    PdfToText = Ini.ReadString(Config, QStringLiteral("PdfToText"), DefaultPdfToText());
    Owner = Ini.ReadString(Config, QStringLiteral("Owner"), QString());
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
    const QString local = QDir(ProgramDir).absoluteFilePath(Value);
    if (QFileInfo(local).isFile())
        return QDir::cleanPath(local);
    // Only a bare name is looked for on the PATH (as a shell would).
    if (!Value.contains(QLatin1Char('/')))
        return QStandardPaths::findExecutable(Value);
    return QString();
}
