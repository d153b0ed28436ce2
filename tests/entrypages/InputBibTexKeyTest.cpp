/*
 * Sends real key and mouse events to the key input dialog and checks what it shows and returns. A
 * test fills the dialog through Prepare with a mask, a text and the choice of a Cancel button,
 * then acts on the field or a button and reads result() and ResultText(). The mask decides how the
 * text is laid out: fixed characters are put in, and places left open come back as '*'. A text
 * that does not fit goes through without the mask. One dialog may be prepared again, and the later
 * call must then replace everything from the earlier one.
 */
#include "entrypages/InputBibTexKey.h"

#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Places in runs of 4, 4 and 6 with fixed hyphens between them. The last character, '*', marks an
// open place, so "AB" is returned as "AB**-****-******".
const QString kArticle = QStringLiteral("LLLC-0000-AAA000;1;*");
// "i-" and the second hyphen are fixed. Thirteen digits fill the digit places and leave the four
// at the end open, hence the "****" in the results below.
const QString kIsbn = QStringLiteral("i-000-0000000000cccc;1;*");

// Runs one call of the dialog up to the point where it waits for the user.
void prepare(TInputBibTexKey &dlg, const QString &mask, const QString &text, bool showCancel = true)
{
    dlg.Prepare(QPoint(-1, -1), showCancel, QStringLiteral("Article"), QStringLiteral("Smith: A title"), mask,
                text);
    // show() returns at once, unlike exec(), so the test can go on to send its events to the open
    // dialog.
    dlg.show();
}

} // namespace

struct RoundTrip
{
    QString mask;
    QString text;
    QString result;
};

TEST(InputBibTexKey, EnterConfirmsAndReturnsTheFieldText)
{
    const RoundTrip cases[] = {
        // an unchanged key in the mask's form comes back unchanged, with or without its hyphens
        {kArticle, QStringLiteral("ABCD-0012-XYZ123"), QStringLiteral("ABCD-0012-XYZ123")},
        {kArticle, QStringLiteral("ABCD0012XYZ123"), QStringLiteral("ABCD-0012-XYZ123")},
        {kArticle, QStringLiteral("AB"), QStringLiteral("AB**-****-******")},
        {kIsbn, QStringLiteral("9783540123456"), QStringLiteral("i-978-3540123456****")},
        {kIsbn, QStringLiteral("i-978-3540123456ab"), QStringLiteral("i-978-3540123456ab**")},
        {QString(), QStringLiteral("Müller-2001"), QStringLiteral("Müller-2001")},
        // what the mask cannot hold is shown and returned whole
        {kArticle, QStringLiteral("Smith2001"), QStringLiteral("Smith2001")},
        {kArticle, QStringLiteral("ABCD0012XYZ123456789"), QStringLiteral("ABCD0012XYZ123456789")},
    };
    // A new dialog for each case keeps one case's text, mask and result out of the next.
    for (const auto &c : cases) {
        TInputBibTexKey dlg;
        prepare(dlg, c.mask, c.text);
        QTest::keyClick(dlg.KeyEdit(), Qt::Key_Return);
        EXPECT_EQ(dlg.result(), QDialog::Accepted) << c.text.toStdString();
        EXPECT_EQ(dlg.ResultText(), c.result) << c.text.toStdString();
    }
}

TEST(InputBibTexKey, TooLongTextIsShownUnmasked)
{
    TInputBibTexKey dlg;
    prepare(dlg, kArticle, QStringLiteral("ABCD0012XYZ123456789"));
    EXPECT_FALSE(dlg.IsMasked());
    EXPECT_EQ(dlg.KeyEdit()->displayText(), QStringLiteral("ABCD0012XYZ123456789"));
}

TEST(InputBibTexKey, TypingFillsOnlySuitablePlaces)
{
    TInputBibTexKey dlg;
    prepare(dlg, kArticle, QString());
    ASSERT_TRUE(dlg.IsMasked());
    EXPECT_EQ(dlg.KeyEdit()->displayText(), QStringLiteral("****-****-******"));
    // The last six places start with three that take letters or digits, so "AB3" fits there and
    // "100" fills the rest. The hyphens are not typed.
    QTest::keyClicks(dlg.KeyEdit(), QStringLiteral("PRBX0012AB3100"));
    QTest::keyClick(dlg.KeyEdit(), Qt::Key_Enter);
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(dlg.ResultText(), QStringLiteral("PRBX-0012-AB3100"));

    // a digit has no place among letters
    prepare(dlg, QStringLiteral("LL;1;*"), QString());
    // The '1' is dropped without using up a place: 'A' lands in the first one and the second stays
    // open, giving "A*".
    QTest::keyClicks(dlg.KeyEdit(), QStringLiteral("1A"));
    EXPECT_EQ(dlg.ResultText(), QStringLiteral("A*"));
}

TEST(InputBibTexKey, EscapeCancelsAnUnfilledMask)
{
    TInputBibTexKey dlg;
    prepare(dlg, kArticle, QStringLiteral("AB"));
    QTest::keyClick(dlg.KeyEdit(), Qt::Key_Escape);
    EXPECT_EQ(dlg.result(), QDialog::Rejected);
    EXPECT_FALSE(dlg.isVisible());
    // Cancelling also takes the mask off the field, even though the key was incomplete.
    EXPECT_TRUE(dlg.KeyEdit()->inputMask().isEmpty());
}

TEST(InputBibTexKey, CancelButtonRejects)
{
    TInputBibTexKey dlg;
    prepare(dlg, kArticle, QStringLiteral("ABCD0012XYZ123"));
    QTest::mouseClick(dlg.CancelButton(), Qt::LeftButton);
    EXPECT_EQ(dlg.result(), QDialog::Rejected);
}

TEST(InputBibTexKey, WithoutCancelTheKeyIsOnlyShown)
{
    TInputBibTexKey dlg;
    prepare(dlg, kArticle, QStringLiteral("ABCD0012XYZ123"), false);
    EXPECT_FALSE(dlg.CancelButton()->isVisible());
    EXPECT_TRUE(dlg.KeyEdit()->isReadOnly());
    EXPECT_EQ(dlg.TypeLabel()->text(), QStringLiteral("Article"));
    EXPECT_TRUE(dlg.TypeLabel()->font().bold());
    EXPECT_EQ(dlg.DescLabel()->text(), QStringLiteral("Smith: A title"));
    // OK sits at the right edge, where Cancel would be
    EXPECT_EQ(dlg.OkButton()->geometry().right(), dlg.KeyEdit()->geometry().right());
    // The field is read-only, so these keys must leave the text as it was prepared.
    QTest::keyClicks(dlg.KeyEdit(), QStringLiteral("ZZZ"));
    QTest::mouseClick(dlg.OkButton(), Qt::LeftButton);
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(dlg.ResultText(), QStringLiteral("ABCD-0012-XYZ123"));
}

TEST(InputBibTexKey, ReuseStartsFromTheNewCall)
{
    TInputBibTexKey dlg;
    prepare(dlg, kArticle, QStringLiteral("AB"));
    QTest::keyClick(dlg.KeyEdit(), Qt::Key_Escape);
    // The second call comes after a cancel and brings another mask: neither "AB" nor the rejected
    // state may show through.
    prepare(dlg, kIsbn, QStringLiteral("9783540123456"));
    EXPECT_TRUE(dlg.CancelButton()->isVisible());
    QTest::keyClick(dlg.KeyEdit(), Qt::Key_Return);
    EXPECT_EQ(dlg.ResultText(), QStringLiteral("i-978-3540123456****"));
}

TEST(InputBibTexKey, StaysOnTheScreen)
{
    const QRect avail = QGuiApplication::primaryScreen()->availableGeometry();
    const QPoint positions[] = {QPoint(-1, -1), QPoint(avail.left() + 5, avail.top() + 7),
                                QPoint(100000, 100000)};
    // A corner position that already fits must be kept exactly, while one far outside has to be
    // moved back onto the screen.
    for (const QPoint &pos : positions) {
        TInputBibTexKey dlg;
        dlg.Prepare(pos, true, QStringLiteral("Article"), QString(), kArticle, QString());
        // The dialog is not shown here, so Prepare itself must have settled both position and
        // size.
        const QRect frame(dlg.pos(), dlg.size());
        EXPECT_TRUE(avail.contains(frame)) << pos.x();
        if (pos == QPoint(avail.left() + 5, avail.top() + 7)) {
            EXPECT_EQ(dlg.pos(), pos);
        }
    }
}
