#pragma once

#include <QString>

class TIniFile;

// The global settings (section "Config" of the settings file).
struct TUserOptions
{
    QString UserDir;     // the user's data folder; not stored
    QString JournalFile; // "Journals"
    QString PdfRoot;     // "PdfRoot"
    QString PdfDownload; // "PdfDownload", default UserDir
    QString PdfLocal;    // "PdfLocal", default UserDir
    QString PdfToText;   // "PdfToText", default DefaultPdfToText
    QString Owner;       // "Owner"

    // Reads the stored keys; UserDir must be set first (it is the default of two folders).
    void ReadFromIni(const TIniFile &Ini);
    void WriteToIni(TIniFile &Ini) const;

    bool operator==(const TUserOptions &) const = default;
};

// The converter's default name: found in the program folder or on the PATH.
QString DefaultPdfToText();

// Makes the PdfToText setting a full path: a bare or relative name is looked for in the
// program folder, then on the PATH; a name that names no existing file gives "" (text
// extraction is then unavailable).
QString ResolvePdfToText(const QString &Value, const QString &ProgramDir);
