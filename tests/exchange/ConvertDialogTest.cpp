// The conversion dialog and the word-pair editor, driven through their methods.

#include "exchange/ConvertDialog.h"
#include "bibdata/BibData.h"
#include "exchange/WortListDialog.h"
#include "support/ScriptedPrompter.h"
#include "support/TestSupport.h"
#include "util/IniFile.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

using namespace lorvex::test;
using namespace Qt::StringLiterals;
using TKind = TScriptedPrompter::TKind;

// GoogleTest finds this printer through argument-dependent lookup, so it has to be declared in the
// global namespace beside QString and not in the unnamed namespace below.
void PrintTo(const QString &s, std::ostream *os);

namespace {

// The word-pair editor of "Edit": runs Script on its controls instead of waiting for the user.
class TScriptedWortList : public TWortListDialog
{
public:
    using TWortListDialog::TWortListDialog;
    // The return value stands for the button: true is OK, false is Cancel. Left empty, it counts
    // as Cancel.
    std::function<bool(TScriptedWortList &)> Script;
    int Runs = 0;

protected:
    // Returns at once, without an event loop, so a test can call the command that opens the editor
    // and check the result on the next line. The short-circuit && means an empty Script is not
    // called and yields Rejected.
    int RunModal() override
    {
        ++Runs;
        return Script && Script(*this) ? QDialog::Accepted : QDialog::Rejected;
    }
};

// The entries stand in reverse alphabetical order: Cole is index 0, Baker 1, Abel 2. Sorted output
// therefore differs from file order, and a test using an index must count in file order.
const QByteArray kBib = "@article{c, author = {Cole}, title = {Sea}, year = {2001}}\n"
                        "@article{b, author = {Baker}, title = {Bread}, year = 1999}\n"
                        "@article{a, author = {Abel and Zorn}, title = {Apples & pears}, year = {2001}}\n";

// The single sort key is the author. H and T show whether header and trailer were written, and the
// fields of an item are separated by "|".
const QByteArray kTemplate =
    "#sort $author(0)\n#header\nH\n#item\n$author(,)|$year(,)|$title(,)\n#trailer\nT\n";

// Gives each test its own folder, scripted prompter, dialog and loaded bibliography. Tests may
// change the histories or queue answers before Open, which is a separate step for that reason.
struct DialogFixture
{
    QTemporaryDir Tmp;
    TScriptedPrompter Prompter;
    // Has to stay below Prompter: members are built in declaration order and destroyed in reverse,
    // so the prompter whose address is passed here outlives the dialog.
    TConvertDialog Dlg{&Prompter};
    TBibData Bib{QString(), true};
    QString BibName;
    QString Tpl;

    // Only EXPECT checks can stand here, because the ASSERT macros return from the function, which
    // a constructor does not allow.
    DialogFixture()
    {
        BibName = Write(u"refs.bib"_s, kBib);
        EXPECT_TRUE(Bib.LoadFromFile(BibName));
        // The only marked entry, so a conversion in mode -2 gives Baker alone.
        Bib.ReadItem(1)->Selected = true; // Baker
        Tpl = Write(u"tpl/list.bct"_s, kTemplate);
        // With an existing template current for each format, Open has no reason to ask for one.
        // Tests of the missing case add another path on top.
        for (int f = 0; f < ConvertFormatCount; ++f)
            Dlg.Converter.TemplateHistory[size_t(f)].Add(Tpl);
    }

    QString Path(const QString &rel) const { return Tmp.path() + u'/' + rel; }
    // Creates the parent folders first, so "tpl/list.bct" works in an empty temporary folder. The
    // full path is returned for use in histories and queued answers.
    QString Write(const QString &rel, const QByteArray &data) const
    {
        const QString p = Path(rel);
        QDir().mkpath(QFileInfo(p).absolutePath());
        EXPECT_TRUE(writeFileBytes(p, data));
        return p;
    }

    // Mode -1 takes all entries, -2 the marked ones, and 0 or more is the index of a single entry
    // in file order. The temporary folder becomes the destination, and BibName supplies the first
    // half of the output name.
    void Open(TConvertFormat f = cfHtml, int mode = -1, bool onlyEntries = false)
    {
        Dlg.Prepare(f, mode, onlyEntries, Tmp.path(), &Bib, BibName);
    }

    // The written file with CR LF shown as "|" and empty lines dropped.
    QString Output() const
    {
        QString s = QString::fromUtf8(readFileBytes(Dlg.Converter.OutputPath()));
        // The converter ends an item with an empty line, so "x\r\n\r\n" becomes "x\r\n". It is a
        // single pass: a run of three line ends would still leave two.
        s.replace(u"\r\n\r\n"_s, u"\r\n"_s);
        // A slash marks the line end here, because the template already puts "|" between the
        // fields.
        s.replace(u"\r\n"_s, u"/"_s);
        return s;
    }
};

} // namespace

// Opens the same dialog for three formats and selection modes in turn and compares the controls
// after each opening.
TEST(ConvertDialog, OpeningShowsFormatSelectionAndResetsTheControls)
{
    struct Case
    {
        TConvertFormat format;
        int mode;
        bool onlyEntries;
        QString caption, button, output;
        // For a single entry the selection group is hidden, yet its buttons still have a defined
        // state: rbAll is off and rbSelected is on.
        bool groupShown, allChecked;
    };
    // The output name joins the base names of bibliography and template with a hyphen and adds the
    // format's extension: refs.bib and list.bct give refs-list.html.
    const Case cases[] = {
        {cfHtml, -1, false, u"Convert to HTML"_s, u"Convert Bib file to HTML"_s, u"refs-list.html"_s, true,
         true},
        {cfRtf, -2, false, u"Convert to RTF"_s, u"Convert Bib file to RTF"_s, u"refs-list.rtf"_s, true,
         false},
        {cfCsv, 2, true, u"Convert to CSV"_s, u"Convert Bib file to CSV"_s, u"refs-list.csv"_s, false, false},
    };
    // One fixture serves all cases on purpose, since the reset can only be seen when an earlier
    // opening has left something behind.
    DialogFixture fx;
    for (const Case &c : cases) {
        // what an earlier opening left behind is reset
        fx.Dlg.cbYear->setChecked(true);
        fx.Dlg.btCopy->setEnabled(true);
        fx.Open(c.format, c.mode, c.onlyEntries);
        const std::string name = c.caption.toStdString();
        EXPECT_EQ(fx.Dlg.windowTitle(), c.caption) << name;
        EXPECT_EQ(fx.Dlg.btConvert->text(), c.button) << name;
        EXPECT_TRUE(fx.Dlg.btConvert->isEnabled()) << name;
        EXPECT_EQ(fx.Dlg.pcFormats->currentIndex(), int(c.format)) << name;
        EXPECT_EQ(fx.Dlg.cbOutput->currentText(), c.output) << name;
        EXPECT_EQ(fx.Dlg.Converter.CurrentOutput(), c.output) << name;
        // The dialog is never shown here, so isVisible() would be false for each control.
        // isVisibleTo() tells whether the control would appear once the dialog does.
        EXPECT_EQ(fx.Dlg.gbConvert->isVisibleTo(&fx.Dlg), c.groupShown) << name;
        EXPECT_EQ(fx.Dlg.pnlSingle->isVisibleTo(&fx.Dlg), !c.groupShown) << name;
        EXPECT_EQ(fx.Dlg.rbAll->isChecked(), c.allChecked) << name;
        EXPECT_EQ(fx.Dlg.rbSelected->isChecked(), !c.allChecked) << name;
        EXPECT_EQ(fx.Dlg.cbOnlyEntries->isChecked(), c.onlyEntries) << name;
        EXPECT_FALSE(fx.Dlg.cbYear->isChecked()) << name;
        EXPECT_FALSE(fx.Dlg.seYear->isEnabled()) << name;
        // The year field starts at the current year, which is also its upper limit.
        EXPECT_EQ(fx.Dlg.seYear->value(), QDate::currentDate().year()) << name;
        EXPECT_EQ(fx.Dlg.seYear->maximum(), QDate::currentDate().year()) << name;
        EXPECT_FALSE(fx.Dlg.btCopy->isEnabled()) << name;
        EXPECT_EQ(fx.Dlg.StatusText(), QString()) << name;
        EXPECT_EQ(fx.Dlg.edDestFolder->text(), QDir::toNativeSeparators(fx.Tmp.path())) << name;
    }
    // the single entry's panel: short author, a line break, its title
    EXPECT_EQ(fx.Dlg.laSingleEntry->text(), fx.Bib.ReadItem(2)->ShortAuthor() + u"\nApples & pears"_s);
    // The templates of all three formats exist, so no opening may have asked for a file.
    EXPECT_TRUE(fx.Prompter.Calls().empty());
}

// Each case opens the dialog, optionally changes its controls, converts, and then compares file,
// status text and clipboard.
TEST(ConvertDialog, ConvertsTheChosenEntriesAndCopiesTheFile)
{
    struct Case
    {
        const char *name;
        int mode;
        bool onlyEntries;
        // Runs between opening and converting, like a user changing the selection. A null function
        // leaves the controls as the opening set them.
        std::function<void(TConvertDialog &)> set;
        QString output;
        int count;
    };
    // The results are in author order, not file order. In the last case mode 0 picks Cole, the
    // first entry of the file, although Abel sorts first.
    const Case cases[] = {
        {"all", -1, false, nullptr, u"H/Abel, Zorn|2001|Apples & pears/Baker|1999|Bread/Cole|2001|Sea/T/"_s,
         3},
        {"marked", -2, false, nullptr, u"H/Baker|1999|Bread/T/"_s, 1},
        {"all after marked", -2, false, [](TConvertDialog &d) { d.rbAll->click(); },
         u"H/Abel, Zorn|2001|Apples & pears/Baker|1999|Bread/Cole|2001|Sea/T/"_s, 3},
        {"one year", -1, false,
         [](TConvertDialog &d) {
             // The click switches the filter on, which also enables the year field. With 2001 set,
             // Baker from 1999 drops out and two entries remain.
             d.cbYear->click();
             d.seYear->setValue(2001);
         },
         u"H/Abel, Zorn|2001|Apples & pears/Cole|2001|Sea/T/"_s, 2},
        {"without structure", -1, true, nullptr,
         u"Abel, Zorn|2001|Apples & pears/Baker|1999|Bread/Cole|2001|Sea/"_s, 3},
        {"single entry", 0, true, nullptr, u"Cole|2001|Sea/"_s, 1},
    };
    for (const Case &c : cases) {
        // A new fixture for each case keeps output files, histories and control states from
        // reaching the next one.
        DialogFixture fx;
        fx.Open(cfHtml, c.mode, c.onlyEntries);
        if (c.set)
            c.set(fx.Dlg);
        EXPECT_TRUE(fx.Dlg.seYear->isEnabled() == fx.Dlg.cbYear->isChecked()) << c.name;
        fx.Dlg.btConvertClick();
        EXPECT_EQ(fx.Output(), c.output) << c.name;
        EXPECT_EQ(fx.Dlg.StatusText(), u" %1 entries converted!"_s.arg(c.count)) << c.name;
        EXPECT_TRUE(fx.Dlg.btCopy->isEnabled()) << c.name;
        EXPECT_TRUE(fx.Prompter.Calls().empty()) << c.name;

        fx.Dlg.btCopyClick();
        // Reads the file directly, because Output() drops empty lines while the clipboard has to
        // hold the whole text. Only the line ends differ: CR LF in the file, LF on the clipboard.
        QString file = QString::fromUtf8(readFileBytes(fx.Dlg.Converter.OutputPath()));
        EXPECT_EQ(QGuiApplication::clipboard()->text(), file.replace(u"\r\n"_s, u"\n"_s)) << c.name;
    }
}

// An empty result is reported both as an error box and in the status line, and it must leave an
// earlier output file alone.
TEST(ConvertDialog, NothingToConvertWritesNothing)
{
    DialogFixture fx;
    fx.Open();
    fx.Dlg.btConvertClick();
    // The rest compares against this first file, so the test stops here if it was not written.
    ASSERT_TRUE(fx.Dlg.btCopy->isEnabled());
    const QByteArray before = readFileBytes(fx.Dlg.Converter.OutputPath());

    fx.Dlg.cbYear->click();
    // No entry has the year 1500, so the filter leaves nothing.
    fx.Dlg.seYear->setValue(1500);
    fx.Dlg.btConvertClick();
    EXPECT_EQ(fx.Prompter.Texts(TKind::pkError), QStringList{u" No matching entries found!"_s});
    EXPECT_EQ(fx.Prompter.Titles(TKind::pkError), QStringList{u"Convert to HTML"_s});
    EXPECT_EQ(fx.Dlg.StatusText(), u" No matching entries found!"_s);
    // The first conversion had enabled the button. A conversion without a result has to disable it
    // again, although the earlier file still exists.
    EXPECT_FALSE(fx.Dlg.btCopy->isEnabled());
    EXPECT_EQ(readFileBytes(fx.Dlg.Converter.OutputPath()), before);

    // a template without sort keys takes no entry at all
    const QString noKeys = fx.Write(u"nokeys.bct"_s, "#item\n$author(,)\n");
    fx.Prompter.Clear();
    // Answers are queued before the click, since the prompter replies while the handler is
    // running.
    fx.Prompter.Answer(noKeys);
    fx.Dlg.btSelectTemplateClick();
    fx.Dlg.btConvertClick();
    EXPECT_EQ(fx.Prompter.Texts(TKind::pkError), QStringList{u" No matching entries found!"_s});
    // This can hold only because the chosen template also renamed the output: refs-list.html from
    // the first conversion is still in the folder.
    EXPECT_FALSE(QFileInfo::exists(fx.Dlg.Converter.OutputPath()));
}

// A template that is current but has no file leads to a file chooser, once at opening and again
// when converting if there is still none.
TEST(ConvertDialog, MissingTemplateAsksForOneAtOpeningAndBeforeConverting)
{
    DialogFixture fx;
    const QString other = fx.Write(u"other/refs2.bct"_s, kTemplate);
    // The path is never written to disk. Added last, it stands above the fixture's template and is
    // the current one.
    fx.Dlg.Converter.TemplateHistory[cfRtf].Add(fx.Path(u"gone.bct"_s));

    // opening: the chooser starts in the bibliography's folder; the chosen file becomes current
    // and names the output
    fx.Prompter.Answer(other);
    fx.Open(cfRtf);
    // Stops the test before the next line indexes the list of calls.
    ASSERT_EQ(fx.Prompter.Calls().size(), 1u);
    const auto &call = fx.Prompter.Calls()[0];
    EXPECT_EQ(call.Kind, TKind::pkOpenFile);
    EXPECT_EQ(call.Title, u"Load RTF-Template"_s);
    EXPECT_EQ(call.Text, u"RTF-Templates|*.bct|all|*.*"_s);
    EXPECT_EQ(call.Extra.value(0), fx.Tmp.path()); // the folder of the current (missing) template
    EXPECT_EQ(fx.Dlg.Converter.CurrentTemplate(cfRtf), other);
    // Made from refs.bib and refs2.bct, so the name follows the file chosen during the opening and
    // not the missing one.
    EXPECT_EQ(fx.Dlg.cbOutput->currentText(), u"refs-refs2.rtf"_s);
    EXPECT_TRUE(fx.Dlg.btConvert->isEnabled());

    // cancelled at opening and again before converting: "Template load error" closes the dialog
    DialogFixture fy;
    // No answer is queued for this fixture, so both of its choosers end as cancelled.
    fy.Dlg.Converter.TemplateHistory[cfCsv].Add(fy.Path(u"gone.bct"_s));
    fy.Open(cfCsv);
    EXPECT_FALSE(fy.Dlg.btConvert->isEnabled());
    // Shown so that the closing can be observed: a dialog that was never shown would be invisible
    // at the end in either case.
    fy.Dlg.show();
    // Calls the handler directly, which works although the button itself is disabled.
    fy.Dlg.btConvertClick();
    // One chooser came from the opening, the other from the attempt to convert.
    EXPECT_EQ(fy.Prompter.Texts(TKind::pkOpenFile).size(), 2);
    EXPECT_EQ(fy.Prompter.Texts(TKind::pkError), QStringList{u"Template load error"_s});
    EXPECT_EQ(fy.Prompter.Titles(TKind::pkError), QStringList{u"Convert to CSV"_s});
    EXPECT_FALSE(fy.Dlg.isVisible());
    EXPECT_EQ(fy.Dlg.result(), QDialog::Rejected);
}

TEST(ConvertDialog, TemplatePickedFromTheHistoryIsReadBeforeTheNextConversion)
{
    DialogFixture fx;
    const QString second = fx.Write(u"tpl/short.bct"_s, "#sort $author(0)\n#item\n<$author(,)>\n");
    // The template added last is the current one, so fx.Tpl ends on top and the short template
    // below it.
    fx.Dlg.Converter.TemplateHistory[cfHtml].Add(second);
    fx.Dlg.Converter.TemplateHistory[cfHtml].Add(fx.Tpl);
    fx.Open();
    ASSERT_EQ(fx.Dlg.Pages[cfHtml].cbTemplates->count(), 2);
    EXPECT_EQ(fx.Dlg.Pages[cfHtml].cbTemplates->currentText(), fx.Tpl);

    fx.Dlg.TemplatePicked(second);
    EXPECT_EQ(fx.Dlg.Converter.CurrentTemplate(cfHtml), second);
    EXPECT_EQ(fx.Dlg.Pages[cfHtml].cbTemplates->currentText(), second);
    // Picking only moves the path to the top and marks the template as not loaded. The file is
    // read by the next conversion, whose output below has the short template's form.
    EXPECT_FALSE(fx.Dlg.Converter.Template(cfHtml).Loaded);
    fx.Dlg.btConvertClick();
    EXPECT_EQ(fx.Output(), u"<Abel, Zorn>/<Baker>/<Cole>/"_s);
}

// Follows one set of pairs through choosing, editing, removing and saving. The steps build on each
// other: each edit that is confirmed adds to the pairs left by the step before.
TEST(ConvertDialog, ReplacementListsChosenRemovedAndEdited)
{
    DialogFixture fx;
    const QString amp = fx.Write(u"repl/amp.txt"_s, "&|&amp;\r\n");
    // As a child of the dialog the editor is deleted together with it, so the test does not free
    // it.
    auto *editor = new TScriptedWortList(&fx.Dlg);
    // The dialog's own editor is deleted before its pointer is overwritten. Its destructor also
    // takes it out of the dialog's list of children, so it is not deleted twice.
    delete fx.Dlg.WortListDialog;
    fx.Dlg.WortListDialog = editor;
    fx.Open(cfHtml, 0, true); // Abel's entry: "Apples & pears"

    // chosen: loaded, made current, applied
    fx.Prompter.Answer(amp);
    fx.Dlg.btSelectReplacementsClick();
    EXPECT_EQ(fx.Prompter.Titles(TKind::pkOpenFile), QStringList{u"Load HTML-Replacements"_s});
    EXPECT_EQ(fx.Prompter.Texts(TKind::pkOpenFile), QStringList{u"HTML-Replacements|*.txt|all|*.*"_s});
    EXPECT_EQ(fx.Dlg.Pages[cfHtml].cbReplacements->currentText(), amp);
    fx.Dlg.btConvertClick();
    // Entry 0 is Cole, whose text has no ampersand, so the loaded pair changes nothing.
    EXPECT_EQ(fx.Output(), u"Cole|2001|Sea/"_s);
    // Entry 2 is Abel's, where the pair turns "Apples & pears" into "Apples &amp; pears".
    fx.Open(cfHtml, 2, true);
    fx.Dlg.btConvertClick();
    EXPECT_EQ(fx.Output(), u"Abel, Zorn|2001|Apples &amp; pears/"_s);

    // edited, not saved: used until the next conversion reads the current file again
    editor->Script = [](TScriptedWortList &d) {
        EXPECT_EQ(d.windowTitle(), u"HTML-Replacements"_s);
        EXPECT_EQ(d.Grid->horizontalHeaderItem(0)->text(), u"Shortcut:"_s);
        EXPECT_EQ(d.Grid->horizontalHeaderItem(1)->text(), u"Description:"_s);
        d.Wort1Edit->setText(u"pears"_s);
        d.Wort2Edit->setText(u"plums"_s);
        // Puts a second pair, pears to plums, into the rows. Returning true then confirms them.
        d.btnInsertClick();
        return true;
    };
    fx.Prompter.Clear();
    // Answers the question about saving with no, so the new pair exists in memory only.
    fx.Prompter.Answer(false);
    fx.Dlg.btEditReplacementsClick();
    EXPECT_EQ(fx.Prompter.Texts(TKind::pkAsk), QStringList{u"Save changed replacements for HTML?"_s});
    EXPECT_EQ(fx.Prompter.Titles(TKind::pkAsk), QStringList{u"Convert to HTML"_s});
    ASSERT_EQ(fx.Dlg.Converter.Template(cfHtml).ReplList.size(), 2u);
    // The conversion reads amp.txt again because it is still the current list. The unsaved pair is
    // lost and "pears" stays.
    fx.Dlg.btConvertClick();
    EXPECT_EQ(fx.Output(), u"Abel, Zorn|2001|Apples &amp; pears/"_s);

    // with "<none>" current the pairs in memory stay in use, edited ones included
    fx.Dlg.btEditReplacementsClick();
    fx.Dlg.btRemoveReplacementsClick();
    EXPECT_EQ(fx.Dlg.Converter.CurrentReplacements(cfHtml), u"<none>"_s);
    EXPECT_EQ(fx.Dlg.Pages[cfHtml].cbReplacements->currentText(), u"<none>"_s);
    fx.Dlg.btConvertClick();
    EXPECT_EQ(fx.Output(), u"Abel, Zorn|2001|Apples &amp; plums/"_s);

    // edited and saved: the save dialog starts in the bibliography's folder while "<none>" is
    // current; the file becomes current
    const QString saved = fx.Path(u"repl/saved.txt"_s);
    fx.Prompter.Clear();
    // The answers are used in order: yes to saving, then the file name for the save dialog.
    fx.Prompter.Answer(true).Answer(saved);
    fx.Dlg.btEditReplacementsClick();
    ASSERT_EQ(fx.Prompter.Texts(TKind::pkSaveFile).size(), 1);
    const auto &save = fx.Prompter.Calls().back();
    EXPECT_EQ(save.Title, u"Save HTML-Replacements"_s);
    EXPECT_EQ(save.Extra.value(0), fx.Tmp.path());
    EXPECT_EQ(save.Extra.value(1), u"txt"_s);
    EXPECT_EQ(fx.Dlg.Converter.CurrentReplacements(cfHtml), saved);
    TReplList back;
    ASSERT_TRUE(LoadReplacements(saved, back));
    // The script inserted its pair a third time on top of the two in memory, so the saved file
    // holds three, the pears pair twice.
    EXPECT_EQ(back.size(), 3u);

    // "Cancel" in the editor changes nothing and asks nothing
    editor->Script = [](TScriptedWortList &d) {
        // Removes a row from the editor's own rows only. As the script returns false, the
        // converter's three pairs stay as they are.
        d.btnDeleteClick();
        return false;
    };
    fx.Prompter.Clear();
    fx.Dlg.btEditReplacementsClick();
    EXPECT_TRUE(fx.Prompter.Calls().empty());
    EXPECT_EQ(fx.Dlg.Converter.Template(cfHtml).ReplList.size(), 3u);
}

// Covers where the file goes and how it is named, including a missing folder, an empty name and a
// bibliography without a file.
TEST(ConvertDialog, DestinationFolderAndOutputName)
{
    DialogFixture fx;
    const QString out = fx.Path(u"out"_s);
    // The folder has to exist beforehand, since converting does not create it, as the missing
    // folder further down shows.
    QDir().mkpath(out);
    fx.Open();

    // the chooser starts in the folder of the field
    fx.Prompter.Answer(out);
    fx.Dlg.btDestDFolderClick();
    EXPECT_EQ(fx.Prompter.Titles(TKind::pkFolder), QStringList{u"Select destination folder"_s});
    EXPECT_EQ(fx.Prompter.Calls().back().Extra.value(0), QDir::toNativeSeparators(fx.Tmp.path()));
    EXPECT_EQ(fx.Dlg.edDestFolder->text(), QDir::toNativeSeparators(out));

    // a typed name is used and joins the history at the top
    fx.Dlg.cbOutput->setEditText(u"mine.html"_s);
    fx.Dlg.btConvertClick();
    EXPECT_TRUE(QFileInfo::exists(out + u"/mine.html"_s));
    EXPECT_EQ(fx.Dlg.Converter.OutputHistory.Items(), (QStringList{u"mine.html"_s, u"refs-list.html"_s}));

    // picking a name moves it up; "Generate name for output" proposes it again
    fx.Dlg.OutputPicked(u"refs-list.html"_s);
    EXPECT_EQ(fx.Dlg.cbOutput->currentText(), u"refs-list.html"_s);
    // Replaces the text with a name that differs from the proposal, so the button has something to
    // undo.
    fx.Dlg.cbOutput->setEditText(u"x.html"_s);
    fx.Dlg.btCopNameClick();
    EXPECT_EQ(fx.Dlg.cbOutput->currentText(), u"refs-list.html"_s);

    // a folder that does not exist: the error is shown, nothing is counted as converted
    fx.Dlg.edDestFolder->setText(fx.Path(u"missing/deeper"_s));
    // Clears the recorded calls, so the counts below cover only the next conversion.
    fx.Prompter.Clear();
    fx.Dlg.btConvertClick();
    EXPECT_EQ(fx.Prompter.Texts(TKind::pkError).size(), 1);
    EXPECT_FALSE(fx.Dlg.btCopy->isEnabled());
    EXPECT_EQ(fx.Dlg.StatusText(), QString());

    // an empty name is refused
    fx.Dlg.edDestFolder->setText(out);
    fx.Dlg.cbOutput->setEditText(QString());
    fx.Prompter.Clear();
    fx.Dlg.btConvertClick();
    EXPECT_EQ(fx.Prompter.Texts(TKind::pkError), QStringList{u"Please enter a name for the output file!"_s});

    // a bibliography without a file name gives a name starting with "-"
    fx.Dlg.Prepare(cfCsv, -1, false, QString(), &fx.Bib, QString());
    EXPECT_EQ(fx.Dlg.cbOutput->currentText(), u"-list.csv"_s);
}

// Reads stored settings into a dialog, changes one history, writes them back and checks the file.
TEST(ConvertDialog, SettingsRoundTrip)
{
    QTemporaryDir tmp;
    const QString iniName = tmp.filePath(u"lorvex.ini"_s);
    // The section is spelled CsvReplacments in the settings file. Writing it differently would
    // lose the histories already stored there.
    writeFileBytes(iniName, "[Convert]\r\nFolder=/data/out\r\n"
                            "[CsvReplacments]\r\nHistory0=/r/csv2.txt\r\nHistory1=/r/csv1.txt\r\n"
                            "[HtmlTemplates]\r\nHistory0=/t/a.bct\r\n"
                            "[ConvertedFiles]\r\nHistory0=refs-a.html\r\n"
                            "[Other]\r\nKey=kept\r\n");
    TScriptedPrompter prompter;
    {
        // never read: nothing is written, the stored histories stay
        TConvertDialog dlg(&prompter);
        TIniFile ini(iniName);
        // Saving before any loading must do nothing, because the dialog's empty histories would
        // otherwise overwrite the stored ones.
        dlg.SaveToIni(ini);
        EXPECT_FALSE(ini.Modified());
    }
    TConvertDialog dlg(&prompter);
    {
        const TIniFile ini(iniName);
        // The folder passed here is only a default: the stored /data/out wins.
        dlg.LoadFromIni(ini, u"/home/u/"_s, QString());
    }
    EXPECT_EQ(dlg.edDestFolder->text(), QDir::toNativeSeparators(u"/data/out"_s));
    EXPECT_EQ(dlg.Pages[cfCsv].cbReplacements->count(), 2);
    EXPECT_EQ(dlg.Pages[cfCsv].cbReplacements->currentText(), u"/r/csv2.txt"_s);
    EXPECT_EQ(dlg.Pages[cfHtml].cbTemplates->currentText(), u"/t/a.bct"_s);
    EXPECT_EQ(dlg.cbOutput->currentText(), u"refs-a.html"_s);

    dlg.Converter.RemoveReplacements(cfCsv);
    {
        TIniFile ini(iniName);
        dlg.SaveToIni(ini);
        ASSERT_TRUE(ini.UpdateFile());
    }
    const TIniFile back(iniName);
    EXPECT_EQ(back.ReadString(u"CsvReplacments"_s, u"History0"_s, {}), u"<none>"_s);
    EXPECT_EQ(back.ReadString(u"CsvReplacments"_s, u"History2"_s, {}), u"/r/csv1.txt"_s);
    EXPECT_EQ(back.ReadString(u"Convert"_s, u"Folder"_s, {}), u"/data/out"_s);
    // Saving must leave sections of other parts of the program untouched.
    EXPECT_EQ(back.ReadString(u"Other"_s, u"Key"_s, {}), u"kept"_s);
}

// Drives the editor by clicks, keys and buttons and checks after each step that rows, selection
// and edit fields agree.
TEST(WortListDialog, TableAndEditFieldsFollowTheCommands)
{
    TWortListDialog dlg;
    TReplList pairs{{u"a"_s, u"A"_s}, {u"b"_s, u"B"_s}, {u"c"_s, u"C"_s}};
    dlg.Prepare(u"HTML-Replacements"_s, u"Shortcut:"_s, u"Description:"_s, 20, 0, pairs);
    dlg.resize(600, 400);
    dlg.show();
    // The table shows empty rows below the three pairs, so its row count is not the number of
    // pairs; LineCount() gives that.
    EXPECT_EQ(dlg.Grid->rowCount(), 12);
    EXPECT_EQ(dlg.Wort1Edit->text(), u"a"_s);
    // The 20 passed to Prepare is the first column's share in percent, hence a fifth of the width.
    // One pixel is allowed for rounding.
    EXPECT_NEAR(dlg.Grid->columnWidth(0), dlg.Grid->viewport()->width() / 5, 1);

    // a click on a row shows its words; rows further down than the one after the last pair
    // cannot be selected
    dlg.GridClick(1);
    EXPECT_EQ(dlg.Wort2Edit->text(), u"B"_s);
    // The pairs fill rows 0 to 2 and row 3 is the last selectable one, so row 8 is refused and the
    // selection stays on 1.
    dlg.Grid->setCurrentCell(8, 0);
    EXPECT_EQ(dlg.Editor().Selected(), 1);
    EXPECT_EQ(dlg.Wort2Edit->text(), u"B"_s);

    // Enter in word 1 moves to word 2; Enter there inserts before the selected pair and keeps
    // the dialog open
    dlg.activateWindow();
    dlg.Wort1Edit->setFocus();
    dlg.Wort1Edit->setText(u"x"_s);
    dlg.Wort2Edit->setText(u"X"_s);
    QTest::keyClick(dlg.Wort1Edit, Qt::Key_Return);
    EXPECT_EQ(dlg.LineCount(), 3);
    QTest::keyClick(dlg.Wort2Edit, Qt::Key_Return);
    EXPECT_EQ(dlg.LineCount(), 4);
    // The rows are now a, x, b, c, with the new pair selected in row 1.
    EXPECT_EQ(dlg.Grid->item(1, 0)->text(), u"x"_s);
    EXPECT_EQ(dlg.Grid->item(2, 0)->text(), u"b"_s);
    EXPECT_TRUE(dlg.isVisible());

    // the arrow keys move the selection
    QTest::keyClick(dlg.Wort2Edit, Qt::Key_Down);
    EXPECT_EQ(dlg.Editor().Selected(), 2);
    EXPECT_EQ(dlg.Wort1Edit->text(), u"b"_s);
    // Moves the pair itself, not just the selection: b and c change places, giving a, x, c, b, and
    // the selection follows b to row 3.
    dlg.btnDownClick();
    EXPECT_EQ(dlg.Grid->item(3, 0)->text(), u"b"_s);
    EXPECT_EQ(dlg.Editor().Selected(), 3);
    // Removes b, the last pair, so the selection steps back to row 2, which holds c.
    dlg.btnDeleteClick();
    EXPECT_EQ(dlg.LineCount(), 3);
    EXPECT_EQ(dlg.Editor().Selected(), 2);
    EXPECT_EQ(dlg.Wort1Edit->text(), u"c"_s);
}

TEST(WortListDialog, OkHandsBackTheRowsCancelNothing)
{
    class TScript : public TWortListDialog
    {
    public:
        bool Accept = true;

    protected:
        // Inserts a pair in both runs, so the two calls below differ only in how the dialog is
        // closed.
        int RunModal() override
        {
            Wort1Edit->setText(u"new"_s);
            Wort2Edit->setText(u"NEW"_s);
            btnInsertClick();
            return Accept ? QDialog::Accepted : QDialog::Rejected;
        }
    };
    TScript dlg;
    TReplList list{{u"a"_s, u"A"_s}};
    EXPECT_TRUE(dlg.Execute(u"T"_s, u"L"_s, u"R"_s, 20, 1, 0, list));
    ASSERT_EQ(list.size(), 2u);
    // The first row is selected at the start, and inserting puts the new pair before it.
    EXPECT_EQ(list[0].String1, u"new"_s);
    dlg.Accept = false;
    // The script inserts again before it cancels. The list still has two pairs, so the editor
    // works on its own rows and hands them back only on OK.
    EXPECT_FALSE(dlg.Execute(u"T"_s, u"L"_s, u"R"_s, 20, 1, 0, list));
    EXPECT_EQ(list.size(), 2u);
}

// Pictures of both dialogs for a look at texts and layout: only when LORVEX_SCREENSHOT_DIR names
// a folder (run under xvfb-run with LORVEX_TEST_PLATFORM=xcb for real fonts).
TEST(ConvertDialog, Screenshot)
{
    const QString dir = qEnvironmentVariable("LORVEX_SCREENSHOT_DIR");
    if (dir.isEmpty())
        GTEST_SKIP() << "LORVEX_SCREENSHOT_DIR not set";
    DialogFixture fx;
    const QString shipped = QDir(QCoreApplication::applicationDirPath()).filePath(u"templates"_s);
    // Added after the fixture's own template, so the shipped one is current when the dialog opens.
    fx.Dlg.Converter.TemplateHistory[cfHtml].Add(shipped + u"/html-references.bct"_s);
    fx.Dlg.Converter.ReplHistory[cfHtml].Add(shipped + u"/html-replacements.txt"_s);
    fx.Open(cfHtml, -2);
    fx.Dlg.btConvertClick();
    fx.Dlg.show();
    // Runs the event loop for a moment, so that layout and painting are done before the picture is
    // taken.
    QTest::qWait(200);
    EXPECT_TRUE(fx.Dlg.grab().save(dir + u"/convert-dialog.png"_s));

    // Opened again while visible, to show the panel for a single entry in place of the selection
    // group.
    fx.Open(cfCsv, 2, true);
    QTest::qWait(200);
    EXPECT_TRUE(fx.Dlg.grab().save(dir + u"/convert-dialog-single.png"_s));

    TWortListDialog words;
    TReplList pairs;
    LoadReplacements(shipped + u"/html-replacements.txt"_s, pairs);
    words.Prepare(u"HTML-Replacements"_s, u"Shortcut:"_s, u"Description:"_s, 20, 0, pairs);
    words.show();
    QTest::qWait(200);
    EXPECT_TRUE(words.grab().save(dir + u"/wortlist-dialog.png"_s));
}
