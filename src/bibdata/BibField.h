#pragma once

#include <QString>

// One field value. The stored text is always normalised: no line breaks and
// no leading or trailing characters with codes up to 32.
//
// A leading "#" marks a bare value (a number, a macro name or a "#"
// concatenation such as jan # "~1"): it is written back without braces and
// without that "#". A braced or quoted value whose own text begins with "#"
// is held with one more "#" in front ("##x" stands for the text "#x"); the
// writer drops that extra "#" and writes the value braced, and macro look-up
// of "##x" yields "#x". A bare text that itself begins with "#" (not valid
// BibTeX) is held as "# " followed by the text, so it stays bare.
class TBibField
{
public:
    TBibField() = default;
    explicit TBibField(const QString &AContents) { SetContents(AContents); }

    const QString &Contents() const { return FContents; }
    void SetContents(const QString &AContents) { FContents = Normalize(AContents); }

    // Folds line breaks and repeated blanks and trims, as every stored value is.
    static QString Normalize(const QString &text);

    // Writes `text` normalised to `out` (room for text.size() characters; it
    // may not overlap `text`) and returns the length written. With
    // `foldQuotes`, each pair of double quotes is read as one quote first.
    static qsizetype NormalizeTo(QStringView text, QChar *out, bool foldQuotes = false);

private:
    // The reader hands over text it has already normalised.
    friend class TBibReader;
    QString FContents;
};
