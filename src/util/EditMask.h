#pragma once

#include <QChar>
#include <QString>

#include <vector>

// An input mask in the common edit-mask notation, for example "LLLC-0000-AAA000;1;*":
// L letter, l optional letter, A letter or digit, a optional letter or digit,
// C any character, c optional any character, 0 digit, 9 optional digit,
// # optional digit or sign, > upper case, < lower case, <> no case change,
// \ next character fixed, _ a fixed blank, everything else fixed. After the
// first ";" a "0" drops the fixed characters from the result; after the second
// ";" comes the character shown for unfilled places.
class TEditMask
{
public:
    enum class Kind
    {
        Literal,
        Letter,
        Alnum,
        Digit,
        DigitSign,
        Any
    };
    enum class CaseMode
    {
        None,
        Upper,
        Lower
    };

    struct Position
    {
        Kind kind = Kind::Literal;
        bool required = false;
        QChar literal;
        CaseMode caseMode = CaseMode::None;
    };

    TEditMask() = default;
    explicit TEditMask(const QString &Mask);

    // No mask at all: the text is edited freely.
    bool IsEmpty() const { return FPositions.empty(); }
    // Whether the mask can be handed to QLineEdit (a fixed ";" cannot).
    bool IsRepresentable() const { return FRepresentable; }
    bool SaveLiterals() const { return FSaveLiterals; }
    QChar Blank() const { return FBlank; }
    int Length() const { return int(FPositions.size()); }
    const std::vector<Position> &Positions() const { return FPositions; }

    // The same mask in the notation of QLineEdit::setInputMask, blank character included.
    QString QtInputMask() const;

    // Lays `text` out on the mask: fixed characters in their places (taken from
    // the text when it has them there, inserted otherwise), the text's characters
    // in the free places, the blank character where the text ends or holds a blank.
    // False when a character does not suit its place or the text is too long,
    // i.e. the mask would lose part of the text.
    bool Fit(const QString &text, QString *display) const;

    // Whether `c` may stand in place `pos` (case conversion not applied).
    bool Accepts(int pos, QChar c) const;

    // The result of a filled-in mask shown as `display`: unfilled places keep the
    // blank character; fixed characters stay only when the mask saves them.
    QString Result(const QString &display) const;

private:
    std::vector<Position> FPositions;
    bool FSaveLiterals = true;
    QChar FBlank = QLatin1Char('_');
    bool FRepresentable = true;
};
