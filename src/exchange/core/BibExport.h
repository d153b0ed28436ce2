#pragma once

#include "pdf/core/PdfFiles.h"

#include <QString>
#include <QStringList>

#include <memory>

class TBibData;

// Writing the marked entries of the open bibliography to another BibTeX file, and copying
// their PDF documents into a folder. No window here: the main window asks for the file, the
// mode and the folder and shows the report.

enum TExportMode
{
    emReplace, // a new file, or the chosen file replaced
    emAppend   // the entries added after those of the existing file
};

struct TExportResult
{
    bool Written = false; // the target file was written
    QString Error;        // why not: the reader's or the writer's message naming the file
    unsigned Exported = 0;
    QStringList MacrosAdded;    // macros the entries use, added because the target lacked them
    QStringList MacroConflicts; // macros the target defines otherwise; its own value was kept
};

struct TExportOptions
{
    TExportMode Mode = emReplace;
    // "Include meta infos": a new or replaced file gets the macros, preambles, comments and
    // meta lists of the open bibliography; else only the macros the exported entries use.
    bool IncludeMeta = true;
    QString ProgramNote; // the file's first line, "% This file was last modified with ..."
    // The author and keyword lists as the pickers hold them now (they reach the open file's
    // comments only when it is saved); null keeps the ones among the comments.
    const QStringList *AuthorList = nullptr;
    const QStringList *KeywordList = nullptr;
};

// The data to write to Target. It carries the program note and the TeX style of Source, then:
// - Replace: as IncludeMeta says (see TExportOptions).
// - Append: the existing file as it is, plus every macro the exported entries use that it
//   lacks; a macro it defines with another value keeps that value and is listed as conflict.
//   A file that cannot be read (or only with loss) gives null with Result.Error set.
// Then copies of the marked entries of Source in file order, keys unchanged (Tag -1).
std::unique_ptr<TBibData> BuildExportData(const TBibData &Source, const QString &Target,
                                          const TExportOptions &Options, TExportResult &Result);

// Builds the data and writes it safely: when reading or writing fails the target stays as
// it was and Result.Error holds the message.
TExportResult ExportMarkedEntries(const TBibData &Source, const QString &Target,
                                  const TExportOptions &Options);

// The tool tip of "Include meta infos".
QString IncludeMetaHint();

// "%u entries exported to", line break, the target; then the macro conflicts, if any.
QString ExportReport(const TExportResult &Result, const QString &Target);

// The PDF documents of the marked entries of Source, in file order, copied into Folder.
struct TPdfExportResult
{
    unsigned Copied = 0; // documents actually copied
    ECopyError Error;    // the copy that stopped the run; copies made before stay
};
TPdfExportResult CopyMarkedPdfs(const TBibData &Source, const QString &Folder, const TPdfFolders &Folders);

// Line break, "%u PDF files copied to", line break, the folder: added to the export report.
QString PdfExportReport(unsigned Copied, const QString &Folder);

// Where the folder chooser for the PDF copies starts: the local PDF folder when it is set,
// else the folder of the export file.
QString PdfExportStartFolder(const QString &PdfLocal, const QString &ExportFile);
