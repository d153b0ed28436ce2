// The conversion commands of the main window: the menu and pop-up entries, the entries they
// hand to the dialog, the written file and clipboard, the histories in the settings.

#include "FormFixture.h"

#include "entrylist/EntryList.h"
#include "entrylist/EntryListView.h"
#include "exchange/ConvertDialog.h"

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QMenu>
#include <QRadioButton>

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::StringLiterals;

// Runs the conversion commands of a real main window against files in a temporary folder, with the
// convert dialog replaced by one that a script operates. The fixture writes the bib file,
// templates and settings, builds the window and swaps the dialog. A test then triggers a menu
// action, which ends up in the script, and reads the dialog's state, the written file, the
// clipboard or the saved settings. Since the script runs inside the trigger call, the results are
// complete when it returns.
void PrintTo(const QString &s, std::ostream *os);

namespace {

// The conversion dialog: runs Script on its controls instead of waiting for the user.
class TScriptedConvertDialog : public TConvertDialog
{
public:
    using TConvertDialog::TConvertDialog;
    std::function<void(TScriptedConvertDialog &)> Script;
    int Runs = 0;

protected:
    // Returns Rejected whatever the script did, so the tests rely on the work done by the button
    // handlers and not on the dialog being accepted.
    int RunModal() override
    {
        ++Runs;
        if (Script)
            Script(*this);
        return QDialog::Rejected;
    }
};

struct TConvertForm : TFormFixture
{
    QString Bib;
    QString Tpl;
    THauptForm *F = nullptr;
    TScriptedConvertDialog *Dlg = nullptr;

    TConvertForm()
    {
        Bib = Write(u"docs/refs.bib"_s, "@article{k1, author = {Smith}, year = {2001}}\r\n"
                                        "@article{k2, author = {Adams}, year = {1999}}\r\n"
                                        "@book{b1, author = {Young}, year = {2005}}\r\n");
        // The sort line makes the order of the output differ from that of the bib file: Smith,
        // Adams, Young is written as Adams, Smith, Young.
        Tpl = Write(u"docs/tpl/list.bct"_s,
                    "#sort $author(0)\n#header\nH\n#item\n$author(,) $year(,)\n#trailer\nT\n");
        // a shipped template in the program folder, offered while a history is empty
        Write(u"prog/templates/csv-table.bct"_s, "#sort $year(4)\n#item\n$year(,);$author(,)\n");
        // and one in the data folder of an installed program
        Write(u"share/lorvex/templates/rtf-replacements.txt"_s, "Smith|Smyth\r\n");
        // Written before Make() builds the window. HTML and RTF share Tpl as their first history
        // entry, while CSV gets none and has to fall back on a shipped template.
        Write(u"app/lorvex.ini"_s, ValidConfig() + "BibRepository=" + Bib.toUtf8() +
                                       "\r\n[HtmlTemplates]\r\nHistory0=" + Tpl.toUtf8() +
                                       "\r\n[RtfTemplates]\r\nHistory0=" + Tpl.toUtf8() + "\r\n");
        F = &Make();
        delete F->ConvertDialog;
        // Dlg and the form point to the same dialog, so a test sees exactly the state the command
        // left behind.
        F->ConvertDialog = Dlg = new TScriptedConvertDialog(Prompter, F);
        Dlg->Script = [](TScriptedConvertDialog &d) { d.btConvertClick(); };
        F->FormShow();
        // Drops prompts from the start-up, so a later check for no calls covers the commands
        // alone.
        Prompter->Clear();
    }

    // The written file with CR LF shown as "/" and empty lines dropped.
    QString Output() const
    {
        QString s = QString::fromUtf8(lorvex::test::readFileBytes(Dlg->Converter.OutputPath()));
        // Has to come before the slashes are put in: "H\r\n\r\nT\r\n" first becomes "H\r\nT\r\n"
        // and then "H/T/".
        s.replace(u"\r\n\r\n"_s, u"\r\n"_s);
        s.replace(u"\r\n"_s, u"/"_s);
        return s;
    }
};

} // namespace

TEST(MainWindowConvert, MenuAndPopupEntries)
{
    TConvertForm fx;
    THauptForm &form = *fx.F;
    const QList<QAction *> items = form.miConvert->actions();
    ASSERT_EQ(items.size(), 3);
    const QStringList texts{u"&HTML .."_s, u"&RTF .."_s, u"&CSV .."_s};
    const QList<QKeySequence> keys{QKeySequence(Qt::CTRL | Qt::Key_H), QKeySequence(Qt::CTRL | Qt::Key_R),
                                   QKeySequence(Qt::CTRL | Qt::Key_C)};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(items[i]->text(), texts[i]);
        EXPECT_EQ(items[i]->shortcut(), keys[i]);
        EXPECT_EQ(form.miConvertEntry->actions().value(i)->text(), texts[i]);
    }
    // the pop-up's submenu stands above the marking commands
    const QList<QAction *> popup = form.EntryList->pmEntries->actions();
    const qsizetype sub = popup.indexOf(form.miConvertEntry->menuAction());
    // A missing submenu gives -1, which would pass the less-than check below.
    ASSERT_GE(sub, 0);
    EXPECT_LT(sub, popup.indexOf(form.EntryList->pmEntriesMarkGroup));
    EXPECT_EQ(form.miConvertEntry->title(), u"Convert bib entry to"_s);
}

TEST(MainWindowConvert, MenuCommandsConvertMarkedEntriesOrAll)
{
    TConvertForm fx;
    THauptForm &form = *fx.F;

    form.itmHtml->trigger();
    EXPECT_EQ(fx.Dlg->Runs, 1);
    EXPECT_EQ(fx.Dlg->Format(), cfHtml);
    EXPECT_TRUE(fx.Dlg->rbAll->isChecked());
    EXPECT_FALSE(fx.Dlg->cbOnlyEntries->isChecked());
    EXPECT_EQ(fx.Dlg->Path(), QFileInfo(fx.Bib).absolutePath());
    // The name joins the base names of bib file and template: refs.bib and list.bct give
    // refs-list.html.
    EXPECT_EQ(fx.Dlg->cbOutput->currentText(), u"refs-list.html"_s);
    // no destination folder stored: the user folder
    EXPECT_EQ(fx.Dlg->Converter.OutputPath(), form.BibSettings.UserDir + u"refs-list.html"_s);
    EXPECT_EQ(fx.Output(), u"H/Adams 1999/Smith 2001/Young 2005/T/"_s);
    EXPECT_EQ(fx.Dlg->StatusText(), u" 3 entries converted!"_s);

    // Item 0 is k1, Smith. The mark stays set for the CSV command further down, which therefore
    // also writes one entry.
    form.BibRep->ReadItem(0)->Selected = true;
    form.itmRtf->trigger();
    EXPECT_EQ(fx.Dlg->Format(), cfRtf);
    EXPECT_TRUE(fx.Dlg->rbSelected->isChecked());
    EXPECT_EQ(fx.Dlg->SelMode(), -2);
    // Smith turns into Smyth through the replacement list in the data folder.
    EXPECT_EQ(fx.Output(), u"H/Smyth 2001/T/"_s);
    EXPECT_EQ(fx.Dlg->Converter.CurrentReplacements(cfRtf),
              QDir::toNativeSeparators(fx.Path(u"share/lorvex/templates/rtf-replacements.txt"_s)));

    // the shipped template stands in for an empty history
    form.itmCsv->trigger();
    EXPECT_EQ(fx.Dlg->Converter.CurrentTemplate(cfCsv),
              QDir::toNativeSeparators(fx.Path(u"prog/templates/csv-table.bct"_s)));
    // Still Smith, as the replacement list belongs to RTF, and no H or T because this template has
    // only an item part.
    EXPECT_EQ(fx.Output(), u"2001;Smith/"_s);
    EXPECT_TRUE(fx.Prompter->Calls().empty());
}

TEST(MainWindowConvert, PopupCommandConvertsTheSelectedRowAndCopies)
{
    TConvertForm fx;
    THauptForm &form = *fx.F;
    fx.Dlg->Script = [](TScriptedConvertDialog &d) {
        d.btConvertClick();
        d.btCopyClick();
    };
    form.EntryList->SelectRow(form.FindEntryRow(1)); // k2, Adams
    form.itmHtml1->trigger();
    EXPECT_EQ(fx.Dlg->SelMode(), 1);
    EXPECT_TRUE(fx.Dlg->cbOnlyEntries->isChecked());
    EXPECT_FALSE(fx.Dlg->gbConvert->isVisibleTo(fx.Dlg));
    // With only the entries wanted, the header H and the trailer T are left out.
    EXPECT_EQ(fx.Output(), u"Adams 1999/"_s);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), u"Adams 1999\n\n"_s);

    // without a selected row the command does nothing
    form.EntryList->lvEntries->clearSelection();
    // Clearing the selection leaves the current index in place, so it is reset as well.
    form.EntryList->lvEntries->setCurrentIndex(QModelIndex());
    const int runs = fx.Dlg->Runs;
    form.itmCSV1->trigger();
    EXPECT_EQ(fx.Dlg->Runs, runs);
}

TEST(MainWindowConvert, HistoriesAreWrittenWithTheSettings)
{
    TConvertForm fx;
    THauptForm &form = *fx.F;
    const QString out = fx.Path(u"out"_s);
    QDir().mkpath(out);
    fx.Dlg->Script = [&](TScriptedConvertDialog &d) {
        d.edDestFolder->setText(out);
        d.Converter.RemoveReplacements(cfCsv);
        d.btConvertClick();
    };
    form.itmHtml->trigger();
    EXPECT_TRUE(QFileInfo::exists(out + u"/refs-list.html"_s));
    // Closing the form writes the settings, so the ini file is read only after this.
    ASSERT_TRUE(form.FormClose());
    EXPECT_EQ(fx.Ini(u"Convert"_s, u"Folder"_s), out);
    EXPECT_EQ(fx.Ini(u"ConvertedFiles"_s, u"History0"_s), u"refs-list.html"_s);
    EXPECT_EQ(fx.Ini(u"HtmlTemplates"_s, u"History0"_s), fx.Tpl);
    EXPECT_EQ(fx.Ini(u"CsvReplacments"_s, u"History0"_s), u"<none>"_s);
    // The section is stored as CsvReplacments; a second one under the other spelling would split
    // the history.
    EXPECT_FALSE(TIniFile(fx.IniPath()).SectionExists(u"CsvReplacements"_s));
}
