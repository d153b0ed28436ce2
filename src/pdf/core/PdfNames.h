#pragma once

#include <QString>

// The names the program gives PDF documents and their folders.

// The file name of an article's PDF without ".pdf": the leading run of ASCII letters and digits
// of the trimmed volume, padded with "0" to 4 characters, "-", the same of the pages padded to
// 6 ("12", "123--130" give "0012-000123"). Longer parts stay whole.
QString MakePdfName(const QString &Volume, const QString &Pages);

// The name the article search looks for: empty without a volume; else the volume padded to 4,
// "-", then the trimmed prefix padded to 2 and the page padded to 4 digits, or without a prefix
// the page padded to 6 digits ("12", "A", 123 give "0012-0A0123").
QString SearchPdfName(const QString &Volume, const QString &Prefix, int Page);

// The folder of a journal's articles below "Journals": the key's text before its first "-"
// without trailing "_", the abbreviation when there is no key, "xxxx" when that leaves nothing.
QString JournalFolderName(const QString &Key, const QString &Abbrev);

// A name taken from the bibliography or the journal list, made safe as one file or folder name:
// "/", "\" and ":" become "_" (no delimiter can lead elsewhere, no ":" can break the reference
// it goes into), and "." or ".." become "_" or "__".
QString SafeFileName(QString Name);
