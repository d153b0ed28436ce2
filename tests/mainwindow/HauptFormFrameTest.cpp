#include "mainwindow/HauptForm.h"

#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QSplitter>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>

#include <gtest/gtest.h>

TEST(HauptFormFrame, MenusPagesAndAreasArePresent)
{
    THauptForm form;
    QStringList titles;
    for (QAction *a : form.menuBar()->actions())
        titles << a->text();
    EXPECT_EQ(titles, (QStringList{QStringLiteral("Bib-&File"), QStringLiteral("&Actions"),
                                   QStringLiteral("&Preferences"), QStringLiteral("&Help")}));
    EXPECT_EQ(form.itmOpen->shortcut(), QKeySequence(Qt::SHIFT | Qt::Key_F2));
    EXPECT_EQ(form.itmSave->shortcut(), QKeySequence(Qt::Key_F2));

    ASSERT_EQ(form.pcEntry->count(), 4);
    EXPECT_FALSE(form.pcEntry->tabBar()->isVisibleTo(&form));
    EXPECT_EQ(form.pcEntry->widget(0), form.tsView);
    EXPECT_EQ(form.pcEntry->widget(3), form.tsSelect);
    EXPECT_EQ(form.pcEntry->tabText(2), QStringLiteral("Search entry"));

    ASSERT_NE(form.pnlListLayout, nullptr);
    ASSERT_NE(form.pnlTreeLayout, nullptr);
    EXPECT_EQ(form.laReference->text(), QStringLiteral("Reference:"));
    EXPECT_EQ(form.bbLoad->toolTip(), QStringLiteral("Load BibTex file"));
    EXPECT_EQ(form.bbSave->toolTip(), QStringLiteral("Save BibTex file"));
}

TEST(HauptFormFrame, TreeWidthFollowsTheSplitter)
{
    THauptForm form;
    form.resize(1009, 707);
    form.SetTreeWidth(310);
    form.show();
    // The wanted width reaches the splitter once the window is laid out.
    ASSERT_EQ(form.splLower->sizes().size(), 2);
    EXPECT_EQ(form.splLower->sizes().constFirst(), 310);

    // The user drags the handle: the splitter takes the new sizes and says it moved.
    const QList<int> before = form.splLower->sizes();
    const int total = before[0] + before[1];
    form.splLower->setSizes({420, total - 420});
    emit form.splLower->splitterMoved(420, 1);
    EXPECT_EQ(form.TreeWidth(), 420);

    // Too narrow a stored width is raised to the smallest usable one.
    form.SetTreeWidth(5);
    EXPECT_EQ(form.TreeWidth(), 20);
}
