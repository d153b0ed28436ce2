// An installed program (bin/ beside share/lorvex/) finds every shipped file in
// share/lorvex/ and writes nothing there.

#include "FormFixture.h"

#include "support/MoFile.h"
#include "util/GettextTranslator.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QActionGroup>
#include <QCoreApplication>
#include <QDirIterator>
#include <QMenu>

using TP = TScriptedPrompter;

namespace {

// Builds a small installation below the fixture's folder, usr/bin beside usr/share/lorvex, and
// runs the main form on it. FilesBelow lists the shared folder before the form is made and again
// after it closes, so a file added or removed there shows as a difference between two sorted
// lists. The second test leaves that folder without its manual and checks the path in the error.
// ProgramDir has to be set before fx.Make, since the form finds its data from there.
QStringList FilesBelow(const QString &dir)
{
    QStringList out;
    QDirIterator it(dir, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        out << it.next();
    // QDirIterator promises no order; unsorted, two lists of the same files could compare as
    // different.
    out.sort();
    return out;
}

} // namespace

TEST(InstalledData, TheWindowFindsShippedFilesInShare)
{
    TFormFixture fx;
    fx.Folders.ProgramDir = fx.Path(QStringLiteral("usr/bin/"));
    QDir().mkpath(fx.Folders.ProgramDir);
    const QString share = fx.Path(QStringLiteral("usr/share/lorvex/"));
    fx.Write(QStringLiteral("usr/share/lorvex/journals.csv"), "\"Optics Letters\";\"Opt. Lett.\";OL;;;;\r\n");
    fx.Write(QStringLiteral("usr/share/lorvex/Language.cfg"), "de=Deutsch\r\n");
    // Names "de" a second time, with another text than the file above, so the action's text tells
    // which of the two won.
    fx.Write(QStringLiteral("usr/share/lorvex/locale/de/LC_MESSAGES/Language.cfg"),
             "de=Deutsch (Sprache)\r\n");
    fx.Write(QStringLiteral("usr/share/lorvex/locale/de/LC_MESSAGES/lorvex.mo"),
             lorvex::test::MakeMo({{"Bib-&File", "Bib-&Datei"}}));
    fx.Write(QStringLiteral("usr/share/lorvex/Lorvex.pdf"), "%PDF-1.4\n");
    // Taken after the last Write and before the form exists. Paths are compared, not contents.
    const QStringList shipped = FilesBelow(share);

    THauptForm &form = fx.Make({QStringLiteral("-lang:de")});

    // The journal list is copied into the user's folder.
    EXPECT_TRUE(QFileInfo::exists(fx.Folders.UserDir() + QStringLiteral("journals.csv")));
    // The language names, merged with those of the chosen language.
    QStringList names;
    for (QAction *a : form.LanguageActions()->actions())
        names << a->text();
    EXPECT_TRUE(names.contains(QStringLiteral("Deutsch (Sprache)")))
        << names.join(QLatin1Char('|')).toStdString();
    // The catalogue.
    lorvex::InstallLanguage(fx.Folders.ProgramDir, QStringLiteral("de"));
    // The language change is posted to the form and no event loop runs here, so it is delivered by
    // hand before the title is read.
    QCoreApplication::sendPostedEvents(&form, QEvent::LanguageChange);
    EXPECT_EQ(form.miFile->title(), QStringLiteral("Bib-&Datei"));
    lorvex::InstallLanguage(fx.Folders.ProgramDir, QString());
    // The manual.
    form.itmHelpDocClick();
    EXPECT_EQ(fx.Prompter->Texts(TP::pkOpenDocument), QStringList{share + QStringLiteral("Lorvex.pdf")});
    EXPECT_TRUE(fx.Prompter->Texts(TP::pkError).isEmpty());

    form.close();
    EXPECT_EQ(FilesBelow(share), shipped);
    EXPECT_TRUE(FilesBelow(fx.Folders.ProgramDir).isEmpty());
}

TEST(InstalledData, AMissingManualIsNamedInShare)
{
    TFormFixture fx;
    fx.Folders.ProgramDir = fx.Path(QStringLiteral("usr/bin/"));
    QDir().mkpath(fx.Folders.ProgramDir);
    // The folder is there but empty, so the error is about the manual itself.
    QDir().mkpath(fx.Path(QStringLiteral("usr/share/lorvex")));
    THauptForm &form = fx.Make();
    form.itmHelpDocClick();
    EXPECT_EQ(fx.Prompter->Texts(TP::pkError),
              QStringList{QStringLiteral("File not found: ") +
                          fx.Path(QStringLiteral("usr/share/lorvex/Lorvex.pdf"))});
}
