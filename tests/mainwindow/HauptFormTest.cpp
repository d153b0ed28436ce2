#include "mainwindow/HauptForm.h"

#include <gtest/gtest.h>

TEST(HauptForm, TitleNamesProgramAndVersion)
{
    THauptForm form;
    // The first three numbers of the version the build was made with.
    const QString version = QStringLiteral(LORVEX_VERSION).section(QLatin1Char('.'), 0, 2);
    ASSERT_FALSE(version.isEmpty());
    EXPECT_EQ(form.windowTitle(), QStringLiteral("BibTex Editor - Lorvex Version ") + version);
}
