#pragma once

#include <QString>

class TJournalList;

// The rules of the search for a new article's PDF that need no window: the key proposed for
// the article, the names of downloaded files and what a PDF's file name tells of its article.

// A journal abbreviation as it stands in keys: padded on the right with "_" to 4 characters.
QString PaddedAbbrev(const QString &Abbrev);

// The abbreviation as the name of the journal's folder below "Journals": without trailing "_",
// and with the delimiters (and a lone "." or "..") made harmless, so that a journal list entry
// can never point a search or a download outside the PDF folders.
QString AbbrevFolderName(const QString &Abbrev);

// The key proposed for a new article: the padded abbreviation, "-", then SearchPdfName of
// volume, prefix and start page ("JRN_", "12", "A", 123 give "JRN_-0012-0A0123").
QString NewArticleKey(const QString &Abbrev, const QString &Volume, const QString &Prefix, int StartPage);

// The file name a download by DOI is stored under: "DOI-", the trimmed DOI with control
// characters and the characters no file name may hold (\"*/:<>?\\|) replaced by "-", ".pdf".
// "10.1000/xyz:1" gives "DOI-10.1000-xyz-1.pdf". Empty for an empty DOI.
QString DoiFileName(const QString &Doi);

// What the name of a PDF file chosen from disk tells of its article.
struct TPdfNameReading
{
    QString Abbrev;    // the abbreviation looked up (the folder's name for a name starting with a digit)
    int Journal = -1;  // position in the journal list; -1 when no journal has the abbreviation
    QString Volume;    // empty when it is 0 or no number
    QString Prefix;    // empty for none
    QString StartPage; // empty when it is 0 or no number
    QString Key;       // the proposed key; empty for an unknown journal
};

// Reads a file name made by the search back into journal, volume, prefix and start page. A name
// starting with a digit ("0012-0A0123.pdf") lies in its journal's folder, whose name is the
// abbreviation (padded with "_" to 4); any other name starts with the abbreviation and a "-"
// ("JRN_-0012-000123.pdf"). Then come the volume and a "-", an optional prefix (two characters
// starting with a letter, or a letter behind a "0") and the start page up to the extension. For
// an unknown journal only Abbrev is set.
TPdfNameReading ReadPdfFileName(const QString &FilePath, const TJournalList &Journals);
