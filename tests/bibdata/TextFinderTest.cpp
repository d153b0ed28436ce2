// The prepared case-insensitive search agrees with the one-off rule of ContainsText and SameText.

#include "bibdata/TextCompare.h"

#include <gtest/gtest.h>

#include <QStringList>

TEST(TextFinder, AgreesWithContainsTextAndSameText)
{
    // Letters whose folding is easy to get wrong: Kelvin sign and long s fold to ASCII, final
    // sigma and capital sigma meet, sharp s has no single-letter capital, Deseret lies above the BMP.
    const QStringList texts = {
        QString(),
        QStringLiteral("Smith, John"),
        QStringLiteral("SMITH"),
        QStringLiteral("M\u00fcller \u00c4nderung \u00c9TUDES"),
        QStringLiteral("300 \u212a and Cla\u017fs"),
        QStringLiteral("\u039f\u0394\u03a5\u03a3\u03a3\u0395\u03a5\u03a3 \u1f08"),
        QStringLiteral("Stra\u00dfe STRASSE"),
        QStringLiteral("\U00010400\U00010401 deseret"),
        QStringLiteral("sss"),
    };
    const QStringList parts = {
        QString(),
        QStringLiteral("smith"),
        QStringLiteral("SMITH, j"),
        QStringLiteral("m\u00dcLLER"),
        QStringLiteral("\u00e4nder"),
        QStringLiteral("\u00e9tudes"),
        QStringLiteral("k and"),
        QStringLiteral("CLASS"),
        QStringLiteral("\u03c3\u03c3\u03b5"),
        QStringLiteral("\u03c2"),
        QStringLiteral("stra\u00dfe"),
        QStringLiteral("strasse"),
        QStringLiteral("\U00010428\U00010429"),
        QStringLiteral("\U00010428"),
        QStringLiteral("ss"),
        QStringLiteral("sss"),
        QStringLiteral("sssx"),
    };
    for (const QString &part : parts) {
        const lorvex::TTextFinder finder(part);
        for (const QString &text : texts) {
            const std::string name = part.toStdString() + " in " + text.toStdString();
            EXPECT_EQ(finder.In(text), lorvex::ContainsText(text, part)) << name;
            EXPECT_EQ(finder.Equals(text), lorvex::SameText(text, part)) << name;
        }
    }
    EXPECT_TRUE(lorvex::TTextFinder(QStringLiteral("k and")).In(QStringLiteral("300 \u212a and")));
    EXPECT_TRUE(lorvex::TTextFinder(QStringLiteral("\U00010428")).In(QStringLiteral("x\U00010400")));
    EXPECT_FALSE(lorvex::TTextFinder(QString()).In(QStringLiteral("anything")));
}
