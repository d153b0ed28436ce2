/*
 * Builds the names under which a new article's PDF is looked for or stored, and reads such a file
 * name back into its parts. NewArticleKey goes from abbreviation and numbers to a key;
 * ReadPdfFileName goes the other way and ends by calling NewArticleKey itself, so both give the
 * same form of key. The functions keep no state; the journal list is handed in by the caller.
 */
#include "pdf/core/NewArticleSearch.h"

#include "bibdata/JournalList.h"
#include "bibdata/TextCompare.h"
#include "pdf/core/PdfNames.h"

#include <QDir>
#include <QFileInfo>

namespace {

bool isAsciiLetter(QChar c)
{
    return (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ||
           (c >= QLatin1Char('a') && c <= QLatin1Char('z'));
}

// The value of a text made of ASCII digits only, as a decimal text without leading zeros; empty
// for 0, for anything else than digits and for a number too large to be one.
QString positiveNumber(const QString &Text)
{
    // Nine digits always fit an int, so toInt cannot overflow; a longer text counts as no number,
    // even when it is mostly leading zeros.
    if (Text.isEmpty() || Text.size() > 9)
        return QString();
    for (const QChar c : Text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return QString();
    const int value = Text.toInt();
    return value > 0 ? QString::number(value) : QString();
}

} // namespace

QString PaddedAbbrev(const QString &Abbrev)
{
    return Abbrev.leftJustified(4, QLatin1Char('_'));
}

QString AbbrevFolderName(const QString &Abbrev)
{
    QString name = Abbrev;
    while (name.endsWith(QLatin1Char('_')))
        name.chop(1);
    return SafeFileName(name);
}

QString NewArticleKey(const QString &Abbrev, const QString &Volume, const QString &Prefix, int StartPage)
{
    return PaddedAbbrev(Abbrev) + QLatin1Char('-') + SearchPdfName(Volume, Prefix, StartPage);
}

QString DoiFileName(const QString &Doi)
{
    QString name = lorvex::TrimCtl(Doi);
    if (name.isEmpty())
        return QString();
    static const QString forbidden = QStringLiteral("\"*/:<>?\\|");
    for (QChar &c : name)
        if (c.unicode() < 32 || forbidden.contains(c))
            c = QLatin1Char('-');
    return QStringLiteral("DOI-") + name + QStringLiteral(".pdf");
}

TPdfNameReading ReadPdfFileName(const QString &FilePath, const TJournalList &Journals)
{
    TPdfNameReading result;
    const QFileInfo file(FilePath);
    const QString name = file.fileName();
    QString rest;
    if (!name.isEmpty() && name.at(0).isDigit()) {
        result.Abbrev = PaddedAbbrev(file.absoluteDir().dirName());
        rest = name;
    } else {
        const qsizetype dash = name.indexOf(QLatin1Char('-'));
        result.Abbrev = dash < 0 ? name : name.left(dash);
        rest = dash < 0 ? QString() : name.mid(dash + 1);
    }
    result.Journal = Journals.FindAbbrev(result.Abbrev);
    if (result.Journal < 0)
        return result;

    const qsizetype dash = rest.indexOf(QLatin1Char('-'));
    result.Volume = positiveNumber(dash < 0 ? rest : rest.left(dash));
    rest = dash < 0 ? QString() : rest.mid(dash + 1);
    // The size test keeps at(1) in range. In "0A0123.pdf" the second character is the letter, so
    // the prefix is "A" and "0123.pdf" is left, which gives start page "123"; "000123.pdf" has no
    // letter there and stays whole.
    if (rest.size() > 2) {
        if (isAsciiLetter(rest.at(0))) {
            result.Prefix = rest.left(2);
            rest.remove(0, 2);
        } else if (rest.at(1).isLetter()) {
            result.Prefix = rest.at(1);
            rest.remove(0, 2);
        }
    }
    const qsizetype dot = rest.lastIndexOf(QLatin1Char('.'));
    result.StartPage = positiveNumber(dot < 0 ? rest : rest.left(dot));
    // The abbreviation comes from the journal list, not from the file name, so the key follows the
    // list's spelling. An empty start page becomes 0 here.
    result.Key = NewArticleKey(Journals.GetJournal(result.Journal).Abbrev, result.Volume, result.Prefix,
                               result.StartPage.toInt());
    return result;
}
