/*
 * Reads conversion templates, fills their placeholders from bibliography entries and keeps the
 * list of word replacements. TTemplate::LoadFromText sorts the lines of a template into sections
 * and sort keys; TTemplateExpander then copies a section line by line and puts field values in
 * place of "$name(prefix,suffix)". A value passes through MeantValue, then Replaced, then
 * optionally WrapValue, in that order. The expander prepares a small index of the replacement
 * words when it is built, so one expander should serve a whole document.
 */
#include "exchange/core/ConvertTemplate.h"

#include "bibdata/BibData.h"
#include "bibdata/BibItem.h"
#include "bibdata/TextCompare.h"
#include "exchange/core/TextFile.h"

namespace {

// The position of a marker here is the index into Sections, so the order must agree with the ts...
// constants.
const QLatin1StringView kSectionMarkers[TemplateSectionCount] = {
    QLatin1StringView("#header"), QLatin1StringView("#begingroup"), QLatin1StringView("#item"),
    QLatin1StringView("#endgroup"), QLatin1StringView("#trailer")};

bool isBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

// A character that may continue a field name: "$year(" names "year", "$yearly(" does not.
bool isNameChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('-');
}

// The buffers back the views, so this object and the template line must both live as long as the
// views are read.
struct TPlaceholderArgs
{
    // Views into the template line, or into the buffers when a doubled quote had to be folded.
    QStringView Prefix;
    QStringView Suffix;
    QString PrefixBuffer;
    QString SuffixBuffer;
};

// Reads one part (prefix or suffix) starting at i; stops at one of the terminators, which is
// left at i. False when the text ends first.
bool readPart(QStringView line, qsizetype &i, QStringView &part, QString &buffer, QStringView terminators)
{
    const qsizetype n = line.size();
    while (i < n && isBlank(line[i]))
        ++i;
    // Inside quotes the terminators are plain text and a doubled quote means one quote: 'a),
    // ''b''' gives a), 'b'. Without a closing quote the part is unreadable and false is returned.
    if (i < n && line[i] == QLatin1Char('\'')) {
        const qsizetype start = ++i;
        bool folded = false;
        for (;;) {
            if (i >= n)
                return false;
            if (line[i] == QLatin1Char('\'')) {
                if (i + 1 < n && line[i + 1] == QLatin1Char('\'')) {
                    folded = true;
                    i += 2;
                    continue;
                }
                break;
            }
            ++i;
        }
        part = line.mid(start, i - start);
        ++i; // the closing quote
        if (folded) {
            buffer = part.toString();
            buffer.replace(QLatin1String("''"), QLatin1String("'"));
            part = buffer;
        }
        // Anything between the closing quote and the terminator is dropped.
        while (i < n && !terminators.contains(line[i]))
            ++i;
        return i < n;
    }
    // Without quotes the leading blanks are gone but those before the terminator stay: "( pp. ,x)"
    // has the prefix "pp. " with its last blank.
    const qsizetype start = i;
    while (i < n && !terminators.contains(line[i]))
        ++i;
    part = line.mid(start, i - start);
    return i < n;
}

// Prefix and suffix between the "(" at `open` and the closing ")"; returns the position of
// that ")", or -1 when there is none.
qsizetype parseArgs(QStringView line, qsizetype open, TPlaceholderArgs &args)
{
    qsizetype i = open + 1;
    if (!readPart(line, i, args.Prefix, args.PrefixBuffer, u",)"))
        return -1;
    if (line[i] == QLatin1Char(')'))
        return i;
    ++i; // the ","
    // Only ")" ends the suffix, so it may hold commas without quotes: "(a,b,c)" gives prefix "a"
    // and suffix "b,c".
    if (!readPart(line, i, args.Suffix, args.SuffixBuffer, u")"))
        return -1;
    return i;
}

} // namespace

// --- TDoubleString

QString TDoubleString::CutWord(const QString &Word)
{
    if (Word.size() <= MaxWord)
        return Word;
    qsizetype n = MaxWord;
    if (Word.at(n - 1).isHighSurrogate())
        --n; // never split a character in two
    return Word.left(n);
}

// --- TTemplate

void TTemplate::Clear()
{
    // ReplList is left alone, so the replacements outlast the loading of another template.
    for (QStringList &s : Sections)
        s.clear();
    SortFields.clear();
}

bool TTemplate::Load(const QString &Filename)
{
    QString text;
    FLastError.clear();
    switch (lorvex::textfile::Read(Filename, text, FLastError)) {
    case lorvex::textfile::TReadResult::Ok:
        break;
    case lorvex::textfile::TReadResult::Missing:
    case lorvex::textfile::TReadResult::Failed:
        // The sections and sort keys of an earlier load are still there after a failure; only
        // Loaded tells that they do not belong to this file.
        Loaded = false;
        return false;
    }
    LoadFromText(text);
    Loaded = true;
    return true;
}

void TTemplate::LoadFromText(const QString &Text)
{
    Clear();
    int current = -1;
    for (const QString &line : lorvex::textfile::SplitLines(Text)) {
        // The trimmed copy serves the tests only; the section stores the line itself with its
        // indentation. Blank lines and lines starting with ";" are skipped inside sections too.
        const QString t = lorvex::TrimCtl(line);
        if (t.isEmpty() || t.startsWith(QLatin1Char(';')))
            continue;
        // Tested before the markers and without touching current, so a sort line in the middle of
        // a section does not end it. Several sort lines add up their keys.
        if (t.startsWith(QLatin1String("#sort"), Qt::CaseInsensitive)) {
            ReadSortLine(t);
            continue;
        }
        if (t.startsWith(QLatin1Char('#'))) {
            // An unknown "#" line ends the current section until the next marker.
            current = -1;
            for (int s = 0; s < TemplateSectionCount; ++s) {
                if (t.startsWith(kSectionMarkers[s], Qt::CaseInsensitive)) {
                    current = s;
                    break;
                }
            }
            continue;
        }
        if (current >= 0)
            Sections[size_t(current)] << line;
    }
}

void TTemplate::ReadSortLine(const QString &Line)
{
    // The keys follow the first blank: "#sort $year(4)$author(0)".
    qsizetype blank = -1;
    for (qsizetype i = 0; i < Line.size(); ++i) {
        if (Line.at(i).unicode() <= 32) {
            blank = i;
            break;
        }
    }
    if (blank < 0)
        return;
    QString rest = lorvex::TrimCtl(Line.mid(blank + 1));
    // For "$year(4)$author(0)" the first round finds "(" at 5 and ")" at 7, stores year with width
    // 4 and leaves "$author(0)". The next "$" must follow the ")" directly: a blank or comma
    // between two keys ends the list. A width that is no number counts as 0.
    while (rest.startsWith(QLatin1Char('$'))) {
        const qsizetype open = rest.indexOf(QLatin1Char('('));
        if (open < 0)
            break;
        const qsizetype close = rest.indexOf(QLatin1Char(')'), open);
        if (close < 0)
            break;
        QStringView width = QStringView(rest).mid(open + 1, close - open - 1);
        while (!width.isEmpty() && isBlank(width.front()))
            width = width.mid(1);
        bool ok = false;
        const int len = width.toInt(&ok);
        SortFields.push_back({rest.mid(1, open - 1), ok ? len : 0});
        rest = rest.mid(close + 1);
    }
}

void TTemplate::WriteSection(QString &Out, int Section) const
{
    for (const QString &line : Sections[size_t(Section)]) {
        Out += line;
        Out += QLatin1String("\r\n");
    }
}

void TTemplate::WriteSection(QString &Out, int Section, const TBibItem &Item, const TBibData *Owner) const
{
    TTemplateExpander(*this).WriteSection(Out, Section, Item, Owner);
}

// --- TTemplateExpander

TTemplateExpander::TTemplateExpander(const TTemplate &ATemplate) : FTemplate(ATemplate)
{
    FKeys.reserve(ATemplate.ReplList.size());
    for (const TDoubleString &p : ATemplate.ReplList) {
        const QString &w = p.String1;
        // FKeys is matched to ReplList by position, so an empty word needs an entry as well;
        // Replaced passes over it.
        if (w.isEmpty()) {
            FKeys.emplace_back(0, 0);
            continue;
        }
        // The keys are the first two and the last two characters: "abc" gives the grams of "ab"
        // and "bc". A single character gives its lone gram for both.
        const qsizetype n = w.size();
        FKeys.emplace_back(Gram(w[0].unicode(), n > 1 ? w[1].unicode() : 0),
                           n > 1 ? Gram(w[n - 2].unicode(), w[n - 1].unicode()) : Gram(w[0].unicode(), 0));
        const unsigned g = FKeys.back().first;
        FStarts[g >> 6] |= quint64(1) << (g & 63);
    }
}

// Hashes one or two characters to 12 bits, 0 to 4095, used as a bit number: word g >> 6, bit g &
// 63. Different pairs may share a number, so a set bit means "perhaps there" and only a clear bit
// is certain.
unsigned TTemplateExpander::Gram(char16_t a, char16_t b)
{
    // b == 0 stands for "a alone".
    return ((unsigned(a) * 0x9E3779B1u) ^ (unsigned(b + 1) * 0x85EBCA77u)) >> 20;
}

void TTemplateExpander::FillGrams(QStringView Value, TGramSet &Set)
{
    Set.fill(0);
    auto add = [&Set](unsigned g) { Set[g >> 6] |= quint64(1) << (g & 63); };
    for (qsizetype i = 0; i < Value.size(); ++i) {
        const char16_t c = Value[i].unicode();
        add(Gram(c, 0));
        if (i + 1 < Value.size())
            add(Gram(c, Value[i + 1].unicode()));
    }
}

void TTemplateExpander::WriteSection(QString &Out, int Section, const TBibItem &Item,
                                     const TBibData *Owner) const
{
    for (const QString &line : FTemplate.Sections[size_t(Section)]) {
        ExpandLine(Out, line, Item, Owner);
        Out += QLatin1String("\r\n");
    }
    Out += QLatin1String("\r\n");
}

QString TTemplateExpander::Replaced(const QString &Value) const
{
    auto isStart = [this](unsigned g) { return (FStarts[g >> 6] >> (g & 63)) & 1; };
    bool anyStart = false;
    const qsizetype n = Value.size();
    // Looks for the start of a replacement word at each position, as a lone character and as a
    // pair, because words of one character are keyed by the lone gram. If none turns up, no pair
    // can apply and the value goes back unchanged.
    for (qsizetype i = 0; i < n && !anyStart; ++i) {
        const char16_t c = Value[i].unicode();
        anyStart = isStart(Gram(c, 0)) || (i + 1 < n && isStart(Gram(c, Value[i + 1].unicode())));
    }
    if (!anyStart)
        return Value;

    QString v = Value;
    TGramSet grams;
    FillGrams(v, grams);
    const TReplList &pairs = FTemplate.ReplList;
    // The pairs work one after another on the same text: with a|b before b|c, an "a" ends up as
    // "c". Their order in the list therefore matters.
    for (size_t i = 0; i < pairs.size(); ++i) {
        const auto [first, last] = FKeys[i];
        // An empty word must not reach replace(), which would insert String2 around every
        // character.
        if (!((grams[first >> 6] >> (first & 63)) & 1) || !((grams[last >> 6] >> (last & 63)) & 1) ||
            pairs[i].String1.isEmpty())
            continue;
        if (!v.contains(pairs[i].String1))
            continue;
        v.replace(pairs[i].String1, pairs[i].String2);
        // The new text may hold grams the old one lacked, and later pairs are tested against them.
        FillGrams(v, grams);
    }
    return v;
}

void TTemplateExpander::ExpandLine(QString &Out, const QString &Line, const TBibItem &Item,
                                   const TBibData *Owner) const
{
    const QStringView line(Line);
    const qsizetype n = line.size();
    // The entry's field whose placeholder starts at `dollar`, or null.
    auto fieldAt = [&](qsizetype dollar) -> const TBibFieldEntry * {
        const QStringView rest = line.mid(dollar + 1);
        if (rest.isEmpty())
            return nullptr;
        const QChar first = rest.front();
        for (const TBibFieldEntry &f : Item.Fields) {
            // Names are matched with case, and the first field that fits is taken.
            if (f.Name.isEmpty() || f.Name.front() != first || !rest.startsWith(f.Name))
                continue;
            if (rest.size() > f.Name.size() && isNameChar(rest[f.Name.size()]))
                continue;
            return &f;
        }
        return nullptr;
    };

    // Text before pos is dealt with. Each break below leaves pos where it is, so the rest of the
    // line, an unfinished placeholder included, is copied as it stands by the last statement.
    qsizetype pos = 0;
    while (pos < n) {
        const qsizetype dollar = line.indexOf(QLatin1Char('$'), pos);
        if (dollar < 0)
            break;
        const TBibFieldEntry *field = fieldAt(dollar);
        // The "(" need not follow the name at once; whatever stands between them is dropped with
        // the placeholder.
        const qsizetype open = line.indexOf(QLatin1Char('('), dollar + 1 + (field ? field->Name.size() : 0));
        if (open < 0)
            break;
        if (!field) {
            // A "$" that names no field of the entry vanishes with its parentheses, unless a
            // placeholder of a field the entry has comes first: then it is plain text.
            qsizetype next = line.indexOf(QLatin1Char('$'), dollar + 1);
            while (next >= 0 && next < open && !fieldAt(next))
                next = line.indexOf(QLatin1Char('$'), next + 1);
            // In "costs $5, $year(,)" the "(" found for "$5" belongs to "$year". If the entry has
            // a year, "costs $5, " is copied as text and the loop goes on at "$year"; if not,
            // everything from "$5" to the ")" vanishes.
            if (next >= 0 && next < open) {
                Out += line.mid(pos, next - pos);
                pos = next;
                continue;
            }
        }
        TPlaceholderArgs args;
        const qsizetype close = parseArgs(line, open, args);
        if (close < 0)
            break;
        Out += line.mid(pos, dollar - pos);
        pos = close + 1;
        if (!field)
            continue;

        QString value = MeantValue(Owner, field->Value.Contents());
        if (lorvex::SameText(field->Name, QStringLiteral("author")))
            value.replace(QLatin1String(" and "), QLatin1String(", "), Qt::CaseInsensitive);
        // A blank value is written without prefix and suffix, so no empty brackets or stray commas
        // appear.
        if (lorvex::TrimCtl(value).isEmpty()) {
            Out += value;
            continue;
        }
        value = Replaced(value);
        // "#" as prefix asks for wrapping and is not printed, even when quoted in the template.
        // The suffix then ends each line that is broken, not the value.
        if (args.Prefix == QLatin1String("#")) {
            // Continuation lines start under the "$" of the placeholder.
            const qsizetype column = Out.size() - (Out.lastIndexOf(QLatin1Char('\n')) + 1);
            // With no line break in Out, lastIndexOf gives -1 and the column is the full length of
            // Out.
            Out += WrapValue(value, args.Suffix.toString(), int(column));
        } else {
            Out += args.Prefix;
            Out += value;
            Out += args.Suffix;
        }
    }
    Out += line.mid(pos);
}

// --- free functions

QString MeantValue(const TBibData *Owner, const QString &Stored)
{
    // A leading "#" marks a value that needs resolving. Without an owner only the mark is removed:
    // "#jan" gives "jan".
    if (!Stored.startsWith(QLatin1Char('#')))
        return Stored;
    if (Owner)
        return Owner->ReplaceString(Stored);
    return Stored.mid(1);
}

QString WrapValue(const QString &Value, const QString &Suffix, int Indent)
{
    QString s;
    s.reserve(Value.size());
    for (QChar c : Value) {
        if (c == QLatin1Char('\t'))
            c = QLatin1Char(' ');
        if (c == QLatin1Char(' ') && (s.isEmpty() || s.back() == QLatin1Char(' ')))
            continue;
        s += c;
    }
    s = lorvex::TrimCtl(s);

    // Counts characters of the value only; the indent and the suffix come on top.
    constexpr qsizetype width = 80;
    const QString breakText = Suffix + QLatin1String("\r\n") + QString(qMax(Indent, 0), QLatin1Char(' '));
    QString out;
    qsizetype start = 0;
    while (s.size() - start > width) {
        // The blank at the break is replaced by it: with 100 characters and the last usable blank
        // at 75, the first line takes 0 to 74 and the second starts at 76. A result at or before
        // start means that this stretch has no blank to break at.
        const qsizetype blank = s.lastIndexOf(QLatin1Char(' '), start + width - 1);
        if (blank > start) {
            out += QStringView(s).mid(start, blank - start);
            start = blank + 1;
        } else {
            // A word longer than a line is broken where the line ends.
            out += QStringView(s).mid(start, width);
            start += width;
            if (start < s.size() && s.at(start) == QLatin1Char(' '))
                ++start;
        }
        out += breakText;
    }
    out += QStringView(s).mid(start);
    return out;
}

TReplList ParseReplacements(const QString &Text)
{
    TReplList list;
    for (const QString &line : lorvex::textfile::SplitLines(Text)) {
        // Only the first bar separates, so "a|b|c" turns "a" into "b|c". A line without a bar
        // deletes its word from the values.
        const qsizetype bar = line.indexOf(QLatin1Char('|'));
        const QString word1 = bar < 0 ? line : line.left(bar);
        if (word1.isEmpty())
            continue;
        list.emplace_back(word1, bar < 0 ? QString() : line.mid(bar + 1));
    }
    return list;
}

bool LoadReplacements(const QString &FileName, TReplList &List, QString *Error)
{
    QString text;
    QString error;
    // List is replaced only after a successful read. A missing file returns false without touching
    // Error, which lets the caller tell it from a file that could not be read.
    switch (lorvex::textfile::Read(FileName, text, error)) {
    case lorvex::textfile::TReadResult::Ok:
        List = ParseReplacements(text);
        return true;
    case lorvex::textfile::TReadResult::Missing:
        return false;
    case lorvex::textfile::TReadResult::Failed:
        break;
    }
    if (Error)
        *Error = error;
    return false;
}

bool SaveReplacements(const QString &FileName, const TReplList &List, QString *Error)
{
    QString text;
    // Writes the form ParseReplacements reads; a pair with an empty first word is written too but
    // is skipped on the next load.
    for (const TDoubleString &p : List) {
        text += p.String1;
        text += QLatin1Char('|');
        text += p.String2;
        text += QLatin1String("\r\n");
    }
    QString error;
    if (lorvex::textfile::Write(FileName, text, error))
        return true;
    if (Error)
        *Error = error;
    return false;
}
