// The status window of long tasks and the read-only result list.

#include "pdf/SelectFromListDialog.h"
#include "pdf/StatusWindow.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>

using namespace Qt::StringLiterals;

namespace {

// Checks two small windows through their widgets. TStatusWindow is taken through a task: Start
// shows it, SetText and SetProgress update it, a cancel request is remembered and signalled once,
// and Finish hides it until the next Start clears the request. The list dialog would block in its
// modal loop, so TRecordingList replaces that part and copies the lines at the moment a user would
// see them.
class TRecordingList : public TSelectFromListDialog
{
public:
    int Runs = 0;
    QStringList Shown;

protected:
    int RunModal() override
    {
        ++Runs;
        // Copied during the run, because the next Execute replaces the lines.
        Shown = Lines();
        return Accepted;
    }
};

} // namespace

TEST(StatusWindow, CancelOnlyWhereTheTaskCanStop)
{
    for (const bool canCancel : {true, false}) {
        TStatusWindow w;
        QSignalSpy spy(&w, &TStatusWindow::cancelClicked);
        w.Start(u"Moving PDF files"_s, u"File:"_s, canCancel);
        w.SetText(u"PRL/0012-000123.pdf"_s);
        EXPECT_TRUE(w.isVisible());
        EXPECT_FALSE(w.isModal());
        EXPECT_EQ(w.windowTitle(), u"Moving PDF files"_s);
        EXPECT_EQ(w.laStatus->text(), u"File:"_s);
        EXPECT_EQ(w.laInfo->text(), u"PRL/0012-000123.pdf"_s);
        EXPECT_EQ(w.btnCancel->isVisible(), canCancel);

        // Escape: a stop request where the task can stop, else nothing; the window stays.
        w.reject();
        // The request is kept as a flag as well as signalled, so a task that works in a loop can
        // ask for it.
        EXPECT_EQ(w.cancelRequested(), canCancel);
        EXPECT_EQ(spy.size(), canCancel ? 1 : 0);
        EXPECT_TRUE(w.isVisible());
        if (canCancel) {
            w.btnCancel->click(); // pressed again: one request is enough
            EXPECT_EQ(spy.size(), 1);
            EXPECT_FALSE(w.btnCancel->isEnabled());
        }
        w.Finish();
        EXPECT_FALSE(w.isVisible());
        w.Start(u"again"_s, u"File:"_s, canCancel); // a new task starts without a stop request
        EXPECT_FALSE(w.cancelRequested());
    }
}

TEST(StatusWindow, ProgressBarRunsOrCounts)
{
    TStatusWindow w;
    // A maximum of 0 is how Qt's bar shows activity without a known end.
    w.SetProgress(0, 0);
    EXPECT_EQ(w.pbProgress->maximum(), 0); // running
    // Both counts exceed a 32-bit int, so the bar works on a scale of 1000: half of ten billion
    // gives 500.
    w.SetProgress(5'000'000'000LL, 10'000'000'000LL);
    EXPECT_EQ(w.pbProgress->maximum(), 1000);
    EXPECT_EQ(w.pbProgress->value(), 500);
    // More done than the total, 20 of 10, stops at the full 1000.
    w.SetProgress(20, 10);
    EXPECT_EQ(w.pbProgress->value(), 1000);
}

TEST(SelectFromListDialog, ShowsTheLinesReadOnly)
{
    TRecordingList d;
    const QStringList lines{u"1 file found - No errors"_s, u"PRL/0012-000123.pdf"_s};
    d.Execute(u"Moved PDF files"_s, u"Status:"_s, lines);
    EXPECT_EQ(d.Runs, 1);
    EXPECT_EQ(d.Shown, lines);
    EXPECT_EQ(d.windowTitle(), u"Moved PDF files"_s);
    EXPECT_EQ(d.laDescription->text(), u"Status:"_s);
    EXPECT_EQ(d.lbItems->editTriggers(), QAbstractItemView::NoEditTriggers);
    d.Execute(u"t"_s, u"d"_s, {u"other"_s}); // a second run starts empty
    EXPECT_EQ(d.Shown, QStringList{u"other"_s});
}
