/*
 * Converts bibliography text between Unicode letters and TeX letter forms, reads and writes quoted
 * comma lists, and computes Soundex-like codes. TextToTex searches UmlautTable by letter,
 * TexToText by form, so one constant table serves both directions. BibAuthorName puts a list name
 * into reading order and passes it through TextToTex when TeX output is wanted. ReadCommaText and
 * WriteCommaText are counterparts, so a change to the quoting rules of one needs the same change
 * in the other. SoundCode stands apart and relies just on soundScore.
 */
#include "bibdata/TexText.h"

#include "bibdata/TextCompare.h"

namespace {
// The form is stored without its leading backslash: TextToTex adds it, and TexToText can match
// quote forms that come without one.
TUmlaut row(char16_t letter, const char *tex)
{
    return TUmlaut{QChar(letter), QString::fromLatin1(tex)};
}
} // namespace

// The search order matters only for ß: it is written as "ss" (its first row);
// both of its forms are understood when converting back.
const std::array<TUmlaut, UmlautCount> UmlautTable = {
    row(u'\u00A3', "pounds"), row(u'\u00DF', "ss"),  row(u'\u00A9', "copyright"), row(u'\u00C0', "`A"),
    row(u'\u00C1', "'A"),     row(u'\u00C2', "^A"),  row(u'\u00C3', "~A"),        row(u'\u00C4', "\"A"),
    row(u'\u00C5', "AA"),     row(u'\u00C6', "AE"),  row(u'\u00C7', "CC"),        row(u'\u00C8', "`E"),
    row(u'\u00C9', "'E"),     row(u'\u00CA', "^E"),  row(u'\u00CB', "\"E"),       row(u'\u00CC', "`I"),
    row(u'\u00CD', "'I"),     row(u'\u00CE', "^I"),  row(u'\u00CF', "\"I"),       row(u'\u00D1', "~N"),
    row(u'\u00D2', "`O"),     row(u'\u00D3', "'O"),  row(u'\u00D4', "^O"),        row(u'\u00D5', "~O"),
    row(u'\u00D6', "\"O"),    row(u'\u00D8', "O"),   row(u'\u00D9', "`U"),        row(u'\u00DA', "'U"),
    row(u'\u00DB', "^U"),     row(u'\u00DC', "\"U"), row(u'\u00DD', "'Y"),        row(u'\u00DF', "\"s"),
    row(u'\u00E0', "`a"),     row(u'\u00E1', "'a"),  row(u'\u00E2', "^a"),        row(u'\u00E3', "~a"),
    row(u'\u00E4', "\"a"),    row(u'\u00E5', "aa"),  row(u'\u00E6', "ae"),        row(u'\u00E7', "cc"),
    row(u'\u00E8', "`e"),     row(u'\u00E9', "'e"),  row(u'\u00EA', "^e"),        row(u'\u00EB', "\"e"),
    row(u'\u00EC', "`i"),     row(u'\u00ED', "'i"),  row(u'\u00EE', "^i"),        row(u'\u00EF', "\"i"),
    row(u'\u00F1', "~n"),     row(u'\u00F2', "`o"),  row(u'\u00F3', "'o"),        row(u'\u00F4', "^o"),
    row(u'\u00F5', "~o"),     row(u'\u00F6', "\"o"), row(u'\u00F8', "o"),         row(u'\u00F9', "`u"),
    row(u'\u00FA', "'u"),     row(u'\u00FB', "^u"),  row(u'\u00FC', "\"u"),       row(u'\u00FD', "'y"),
    row(u'\u00FF', "\"y"),
};

// Nothing is written behind a form to end it: "Straße" becomes "Stra\sse", which TexToText reads
// back because it matches the form as a prefix. Characters without a table row, backslash and
// tilde included, are copied unchanged.
QString TextToTex(const QString &text)
{
    QString out;
    out.reserve(text.size() + 8);
    for (const QChar c : text) {
        const TUmlaut *hit = nullptr;
        // U+00A3 is the lowest letter in the table, so plain ASCII skips the search.
        if (c.unicode() >= 0xA3) {
            for (const TUmlaut &u : UmlautTable) {
                if (u.Umlaut == c) {
                    hit = &u;
                    break;
                }
            }
        }
        if (hit) {
            out += QLatin1Char('\\');
            out += hit->Tex;
        } else {
            out += c;
        }
    }
    return out;
}

namespace {
// The first TeX form (in table order) that stands at `pos`, or null.
const TUmlaut *formAt(QStringView text, qsizetype pos)
{
    const QStringView rest = text.mid(pos);
    for (const TUmlaut &u : UmlautTable) {
        // Case decides between letters here: "AE" and "ae", or "O" and "o", are different rows. No
        // form is the beginning of another, so at most one form fits at a position.
        if (rest.startsWith(u.Tex, Qt::CaseSensitive))
            return &u;
    }
    return nullptr;
}
} // namespace

QString TexToText(const QString &text)
{
    // A tilde that is part of a form (backslash, tilde, letter: ñ, Ã, ...) gives
    // its letter; every other tilde is a tie and shows as a blank.
    QString out;
    out.reserve(text.size());
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\\')) {
            // A lone backslash at the end of the text is dropped.
            if (i + 1 >= n)
                break;
            if (const TUmlaut *u = formAt(text, i + 1)) {
                out += u->Umlaut;
                i += 1 + u->Tex.size();
            } else {
                // An unknown command loses its backslash and keeps the next character, so "\&"
                // gives "&". Stepping over both characters keeps the second one of "\\" from being
                // read as a new command.
                const QChar next = text.at(i + 1);
                out += next == QLatin1Char('~') ? QLatin1Char(' ') : next;
                i += 2;
            }
        } else if (c == QLatin1Char('"')) {
            // Forms that begin with a quote also count without the backslash: "a after a blank
            // gives ä. A quote before any other character stays a quote.
            if (const TUmlaut *u = formAt(text, i)) {
                out += u->Umlaut;
                i += u->Tex.size();
            } else {
                out += c;
                ++i;
            }
        } else {
            out += c == QLatin1Char('~') ? QLatin1Char(' ') : c;
            ++i;
        }
    }
    return out;
}

QString BibAuthorName(const QString &listName, bool TexStyle)
{
    if (listName.isEmpty())
        return QString();
    // The tilde is a tie in TeX and keeps the parts of the name on one line. It lies below the
    // range TextToTex converts, so it survives the call at the end.
    const QString sep = TexStyle ? QStringLiteral("~") : QStringLiteral(" ");
    // The first comma divides the name: "Doe,Jane" gives "Jane Doe", or "Jane~Doe" in TeX style. A
    // name without a comma still gets the separator behind it.
    const qsizetype comma = listName.indexOf(QLatin1Char(','));
    QString result;
    if (comma < 0)
        result = listName + sep;
    else
        result = lorvex::TrimCtl(listName.mid(comma + 1)) + sep + listName.left(comma);
    return TexStyle ? TextToTex(result) : result;
}

QStringList ReadCommaText(const QString &text)
{
    // A NUL ends the text, as it always ended the C string this format comes from.
    const qsizetype nul = text.indexOf(QChar(0));
    // Without this cut the main loop would hang on a NUL: isSpace does not skip it and an unquoted
    // item does not take it in, so empty items would be appended without end.
    const QStringView s = nul < 0 ? QStringView(text) : QStringView(text).left(nul);
    const qsizetype n = s.size();
    auto isSpace = [&](qsizetype i) { return i < n && s[i].unicode() >= 1 && s[i].unicode() <= 32; };
    QStringList items;
    qsizetype i = 0;
    while (isSpace(i))
        ++i;
    // Blanks separate items just as commas do: "a b,c" gives three items. Each pass moves forward,
    // because an empty unquoted item arises only at a comma, which is then consumed; "a,,b"
    // therefore has an empty item in the middle.
    while (i < n) {
        QString item;
        if (s[i] == QLatin1Char('"')) {
            ++i;
            while (i < n) {
                if (s[i] == QLatin1Char('"')) {
                    // A doubled quote inside a quoted item stands for one quote; a single one
                    // closes the item. If the closing quote is absent, the item runs to the end of
                    // the text.
                    if (i + 1 < n && s[i + 1] == QLatin1Char('"')) {
                        item += QLatin1Char('"');
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                item += s[i++];
            }
        } else {
            const qsizetype start = i;
            while (i < n && s[i].unicode() > 32 && s[i] != QLatin1Char(','))
                ++i;
            item = s.mid(start, i - start).toString();
        }
        items.append(item);
        while (isSpace(i))
            ++i;
        // A comma as the very last character announces one more, empty item: "a," gives "a" and an
        // empty string.
        if (i < n && s[i] == QLatin1Char(',')) {
            if (i + 1 == n)
                items.append(QString());
            ++i;
            while (isSpace(i))
                ++i;
        }
    }
    return items;
}

QString WriteCommaText(const QStringList &items)
{
    // A list of one empty item would otherwise come out as empty text, which ReadCommaText reads
    // as no items.
    if (items.size() == 1 && items.first().isEmpty())
        return QStringLiteral("\"\"");
    QString out;
    for (qsizetype k = 0; k < items.size(); ++k) {
        const QString &item = items.at(k);
        bool quote = false;
        for (const QChar c : item) {
            // These are the characters that would end or change an unquoted item on reading. The
            // item a "b" is written as "a ""b""".
            if (c.unicode() <= 32 || c == QLatin1Char('"') || c == QLatin1Char(',')) {
                quote = true;
                break;
            }
        }
        if (k > 0)
            out += QLatin1Char(',');
        if (quote) {
            QString inner = item;
            inner.replace(QLatin1Char('"'), QStringLiteral("\"\""));
            out += QLatin1Char('"') + inner + QLatin1Char('"');
        } else {
            out += item;
        }
    }
    return out;
}

namespace {
// Soundex scores; -1 marks H and W, which neither count nor separate.
int soundScore(QChar ch)
{
    const char16_t c = ch.unicode();
    if (c < 65 || c > 122 || (c >= 91 && c <= 96))
        return 0;
    // Clearing bit 0x20 folds lower case onto upper case. Vowels, Y and everything outside the
    // ASCII letters score 0.
    switch (c & ~0x20) {
    case 'B':
    case 'F':
    case 'P':
    case 'V':
        return 1;
    case 'C':
    case 'G':
    case 'J':
    case 'K':
    case 'Q':
    case 'S':
    case 'X':
    case 'Z':
        return 2;
    case 'D':
    case 'T':
        return 3;
    case 'L':
        return 4;
    case 'M':
    case 'N':
        return 5;
    case 'R':
        return 6;
    case 'H':
    case 'W':
        return -1;
    default:
        return 0;
    }
}
} // namespace

// For n of 1 or more the code has exactly n characters, except that empty text gives an empty
// code. "Tymczak" with n = 4 gives T522: z repeats the score of c and is skipped, while k counts
// again because a vowel stands between.
QString SoundCode(const QString &text, int n)
{
    if (text.isEmpty())
        return QString();
    QString code;
    QChar first = text.at(0);
    if (first.unicode() >= 'a' && first.unicode() <= 'z')
        first = QChar(first.unicode() - 32);
    code += first;
    // The first letter's score counts as the previous one, so a second letter of the same group
    // adds no digit.
    int last = soundScore(text.at(0));
    for (qsizetype i = 1; i < text.size() && code.size() != n; ++i) {
        const int score = soundScore(text.at(i));
        if (score > 0 && score != last)
            code += QChar(u'0' + score);
        // H and W leave the last score standing: in "Ashcraft" the c still equals the s before the
        // h and is skipped, giving A261.
        if (score >= 0)
            last = score;
    }
    // Short codes are filled up with zeros: "Lee" with n = 4 gives L000.
    while (code.size() < n)
        code += QLatin1Char('0');
    return code;
}
