#include "bibdata/JournalList.h"

#include "bibdata/SafeSave.h"
#include "bibdata/TexText.h"
#include "bibdata/TextCompare.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QStringEncoder>

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace {

const QChar Quote = QLatin1Char('"');
const QChar Semicolon = QLatin1Char(';');

QString TrimRight(const QString &s)
{
    qsizetype e = s.size();
    while (e > 0 && s.at(e - 1).unicode() <= 32)
        --e;
    return e == s.size() ? s : s.left(e);
}

// A text that begins with a double quote gives what stands between it and the next lone double
// quote ("" inside stands for one); anything after the closing quote is dropped. Without a closing
// quote, or with an empty quoted part in a text that does not end with a quote, the text stays.
QString DeQuote(const QString &s)
{
    if (!s.startsWith(Quote))
        return s;
    QString out;
    const qsizetype n = s.size();
    for (qsizetype i = 1; i < n; ++i) {
        if (s.at(i) != Quote) {
            out += s.at(i);
            continue;
        }
        if (i + 1 < n && s.at(i + 1) == Quote) {
            out += Quote;
            ++i;
            continue;
        }
        if (i == 1 && !s.endsWith(Quote))
            return s;
        return out;
    }
    return s;
}

// Takes one text field from line at pos and moves pos past it and its ";".
QString TakeText(const QString &line, qsizetype &pos)
{
    const qsizetype n = line.size();
    while (pos < n && line.at(pos).unicode() <= 32)
        ++pos;
    const qsizetype start = pos;
    qsizetype end = start;
    if (start < n && line.at(start) == Quote) {
        bool inside = false;
        for (; end < n; ++end) {
            const QChar c = line.at(end);
            if (c == Quote)
                inside = !inside;
            else if (c == Semicolon && !inside)
                break;
        }
    } else {
        end = line.indexOf(Semicolon, start);
        if (end < 0)
            end = n;
    }
    pos = end < n ? end + 1 : n;
    QString field = line.mid(start, end - start);
    if (!field.startsWith(Quote))
        return field;
    return field.size() <= 2 ? QString() : DeQuote(TrimRight(field));
}

// Takes one number field; anything that is not a decimal integer gives 0.
qint32 TakeNumber(const QString &line, qsizetype &pos)
{
    const qsizetype n = line.size();
    qsizetype end = line.indexOf(Semicolon, pos);
    if (end < 0)
        end = n;
    const QString field = lorvex::TrimCtl(line.mid(pos, end - pos));
    pos = end < n ? end + 1 : n;
    bool ok = false;
    const int value = field.toInt(&ok, 10);
    return ok ? value : 0;
}

// A line break inside a name would split the journal into two lines of the file.
QString OneLine(QString s)
{
    s.replace(QLatin1String("\r\n"), QLatin1String(" "));
    s.replace(QLatin1Char('\r'), QLatin1Char(' '));
    s.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return s;
}

QString Quoted(const QString &s)
{
    if (s.isEmpty())
        return s;
    QString q = OneLine(s);
    q.replace(Quote, QLatin1String("\"\""));
    return Quote + q + Quote;
}

// The abbreviation stands bare; one that could not be read back bare (";", a quote, or a leading
// blank) is quoted instead, which reads back the same.
QString AbbrevField(const QString &s)
{
    if (s.contains(Semicolon) || s.contains(Quote) || (!s.isEmpty() && s.at(0).unicode() <= 32))
        return Quoted(s);
    return OneLine(s);
}

QString Number(qint32 n)
{
    return n > 0 ? QString::number(n) : QString();
}

QString DecodeFile(const QByteArray &data, TBibEncoding &Encoding)
{
    QByteArrayView view(data);
    if (view.startsWith("\xEF\xBB\xBF"))
        view = view.sliced(3);
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(view);
    if (!utf8.hasError()) {
        Encoding = TBibEncoding::Utf8;
        return text;
    }
    Encoding = TBibEncoding::Windows1252;
    QStringDecoder ansi("windows-1252");
    return ansi.isValid() ? ansi.decode(view) : QString::fromLatin1(view);
}

QByteArray EncodeFile(const QString &text, TBibEncoding &Encoding)
{
    if (Encoding == TBibEncoding::Windows1252) {
        QStringEncoder ansi("windows-1252");
        if (ansi.isValid()) {
            QByteArray data = ansi.encode(text);
            if (!ansi.hasError())
                return data;
        }
        // Characters the old code page cannot hold: UTF-8 keeps them all.
        Encoding = TBibEncoding::Utf8;
    }
    return text.toUtf8();
}

QString Tr(const char *text)
{
    return QCoreApplication::translate("TJournalList", text);
}

} // namespace

// --- TJournalItem

TJournalItem::TJournalItem(const QString &s)
{
    qsizetype pos = 0;
    Long = TakeText(s, pos);
    Short = TakeText(s, pos);
    Abbrev = TakeText(s, pos);
    // Lists of older versions hold three-letter abbreviations unfilled; keys, folder names and
    // the key mask rely on four characters, as the journal dialog stores new ones.
    if (Abbrev.size() == 3 && std::all_of(Abbrev.begin(), Abbrev.end(),
                                          [](QChar c) { return c.isLetterOrNumber() && c.unicode() < 128; }))
        Abbrev += QLatin1Char('_');
    ArtLink = TakeText(s, pos);
    JournalLink = TakeText(s, pos);
    TitLine = TakeNumber(s, pos);
    AutLine = TakeNumber(s, pos);
}

TJournalItem TJournalItem::FromLine(const QString &s)
{
    return TJournalItem(s);
}

QString TJournalItem::ToLine() const
{
    return Quoted(Long) + Semicolon + Quoted(Short) + Semicolon + AbbrevField(Abbrev) + Semicolon +
           Quoted(ArtLink) + Semicolon + Quoted(JournalLink) + Semicolon + Number(TitLine) + Semicolon +
           Number(AutLine);
}

void TJournalItem::WriteToFile(QTextStream &Stream) const
{
    Stream << ToLine() << QLatin1String("\r\n");
}

// --- TJournalList

const TJournalItem &TJournalList::GetJournal(int Index) const
{
    if (Index < 0 || Index >= Count())
        return EmptyItem;
    return *FItems[size_t(Index)];
}

TJournalItem *TJournalList::Journal(int Index)
{
    if (Index < 0 || Index >= Count())
        return nullptr;
    return FItems[size_t(Index)].get();
}

void TJournalList::Add(const TJournalItem &Item)
{
    FItems.push_back(std::make_unique<TJournalItem>(Item));
}

void TJournalList::Insert(int Index, const TJournalItem &Item)
{
    Index = qBound(0, Index, Count());
    FItems.insert(FItems.begin() + Index, std::make_unique<TJournalItem>(Item));
}

void TJournalList::Delete(int Index)
{
    if (Index >= 0 && Index < Count())
        FItems.erase(FItems.begin() + Index);
}

void TJournalList::Assign(const TJournalList &Source)
{
    if (&Source == this)
        return;
    std::vector<std::unique_ptr<TJournalItem>> items;
    items.reserve(Source.FItems.size());
    for (const auto &item : Source.FItems)
        items.push_back(std::make_unique<TJournalItem>(*item));
    FItems = std::move(items);
    FEncoding = Source.FEncoding;
}

bool TJournalList::LoadFromFile(const QString &JListName)
{
    FLastError.clear();
    QFile file(JListName);
    if (QFileInfo(JListName).isDir() || !file.open(QIODevice::ReadOnly)) {
        FLastError = QFileInfo::exists(JListName) ? file.errorString() : Tr("File not found");
        return false;
    }
    const QByteArray data = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        FLastError = file.errorString();
        return false;
    }
    TBibEncoding encoding = TBibEncoding::Utf8;
    const QString text = DecodeFile(data, encoding);

    std::vector<std::unique_ptr<TJournalItem>> items;
    const qsizetype n = text.size();
    qsizetype pos = 0;
    while (pos < n) {
        // A line ends at CR LF, LF or CR; the last line needs no line end.
        qsizetype end = pos;
        while (end < n && text.at(end) != QLatin1Char('\n') && text.at(end) != QLatin1Char('\r'))
            ++end;
        items.push_back(std::make_unique<TJournalItem>(text.mid(pos, end - pos)));
        if (end < n && text.at(end) == QLatin1Char('\r') && end + 1 < n &&
            text.at(end + 1) == QLatin1Char('\n'))
            ++end;
        pos = end + 1;
    }
    FItems = std::move(items);
    FEncoding = encoding;
    return true;
}

bool TJournalList::SaveToFile(const QString &JListName)
{
    FLastError.clear();
    QString text;
    for (const auto &item : FItems)
        text += item->ToLine() + QLatin1String("\r\n");
    TBibEncoding encoding = FEncoding;
    const QByteArray data = EncodeFile(text, encoding);

    if (!lorvex::SaveWhole(JListName, data, FLastError))
        return false;
    FEncoding = encoding;
    return true;
}

namespace {

// The first journal whose name of one kind is s, ignoring case; -1 when none.
int findBy(const std::vector<std::unique_ptr<TJournalItem>> &items, QString TJournalItem::*name,
           const QString &s)
{
    for (size_t i = 0; i < items.size(); ++i)
        if (lorvex::SameText((*items[i]).*name, s))
            return int(i);
    return -1;
}

} // namespace

int TJournalList::FindAbbrev(const QString &s) const
{
    return findBy(FItems, &TJournalItem::Abbrev, s);
}

int TJournalList::FindLongName(const QString &s) const
{
    return findBy(FItems, &TJournalItem::Long, s);
}

int TJournalList::FindShortName(const QString &s) const
{
    return findBy(FItems, &TJournalItem::Short, s);
}

int TJournalList::Find(const QString &s) const
{
    const int i = FindLongName(s);
    return i >= 0 ? i : FindShortName(s);
}

int SoundSimilarity(const QString &a, const QString &b, int n)
{
    if (n <= 0)
        return 0;
    const qsizetype len = std::min({qsizetype(n), a.size(), b.size()});
    qint64 same = 0;
    for (qsizetype i = 0; i < len; ++i)
        if (a.at(i) == b.at(i))
            ++same;
    // 100 * same / n, rounded to the nearest integer and a half to the even one.
    const qint64 num = 100 * same;
    qint64 q = num / n;
    const qint64 twice = 2 * (num % n);
    if (twice > n || (twice == n && q % 2 != 0))
        ++q;
    return int(q);
}

void TJournalList::FindSimilar(const QString &s, int &Index, int &Rating) const
{
    Index = -1;
    Rating = 0;
    const int n = int(std::min<qsizetype>(s.size(), std::numeric_limits<int>::max()));
    if (n == 0)
        return;
    const QString code = SoundCode(s, n);
    const auto near = [n](const QString &name) { return std::abs(qint64(name.size()) - n) <= 5; };
    for (int i = 0; i < Count(); ++i) {
        const TJournalItem &j = *FItems[size_t(i)];
        int rating = -1;
        if (near(j.Short))
            rating = SoundSimilarity(code, SoundCode(j.Short, n), n);
        if (near(j.Long))
            rating = std::max(rating, SoundSimilarity(code, SoundCode(j.Long, n), n));
        if (rating > Rating) {
            Rating = rating;
            Index = i;
        }
    }
}
