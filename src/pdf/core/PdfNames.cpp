/*
 * Builds the volume-page names, journal folder names and safe file names of PDFs by string work
 * alone, without touching the disk. The two name builders share one padding helper, which
 * lengthens a short part and never cuts a long one. SafeFileName stands apart: none of the other
 * functions calls it.
 */
#include "pdf/core/PdfNames.h"

#include "bibdata/TextCompare.h"

namespace {

QString padded(const QString &Text, int Width)
{
    return Text.rightJustified(Width, QLatin1Char('0'));
}

} // namespace

QString MakePdfName(const QString &Volume, const QString &Pages)
{
    return padded(lorvex::LeadingAlnum(Volume), 4) + QLatin1Char('-') +
           padded(lorvex::LeadingAlnum(Pages), 6);
}

QString SearchPdfName(const QString &Volume, const QString &Prefix, int Page)
{
    const QString volume = lorvex::TrimCtl(Volume);
    if (volume.isEmpty())
        return QString();
    const QString prefix = lorvex::TrimCtl(Prefix);
    const QString page = QString::number(Page);
    const QString tail = prefix.isEmpty() ? padded(page, 6) : padded(prefix, 2) + padded(page, 4);
    return padded(volume, 4) + QLatin1Char('-') + tail;
}

QString JournalFolderName(const QString &Key, const QString &Abbrev)
{
    QString dir;
    if (Key.isEmpty()) {
        dir = Abbrev;
    } else {
        // "PRL_-0012-000123" gives "PRL"; a key without a dash is used whole, and "_-1" shrinks to
        // nothing and ends as "xxxx".
        const qsizetype dash = Key.indexOf(QLatin1Char('-'));
        dir = dash < 0 ? Key : Key.left(dash);
        while (dir.endsWith(QLatin1Char('_')))
            dir.chop(1);
    }
    return dir.isEmpty() ? QStringLiteral("xxxx") : dir;
}

QString SafeFileName(QString Name)
{
    for (const QChar c : {QLatin1Char('/'), QLatin1Char('\\'), QLatin1Char(':')})
        Name.replace(c, QLatin1Char('_'));
    if (Name == QLatin1String(".") || Name == QLatin1String(".."))
        Name.replace(QLatin1Char('.'), QLatin1Char('_'));
    return Name;
}
