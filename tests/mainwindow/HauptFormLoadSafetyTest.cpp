// The editor on files the reader must not take in silently: a binary file is not
// loaded and cannot be saved over; a file read as Windows-1252 although it held
// UTF-8 is announced once; a UTF-16 file is saved as UTF-16.

#include "FormFixture.h"

#include <QStringEncoder>

#include <gtest/gtest.h>

using TP = TScriptedPrompter;

TEST(LoadSafety, BinaryFileIsNotLoadedAndNeverWritten)
{
    TLoadedForm fx;
    THauptForm &form = *fx.F;
    const QByteArray binary("\x7F"
                            "ELF\x02\x01\x01\0\0\0\0\0@article{k,\n}\n",
                            26);
    const QString bin = fx.Write(QStringLiteral("docs/program.bib"), binary);
    fx.Prompter->Answer(bin);
    form.bbLoadClick();
    const QStringList errors = fx.Prompter->Texts(TP::pkError);
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].startsWith(bin)) << errors[0].toStdString();
    EXPECT_TRUE(errors[0].contains(QStringLiteral("5 NUL bytes"))) << errors[0].toStdString();
    EXPECT_FALSE(form.Loaded);
    EXPECT_EQ(form.BibRep->ItemCount(), 0);

    // Neither Save nor Save as nor the question on closing can write it.
    fx.Prompter->Clear();
    form.Changed = true;
    form.bbSaveClick();
    form.itmSaveAsClick();
    EXPECT_TRUE(fx.Prompter->Calls().empty());
    EXPECT_FALSE(form.BibRep->SaveToFile());
    EXPECT_EQ(lorvex::test::readFileBytes(bin), binary);
    // The file that was open before is untouched too.
    EXPECT_EQ(lorvex::test::readFileBytes(fx.Bib), SmallBib);
}

TEST(LoadSafety, Windows1252FallbackIsAnnouncedOnce)
{
    TLoadedForm fx;
    THauptForm &form = *fx.F;
    const QString mixed =
        fx.Write(QStringLiteral("docs/mixed.bib"),
                 "@article{a,\n  title = {M\xC3\xBCller}\n}\n@misc{b,\n  note = {caf\xE9}\n}\n");
    form.LoadBibFile(mixed);
    ASSERT_TRUE(form.Loaded);
    EXPECT_EQ(form.BibRep->ItemCount(), 2);
    EXPECT_TRUE(fx.Prompter->Texts(TP::pkError).isEmpty());
    const QStringList infos = fx.Prompter->Texts(TP::pkInfo);
    ASSERT_EQ(infos.size(), 1);
    EXPECT_TRUE(infos[0].contains(QStringLiteral("Windows-1252"))) << infos[0].toStdString();
    EXPECT_EQ(fx.Prompter->Titles(TP::pkInfo), QStringList{mixed});

    // A clean file, and saving the mixed one, say nothing more.
    fx.Prompter->Clear();
    form.Changed = true;
    form.bbSaveClick();
    form.LoadBibFile(fx.Bib);
    EXPECT_TRUE(fx.Prompter->Calls().empty());
}

TEST(LoadSafety, Utf16FileIsSavedAsUtf16)
{
    TLoadedForm fx;
    THauptForm &form = *fx.F;
    QStringEncoder utf16(QStringConverter::Utf16BE);
    const QByteArray bytes =
        QByteArray("\xFE\xFF", 2) +
        QByteArray(utf16(QStringLiteral("@article{k,\n  title = {Gr\u00FC\u00DFe}\n}\n")));
    const QString path = fx.Write(QStringLiteral("docs/wide.bib"), bytes);
    form.LoadBibFile(path);
    ASSERT_TRUE(form.Loaded);
    EXPECT_EQ(form.BibRep->GetItemField(0, QStringLiteral("title")), QStringLiteral("Gr\u00FC\u00DFe"));
    form.Changed = true;
    form.bbSaveClick();
    EXPECT_TRUE(fx.Prompter->Calls().empty());
    const QByteArray written = lorvex::test::readFileBytes(path);
    EXPECT_TRUE(written.startsWith(QByteArray("\xFE\xFF\0%", 4))) << written.left(8).toHex().toStdString();
    EXPECT_TRUE(written.contains(QByteArray(utf16(QStringLiteral("Gr\u00FC\u00DFe")))));
}
