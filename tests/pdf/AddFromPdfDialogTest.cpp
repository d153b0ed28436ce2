// "Retrieve article data from PDF": filling from the entry and the page's text, the selection
// menu, rebuilding, OK with and without a key, the converter's failures and Cancel, and the
// window's place in the settings.

#include "pdf/AddFromPdfDialog.h"

#include "bibdata/BibItem.h"
#include "bibdata/JournalList.h"
#include "entrypages/InputBibTexKey.h"
#include "pdf/StatusWindow.h"
#include "pdf/core/PdfToText.h"
#include "support/ScriptedPrompter.h"
#include "support/TestSupport.h"
#include "support/TextPdf.h"
#include "util/IniFile.h"

#include <QDir>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>

#include <functional>
#include <ostream>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

// Drives the dialog without a modal loop: TScriptedFromPdf replaces the modal part with a list of
// clicks, and TKeyScript answers the key dialog. Text goes from the page lines through Prepare
// into the boxes, and from there through RunAndStore into the entry; Execute puts a converter
// process in front of that path, played here by small shell scripts. Messages land in the scripted
// prompter, which is cleared between steps so that a check sees just its own. Several tests keep
// one dialog through a row of steps, so the order of those steps matters.
static void PrintTo(const QString &Text, std::ostream *Out)
{
    *Out << '"' << Text.toStdString() << '"';
}

namespace {

// The key dialog: records what it showed, then OK or Cancel.
class TKeyScript : public TInputBibTexKey
{
public:
    using TInputBibTexKey::TInputBibTexKey;
    // What the user presses in the key dialog; a test sets it before the run.
    bool Accept = true;
    int Runs = 0;
    // Text as displayed, with the input mask applied, and not the bare value.
    QString Shown;
    QString Type;

protected:
    int RunModal() override
    {
        ++Runs;
        Shown = KeyEdit()->displayText();
        Type = TypeLabel()->text();
        return Accept ? QDialog::Accepted : QDialog::Rejected;
    }
};

// The dialog whose modal part runs Steps and ends as the steps left it.
class TScriptedFromPdf : public TAddFromPdfDialog
{
public:
    using TAddFromPdfDialog::TAddFromPdfDialog;
    // Run in place of the modal loop. It stays set after a run, so a later run repeats it unless a
    // test puts another in.
    std::function<void(TScriptedFromPdf &)> Steps;
    int Runs = 0;

protected:
    int RunModal() override
    {
        ++Runs;
        if (Steps)
            Steps(*this);
        // The clicked buttons set the result through accept or reject. An OK that the dialog turns
        // down leaves the result as it was before the click.
        return result();
    }
};

TJournalItem journal()
{
    TJournalItem j;
    j.Long = u"Journal of Tests"_s;
    j.Short = u"J. Tests"_s;
    j.Abbrev = u"JRN_"_s;
    j.TitLine = 2;
    j.AutLine = 3;
    return j;
}

// A first page as the converter gives it, one string per line. The form feed at the end becomes an
// empty sixth line, which gives the fifth line an end that LineStart(5) can find.
const QStringList kPage{u"Journal of Tests 2005"_s, u"A Study of Things"_s,   u"J. SMITH, P. MÜLLER"_s,
                        u"Vol. 12, pp. 123-130"_s,  u"doi: 10.1000/xyz123"_s, u"\f"_s};

// The order of the members counts: the dialog holds on to the prompter, so the prompter is made
// first and destroyed after it.
struct TDialogFixture
{
    QTemporaryDir Tmp;
    TScriptedPrompter Prompter;
    std::unique_ptr<TScriptedFromPdf> Dialog = std::make_unique<TScriptedFromPdf>(Prompter);
    // Owned by the dialog as its parent; it goes when Dialog does, so nothing deletes it here.
    TKeyScript *Keys = new TKeyScript(Dialog.get());

    TDialogFixture() { Dialog->KeyDialog = Keys; }
    QString Path(const QString &Rel) const { return Tmp.path() + u'/' + Rel; }

    // The position in the text where line Line (from 0) starts.
    int LineStart(int Line) const
    {
        // Blocks count from 0, one less than TitLine and AutLine: the title line is block 1 here.
        return Dialog->mePdfText->document()->findBlockByNumber(Line).position();
    }
};

// An entry with journal and volume filled, an empty title and no key. The volume of 12 is what
// later ends up in the proposed key.
TBibItem newArticle()
{
    TBibItem item(etArticle, false);
    item.SetField(u"journal"_s, u"J. Tests"_s);
    item.SetField(u"volume"_s, u"12"_s);
    item.SetField(u"title"_s, QString());
    return item;
}

} // namespace

TEST(AddFromPdfDialog, PrepareFillsOnlyEmptyFieldsAndShowsTheText)
{
    TDialogFixture fx;
    TBibItem item = newArticle();
    item.SetKey(u"k1"_s);
    // Differs from the 2005 in the page text, so it shows whether a filled field is kept.
    item.SetField(u"year"_s, u"1999"_s);
    fx.Dialog->Prepare(kPage, item, journal());
    TAddFromPdfDialog &d = *fx.Dialog;
    EXPECT_EQ(d.laKey->text(), u"k1"_s);
    EXPECT_EQ(d.edJournal->text(), u"J. Tests"_s);
    EXPECT_TRUE(d.edJournal->isReadOnly());
    EXPECT_EQ(d.edVolume->text(), u"12"_s);
    EXPECT_EQ(d.edPage->text(), u"123"_s);
    EXPECT_EQ(d.edYear->text(), u"1999"_s); // the entry's year stays
    EXPECT_EQ(d.edTitle->text(), u"A Study of Things"_s);
    EXPECT_EQ(d.edAuthors->text(), u"J. Smith and P. Müller"_s);
    EXPECT_EQ(d.edDoi->text(), u"10.1000/xyz123"_s);
    EXPECT_EQ(d.jabbr, u"JRN_"_s);
    EXPECT_TRUE(d.mePdfText->isReadOnly());
    EXPECT_TRUE(QFontInfo(d.mePdfText->font()).fixedPitch());
    // Five lines joined by four breaks, then one more break, because the sixth line is empty once
    // its form feed is gone.
    EXPECT_EQ(d.mePdfText->toPlainText(), kPage.mid(0, 5).join(u'\n') + u'\n'); // no form feed shown

    // "Rebuild all fields" takes title, authors, year and DOI from the text again; the rest stays.
    d.edTitle->setText(u"Mine"_s);
    // 13 is neither the entry's 12 nor anything a rebuild would find in the text, so it shows that
    // the volume box is left alone.
    d.edVolume->setText(u"13"_s);
    d.meAbstract->setPlainText(u"old"_s);
    d.btnRebuild->click();
    EXPECT_EQ(d.edTitle->text(), u"A Study of Things"_s);
    EXPECT_EQ(d.edYear->text(), u"2005"_s);
    EXPECT_EQ(d.edVolume->text(), u"13"_s);
    EXPECT_TRUE(d.meAbstract->toPlainText().isEmpty());
}

TEST(AddFromPdfDialog, SelectionMenuGivesTextToFields)
{
    TDialogFixture fx;
    TBibItem item = newArticle();
    TJournalItem unknownLines = journal();
    // Zero means that the lines of title and authors are not known for this journal, so those
    // boxes are filled from the menu below.
    unknownLines.TitLine = unknownLines.AutLine = 0;
    fx.Dialog->Prepare(kPage, item, unknownLines);
    TAddFromPdfDialog &d = *fx.Dialog;
    ASSERT_EQ(d.pmText->actions().size(), 8); // seven items and a separator
    EXPECT_EQ(d.itmAddAuthors->text(), u"A&dd Authors"_s);

    auto select = [&](int First, int Last) {
        QTextCursor c(d.mePdfText->document());
        c.setPosition(fx.LineStart(First));
        c.setPosition(fx.LineStart(Last + 1) - 1, QTextCursor::KeepAnchor);
        d.mePdfText->setTextCursor(c);
    };
    // The rows run in order on one dialog: "Add Authors" expects the names that the row before it
    // put in the box. Authors are recased and joined with "and", and the added line loses its
    // year; the DOI and year items copy the selection unchanged.
    const struct
    {
        int First, Last;
        QAction *Item;
        QLineEdit *Box;
        QString Expected;
    } cases[] = {
        {1, 2, d.itmTitle, d.edTitle, u"A Study of Things J. SMITH, P. MÜLLER"_s}, // lines joined
        {2, 2, d.itmAuthors, d.edAuthors, u"J. Smith and P. Müller"_s},
        {0, 0, d.itmAddAuthors, d.edAuthors, u"J. Smith and P. Müller and Journal Of Tests"_s},
        {4, 4, d.itmDoi, d.edDoi, u"doi: 10.1000/xyz123"_s}, // as it stands
        {0, 0, d.itmYear, d.edYear, u"Journal of Tests 2005"_s},
    };
    for (const auto &c : cases) {
        select(c.First, c.Last);
        c.Item->trigger();
        EXPECT_EQ(c.Box->text(), c.Expected) << c.Item->text().toStdString();
        EXPECT_FALSE(d.mePdfText->textCursor().hasSelection()); // the selection goes
    }
    select(1, 2);
    d.itmAbstract->trigger();
    EXPECT_EQ(d.meAbstract->toPlainText(), u"A Study of Things J. SMITH, P. MÜLLER"_s);

    // Into an empty author box the added names come without an "and" before them.
    d.edAuthors->clear();
    select(2, 2);
    d.itmAddAuthors->trigger();
    EXPECT_EQ(d.edAuthors->text(), u"J. Smith and P. Müller"_s);

    // A double click selects the whole line; releasing the button over a selection opens the menu.
    d.resize(700, 500);
    // Mouse positions need a window that is laid out and exposed, otherwise cursorRect has no
    // dependable place to click on.
    d.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
    QWidget *viewport = d.mePdfText->viewport();
    QTextCursor at(d.mePdfText->document());
    // Five characters into "Vol. 12, ..." is the number 12. The edit's usual double click would
    // select that word alone, so the check below shows that the whole line was taken.
    at.setPosition(fx.LineStart(3) + 5);
    const QPoint point = d.mePdfText->cursorRect(at).center();
    QTest::mouseDClick(viewport, Qt::LeftButton, {}, point);
    EXPECT_EQ(d.SelectedText(), u"Vol. 12, pp. 123-130"_s);
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, point);
    // Polls with the event loop running, since the menu need not be open yet when the release
    // returns.
    QTRY_VERIFY(d.pmText->isVisible());
    d.pmText->close();
    d.hide();
}

TEST(AddFromPdfDialog, OkNeedsAKey)
{
    TDialogFixture fx;
    TBibItem item = newArticle();
    // newArticle sets a volume; emptied here, so that volume and page are both missing when OK is
    // pressed.
    item.SetField(u"volume"_s, QString());
    TScriptedFromPdf &d = *fx.Dialog;
    // With no page text there is nothing to take a page number from.
    d.Prepare(QStringList(), item, journal());
    // Stays in force for the next three runs; the boxes and the key dialog's answer decide how
    // each of them ends.
    d.Steps = [](TScriptedFromPdf &D) { D.btnOk->click(); };

    // Neither volume nor page: the dialog says so and stays open.
    EXPECT_FALSE(d.RunAndStore(item));
    EXPECT_EQ(fx.Prompter.Texts(TScriptedPrompter::pkError),
              QStringList{u"Please specify Volume und Page number of article!"_s});
    EXPECT_EQ(fx.Keys->Runs, 0);

    // With them the key dialog proposes the article's key in its mask; Cancel there keeps the
    // dialog open, OK gives the key.
    d.edVolume->setText(u"12"_s);
    d.edPage->setText(u"123-130"_s);
    fx.Keys->Accept = false;
    EXPECT_FALSE(d.RunAndStore(item));
    EXPECT_EQ(fx.Keys->Runs, 1);
    // The abbreviation, then the volume padded to four digits and the first page to six: 12 and
    // "123-130" give 0012 and 000123.
    EXPECT_EQ(fx.Keys->Shown, u"JRN_-0012-000123"_s);
    EXPECT_EQ(fx.Keys->Type, u"New key"_s);
    EXPECT_TRUE(d.laKey->text().isEmpty());

    fx.Keys->Accept = true;
    d.edTitle->setText(u"T"_s);
    EXPECT_TRUE(d.RunAndStore(item));
    EXPECT_EQ(d.laKey->text(), u"JRN_-0012-000123"_s);
    EXPECT_EQ(item.Key(), u"JRN_-0012-000123"_s);
    // The key uses the first page alone, while the field keeps the range as typed.
    EXPECT_EQ(item.GetField(u"pages"_s), u"123-130"_s);
    EXPECT_EQ(item.GetField(u"title"_s), u"T"_s);
    // The DOI box was blank, and a blank box adds no field to an entry that had none.
    EXPECT_EQ(item.FieldIndex(u"doi"_s), -1);

    // A key is there: OK closes at once; Cancel stores nothing.
    EXPECT_TRUE(d.RunAndStore(item));
    // Still 2 from the cancelled and the accepted run: with the key in laKey, this OK did not ask
    // again.
    EXPECT_EQ(fx.Keys->Runs, 2);
    d.Steps = [](TScriptedFromPdf &D) {
        D.edTitle->setText(u"changed"_s);
        D.btnCancel->click();
    };
    EXPECT_FALSE(d.RunAndStore(item));
    EXPECT_EQ(item.GetField(u"title"_s), u"T"_s);
}

TEST(AddFromPdfDialog, ExecuteWithTheConverter)
{
    TDialogFixture fx;
    const QString pdf = fx.Path(u"a.pdf"_s);
    // The content does not matter, because none of the scripts below reads its arguments.
    lorvex::test::writeFileBytes(pdf, "%PDF-1.4");
    TJournalList journals;
    journals.Add(journal());
    TScriptedFromPdf &d = *fx.Dialog;
    d.Steps = [](TScriptedFromPdf &D) { D.btnOk->click(); };

    // Missing, failing and unstartable converters: a message naming pdftotext, no dialog.
    const QString out = fx.Path(u"out.bin"_s);
    // The page text as UTF-16 with the high byte first, the form in which the dialog reads the
    // converter's output. The good script prints this file.
    lorvex::test::writeFileBytes(out, lorvex::test::utf16BigEndian(kPage.join(u'\n')));
    // What the program writes to its error output is expected in the message after the fixed first
    // line.
    lorvex::test::writeScript(fx.Path(u"failing"_s), "echo 'Command Line Error: bad' >&2\nexit 99");
    // This file exists but is no program, so it passes the search for the converter and fails at
    // the start.
    lorvex::test::writeFileBytes(fx.Path(u"plain"_s), "x");
    const struct
    {
        QString Program, Message;
    } failures[] = {
        {fx.Path(u"none"_s), u"pdftotext not found!"_s},
        {QString(), u"pdftotext not found!"_s},
        {fx.Path(u"failing"_s), u"Execution of pdftotext failed!\r\nCommand Line Error: bad"_s},
    };
    for (const auto &f : failures) {
        fx.Prompter.Clear();
        TBibItem item = newArticle();
        EXPECT_FALSE(d.Execute(pdf, f.Program, item, 0, journals));
        EXPECT_EQ(fx.Prompter.Texts(TScriptedPrompter::pkError), QStringList{f.Message});
    }
    fx.Prompter.Clear();
    TBibItem item = newArticle();
    EXPECT_FALSE(d.Execute(pdf, fx.Path(u"plain"_s), item, 0, journals));
    ASSERT_EQ(fx.Prompter.Texts(TScriptedPrompter::pkError).size(), 1);
    // The system words the reason for a failed start, so the check stops after the fixed part.
    EXPECT_TRUE(
        fx.Prompter.Texts(TScriptedPrompter::pkError)[0].startsWith(u"Execution of pdftotext failed!\r\n"_s));
    // After four failures the modal part has not run once.
    EXPECT_EQ(d.Runs, 0);

    // A converter that works: the fields from the text, the key asked for on OK.
    lorvex::test::writeScript(fx.Path(u"good"_s), "cat '" + out.toUtf8() + "'");
    fx.Prompter.Clear();
    // The entry from the failed start goes in again; it has no key yet, so OK has to ask for one.
    EXPECT_TRUE(d.Execute(pdf, fx.Path(u"good"_s), item, 0, journals));
    EXPECT_EQ(d.Runs, 1);
    EXPECT_TRUE(fx.Prompter.Calls().empty());
    // The volume 12 comes from the entry and the page 123 from "pp. 123-130" in the text.
    EXPECT_EQ(item.Key(), u"JRN_-0012-000123"_s);
    EXPECT_EQ(item.GetField(u"author"_s), u"J. Smith and P. Müller"_s);
    EXPECT_EQ(item.GetField(u"year"_s), u"2005"_s);

    // A slow converter offers the status window's "Cancel", which ends it without a message.
    lorvex::test::writeScript(fx.Path(u"slow"_s), "exec sleep 30");
    // Far shorter than the script's 30 seconds, so the slow signal comes while the converter still
    // runs.
    d.Converter->SlowAfterMs = 50;
    // Parented to the dialog, which deletes it; the raw pointer is valid until the fixture ends.
    auto *status = new TStatusWindow(fx.Dialog.get());
    d.StatusWindow = status;
    bool cancelShown = false;
    QObject::connect(
        d.Converter, &TPdfToText::slow, status,
        [&] {
            cancelShown = status->isVisible() && status->btnCancel->isVisible() && status->isModal();
            status->btnCancel->click();
        },
        Qt::QueuedConnection);
    fx.Prompter.Clear();
    TBibItem slowItem = newArticle();
    EXPECT_FALSE(d.Execute(pdf, fx.Path(u"slow"_s), slowItem, 0, journals));
    EXPECT_TRUE(cancelShown);
    EXPECT_FALSE(status->isVisible());
    EXPECT_FALSE(status->isModal());
    EXPECT_TRUE(fx.Prompter.Calls().empty());
    // Unchanged since the good converter: a cancelled conversion does not open the dialog.
    EXPECT_EQ(d.Runs, 1);
}

TEST(AddFromPdfDialog, GeometryInTheSettings)
{
    QTemporaryDir tmp;
    const QString ini = tmp.path() + u"/lorvex.ini"_s;
    lorvex::test::writeFileBytes(ini, "[RetrievePdf]\r\nLeft=40\r\nTop=30\r\nWidth=640\r\nHeight=480\r\n");
    TScriptedPrompter prompter;
    {
        // The inner block ends the dialog's life before the file is read again. No save is called
        // in it, so the new size of 700 by 520 has to reach the settings by the time the
        // destructor is done.
        TAddFromPdfDialog d(prompter);
        d.LoadFromIni(ini, u"RetrievePdf"_s);
        EXPECT_EQ(d.size(), QSize(640, 480));
        d.resize(700, 520);
    }
    const TIniFile read(ini);
    EXPECT_EQ(read.ReadInteger(u"RetrievePdf"_s, u"Width"_s, 0), 700);
    EXPECT_EQ(read.ReadInteger(u"RetrievePdf"_s, u"Height"_s, 0), 520);
    EXPECT_TRUE(read.ValueExists(u"RetrievePdf"_s, u"Left"_s));
    EXPECT_TRUE(read.ValueExists(u"RetrievePdf"_s, u"Top"_s));
}

TEST(AddFromPdfDialog, Screenshot)
{
    // Skipped unless the variable names a folder, so an ordinary run writes no picture.
    const QString dir = qEnvironmentVariable("LORVEX_SCREENSHOTS");
    if (dir.isEmpty())
        GTEST_SKIP() << "set LORVEX_SCREENSHOTS to a folder to get a picture";
    TDialogFixture fx;
    TBibItem item = newArticle();
    fx.Dialog->Prepare(kPage, item, journal());
    fx.Dialog->show();
    fx.Dialog->grab().save(QDir(dir).filePath(u"add-from-pdf.png"_s));
}
