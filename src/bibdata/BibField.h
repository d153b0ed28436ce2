#pragma once

#include <QString>

// One field value. The stored text is always normalised: no line breaks and
// no leading or trailing characters with codes up to 32.
class TBibField
{
public:
    TBibField() = default;
    explicit TBibField(const QString &AContents) { SetContents(AContents); }

    const QString &Contents() const { return FContents; }
    void SetContents(const QString &AContents) { FContents = Normalize(AContents); }

    // Folds line breaks and repeated blanks and trims, as every stored value is.
    static QString Normalize(const QString &text);

private:
    QString FContents;
};
