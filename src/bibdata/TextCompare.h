#pragma once

#include <QCollatorSortKey>
#include <QString>

// The one rule for "ignoring case" used throughout the program, and the one
// locale-aware order. Keep every name/key look-up on these helpers.
namespace lorvex {

// Equal ignoring letter case (Unicode case folding).
bool SameText(const QString &a, const QString &b);

// True when `part` occurs in `text` ignoring letter case by the rule of SameText. An empty part
// occurs nowhere: a search for nothing finds nothing.
bool ContainsText(QStringView text, QStringView part);

// The case-folded form used as a hash key for case-insensitive look-ups.
QString FoldCase(const QString &s);

// Locale-aware, case-insensitive order: <0, 0 or >0.
int CompareText(const QString &a, const QString &b);

// Key of `s` in the order of CompareText: comparing two keys gives the same result as comparing
// the texts, much faster when one text takes part in many comparisons (sorting).
QCollatorSortKey TextSortKey(const QString &s);

// Trims leading and trailing characters with codes up to 32 (tabs, line breaks, blanks, controls).
QString TrimCtl(const QString &s);

} // namespace lorvex
