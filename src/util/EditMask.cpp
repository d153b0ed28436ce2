/*
 * Parses an edit mask into a list of positions, one for each character of the displayed text, and
 * uses that list for everything else. QtInputMask translates it for QLineEdit, Fit lays a stored
 * text out on it, and Result turns the displayed text back into the stored one. Since position i
 * of the list matches character i of the display, markers such as ">" or "!" add no position of
 * their own.
 */
#include "util/EditMask.h"

#include <QStringList>

TEditMask::TEditMask(const QString &Mask)
{
    CaseMode caseMode = CaseMode::None;
    qsizetype i = 0;
    const qsizetype n = Mask.size();
    // caseMode is captured by reference, so each position records the mode in force where it
    // stands in the mask.
    auto add = [&](Kind kind, bool required, QChar literal = QChar()) {
        FPositions.push_back({kind, required, literal, caseMode});
    };
    for (; i < n; ++i) {
        const QChar c = Mask.at(i);
        if (c == QLatin1Char(';'))
            break;
        switch (c.unicode()) {
        case '\\':
            // The escaped character is consumed here, so "\;" becomes a fixed ";" instead of
            // ending the mask. A backslash at the very end adds nothing.
            if (i + 1 < n) {
                ++i;
                add(Kind::Literal, false, Mask.at(i));
            }
            break;
        case '>':
            caseMode = CaseMode::Upper;
            break;
        case '<':
            if (i + 1 < n && Mask.at(i + 1) == QLatin1Char('>')) {
                caseMode = CaseMode::None;
                ++i;
            } else {
                caseMode = CaseMode::Lower;
            }
            break;
        case '!': // only changes how blanks are trimmed on display; nothing to map
            break;
        case 'L':
            add(Kind::Letter, true);
            break;
        case 'l':
            add(Kind::Letter, false);
            break;
        case 'A':
            add(Kind::Alnum, true);
            break;
        case 'a':
            add(Kind::Alnum, false);
            break;
        case 'C':
            add(Kind::Any, true);
            break;
        case 'c':
            add(Kind::Any, false);
            break;
        case '0':
            add(Kind::Digit, true);
            break;
        case '9':
            add(Kind::Digit, false);
            break;
        case '#':
            add(Kind::DigitSign, false);
            break;
        case '_':
            add(Kind::Literal, false, QLatin1Char(' '));
            break;
        default:
            add(Kind::Literal, false, c);
            break;
        }
    }
    // The loop stops before n only at an unescaped ";". For "LL-00;0;*" the tail is "0" and "*":
    // fixed characters are dropped and "*" is the blank. An absent part leaves its default.
    if (i < n) {
        const QStringList tail = Mask.mid(i + 1).split(QLatin1Char(';'));
        FSaveLiterals = tail.value(0) != QLatin1String("0");
        if (tail.size() > 1 && !tail.at(1).isEmpty())
            FBlank = tail.at(1).at(0);
    }
    for (const auto &p : FPositions)
        if (p.kind == Kind::Literal && p.literal == QLatin1Char(';'))
            FRepresentable = false;
}

// Example: "LLLC-0000-AAA000;1;*" gives "AAAX-9999-NNN999;*". The digits trade places, since in Qt
// "9" is the required digit and "0" the optional one.
QString TEditMask::QtInputMask() const
{
    if (FPositions.empty())
        return {};
    static const QString qtSpecial = QStringLiteral("AaNnXx90Dd#HhBb><!\\[]{}");
    QString out;
    CaseMode mode = CaseMode::None;
    for (const auto &p : FPositions) {
        // Case markers are written only where the mode changes. ">LL<>0" becomes ">AA!9;_"; in
        // Qt's notation "!" ends case conversion, unlike the "!" the constructor skips.
        if (p.caseMode != mode) {
            mode = p.caseMode;
            out += mode == CaseMode::Upper   ? QLatin1Char('>')
                   : mode == CaseMode::Lower ? QLatin1Char('<')
                                             : QLatin1Char('!');
        }
        switch (p.kind) {
        case Kind::Literal:
            // A fixed character that means something to Qt needs a backslash, or it would turn
            // into a place or a marker.
            if (qtSpecial.contains(p.literal))
                out += QLatin1Char('\\');
            out += p.literal;
            break;
        case Kind::Letter:
            out += p.required ? QLatin1Char('A') : QLatin1Char('a');
            break;
        case Kind::Alnum:
            out += p.required ? QLatin1Char('N') : QLatin1Char('n');
            break;
        case Kind::Digit:
            out += p.required ? QLatin1Char('9') : QLatin1Char('0');
            break;
        case Kind::DigitSign:
            out += QLatin1Char('#');
            break;
        case Kind::Any:
            out += p.required ? QLatin1Char('X') : QLatin1Char('x');
            break;
        }
    }
    out += QLatin1Char(';');
    out += FBlank;
    return out;
}

bool TEditMask::Accepts(int pos, QChar c) const
{
    // There is no range check: pos must be from 0 to Length() - 1.
    const Position &p = FPositions[size_t(pos)];
    switch (p.kind) {
    case Kind::Literal:
        return c == p.literal;
    case Kind::Letter:
        return c.isLetter();
    case Kind::Alnum:
        return c.isLetter() || c.isDigit();
    case Kind::Digit:
        return c.isDigit();
    case Kind::DigitSign:
        return c.isDigit() || c == QLatin1Char('+') || c == QLatin1Char('-');
    case Kind::Any:
        // The blank marks an unfilled place, so it cannot also count as typed text.
        return c.isPrint() && c != FBlank;
    }
    return false;
}

// With the mask "LL-00" both "ab12" and "ab-12" give "ab-12", and "ab1" gives "ab-1_". A required
// place may stay unfilled here; only a wrong character or leftover text fails, and then display is
// not touched.
bool TEditMask::Fit(const QString &text, QString *display) const
{
    QString out;
    out.reserve(Length());
    qsizetype i = 0;
    const qsizetype n = text.size();
    for (int pos = 0; pos < Length(); ++pos) {
        const Position &p = FPositions[size_t(pos)];
        if (p.kind == Kind::Literal) {
            // A text may come with or without the fixed characters.
            if (i < n && text.at(i) == p.literal)
                ++i;
            out += p.literal;
            continue;
        }
        // This test comes before Accepts, which would turn the blank down. A blank in the text
        // uses up one character, while a text that has ended uses none.
        if (i >= n || text.at(i) == FBlank) {
            if (i < n)
                ++i;
            out += FBlank;
            continue;
        }
        const QChar c = text.at(i);
        if (!Accepts(pos, c))
            return false;
        out += p.caseMode == CaseMode::Upper ? c.toUpper() : p.caseMode == CaseMode::Lower ? c.toLower() : c;
        ++i;
    }
    if (i < n)
        return false;
    if (display)
        *display = out;
    return true;
}

QString TEditMask::Result(const QString &display) const
{
    if (FSaveLiterals || FPositions.empty())
        return display;
    QString out;
    // Relies on display being lined up with the mask, as Fit leaves it. When fixed characters are
    // not saved, "ab-1_" on "LL-00" gives "ab1_"; characters beyond the mask are kept.
    for (qsizetype i = 0; i < display.size(); ++i)
        if (i >= Length() || FPositions[size_t(i)].kind != Kind::Literal)
            out += display.at(i);
    return out;
}
