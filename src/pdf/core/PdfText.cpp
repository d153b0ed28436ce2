/*
 * Moves article data between an entry, the PDF dialog's fields and the text of a PDF page, and
 * works out keys and file places from them. TPdfFields is the common carrier: it is loaded from an
 * entry, completed from the converter's lines and stored back. The filling looks for markers and
 * years by simple text patterns and touches only fields that are still empty, so clearing them
 * first makes it run anew. The filing functions compute paths as text; the one question they put
 * to the disk themselves is whether the download folder exists.
 */
#include "pdf/core/PdfText.h"

#include "bibdata/BibItem.h"
#include "bibdata/TextCompare.h"
#include "pdf/core/PdfNames.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace {

const QString kYear = u"year"_s;
const QString kTitle = u"title"_s;
const QString kAuthor = u"author"_s;
const QString kAbstract = u"abstract"_s;
const QString kJournal = u"journal"_s;
const QString kVolume = u"volume"_s;
const QString kPages = u"pages"_s;
const QString kDoi = u"doi"_s;

bool isEmptyField(const QString &Text)
{
    return lorvex::TrimCtl(Text).isEmpty();
}

// The lines the markers are looked for in: all but the last (which holds the converter's page
// break), a text of one line that line. Gives the end of the range, exclusive.
qsizetype searchEnd(const QStringList &Lines)
{
    return Lines.size() <= 1 ? Lines.size() : Lines.size() - 1;
}

// The first searched line holding Marker (letter case ignored): its index and the marker's
// position, or -1.
qsizetype findMarker(const QStringList &Lines, QStringView Marker, qsizetype &Position)
{
    // Position is written only on a hit, so callers must test the returned index before using it.
    const qsizetype end = searchEnd(Lines);
    for (qsizetype i = 0; i < end; ++i) {
        const qsizetype p = Lines.at(i).indexOf(Marker, 0, Qt::CaseInsensitive);
        if (p >= 0) {
            Position = p;
            return i;
        }
    }
    return -1;
}

// A whole decimal number after leading blanks and tabs; 0 for any other text.
int wholeNumber(QStringView Text)
{
    qsizetype i = 0;
    while (i < Text.size() && (Text.at(i) == u' ' || Text.at(i) == u'\t'))
        ++i;
    bool negative = false;
    if (i < Text.size() && (Text.at(i) == u'+' || Text.at(i) == u'-')) {
        negative = Text.at(i) == u'-';
        ++i;
    }
    // At most nine characters may follow the sign, so 999999999 is the largest result and the int
    // cannot overflow.
    if (i == Text.size() || Text.size() - i > 9)
        return 0;
    int value = 0;
    for (; i < Text.size(); ++i) {
        const char16_t c = Text.at(i).unicode();
        if (c < u'0' || c > u'9')
            return 0;
        value = value * 10 + (c - u'0');
    }
    return negative ? -value : value;
}

// Both ends count. The 0 that wholeNumber gives for unusable text lies outside the range, so
// callers need no separate error test.
bool isYear(int Value)
{
    return Value >= 1900 && Value <= 2050;
}

// The year of the page: first at the end of the first line of some length, then at the start
// or the end of any line, then in round brackets. 0 when no candidate is a year.
int findYear(const QStringList &Lines)
{
    if (Lines.isEmpty())
        return 0;
    const qsizetype end = searchEnd(Lines);
    qsizetype first = -1;
    for (qsizetype i = 0; i < end && first < 0; ++i)
        if (Lines.at(i).size() > 5)
            first = i;
    if (first < 0)
        first = Lines.size() - 1;
    // The last five characters must be a blank and the year: a line ending in "B 12, 2004" leaves
    // " 2004", hence 2004. The blank keeps the end of a longer number such as "12004" from
    // counting at this step.
    const QStringView tail = QStringView(Lines.at(first)).right(5);
    if (!tail.isEmpty() && tail.at(0) == u' ') {
        QStringView rest = tail.mid(1);
        const qsizetype comma = rest.indexOf(u',');
        if (comma >= 0)
            rest = rest.left(comma);
        const int year = wholeNumber(rest);
        if (isYear(year))
            return year;
    }

    for (qsizetype i = 0; i < end; ++i) {
        if (Lines.at(i).size() <= 5)
            continue;
        const QString line = lorvex::TrimCtl(Lines.at(i));
        const QStringView text(line);
        const qsizetype blank = text.left(5).indexOf(u' ');
        if (blank >= 0) {
            const int year = wholeNumber(text.left(blank));
            if (isYear(year))
                return year;
        }
        QStringView last = text.right(4);
        const qsizetype lastBlank = last.indexOf(u' ');
        if (lastBlank >= 0)
            last = last.left(lastBlank);
        if (const int year = wholeNumber(last); isYear(year))
            return year;
        // "(2004)" gives the window "2004)" and so 2004, while "(12)" is no year and "(March
        // 2004)" has no ")" within five characters; both move on to the next bracket.
        for (qsizetype open = text.indexOf(u'('); open >= 0; open = text.indexOf(u'(', open + 1)) {
            const QStringView inside = text.mid(open + 1, 5);
            const qsizetype close = inside.indexOf(u')');
            if (close < 0)
                continue;
            if (const int year = wholeNumber(inside.left(close)); isYear(year))
                return year;
        }
    }
    return 0;
}

// Folder with "/" at its end, cleaned; empty stays empty.
QString cleanFolder(const QString &Folder)
{
    if (Folder.isEmpty())
        return QString();
    QString f = QDir::cleanPath(Folder);
    if (!f.endsWith(u'/'))
        f += u'/';
    return f;
}

bool liesIn(const QString &Path, const QString &Folder)
{
    // The "/" that cleanFolder adds makes the match end at a folder border: "/a/pdf" holds
    // "/a/pdf/x.pdf" but not "/a/pdf2/x.pdf".
    const QString folder = cleanFolder(Folder);
    return !folder.isEmpty() && QDir::cleanPath(Path).startsWith(folder);
}

} // namespace

TPdfFields PdfFieldsOf(const TBibItem &Item)
{
    TPdfFields f;
    f.Key = Item.Key();
    f.Journal = Item.GetField(kJournal);
    f.Volume = Item.GetField(kVolume);
    f.Page = Item.GetField(kPages);
    f.Year = Item.GetField(kYear);
    f.Title = Item.GetField(kTitle);
    f.Authors = Item.GetField(kAuthor);
    f.Doi = Item.GetField(kDoi);
    f.Abstract = Item.GetField(kAbstract);
    return f;
}

// Must name the same fields as StorePdfFields writes; the journal is in neither list, though
// PdfFieldsOf reads it.
QStringList PdfDialogFieldNames()
{
    return {kYear, kTitle, kAuthor, kAbstract, kVolume, kPages, kDoi};
}

QString KeyOfLabel(const QString &Label)
{
    QString key = Label;
    key.replace(u' ', u'_');
    return key;
}

void StorePdfFields(const TPdfFields &Fields, TBibItem &Item)
{
    Item.SetKey(KeyOfLabel(Fields.Key));
    Item.SetField(kYear, Fields.Year);
    Item.SetField(kTitle, Fields.Title);
    Item.SetField(kAuthor, Fields.Authors);
    Item.SetField(kAbstract, Fields.Abstract);
    Item.SetField(kVolume, Fields.Volume);
    Item.SetField(kPages, Fields.Page);
    Item.SetField(kDoi, Fields.Doi);
}

QStringList PdfTextLines(const QByteArray &Utf16BigEndian)
{
    const qsizetype units = Utf16BigEndian.size() / 2;
    QString text;
    text.reserve(units);
    for (qsizetype i = 0; i < units; ++i) {
        const auto hi = static_cast<unsigned char>(Utf16BigEndian.at(2 * i));
        const auto lo = static_cast<unsigned char>(Utf16BigEndian.at(2 * i + 1));
        text.append(QChar(char16_t((hi << 8) | lo)));
    }
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    if (text.isEmpty())
        return {};
    QStringList lines = text.split(u'\n');
    for (QString &line : lines)
        if (line.endsWith(u'\r'))
            line.chop(1);
    // The text's last line break ends its last line; it starts no empty one.
    if (lines.size() > 1 && lines.constLast().isEmpty())
        lines.removeLast();
    return lines;
}

QString FirstDigitRun(const QString &Line, qsizetype Position)
{
    auto isDigit = [](QChar c) { return c >= u'0' && c <= u'9'; };
    qsizetype i = qMax<qsizetype>(Position, 0);
    while (i < Line.size() && !isDigit(Line.at(i)))
        ++i;
    const qsizetype start = i;
    while (i < Line.size() && isDigit(Line.at(i)))
        ++i;
    return Line.mid(start, i - start);
}

// Separators are turned into "and" first and the clutter is dropped afterwards. "Smith1,2, Jones3
// and BROWN" becomes "Smith1 and2 and Jones3 and BROWN", without digits "Smith and and Jones and
// BROWN", and after the doubled word is dropped and the capitals are set "Smith and Jones and
// Brown".
QString AuthorsFromText(const QString &Text)
{
    QString s = Text;
    s.replace(",,"_L1, ","_L1, Qt::CaseInsensitive);
    // ", and" only where "and" is a word of its own: ", Anderson" keeps its name.
    static const QRegularExpression commaAnd(u", and(?!\\p{L})"_s, QRegularExpression::CaseInsensitiveOption);
    s.replace(commaAnd, u","_s);
    s.replace(u","_s, u" and"_s);
    s.replace(u";"_s, u" and"_s);

    // Letters of every script stay (with the accents written after them); digits, punctuation
    // and the small raised letters that mark affiliations go.
    QString kept;
    kept.reserve(s.size());
    // Whole code points are tested, because a letter outside the 16-bit range is two QChars,
    // neither of which is a letter by itself.
    for (const char32_t c : s.toUcs4()) {
        const QChar::Category cat = QChar::category(c);
        const bool letter = QChar::isLetter(c) && cat != QChar::Letter_Modifier;
        const bool accent = cat == QChar::Mark_NonSpacing || cat == QChar::Mark_SpacingCombining;
        if (c == U' ' || c == U'-' || c == U'.' || letter || accent)
            kept.append(QStringView(QChar::fromUcs4(c)));
    }
    // Lower case first, so that the last loop can set the capitals alone: "SMITH" ends as "Smith".
    // Composing joins a letter and its following accent into one character where one exists.
    kept = lorvex::TrimCtl(kept.normalized(QString::NormalizationForm_C).toLower());
    // The dropped characters leave blanks behind that would double the ones between names.
    // A comma between affiliation marks ("Smith1,2,") leaves an "and" without a name behind.
    QStringList words;
    for (const QString &word : kept.split(u' ', Qt::SkipEmptyParts)) {
        if (word == "and"_L1 && (words.isEmpty() || words.constLast() == "and"_L1))
            continue;
        words << word;
    }
    while (!words.isEmpty() && words.constLast() == "and"_L1)
        words.removeLast();
    kept = words.join(u' ');

    // A word starts at the beginning, after a blank or after a full stop, so "j.r. smith" becomes
    // "J.R. Smith". "and" stays lower only when the text ends or a blank follows; "anderson" gets
    // its capital.
    for (qsizetype i = 0; i < kept.size(); ++i) {
        if (i > 0 && kept.at(i - 1) != u' ' && kept.at(i - 1) != u'.')
            continue;
        const bool andWord =
            QStringView(kept).mid(i, 3) == u"and" && (i + 3 == kept.size() || kept.at(i + 3) == u' ');
        if (!andWord)
            kept[i] = kept.at(i).toUpper();
    }
    return kept;
}

QString JoinLines(const QString &Text)
{
    QString out;
    out.reserve(Text.size());
    // Remembers the last character read, kept or not, so CR LF gives one blank while LF LF gives
    // two. A tab is below 32 and no line break, so it vanishes without a blank.
    QChar previous;
    for (const QChar c : Text) {
        if (c.unicode() >= 32)
            out.append(c);
        else if (c == u'\r' || (c == u'\n' && previous != u'\r'))
            out.append(u' ');
        previous = c;
    }
    return out;
}

// Works field by field, and a field already holding text is left alone. Volume, page and DOI come
// from the first searched line that holds their marker, even if nothing usable follows it there;
// the field then stays empty.
void FillFromPdfText(TPdfFields &Fields, const QStringList &Lines, int TitLine, int AutLine)
{
    bool anyText = false;
    for (const QString &line : Lines)
        anyText = anyText || !isEmptyField(line);
    if (!anyText)
        return;

    if (isEmptyField(Fields.Title) && TitLine > 0 && Lines.size() >= TitLine)
        Fields.Title = Lines.at(TitLine - 1);
    if (isEmptyField(Fields.Authors) && AutLine > 0 && Lines.size() >= AutLine)
        Fields.Authors = AuthorsFromText(Lines.at(AutLine - 1));

    qsizetype pos = 0;
    if (isEmptyField(Fields.Volume)) {
        const qsizetype line = findMarker(Lines, u"vol.", pos);
        if (line >= 0)
            Fields.Volume = FirstDigitRun(Lines.at(line), pos);
    }
    if (isEmptyField(Fields.Page)) {
        qsizetype line = findMarker(Lines, u"pp.", pos);
        if (line < 0)
            line = findMarker(Lines, u"pages", pos);
        if (line >= 0)
            Fields.Page = FirstDigitRun(Lines.at(line), pos);
    }
    if (isEmptyField(Fields.Year)) {
        if (const int year = findYear(Lines); year > 0)
            Fields.Year = QString::number(year);
    }
    if (isEmptyField(Fields.Doi)) {
        const qsizetype line = findMarker(Lines, u"doi:", pos);
        if (line >= 0) {
            // Past the four characters of "doi:", everything up to the first blank or control
            // character is taken: "doi:10.1/x y" gives "10.1/x".
            QString doi = lorvex::TrimCtl(Lines.at(line).mid(pos + 4));
            qsizetype blank = 0;
            while (blank < doi.size() && doi.at(blank).unicode() > 32)
                ++blank;
            doi.truncate(blank);
            if (!doi.isEmpty())
                Fields.Doi = doi;
        }
    }
}

// Volume, page, key and journal stay, so a following FillFromPdfText takes the volume and page
// from the text only where they are empty.
void ClearRebuiltFields(TPdfFields &Fields)
{
    Fields.Title.clear();
    Fields.Authors.clear();
    Fields.Abstract.clear();
    Fields.Year.clear();
    Fields.Doi.clear();
}

QString PdfKeyProposal(const TPdfFields &Fields, const QString &Abbrev)
{
    const QString volume = lorvex::TrimCtl(Fields.Volume);
    const QString page = lorvex::TrimCtl(Fields.Page);
    // Abbreviation "PRL_" with volume 12 and page 123 makes "PRL_0012-000123", which leaves as
    // "PRL_0012000123". With either number missing, the present key label takes its place.
    QString proposal = !volume.isEmpty() && !page.isEmpty() ? Abbrev + MakePdfName(volume, page) : Fields.Key;
    proposal.remove(u'-');
    return proposal;
}

QString PdfKeyMask()
{
    return u"LLLC-0000-AAA000;1;*"_s;
}

QString PdfKeyFromDialog(const QString &Text)
{
    QString key = Text;
    key.remove(u'*');
    return lorvex::TrimCtl(key);
}

TPdfFilingPlan PlanPdfFiling(const QString &PdfPath, const QString &Key, const QString &JournalAbbrev,
                             const TPdfFolders &Folders)
{
    TPdfFilingPlan plan;
    const bool haveDownload = !Folders.Download.isEmpty() && QFileInfo(Folders.Download).isDir();
    plan.Base = PdfFolder(haveDownload ? Folders.Download : Folders.Local, false);
    plan.FolderWord = haveDownload ? u"download"_s : u"local"_s;
    QString journal = JournalAbbrev;
    while (journal.endsWith(u'_'))
        journal.chop(1);
    journal = SafeFileName(lorvex::TrimCtl(journal));
    if (journal.isEmpty())
        journal = u"misc"_s;
    // Without a base the folder stays empty and Target() would be the bare file name, so Base must
    // be checked before the plan is carried out.
    if (!plan.Base.isEmpty())
        plan.Folder = plan.Base + journal + u'/';

    const QString own = QFileInfo(PdfPath).fileName();
    // Only the first dash splits: "PRL_-0012-000123" gives "0012-000123.pdf". A key without a dash
    // is used whole, and "PRL_-" keeps the PDF's own name.
    const qsizetype dash = Key.indexOf(u'-');
    const QString rest = lorvex::TrimCtl(dash < 0 ? Key : Key.mid(dash + 1));
    plan.Name = rest.isEmpty() ? own : SafeFileName(rest) + u".pdf"_s;
    plan.SameName = plan.Name.compare(own, Qt::CaseInsensitive) == 0;
    return plan;
}

QString PdfBaseOf(const QString &PdfPath, const TPdfFolders &Folders)
{
    // The first folder that holds the file wins, which matters when one lies inside another. An
    // empty folder holds nothing.
    for (const QString *base : {&Folders.Root, &Folders.Download, &Folders.Local}) {
        const QString folder = PdfFolder(*base, false);
        if (liesIn(PdfPath, folder))
            return folder;
    }
    return QString();
}

QString PdfFileReference(const QString &PdfPath, const QString &Base)
{
    const QString name = SafeFileName(QFileInfo(PdfPath).fileName());
    QString path = QDir::cleanPath(PdfPath);
    if (liesIn(PdfPath, Base)) {
        // Cutting by the length of the cleaned base fits, because liesIn compared the same cleaned
        // forms: with base "/pdf", "/pdf/PRL/1.pdf" gives "1.pdf:PRL\1.pdf:PDF".
        path = path.mid(cleanFolder(Base).size());
        path.replace(u'/', u'\\');
    }
    return name + u':' + path + u":PDF"_s;
}
