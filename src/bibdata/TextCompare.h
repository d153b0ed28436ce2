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

// ContainsText and SameText prepared for one part held against many texts (a filter run over
// every entry): the part is case-folded once, and each text is folded as it is scanned, without
// copies.
class TTextFinder
{
public:
    explicit TTextFinder(QStringView part);
    // ContainsText(text, part)
    bool In(QStringView text) const;
    // SameText(text, part)
    bool Equals(QStringView text) const;

private:
    QString FPart;
    QString FFolded;      // FPart folded one UTF-16 unit at a time
    bool FBmpOnly = true; // FPart has no surrogates: unit-wise folding then equals Qt's rule
};

// The case-folded form used as a hash key for case-insensitive look-ups.
QString FoldCase(const QString &s);

// Locale-aware, case-insensitive order: <0, 0 or >0.
int CompareText(const QString &a, const QString &b);

// Key of `s` in the order of CompareText: comparing two keys gives the same result as comparing
// the texts, much faster when one text takes part in many comparisons (sorting).
QCollatorSortKey TextSortKey(const QString &s);

// Trims leading and trailing characters with codes up to 32 (tabs, line breaks, blanks, controls).
QString TrimCtl(const QString &s);

// The leading run of ASCII letters and digits of the text trimmed by TrimCtl ("12A-x" gives
// "12A"): what volume and page numbers keep in keys, PDF names and article addresses.
QString LeadingAlnum(const QString &Text);

} // namespace lorvex
