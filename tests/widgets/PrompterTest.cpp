#include "widgets/Prompter.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Acts on the question window as soon as it is up (a timer, so the test never waits on it).
TPrompter::TAnswer AnswerWith(const std::function<void(QMessageBox &)> &act)
{
    QTimer timer;
    timer.setInterval(10);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            timer.stop();
            act(*box);
        }
    });
    timer.start();
    TQtPrompter prompter;
    return prompter.AskYesNoCancel(QStringLiteral("Save modified BibTex file?"), QStringLiteral("Title"));
}

} // namespace

TEST(QtPrompter, SaveQuestionHasCancelForEscAndTheWindowFrame)
{
    EXPECT_EQ(AnswerWith([](QMessageBox &b) { QTest::keyClick(&b, Qt::Key_Escape); }), TPrompter::anCancel);
    EXPECT_EQ(AnswerWith([](QMessageBox &b) { b.close(); }), TPrompter::anCancel);
    EXPECT_EQ(AnswerWith([](QMessageBox &b) { b.button(QMessageBox::No)->click(); }), TPrompter::anNo);
    // Yes is preset: Return answers Yes.
    EXPECT_EQ(AnswerWith([](QMessageBox &b) { QTest::keyClick(&b, Qt::Key_Return); }), TPrompter::anYes);
}
