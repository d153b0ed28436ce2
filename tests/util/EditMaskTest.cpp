/*
 * Checks TEditMask, which reads masks of the form mask;save flag;blank. The tests cover its
 * translation to QLineEdit notation, the reading of the two trailing fields, the fitting of stored
 * texts into the mask, and the text handed back after editing. The two sample masks are shared by
 * several tests and both save their fixed characters and use * as the blank.
 */
#include "util/EditMask.h"

#include <gtest/gtest.h>

namespace {

const QString kArticle = QStringLiteral("LLLC-0000-AAA000;1;*");
const QString kIsbn = QStringLiteral("i-000-0000000000cccc;1;*");

} // namespace

// The expected strings carry no save flag, as line-edit notation has no field for it. In the third
// row <> becomes !, which ends case conversion in Qt. In the fourth, H and [ gain a backslash
// because Qt would read them as mask characters, while L needs none.
TEST(EditMask, TranslatesToLineEditNotation)
{
    const std::pair<QString, QString> cases[] = {
        {kArticle, QStringLiteral("AAAX-9999-NNN999;*")},
        {kIsbn, QStringLiteral("i-999-9999999999xxxx;*")},
        // case switches, optional classes, default blank
        {QStringLiteral(">LL<la<>ac"), QStringLiteral(">AA<an!nx;_")},
        // escaped class letter, optional digit, sign, fixed blank, line-edit specials kept fixed
        {QStringLiteral("\\L9#_H[;0;."), QStringLiteral("L0# \\H\\[;.")},
        {QString(), QString()},
    };
    for (const auto &[mask, qt] : cases)
        EXPECT_EQ(TEditMask(mask).QtInputMask(), qt) << mask.toStdString();
}

TEST(EditMask, ReadsSaveFlagAndBlank)
{
    EXPECT_TRUE(TEditMask(kArticle).SaveLiterals());
    EXPECT_EQ(TEditMask(kArticle).Blank(), QLatin1Char('*'));
    EXPECT_FALSE(TEditMask(QStringLiteral("00-00;0;#")).SaveLiterals());
    EXPECT_EQ(TEditMask(QStringLiteral("00-00")).Blank(), QLatin1Char('_'));
    // Counts the positions of the mask field alone, fixed ones included: 4 + 1 + 4 + 1 + 6 = 16.
    EXPECT_EQ(TEditMask(kArticle).Length(), 16);
    // A semicolon ends the mask part in Qt notation, so a fixed one has no counterpart there.
    EXPECT_FALSE(TEditMask(QStringLiteral("00\\;00")).IsRepresentable());
}

struct FitCase
{
    QString mask;
    QString text;
    bool fits;
    QString display;
};

// Fixed characters missing from a text are filled in and open positions show the blank. Smith2001
// fails because its h meets a digit position; ABCD0012XYZ1234 fails because it has 15 characters
// for 14 open positions.
TEST(EditMask, FitsTextsThatLoseNothing)
{
    const FitCase cases[] = {
        {kArticle, QStringLiteral("ABCD0012XYZ123"), true, QStringLiteral("ABCD-0012-XYZ123")},
        {kArticle, QStringLiteral("ABCD-0012-XYZ123"), true, QStringLiteral("ABCD-0012-XYZ123")},
        // "C" takes any character, even the separator
        {kArticle, QStringLiteral("PRB-0012-XYZ123"), true, QStringLiteral("PRB--0012-XYZ123")},
        {kArticle, QStringLiteral("AB"), true, QStringLiteral("AB**-****-******")},
        {kArticle, QString(), true, QStringLiteral("****-****-******")},
        // its own display comes back as it was
        {kArticle, QStringLiteral("AB**-00*2-***123"), true, QStringLiteral("AB**-00*2-***123")},
        {kArticle, QStringLiteral("Smith2001"), false, {}},
        {kArticle, QStringLiteral("ABCD0012XYZ1234"), false, {}},
        {kIsbn, QStringLiteral("9783540123456"), true, QStringLiteral("i-978-3540123456****")},
        {kIsbn, QStringLiteral("i-978-3540123456ab"), true, QStringLiteral("i-978-3540123456ab**")},
        {QStringLiteral(">LL"), QStringLiteral("ab"), true, QStringLiteral("AB")},
        {QStringLiteral("#0"), QStringLiteral("-5"), true, QStringLiteral("-5")},
    };
    for (const auto &c : cases) {
        QString display;
        EXPECT_EQ(TEditMask(c.mask).Fit(c.text, &display), c.fits) << c.text.toStdString();
        // For a text that does not fit, nothing is demanded of display.
        if (c.fits) {
            EXPECT_EQ(display, c.display) << c.text.toStdString();
        }
    }
}

TEST(EditMask, ResultKeepsFixedCharactersOnlyWhenSaved)
{
    EXPECT_EQ(TEditMask(kArticle).Result(QStringLiteral("AB**-0012-******")),
              QStringLiteral("AB**-0012-******"));
    // With save flag 0 the fixed hyphen is dropped, but the blank * stays, so AB-1* gives AB1*.
    EXPECT_EQ(TEditMask(QStringLiteral("LL-00;0;*")).Result(QStringLiteral("AB-1*")), QStringLiteral("AB1*"));
}
