// The "Search entry" page on its own: the journal selector with its blank item, the two search
// modes and their fields, the number fields that may be blank, the offered prefixes, and the
// signals its buttons send.

#include "pdf/SearchEntryPage.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>

using namespace Qt::StringLiterals;

// Works the page without a main window: tests set fields through its setters or by simulated
// input, read them back through its text getters, and count signals with spies. Blank is a state
// of its own throughout: no journal reads as index -1, and an empty or refused number reads as an
// empty text. Setters change the page quietly, while a user's choice or click is announced by a
// signal. PrintTo, declared here, lets a failed comparison show a QString as readable text.
void PrintTo(const QString &s, std::ostream *os);

TEST(SearchEntryPage, StartsInJournalModeWithItsFields)
{
    TSearchEntryPage page;
    // isVisible is false for the children of a hidden window, so the page has to be shown before
    // its panels are checked.
    page.show();
    EXPECT_FALSE(page.DoiMode());
    EXPECT_TRUE(page.rbJournal->isChecked());
    EXPECT_TRUE(page.pnlJournalRef->isVisible());
    EXPECT_FALSE(page.pnlDoi->isVisible());
    EXPECT_FALSE(page.pnlDownload->isVisible()); // shown only while a download runs
    EXPECT_EQ(page.VolumeText(), u"1"_s);
    EXPECT_EQ(page.StartPageText(), u"1"_s);
    EXPECT_EQ(page.PrefixText(), QString());
    // Four digits for the volume and six for the page, the widths used in file names such as
    // 0012-000123.pdf.
    EXPECT_EQ(page.seVolume->maximum(), 9999);
    EXPECT_EQ(page.seStartPage->maximum(), 999999);
    EXPECT_TRUE(page.edPdfPath->isReadOnly());
    EXPECT_FALSE(page.btnView->isEnabled());
    EXPECT_FALSE(page.btnBibEntryFromPdf->isEnabled());

    QStringList prefixes;
    for (int i = 0; i < page.cbPrefix->count(); ++i)
        prefixes << page.cbPrefix->itemText(i);
    // The leading comma is the blank first item. Y stands before X in this list, which later tests
    // count on when they look for an index.
    EXPECT_EQ(prefixes.join(u','), u",A,B,C,D,E,F,G,H,I,J,K,L,M,N,O,P,Q,R,S,T,U,V,W,Y,X,Z"_s);
    EXPECT_TRUE(page.cbPrefix->isEditable());

    const struct
    {
        QWidget *Control;
        const char *Text;
    } tips[] = {
        {page.btnSearchJournal, "Search PDF document of article"},
        {page.btnView, "View PDF document"},
        {page.btnInsVol, "Insert volume from clipboard"},
        {page.btnInsPage, "Insert page from clipboard"},
        {page.btnPasteDoi2, "Insert DOI from clipboard"},
    };
    for (const auto &t : tips)
        EXPECT_EQ(t.Control->toolTip(), QString::fromUtf8(t.Text));
    EXPECT_EQ(page.laDownload->text(), u"Download PDF file:"_s);

    // Each mode shows its own fields.
    QSignalSpy doi(&page, &TSearchEntryPage::doiModeClicked);
    // A real mouse click, since the signal stands for the user's choice; SetDoiMode below changes
    // the mode from code.
    QTest::mouseClick(page.rbDoi, Qt::LeftButton);
    EXPECT_EQ(doi.count(), 1);
    EXPECT_TRUE(page.DoiMode());
    EXPECT_FALSE(page.pnlJournalRef->isVisible());
    EXPECT_TRUE(page.pnlDoi->isVisible());
    page.SetDoiMode(false);
    EXPECT_TRUE(page.rbJournal->isChecked());
    EXPECT_TRUE(page.pnlJournalRef->isVisible());
}

TEST(SearchEntryPage, KeyboardReachesEveryControl)
{
    // Every field has a label that leads to it, and no two captions share their Alt letter, nor
    // take one of the main window's menu bar ("Bib-&File", "&Actions", "&Preferences", "&Help").
    TSearchEntryPage page;
    const QList<QLabel *> labels{page.laJournal, page.laVolume, page.laPrefix, page.laStartPage, page.laDoi};
    // Without a buddy, a label's Alt letter would have no field to move the focus to.
    for (QLabel *l : labels)
        EXPECT_NE(l->buddy(), nullptr) << l->text().toStdString();
    QStringList captions;
    for (QLabel *l : labels)
        captions << l->text();
    // Takes in tool buttons and radio buttons too, because the Alt letters of the whole page share
    // one window.
    for (QAbstractButton *b : page.findChildren<QAbstractButton *>())
        captions << b->text();
    // The letters after the ampersand in the four menu titles, in lower case; a menu title that
    // changes has to be followed here.
    const QSet<QChar> menuBar{u'f', u'a', u'p', u'h'};
    QSet<QChar> letters;
    for (const QString &c : std::as_const(captions)) {
        // Captions with no ampersand, or with one at the very end, have no Alt letter and are
        // passed over. Otherwise the character after it counts, without regard to case: "&Help"
        // gives h.
        const qsizetype amp = c.indexOf(u'&');
        if (amp < 0 || amp + 1 >= c.size())
            continue;
        const QChar letter = c.at(amp + 1).toLower();
        // Tested before the letter goes into the set, so the second caption with the same letter
        // is the one reported.
        EXPECT_FALSE(letters.contains(letter) || menuBar.contains(letter)) << c.toStdString();
        letters.insert(letter);
    }
    // Keeps the loop from passing merely because the captions lost their marks.
    EXPECT_GE(letters.size(), 10);
}

TEST(SearchEntryPage, JournalSelectorKnowsEachJournal)
{
    TSearchEntryPage page;
    // Pairs of a name and the journal's index, then the index to select. The index travels with
    // the item and is not its position: journal 0 is the third item here, after the blank one and
    // journal 1.
    page.FillJournals({{u"Optics Letters"_s, 1}, {u"Physical Review Letters"_s, 0}}, 0);
    ASSERT_EQ(page.cbSearchJournals->count(), 3);
    EXPECT_EQ(page.cbSearchJournals->itemText(0), QString()); // the blank item: no journal
    EXPECT_EQ(page.cbSearchJournals->currentText(), u"Physical Review Letters"_s);
    EXPECT_EQ(page.JournalIndex(), 0);
    page.SelectJournal(1);
    EXPECT_EQ(page.cbSearchJournals->currentText(), u"Optics Letters"_s);
    // Neither -1 nor 7 belongs to a listed journal, so the blank item is chosen and the old choice
    // does not linger.
    for (int unknown : {-1, 7}) {
        page.SelectJournal(unknown);
        EXPECT_EQ(page.cbSearchJournals->currentIndex(), 0);
        EXPECT_EQ(page.JournalIndex(), -1);
    }
    // An unknown index given while filling ends on the blank item in the same way.
    page.FillJournals({{u"Optics Letters"_s, 1}}, 5);
    EXPECT_EQ(page.JournalIndex(), -1);

    // A choice in the selector is told; filling it is not.
    QSignalSpy chosen(&page, &TSearchEntryPage::journalChosen);
    page.FillJournals({{u"Optics Letters"_s, 1}}, 1);
    EXPECT_EQ(chosen.count(), 0);
    page.cbSearchJournals->setFocus();
    // Qt sends activated for a user's choice and not for a change made by code, so the test emits
    // it to play the user.
    emit page.cbSearchJournals->activated(0);
    EXPECT_EQ(chosen.count(), 1);
}

TEST(SearchEntryPage, NumberFieldsAndPrefix)
{
    TSearchEntryPage page;
    // One text goes to both fields, whose limits differ: 10000 is past the volume's 9999 but fits
    // the page, and 1000000 is past both. Zero counts as blank, leading zeros are dropped, and
    // "12a" is refused whole, not read as 12.
    const struct
    {
        const char *Given;
        const char *Volume; // as VolumeText gives it back
        const char *Page;   // as StartPageText gives it back
    } cases[] = {
        {"12", "12", "12"},
        {"0012", "12", "12"},
        {"0", "", ""},
        {"", "", ""},
        {"12a", "", ""},
        {"-3", "", ""},
        {"9999", "9999", "9999"},
        {"10000", "", "10000"},
        {"999999", "", "999999"},
        {"1000000", "", ""},
    };
    for (const auto &c : cases) {
        page.SetVolumeText(QString::fromUtf8(c.Given));
        page.SetStartPageText(QString::fromUtf8(c.Given));
        EXPECT_EQ(page.VolumeText(), QString::fromUtf8(c.Volume)) << c.Given;
        EXPECT_EQ(page.StartPageText(), QString::fromUtf8(c.Page)) << c.Given;
    }
    // A blank field goes on from 1.
    page.SetVolumeText(QString());
    // Blank sits one step below 1.
    page.seVolume->stepUp();
    EXPECT_EQ(page.VolumeText(), u"1"_s);

    // The prefix takes letters and digits only, two at most: it becomes part of a file name.
    page.cbPrefix->setFocus();
    page.cbPrefix->lineEdit()->clear();
    // Typed key by key: "/" and "." are refused, A and B are taken, and c comes third and finds no
    // room.
    QTest::keyClicks(page.cbPrefix->lineEdit(), u"/A.Bc"_s);
    EXPECT_EQ(page.PrefixText(), u"AB"_s);
    page.SetPrefixText(u"Y"_s);
    // The blank item is 0, A is 1 and W is 23; Y comes next because the list has it before X.
    EXPECT_EQ(page.cbPrefix->currentIndex(), 24);
    // Not in the list, so it stands as typed text, with its lower case letter kept.
    page.SetPrefixText(u"Ab"_s);
    EXPECT_EQ(page.PrefixText(), u"Ab"_s);
    page.ClearReference();
    // The three texts joined are empty just when each of them is.
    EXPECT_EQ(page.VolumeText() + page.PrefixText() + page.StartPageText(), QString());
}

TEST(SearchEntryPage, ButtonsSendTheirSignals)
{
    TSearchEntryPage page;
    // Both buttons start disabled, and click() does nothing on a disabled button.
    page.btnView->setEnabled(true);
    page.btnBibEntryFromPdf->setEnabled(true);
    const struct
    {
        QAbstractButton *Button;
        // Pointers to signals without arguments, so one loop can spy on buttons of different
        // kinds.
        void (TSearchEntryPage::*Signal)();
    } buttons[] = {
        {page.btnSearchJournal, &TSearchEntryPage::searchClicked},
        {page.btnView, &TSearchEntryPage::viewClicked},
        {page.btnPdfFile, &TSearchEntryPage::pdfFileClicked},
        {page.btnBibEntryFromPdf, &TSearchEntryPage::createArticleClicked},
        {page.btnCancelPdf, &TSearchEntryPage::cancelClicked},
        {page.btnInsVol, &TSearchEntryPage::insertVolumeClicked},
        {page.btnInsPage, &TSearchEntryPage::insertPageClicked},
        {page.btnPasteDoi2, &TSearchEntryPage::pasteDoiClicked},
        {page.rbJournal, &TSearchEntryPage::journalModeClicked},
    };
    for (const auto &b : buttons) {
        // A new spy for each button, so the count of 1 belongs to this click. The journal button
        // is already checked at the start and still has to report it.
        QSignalSpy spy(&page, b.Signal);
        b.Button->click();
        EXPECT_EQ(spy.count(), 1) << b.Button->objectName().toStdString();
    }
    page.SetPdfPath(u"/tmp/x.pdf"_s);
    EXPECT_EQ(page.PdfPath(), u"/tmp/x.pdf"_s);
}

TEST(SearchEntryPage, Screenshot)
{
    const QString dir = qEnvironmentVariable("LORVEX_SCREENSHOTS");
    if (dir.isEmpty())
        GTEST_SKIP() << "set LORVEX_SCREENSHOTS to a folder to get a picture";
    TSearchEntryPage page;
    page.FillJournals({{u"Journal of Research"_s, 1}, {u"Physical Review Letters"_s, 0}}, 0);
    page.SetVolumeText(u"86"_s);
    page.SetStartPageText(u"5188"_s);
    page.SetPdfPath(u"/home/user/lorvex/downloads/Journals/PRL/0086-005188.pdf"_s);
    // No download runs here, so the panel is shown by hand to have the progress bar in the
    // picture.
    page.pnlDownload->show();
    page.pbDownload->setValue(40);
    page.resize(640, 300);
    page.show();
    page.grab().save(QDir(dir).filePath(u"search-entry-page.png"_s));
    // The same page gives the second picture, now with the DOI fields in place of journal, volume
    // and page.
    page.SetDoiMode(true);
    page.SetDoiText(u"10.1103/PhysRevLett.86.5188"_s);
    page.pnlDownload->hide();
    page.grab().save(QDir(dir).filePath(u"search-entry-page-doi.png"_s));
}
