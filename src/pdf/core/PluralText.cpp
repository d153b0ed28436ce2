/*
 * Chooses the wording for a count and puts the number in by text replacement, not printf, so other
 * "%" signs in the format stay as they are.
 */
#include "pdf/core/PluralText.h"

QString FormatCount(const QString &Format, unsigned Count)
{
    QString text = Format;
    const qsizetype at = text.indexOf(QLatin1String("%u"));
    if (at >= 0)
        text.replace(at, 2, QString::number(Count));
    return text;
}

QString PluralText(const QString &NoneText, const QString &OneText, const QString &ManyFormat, unsigned Count)
{
    if (Count == 1)
        return OneText;
    if (Count == 0 && !NoneText.isEmpty())
        return NoneText;
    return FormatCount(ManyFormat, Count);
}
