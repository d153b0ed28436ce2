#pragma once

// Article data from the text of a PDF's first page, without widgets: the dialog's fields as
// plain texts, the heuristics that fill them, the key the dialog proposes, and where the PDF of
// a new article is filed under the name its key implies.

#include "pdf/core/PdfFiles.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

class TBibItem;

// The fields of the "Retrieve article data from PDF" dialog.
struct TPdfFields
{
    QString Key; // the key label; empty until a key is chosen
    QString Journal;
    QString Volume;
    QString Page;
    QString Year;
    QString Title;
    QString Authors;
    QString Doi;
    QString Abstract;

    bool operator==(const TPdfFields &) const = default;
};

// The dialog's fields from an entry: key, journal, volume, pages, year, title, author, DOI
// and abstract.
TPdfFields PdfFieldsOf(const TBibItem &Item);
// Writes the dialog back: the key label with every blank made "_", then year, title, author,
// abstract, volume, pages and doi (an empty one removes the field).
void StorePdfFields(const TPdfFields &Fields, TBibItem &Item);
// The fields the dialog writes back, as StorePdfFields names them.
QStringList PdfDialogFieldNames();
// The key a key label stands for: every blank replaced by "_".
QString KeyOfLabel(const QString &Label);

// The converter's output (UTF-16, big-endian) as lines: a leading byte order mark dropped, an
// odd last byte ignored, lines split at LF (a CR before it dropped). No output gives no line.
QStringList PdfTextLines(const QByteArray &Utf16BigEndian);

// From Position on, the characters that are no ASCII digit are skipped and the run of digits
// that follows is taken; empty when there is none.
QString FirstDigitRun(const QString &Line, qsizetype Position);

// An author line of the PDF text in the form of an author field: "," and ";" between names
// become " and ", digits, commas and affiliation marks are dropped, every name is capitalised,
// and the word "and" between names stays lower case. Letters of every script are kept.
QString AuthorsFromText(const QString &Text);

// Selected text as one paragraph: a CR, or an LF that follows no CR, becomes a blank; other
// control characters are dropped.
QString JoinLines(const QString &Text);

// Fills the fields that are still empty from the page's lines: title and authors from the
// journal's line numbers (from 1; 0: unknown), volume after "vol.", page after "pp." or
// "pages", a year from 1900 to 2050, the DOI after "doi:". No lines: nothing changes.
void FillFromPdfText(TPdfFields &Fields, const QStringList &Lines, int TitLine, int AutLine);
// What "Rebuild all fields" empties before filling again: title, authors, abstract, year, DOI.
void ClearRebuiltFields(TPdfFields &Fields);

// The key the dialog proposes for a new article: the journal's abbreviation followed by the
// PDF name of volume and page when both are given, else the key label; every "-" removed (the
// key mask puts its own in).
QString PdfKeyProposal(const TPdfFields &Fields, const QString &Abbrev);
// The mask of that proposal in the key dialog.
QString PdfKeyMask();
// The key dialog's answer as a key label: the mask's unfilled places ("*") removed, trimmed.
QString PdfKeyFromDialog(const QString &Text);

// ---- filing the PDF of a new article

// Where the PDF of a new article goes: into the journal's folder below the download folder
// (the local folder when there is no download folder), named as its key implies.
struct TPdfFilingPlan
{
    QString Base;          // the articles' kind folder the reference is relative to; empty: no folder set
    QString FolderWord;    // "download" or "local", untranslated
    QString Folder;        // Base, the journal's folder and "/"
    QString Name;          // the key after its first "-", and ".pdf"
    bool SameName = false; // the PDF already has that name (letter case ignored)
    QString Target() const { return Folder + Name; }
};
// The plan for the PDF at PdfPath of the article with Key in the journal with JournalAbbrev.
// A key with nothing after a "-" keeps the PDF's own file name; names are made safe as one
// file or folder name, so a key can never lead elsewhere.
TPdfFilingPlan PlanPdfFiling(const QString &PdfPath, const QString &Key, const QString &JournalAbbrev,
                             const TPdfFolders &Folders);

// The articles' kind folder of the repository, the download or the local folder (asked in
// that order) that holds PdfPath; empty when it lies in none of them.
QString PdfBaseOf(const QString &PdfPath, const TPdfFolders &Folders);

// The file reference of a new article: the file name, ":", the path relative to Base with "\"
// between folders (the full path when Base is empty or does not hold it), ":PDF".
QString PdfFileReference(const QString &PdfPath, const QString &Base);
