#pragma once

#include "bibdata/BibTypes.h"
#include "pdf/core/FileCopy.h"

#include <QString>

class TBibItem;

// The three base folders of the settings, searched in this order.
struct TPdfFolders
{
    QString Root;     // the shared repository (read only)
    QString Download; // downloads and newly attached files
    QString Local;    // the user's own folder
};

// The kind folder below a base folder: Base, "Journals" for articles or "Other" for every
// other type, each followed by a "/". Empty for an empty base: an unset folder setting must
// not turn into a folder at the top of the disk.
QString PdfFolder(const QString &Base, bool IsOther);
inline bool IsOtherKind(TEntryType Type)
{
    return Type != etArticle;
}

// The path inside a file reference ("name:path:PDF"): the text between the first and the last
// ":", "/" read as "\" and doubled backslashes as one, then written with "/" as this system's
// delimiter. False when the text is no PDF reference (its last ":" is not followed by "PDF",
// in any letter case); Path is then empty.
bool PdfReferencePath(const QString &Reference, QString &Path);

// A reference path that names a full path (it started with a delimiter or holds a drive ":").
bool IsAbsolutePdfPath(const QString &Path);

// The full path an entry's PDF reference stands for (the file need not exist), looked up in
// the repository, then the download folder, else taken below the local folder. Reference
// empty: the entry's "file" field is taken. Empty when there is no reference at all. A text
// that is no PDF reference comes back unchanged with IsPdfReference false, so the caller can
// say "No PDF file specified:".
QString ResolvePdfPath(const QString &Reference, const TBibItem &Entry, const TPdfFolders &Folders,
                       bool *IsPdfReference = nullptr);
QString ResolvePdfPath(const QString &Reference, TEntryType Type, const TPdfFolders &Folders,
                       bool *IsPdfReference = nullptr);

// Copies the PDF an entry's reference names into TargetFolder. A relative reference keeps its
// sub-folders below the kind folder (PRL/0012-000123.pdf lands in TargetFolder/PRL/); a full
// path is copied under its file name. True only when a document was copied. Nothing is copied
// (false) for no PDF reference, a missing document, a document lying in the very kind folder
// chosen as target, a relative path that would lead out of TargetFolder ("..") or a folder
// that cannot be made. A failed copy gives false with Error set.
bool CopyEntryPdf(TEntryType Type, const QString &Reference, const QString &TargetFolder,
                  const TPdfFolders &Folders, ECopyError &Error);
