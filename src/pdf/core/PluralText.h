#pragma once

#include <QString>

// A count in words: OneText for 1, NoneText for 0 (unless NoneText is empty), else
// ManyFormat with "%u" replaced by the count ("No files", "1 file", "%u files").
QString PluralText(const QString &NoneText, const QString &OneText, const QString &ManyFormat,
                   unsigned Count);

// Format with its first "%u" replaced by the count, as the program's count texts are written.
QString FormatCount(const QString &Format, unsigned Count);
