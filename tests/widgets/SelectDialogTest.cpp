/*
 * Drives the selection dialog without a user: Execute reaches the overridden RunModal, which
 * clicks a button or reports a rejection, and the tests then check the returned index and the
 * button layout.
 */
#include "widgets/SelectDialog.h"

#include <QPushButton>

#include <gtest/gtest.h>

namespace {

// Presses one button instead of waiting for the user (-1: closes the window).
class TPressingSelect : public TSelectDialog
{
public:
    int Press = 0;

protected:
    int RunModal() override
    {
        if (Press < 0)
            return QDialog::Rejected;
        // click() runs its connected slots before returning, so result() below already holds the
        // outcome.
        Buttons().at(size_t(Press))->click();
        return result();
    }
};

} // namespace

TEST(SelectDialog, ReturnsTheButtonPressedOrMinusOne)
{
    const QStringList texts{QStringLiteral("Load"), QStringLiteral("New"), QStringLiteral("Merge"),
                            QStringLiteral("Other")};
    // Execute adds Cancel after the four texts, so it sits at index 4 yet returns -1, as closing
    // does.
    struct
    {
        int press;
        int expected;
    } cases[] = {{0, 0}, {3, 3}, {4, -1} /* Cancel */, {-1, -1} /* closed */};
    for (const auto &c : cases) {
        TPressingSelect dlg;
        dlg.Press = c.press;
        EXPECT_EQ(dlg.Execute(QStringLiteral("Title"), QStringLiteral("Line 1\r\nLine 2"), 3, texts),
                  c.expected);
        ASSERT_EQ(dlg.Buttons().size(), 5u);
        EXPECT_EQ(dlg.Buttons().back()->text(), QStringLiteral("Cancel"));
        EXPECT_EQ(dlg.Buttons().front()->text(), QStringLiteral("Load"));
        EXPECT_TRUE(dlg.Buttons().front()->isDefault());
        EXPECT_EQ(dlg.PromptText(), QStringLiteral("Line 1\nLine 2"));
        EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Title"));
    }
}

TEST(SelectDialog, ThreeButtonsToARow)
{
    TPressingSelect dlg;
    dlg.Press = -1;
    dlg.Execute(QStringLiteral("T"), QStringLiteral("P"), 3,
                {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d")});
    // Nothing shows the window here, so the layout must place a, b, c, then d and Cancel, before y
    // is read.
    dlg.adjustSize();
    const auto &b = dlg.Buttons();
    EXPECT_EQ(b[0]->y(), b[2]->y());
    EXPECT_GT(b[3]->y(), b[0]->y());
    EXPECT_EQ(b[3]->y(), b[4]->y());
}
