/*
 * Turns the PDF reference text of an entry into a path on disk, and copies the document it names
 * into another folder. PdfReferencePath cuts the path out of the text; an absolute path is used as
 * it stands, while baseFor picks the folder for a relative one by asking the disk. Resolving and
 * copying go through the same steps, so both mean the same document. No state is kept: the base
 * folders come in with each call.
 */
#include "pdf/core/PdfFiles.h"

#include "bibdata/BibItem.h"

#include <QDir>
#include <QFileInfo>

namespace {

QString withDelimiter(const QString &Folder)
{
    return Folder.endsWith(QLatin1Char('/')) ? Folder : Folder + QLatin1Char('/');
}

bool sameFolder(const QString &A, const QString &B)
{
    const QString a = QDir::cleanPath(QDir(A).absolutePath());
    const QString b = QDir::cleanPath(QDir(B).absolutePath());
    if (a == b)
        return true;
    // Following symbolic links finds one folder under two names. The canonical path of a missing
    // folder is empty, so without the isEmpty test two missing folders would count as the same.
    const QString ca = QFileInfo(a).canonicalFilePath();
    return !ca.isEmpty() && ca == QFileInfo(b).canonicalFilePath();
}

// The base kind folder in which a relative reference path exists, else the local one.
QString baseFor(const QString &Path, TEntryType Type, const TPdfFolders &Folders)
{
    const bool other = IsOtherKind(Type);
    for (const QString *base : {&Folders.Root, &Folders.Download}) {
        const QString folder = PdfFolder(*base, other);
        if (!folder.isEmpty() && QFileInfo::exists(folder + Path))
            return folder;
    }
    return PdfFolder(Folders.Local, other);
}

} // namespace

QString PdfFolder(const QString &Base, bool IsOther)
{
    if (Base.isEmpty())
        return QString();
    return withDelimiter(Base) + (IsOther ? QStringLiteral("Other/") : QStringLiteral("Journals/"));
}

bool PdfReferencePath(const QString &Reference, QString &Path)
{
    Path.clear();
    // Cutting at the first and the last ":" keeps a drive's colon in the path: "name:C:\x.pdf:PDF"
    // gives "C:/x.pdf". Only the three characters behind the last ":" are compared, so more text
    // may follow them.
    const qsizetype last = Reference.lastIndexOf(QLatin1Char(':'));
    if (last < 0 ||
        QStringView(Reference).mid(last + 1, 3).compare(QLatin1String("PDF"), Qt::CaseInsensitive) != 0)
        return false;
    const QStringView front = QStringView(Reference).left(last);
    const qsizetype first = front.indexOf(QLatin1Char(':'));
    if (first < 0)
        return true; // a display name only
    QString path = front.mid(first + 1).toString();
    path.replace(QLatin1Char('/'), QLatin1Char('\\'));
    // "/" was turned into "\" before this, so doubled slashes shrink too: "a//b" ends as "a/b".
    path.replace(QLatin1String("\\\\"), QLatin1String("\\"));
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    Path = path;
    return true;
}

bool IsAbsolutePdfPath(const QString &Path)
{
    return Path.startsWith(QLatin1Char('/')) || Path.contains(QLatin1Char(':'));
}

QString ResolvePdfPath(const QString &Reference, TEntryType Type, const TPdfFolders &Folders,
                       bool *IsPdfReference)
{
    // Set before the first return, so an empty reference gives an empty path with true, and only a
    // text of another form gives false.
    if (IsPdfReference)
        *IsPdfReference = true;
    if (Reference.isEmpty())
        return QString();
    QString path;
    if (!PdfReferencePath(Reference, path)) {
        if (IsPdfReference)
            *IsPdfReference = false;
        return Reference;
    }
    if (IsAbsolutePdfPath(path))
        return path;
    return baseFor(path, Type, Folders) + path;
}

QString ResolvePdfPath(const QString &Reference, const TBibItem &Entry, const TPdfFolders &Folders,
                       bool *IsPdfReference)
{
    const QString reference = Reference.isEmpty() ? Entry.GetField(QStringLiteral("file")) : Reference;
    return ResolvePdfPath(reference, Entry.EntryType, Folders, IsPdfReference);
}

bool CopyEntryPdf(TEntryType Type, const QString &Reference, const QString &TargetFolder,
                  const TPdfFolders &Folders, ECopyError &Error)
{
    // Cleared first, so that a refusal below leaves Error unset.
    Error = ECopyError();
    QString path;
    if (!PdfReferencePath(Reference, path) || path.isEmpty() || TargetFolder.isEmpty())
        return false;
    const QString target = withDelimiter(TargetFolder);
    if (IsAbsolutePdfPath(path)) {
        const QFileInfo source(path);
        if (!source.isFile())
            return false;
        return CopyFileWithTime(path, target + source.fileName(), Error);
    }

    const QString base = baseFor(path, Type, Folders);
    if (base.isEmpty() || sameFolder(base, target))
        return false;
    const QString source = base + path;
    if (!QFileInfo(source).isFile())
        return false;
    // The reference comes from the file: a path climbing out of the chosen folder must not
    // write elsewhere.
    const QString copy = QDir::cleanPath(target + path);
    // The "/" at the end of the compared folder matters: with target "/a/b" the path "../bc/x.pdf"
    // cleans to "/a/bc/x.pdf", which begins with "/a/b" but not with "/a/b/".
    if (!copy.startsWith(withDelimiter(QDir::cleanPath(target))))
        return false;
    if (!QDir().mkpath(QFileInfo(copy).absolutePath()))
        return false;
    return CopyFileWithTime(source, copy, Error);
}
