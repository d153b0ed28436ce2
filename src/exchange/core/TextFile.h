#pragma once

#include <QString>
#include <QStringList>

// Text files the conversion reads and writes itself: templates, replacement lists and
// converted documents.
namespace lorvex::textfile {

enum class TReadResult
{
    Ok,
    Missing, // no such file: callers keep what they have
    Failed   // the file exists but could not be read; Error says why
};

// Reads a whole text file: UTF-8 when the bytes are valid UTF-8 (a byte order mark is
// dropped), else Windows-1252, as bibliographies are read.
TReadResult Read(const QString &FileName, QString &Text, QString &Error);

// Splits text into lines at CR LF, LF or a lone CR; a final line end gives no empty line.
QStringList SplitLines(const QString &Text);

// Writes Text as UTF-8 through a temporary file that then replaces FileName, so an
// existing file is never left half-written. Line ends must already be in Text.
bool Write(const QString &FileName, const QString &Text, QString &Error);

} // namespace lorvex::textfile
