/*
 * Drives the main form through its start, its shutdown and a few menu commands, with scripted
 * dialogs in place of real ones. A test first writes the files the form will find, since Make
 * already reads the settings and opens a file named on the command line. Answers are queued before
 * the call that asks for them, normally FormShow, which returns false when the start ends without
 * a bibliography. FormClose writes the settings, so the tests read the ini file back only after
 * the form has closed. The prompter records its calls in order, which lets a test prove both what
 * was asked and that nothing was.
 */
#include "FormFixture.h"

#include "mainwindow/LoadErrorDialog.h"

#include <QActionGroup>
#include <QLabel>
#include <QListWidget>
#include <QMenu>

#include "support/MoFile.h"
#include "util/GettextTranslator.h"

#include <gtest/gtest.h>

using TP = TScriptedPrompter;

// No ini file exists here, so the start runs through both questions: the settings dialog first,
// then the choice between loading and creating. Cancelling the second one still keeps what the
// first one gathered.
TEST(Startup, FirstStartAsksForSettingsThenForABibliography)
{
    TFormFixture fx;
    THauptForm &form = fx.Make();
    const QByteArray config = fx.ValidConfig();
    const QString journals = fx.Path(QStringLiteral("docs/journals.csv"));
    const QString pdf = fx.Path(QStringLiteral("pdf"));
    // The scripted dialog calls Fill while FormShow runs. The lambda captures by reference, so
    // both paths have to stay alive until then.
    fx.Settings->Fill = [&](TScriptedSettingsDialog &d) {
        d.edJournalFile->setText(journals);
        d.edPdfRoot->setText(pdf);
    };
    fx.Prompter->Answer(-1); // the start choice: Cancel

    EXPECT_FALSE(form.FormShow());
    // Without a shipped journal list there is nothing to default to; the PDF folder defaults.
    EXPECT_EQ(fx.Prompter->Texts(TP::pkError),
              QStringList{QStringLiteral("Journal file not found!\r\nPlease modify settings!")});
    EXPECT_EQ(fx.Settings->Runs, 1);
    // The journal list is read after the dialog, within the same start: the path typed there
    // already yields two journals.
    EXPECT_EQ(form.BibSettings.JournalFile, journals);
    EXPECT_EQ(form.Journals.Count(), 2);
    // The two calls are the journal file error and the start choice, in that order, so back() is
    // the choice. ASSERT stops the test before back() could be used on an empty list.
    ASSERT_EQ(fx.Prompter->Calls().size(), 2u);
    const auto &choice = fx.Prompter->Calls().back();
    EXPECT_EQ(choice.Kind, TP::pkSelect);
    EXPECT_EQ(choice.Title, form.windowTitle());
    EXPECT_EQ(choice.Text, QStringLiteral("Load existing BibTex file or create new?"));
    EXPECT_EQ(choice.Extra, (QStringList{QStringLiteral("Load"), QStringLiteral("New")}));

    // Cancelled: the window closed and wrote its settings, but no recent files.
    EXPECT_TRUE(form.IsShutDown());
    EXPECT_EQ(fx.Ini(QStringLiteral("Config"), QStringLiteral("Journals")), journals);
    // The converter's path depends on the machine: it may be left empty, or end in the program's
    // name with a folder before it that the test can't know. Both results pass.
    EXPECT_EQ(fx.Ini(QStringLiteral("Config"), QStringLiteral("PdfToText")).isEmpty() ||
                  fx.Ini(QStringLiteral("Config"), QStringLiteral("PdfToText"))
                      .endsWith(QLatin1String("pdftotext")),
              true);
    EXPECT_FALSE(TIniFile(fx.IniPath()).SectionExists(QStringLiteral("BibFiles")));
}

// Rejecting the settings dialog ends the start earlier than cancelling the start choice does: the
// select prompt is never reached, so no answer is queued for it.
TEST(Startup, CancelledSettingsEndTheProgram)
{
    TFormFixture fx;
    THauptForm &form = fx.Make();
    fx.Settings->Accept = false;
    EXPECT_FALSE(form.FormShow());
    EXPECT_TRUE(form.IsShutDown());
    EXPECT_TRUE(fx.Prompter->Texts(TP::pkSelect).isEmpty());
}

TEST(Startup, MissingOrBrokenJournalListIsReportedAndStartGoesOn)
{
    TFormFixture fx;
    QByteArray config = fx.ValidConfig();
    // Only the name inside the settings text changes. No gone.csv is written, so the ini file is
    // valid but points at a missing list.
    config.replace("journals.csv", "gone.csv");
    fx.Write(QStringLiteral("app/lorvex.ini"), config);
    THauptForm &form = fx.Make();
    fx.Settings->Accept = true; // the missing file makes the dialog open; OK keeps the values
    fx.Prompter->Answer(-1);
    form.FormShow();
    const QStringList errors = fx.Prompter->Texts(TP::pkError);
    // One missing file gives two errors from two steps: the settings check, which opens the
    // dialog, and the load itself, which fails because OK left the path as it was. The size is
    // asserted since at(1) needs both.
    ASSERT_EQ(errors.size(), 2);
    EXPECT_EQ(errors.at(0), QStringLiteral("Journal file not found!\r\nPlease modify settings!"));
    EXPECT_EQ(errors.at(1), QStringLiteral("Could not load list of journals from file:\r\n") +
                                fx.Path(QStringLiteral("docs/gone.csv")) + QStringLiteral("!"));
    EXPECT_EQ(form.Journals.Count(), 0);
    // An empty journal list doesn't stop the start: the load or create question is still asked
    // once.
    EXPECT_EQ(fx.Prompter->Texts(TP::pkSelect).size(), 1);
}

TEST(Startup, NewFromTheStartChoiceUsesTheTickedTypes)
{
    TFormFixture fx;
    fx.Write(QStringLiteral("app/lorvex.ini"), fx.ValidConfig());
    THauptForm &form = fx.Make();
    fx.Prompter->Answer(1); // "New"
    fx.Types->Ticked = entryTypeBit(etBook);
    ASSERT_TRUE(form.FormShow());
    EXPECT_TRUE(fx.Prompter->Texts(TP::pkError).isEmpty());
    // Preset is what the form offers as ticked, Ticked is what the script gives back. Article is
    // offered and Book returned, so the checks below show that the answer replaces the preset
    // instead of adding to it.
    EXPECT_EQ(fx.Types->Preset, entryTypeBit(etArticle));
    EXPECT_TRUE(form.Loaded);
    EXPECT_TRUE(form.RepName.isEmpty());
    EXPECT_EQ(form.BibRep->UsedEntryTypes, entryTypeBit(etBook));
    // The field list follows the chosen entry types: isbn comes with Book, while journal is absent
    // because Article was not kept.
    EXPECT_TRUE(form.FieldList.Contains(QStringLiteral("isbn")));
    EXPECT_FALSE(form.FieldList.Contains(QStringLiteral("journal")));
    EXPECT_EQ(form.laBibFile->text(), QStringLiteral("<New BibTex file>"));
    // The journal index is sorted by abbreviation.
    ASSERT_EQ(form.JournalIndex.size(), 2u);
    EXPECT_EQ(form.JournalIndex.front().first, QStringLiteral("OL"));
    EXPECT_EQ(form.JournalIndex.front().second, 1);
}

// Two starts share one fixture and therefore one ini file. The first finds the stored bibliography
// and asks nothing, so the prompts checked after the second start all belong to that one.
TEST(Startup, LastBibliographyIsLoadedOrAskedFor)
{
    TFormFixture fx;
    const QString bib = fx.WriteRefsWithConfig();
    {
        THauptForm &form = fx.Make();
        ASSERT_TRUE(form.FormShow());
        EXPECT_TRUE(fx.Prompter->Calls().empty());
        EXPECT_EQ(form.RepName, bib);
        EXPECT_EQ(form.BibRep->ItemCount(), 4);
        EXPECT_EQ(form.FileList.Items(), QStringList{bib});
    }
    // The stored file is gone: an error, then the open dialog; cancelling it ends the program.
    QFile::remove(bib);
    THauptForm &form = fx.Make();
    // No answer is queued for the open dialog; the scripted prompter then acts as if the user had
    // cancelled it.
    EXPECT_FALSE(form.FormShow());
    EXPECT_EQ(fx.Prompter->Texts(TP::pkError), QStringList{QStringLiteral("File not found: ") + bib});
    EXPECT_EQ(fx.Prompter->Titles(TP::pkOpenFile), QStringList{QStringLiteral("Select BibTex file")});
    EXPECT_TRUE(form.IsShutDown());
}

TEST(Startup, SettingsFromTheProgramFolderAreWrittenToTheUsersFile)
{
    TFormFixture fx;
    // There is no app/lorvex.ini yet, so the form reads the one in the program folder. RdIniName
    // is the file read and IniName the file written; they differ only on such a start.
    const QString shipped = fx.Write(QStringLiteral("prog/lorvex.ini"),
                                     "[Config]\r\nOwner=Alice\r\nTreeWidth=321\r\nPdfToText=conv\r\n"
                                     "[Search]\r\nVolume=12\r\nPage=e33\r\n");
    fx.Write(QStringLiteral("prog/conv"), "#!/bin/sh\n");
    fx.Write(QStringLiteral("prog/shipped.csv"), "x;y;Z;;;;\r\n");
    fx.Write(QStringLiteral("docs/Lorvex/kept.csv"), "mine");
    fx.Write(QStringLiteral("prog/kept.csv"), "theirs");
    THauptForm &form = fx.Make();
    EXPECT_EQ(form.RdIniName, shipped);
    EXPECT_EQ(form.IniName, fx.IniPath());
    EXPECT_EQ(form.BibSettings.Owner, QStringLiteral("Alice"));
    // A converter given without a folder is resolved against the program folder, where the test
    // has put a file of that name.
    EXPECT_EQ(form.BibSettings.PdfToText, fx.Folders.ProgramDir + QStringLiteral("conv"));
    EXPECT_EQ(form.BibSettings.PdfDownload, fx.Folders.UserPath + QStringLiteral("Lorvex/downloads/"));
    EXPECT_EQ(form.TreeWidth(), 321);
    EXPECT_EQ(form.SearchVolume, 12);
    // A page may contain letters, so it is kept as text, while the volume is a number.
    EXPECT_EQ(form.SearchPage, QStringLiteral("e33"));
    // Shipped lists are copied into the user folder, without replacing the user's own.
    EXPECT_TRUE(QFileInfo::exists(fx.Path(QStringLiteral("docs/Lorvex/shipped.csv"))));
    EXPECT_EQ(lorvex::test::readFileBytes(fx.Path(QStringLiteral("docs/Lorvex/kept.csv"))),
              QByteArray("mine"));

    ASSERT_TRUE(form.FormClose());
    EXPECT_EQ(fx.Ini(QStringLiteral("Config"), QStringLiteral("Owner")), QStringLiteral("Alice"));
    EXPECT_EQ(fx.Ini(QStringLiteral("Search"), QStringLiteral("Page")), QStringLiteral("e33"));
    // Closing writes the window's width among the settings. The shipped file had no Width, so its
    // absence afterwards shows that the write went to the user's file alone.
    EXPECT_EQ(TIniFile(shipped).ReadString(QStringLiteral("Config"), QStringLiteral("Width"), QString()),
              QString());
    // The next start reads the user's file.
    THauptForm &again = fx.Make();
    EXPECT_EQ(again.RdIniName, fx.IniPath());
}

TEST(Startup, GarbledSettingsGiveTheDefaults)
{
    TFormFixture fx;
    // The length is passed because the data begins with a zero byte; without it QByteArray would
    // take the literal for an empty string.
    fx.Write(QStringLiteral("app/lorvex.ini"),
             QByteArray("\x00\xff[[Config\r\nWidth=abc\r\n=\r\n]]]\r\n", 28));
    THauptForm &form = fx.Make();
    // Neither the damaged section header nor the non-numeric width may reach the window: size,
    // tree width, path and search values all fall back to their defaults.
    EXPECT_EQ(form.width(), 1009);
    EXPECT_EQ(form.height(), 707);
    EXPECT_EQ(form.TreeWidth(), 250);
    EXPECT_EQ(form.LastPath, fx.Folders.UserPath);
    EXPECT_EQ(form.SearchVolume, 1);
    EXPECT_EQ(form.SearchPage, QStringLiteral("1"));
    EXPECT_TRUE(form.RepName.isEmpty());
}

TEST(Startup, CommandLineFileKeepsTheStoredLastFileOfAUserWithHistory)
{
    // With a history, the file given on the command line is opened but /stored.bib stays the last
    // file. Without one, the given file takes its place.
    struct
    {
        bool history;
        bool replaced;
    } cases[] = {{true, false}, {false, true}};
    for (const auto &c : cases) {
        // Each case gets its own fixture, so the ini file written by the first can't influence the
        // second.
        TFormFixture fx;
        const QString given = fx.Write(QStringLiteral("docs/given.bib"), SmallBib);
        QByteArray ini = "[Config]\r\nBibRepository=/stored.bib\r\n";
        if (c.history)
            ini += "[BibFiles]\r\nHistory0=/old.bib\r\n";
        fx.Write(QStringLiteral("app/lorvex.ini"), ini);
        THauptForm &form = fx.Make({given});
        // The file is already loaded once Make returns; FormShow isn't called in this test.
        EXPECT_EQ(form.RepName, given);
        EXPECT_EQ(form.SaveRepName, c.replaced);
        ASSERT_TRUE(form.FormClose());
        EXPECT_EQ(fx.Ini(QStringLiteral("Config"), QStringLiteral("BibRepository")),
                  c.replaced ? given : QStringLiteral("/stored.bib"));
    }
}

TEST(Shutdown, WritesEverySection)
{
    TFormFixture fx;
    const QString bib = fx.WriteRefsWithConfig();
    THauptForm &form = fx.Make();
    ASSERT_TRUE(form.FormShow());
    // The values are changed after FormShow, so loading at the start can't overwrite them before
    // they are written.
    form.LastJournal = QStringLiteral("Optics Letters");
    form.ImpName = QStringLiteral("/imp.bib");
    form.SearchVolume = 7;
    form.SetTreeWidth(280);
    form.BibSettings.Owner = QStringLiteral("Bob");
    ASSERT_TRUE(form.FormClose());
    EXPECT_TRUE(fx.Prompter->Calls().empty()); // nothing changed, nothing asked

    const TIniFile ini(fx.IniPath());
    const QString C = QStringLiteral("Config");
    // These keys are checked for presence only, because several values, such as the window
    // position, depend on the machine. The key is printed to tell which one failed.
    for (const char *key :
         {"BibRepository", "Left", "Top", "Width", "Height", "TreeWidth", "Journals", "PdfRoot",
          "PdfDownload", "PdfLocal", "PdfToText", "Owner", "LastPath", "LastJournal", "LastImport"})
        EXPECT_TRUE(ini.ValueExists(C, QLatin1String(key))) << key;
    EXPECT_EQ(ini.ReadString(C, QStringLiteral("BibRepository"), QString()), bib);
    EXPECT_EQ(ini.ReadInteger(C, QStringLiteral("TreeWidth"), 0), 280);
    EXPECT_EQ(ini.ReadString(C, QStringLiteral("Owner"), QString()), QStringLiteral("Bob"));
    EXPECT_EQ(ini.ReadString(C, QStringLiteral("LastImport"), QString()), QStringLiteral("/imp.bib"));
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("Search"), QStringLiteral("Volume"), 0), 7);
    EXPECT_EQ(ini.ReadString(QStringLiteral("Search"), QStringLiteral("Page"), QString()),
              QStringLiteral("1"));
    EXPECT_EQ(ini.ReadString(QStringLiteral("BibFiles"), QStringLiteral("History0"), QString()), bib);
}

TEST(Shutdown, AConverterNotFoundKeepsItsSetting)
{
    // A converter missing on this start (an unmounted disk, a package not yet installed) must
    // not cost the user the setting: it is written back as it was read.
    TFormFixture fx;
    const QByteArray missing = "/nowhere/bin/pdftotext";
    // The line is appended to the text of ValidConfig, so it belongs to whatever section that text
    // ends with. This must remain Config for the setting to be found.
    fx.Write(QStringLiteral("app/lorvex.ini"), fx.ValidConfig() + "PdfToText=" + missing + "\r\n");
    THauptForm &form = fx.Make();
    fx.Prompter->Answer(1); // New
    ASSERT_TRUE(form.FormShow());
    ASSERT_TRUE(form.FormClose());
    EXPECT_EQ(
        TIniFile(fx.IniPath()).ReadString(QStringLiteral("Config"), QStringLiteral("PdfToText"), QString()),
        QString::fromLatin1(missing));
}

TEST(Shutdown, NoFileNameCanInjectASetting)
{
    TFormFixture fx;
    fx.Write(QStringLiteral("app/lorvex.ini"), fx.ValidConfig());
    THauptForm &form = fx.Make();
    fx.Prompter->Answer(1); // New
    ASSERT_TRUE(form.FormShow());
    // Written unchanged, this name would end its own line, open a second Config section and set
    // PdfToText there. The journal name below tries the same with a bare line feed.
    form.FileList.Add(QStringLiteral("/x.bib\r\n[Config]\r\nPdfToText=/evil"));
    form.LastJournal = QStringLiteral("J\nPdfRoot=/evil");
    ASSERT_TRUE(form.FormClose());
    const TIniFile ini(fx.IniPath());
    // Only the inequality is checked, as the real converter path varies by machine. PdfRoot comes
    // from the prepared settings and can be compared exactly.
    EXPECT_NE(ini.ReadString(QStringLiteral("Config"), QStringLiteral("PdfToText"), QString()),
              QStringLiteral("/evil"));
    EXPECT_EQ(ini.ReadString(QStringLiteral("Config"), QStringLiteral("PdfRoot"), QString()),
              fx.Path(QStringLiteral("pdf")));
    // The odd name takes up a single history key and adds no further lines to the section.
    EXPECT_EQ(ini.ReadSection(QStringLiteral("BibFiles")), QStringList{QStringLiteral("History0")});
}

// Keys are compared without regard to case, so same and SAME collide.
TEST(LoadErrors, DuplicateKeysAreListedInTheWindow)
{
    TFormFixture fx;
    THauptForm &form = fx.Make();
    const QString bib =
        fx.Write(QStringLiteral("docs/dup.bib"), "@article{same,\r\n  author = {A. Smith},\r\n"
                                                 "  year = {2001},\r\n}\r\n"
                                                 "@book{other,\r\n}\r\n@misc{SAME,\r\n}\r\n");
    form.LoadBibFile(bib);
    TLoadErrorDialog *dlg = form.LoadErrorDialog;
    EXPECT_TRUE(dlg->isVisible());
    // The dialog is modeless: LoadBibFile returns while it is still open, which lets the test
    // inspect it.
    EXPECT_FALSE(dlg->isModal());
    EXPECT_TRUE(dlg->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(dlg->windowTitle(), QStringLiteral("Load errors"));
    EXPECT_EQ(dlg->laFileName->text(), bib);
    // A group of equal keys counts as one error, however many entries share the key. The list
    // below still has three lines: one heading and one line for each of the two entries.
    EXPECT_EQ(dlg->laStatus->text(), QStringLiteral("1 errors on 3 entries"));
    ASSERT_EQ(dlg->lbErrors->count(), 3);
    EXPECT_EQ(dlg->lbErrors->item(0)->text(), QStringLiteral("Duplicate keys: same"));
    EXPECT_EQ(dlg->lbErrors->item(1)->text(),
              QStringLiteral("  =>    1: ") + form.BibRep->ReadItem(0)->GetInfo());
    EXPECT_EQ(dlg->lbErrors->item(2)->text(),
              QStringLiteral("  =>    3: ") + form.BibRep->ReadItem(2)->GetInfo());
    dlg->close();
}

TEST(Language, MenuSwitchesTranslationAndStoresTheChoice)
{
    TFormFixture fx;
    fx.Write(QStringLiteral("prog/Language.cfg"), "# codes\r\nen=English\r\nde=Deutsch # German\r\n");
    // The German list names only en. Once German is active, de therefore keeps its name from the
    // main list, while English turns into Englisch.
    fx.Write(QStringLiteral("prog/locale/de/LC_MESSAGES/Language.cfg"), "en=Englisch\r\n");
    fx.Write(QStringLiteral("prog/locale/de/LC_MESSAGES/lorvex.mo"),
             lorvex::test::MakeMo({{"Bib-&File", "Bib-&Datei"}, {"&System default", "&Systemvorgabe"}}));
    THauptForm &form = fx.Make();
    // Reads the actions anew at each call, since their texts and check marks change with the
    // language. A star marks the checked one.
    const auto names = [&] {
        QStringList out;
        for (QAction *a : form.LanguageActions()->actions())
            out << a->text() + (a->isChecked() ? QStringLiteral("*") : QString());
        return out;
    };
    // The languages are sorted by name, not by their order in the file, and the system default
    // comes last. The remark after # in the file is not part of the name.
    EXPECT_EQ(names(), (QStringList{QStringLiteral("Deutsch"), QStringLiteral("English"),
                                    QStringLiteral("&System default*")}));

    form.LanguageItemClick(QStringLiteral("de"));
    EXPECT_EQ(form.miFile->title(), QStringLiteral("Bib-&Datei"));
    EXPECT_EQ(StoredLanguage(fx.Folders.AppPath + QStringLiteral("lorvex.cfg")), QStringLiteral("de"));
    EXPECT_EQ(names(), (QStringList{QStringLiteral("Deutsch*"), QStringLiteral("Englisch"),
                                    QStringLiteral("&Systemvorgabe")}));

    // No catalogue exists for en, so the menu returns to the texts in the source.
    form.LanguageItemClick(QStringLiteral("en"));
    EXPECT_EQ(form.miFile->title(), QStringLiteral("Bib-&File"));
    EXPECT_EQ(StoredLanguage(fx.Folders.AppPath + QStringLiteral("lorvex.cfg")), QStringLiteral("en"));
    // The language is installed by a free function and not held by the form, so it is reset here
    // to keep later tests from starting in the language chosen above.
    lorvex::InstallLanguage(fx.Folders.ProgramDir, QString());
}

TEST(Language, ALanguageFromTheCommandLineIsNotStored)
{
    TFormFixture fx;
    fx.Write(QStringLiteral("prog/Language.cfg"), "de=Deutsch\r\n");
    THauptForm &form = fx.Make({QStringLiteral("-lang:de")});
    EXPECT_EQ(form.LanguageChoice(), QStringLiteral("de"));
    form.LanguageItemClick(QString());
    // In the test above a click in the menu creates this file. After a start with -lang it
    // doesn't, so a language given for one run leaves no trace.
    EXPECT_FALSE(QFileInfo::exists(fx.Folders.AppPath + QStringLiteral("lorvex.cfg")));
    lorvex::InstallLanguage(fx.Folders.ProgramDir, QString());
}

TEST(HelpCommands, ManualAndAbout)
{
    TFormFixture fx;
    THauptForm &form = fx.Make();
    form.itmHelpDocClick();
    EXPECT_EQ(fx.Prompter->Texts(TP::pkError),
              QStringList{QStringLiteral("File not found: ") + fx.Folders.ProgramDir +
                          QStringLiteral("Lorvex.pdf")});
    fx.Write(QStringLiteral("prog/Lorvex.pdf"), "%PDF-1.4\n");
    // The same form is used again: the manual is looked for at each click, so a file added later
    // is found without a restart. The prompter records the request instead of opening a viewer.
    form.itmHelpDocClick();
    EXPECT_EQ(fx.Prompter->Texts(TP::pkOpenDocument),
              QStringList{fx.Folders.ProgramDir + QStringLiteral("Lorvex.pdf")});
    form.btnInfoClick();
    const QStringList info = fx.Prompter->Texts(TP::pkInfo);
    ASSERT_EQ(info.size(), 1);
    // Only the first line of the text is fixed, up to and including its line break; what follows
    // may change freely.
    EXPECT_TRUE(info.at(0).startsWith(form.windowTitle() + QStringLiteral(" - ") + form.ProgVersDate +
                                      QStringLiteral("\r\n")));
}
