#pragma once

#include <QString>

class TIniFile;

// The global settings (section "Config" of the settings file).
struct TUserOptions
{
    QString UserDir;     // the user's data folder; not stored
    QString JournalFile; // "Journals"
    QString PdfRoot;     // "PdfRoot", default UserDir + "pdf/"
    QString PdfDownload; // "PdfDownload", default UserDir + "downloads/"
    QString PdfLocal;    // "PdfLocal", default UserDir + "local/"
    QString PdfToText;   // "PdfToText", default DefaultPdfToText
    QString Owner;       // "Owner"

    // Reads the stored keys; UserDir must be set first (the folders default to folders below it).
    void ReadFromIni(const TIniFile &Ini);
    // Settings that were never made (empty) get their defaults: the journal list copied into
    // UserDir (when it is there) and the three PDF folders below UserDir. The folders are not
    // created here: PdfFolderReady does that when a folder is first written to.
    void FillDefaults();
    void WriteToIni(TIniFile &Ini) const;

    bool operator==(const TUserOptions &) const = default;
};

// The name of the shipped journal list, copied into the user folder at start.
QString ShippedJournalList();
// The default PDF folders below the user folder.
QString DefaultPdfRoot(const QString &UserDir);
QString DefaultPdfDownload(const QString &UserDir);
QString DefaultPdfLocal(const QString &UserDir);
// Makes sure a PDF folder exists before something is written into it (the default folders are
// made only when first needed). False when it could not be created.
bool PdfFolderReady(const QString &Dir);

// The converter's default name: found in the program folder or on the PATH.
QString DefaultPdfToText();

// Makes the PdfToText setting a full path: a bare or relative name is looked for in the
// program folder, then on the PATH; a name that names no existing file gives "" (text
// extraction is then unavailable).
QString ResolvePdfToText(const QString &Value, const QString &ProgramDir);

// The converter a run uses: a full path as it stands (the run says when it is missing); an
// empty setting or a bare or relative name is looked up as ResolvePdfToText does, so a
// converter installed after the start is found.
QString PdfToTextProgram(const QString &Setting, const QString &ProgramDir);
