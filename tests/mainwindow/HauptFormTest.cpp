#include "mainwindow/HauptForm.h"

#include <gtest/gtest.h>

TEST(HauptForm, TitleNamesProgramAndVersion)
{
    THauptForm form;
    EXPECT_EQ(form.windowTitle(), QStringLiteral("BibTex Editor - Lorvex Version 0.1.0"));
}
