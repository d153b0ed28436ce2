// The new-entry dialog driven through its controls: what every opening shows, what OK and
// Cancel give back, the author and clipboard commands, the journal list button.

#include "entrypages/NewEntryDialog.h"
#include "entrypages/EntryTypeDialog.h"

#include "bibdata/BibItem.h"
#include "bibdata/JournalList.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

// Found by the test library through QString's own namespace, the global one, so it must stay
// outside the unnamed namespace below. Without it a failed comparison would not print the string
// as readable text.
static void PrintTo(const QString &Text, std::ostream *Out)
{
    *Out << '"' << Text.toStdString() << '"';
}

namespace {

// What the dialog showed when it opened.
struct TSeen
{
    // RunModal fills these members by position in a brace list, so a new member or another order
    // here must be matched there.
    QString Caption, Authors, Title, Volume, Page, Field1, Field2, Isbn, Journal;
    TNewStatus Status = nsPublished;
    int Year = 0;
    bool OkEnabled = false;
    QStringList Picker;
};

// Records the opening, runs Fill on the controls, then OK (or Cancel).
class TScriptedNewEntry : public TNewEntryDialog
{
public:
    using TNewEntryDialog::TNewEntryDialog;
    // Decides the code RunModal returns, as if the user had pressed OK or Cancel. The controls are
    // filled in either case.
    bool Accept = true;
    // Stands for the user's work in the dialog. It may be left empty, and then the dialog is
    // closed as it opened.
    std::function<void(TScriptedNewEntry &)> Fill;
    // Overwritten at each opening, so after several calls it describes the last one.
    TSeen Seen;

protected:
    // Replaces the modal wait: GetTitle and GetJournal prepare the controls, come here, and go on
    // with the returned code. No event loop runs, so a test needs no user and cannot hang on an
    // open dialog.
    int RunModal() override
    {
        // The snapshot must come before Fill, or it would record the test's own input instead of
        // what the dialog offered.
        Seen = TSeen{windowTitle(),
                     meAuthor->toPlainText(),
                     edTitle->text(),
                     edVolume->text(),
                     edPage->text(),
                     edField1->text(),
                     edField2->text(),
                     edIsbn->text(),
                     cbJournals->currentText(),
                     Status(),
                     seYear->value(),
                     btnOK->isEnabled(),
                     {}};
        // The picker's entries are added one by one because the brace list above leaves Picker
        // empty.
        for (int i = 0; i < cbAuthor->count(); ++i)
            Seen.Picker << cbAuthor->itemText(i);
        if (Fill)
            Fill(*this);
        return Accept ? QDialog::Accepted : QDialog::Rejected;
    }
};

// The order fixes the list positions the tests use: 0 is Physical Review B, 1 Applied Physics
// Letters, 2 Acta Crystallographica.
void fillJournals(TJournalList &list)
{
    auto add = [&list](const char *l, const char *s, const char *abbrev) {
        TJournalItem j;
        j.Long = QString::fromUtf8(l);
        j.Short = QString::fromUtf8(s);
        j.Abbrev = QString::fromUtf8(abbrev);
        list.Add(j);
    };
    add("Physical Review B", "Phys. Rev. B", "PRB");
    add("Applied Physics Letters", "Appl. Phys. Lett.", "APL");
    add("Acta Crystallographica", "Acta Cryst.", "ACTA");
}

// Writes to the boxes whether or not they are hidden. Tests rely on this to show that a value in a
// hidden box does not reach the entry.
void typeAll(TScriptedNewEntry &d)
{
    d.meAuthor->setPlainText(QStringLiteral("A. Smith"));
    d.edTitle->setText(QStringLiteral("A title"));
    for (QLineEdit *e : {d.edVolume, d.edPage, d.edField1, d.edField2, d.edIsbn})
        e->setText(QStringLiteral("12"));
}

const QPoint kCentred(-1, -1);

} // namespace

// One dialog object serves four openings, book and article in turn, and each of them leaves its
// boxes filled. Whatever an opening failed to reset would appear in the next snapshot.
TEST(NewEntryDialog, EveryOpeningStartsWithEmptyBoxes)
{
    TJournalList journals;
    fillJournals(journals);
    TScriptedNewEntry d;
    QStringList authors{QStringLiteral("Smith, John")};
    QString last = QStringLiteral("Applied Physics Letters");
    const int year = QDate::currentDate().year();
    for (int round = 0; round < 2; ++round) {
        // Published and 1950 both differ from the values expected at an opening, so a status or
        // year that was carried over would be noticed.
        d.Fill = [](TScriptedNewEntry &s) {
            typeAll(s);
            s.SetStatus(nsPublished);
            s.seYear->setValue(1950);
        };
        TBibItem book(etBook, false);
        ASSERT_TRUE(d.GetTitle(kCentred, false, false, authors, etBook, book));
        TBibItem article(etArticle, false);
        ASSERT_TRUE(d.GetJournal(kCentred, false, false, authors, journals, last, article));
        // Seen now holds the article opening, which followed a filled book dialog. In the second
        // round an article had been filled before that as well.
        for (const QString &text : {d.Seen.Authors, d.Seen.Title, d.Seen.Volume, d.Seen.Page, d.Seen.Field1,
                                    d.Seen.Field2, d.Seen.Isbn})
            EXPECT_EQ(text, QString()) << "round " << round;
        EXPECT_EQ(d.Seen.Status, nsSubmitted);
        EXPECT_EQ(d.Seen.Year, year);
        // The picker must be refilled and not extended: names added again at each opening would
        // make it longer than the list.
        EXPECT_EQ(d.Seen.Picker, authors);
    }
}

TEST(NewEntryDialog, ArticleNeedsAJournalOfTheList)
{
    TJournalList journals;
    fillJournals(journals);
    // The status decides the journal text. Submitted puts "\subm " before the short name, as in
    // "\subm Appl. Phys. Lett.", in print puts "\acc ", and published leaves the short name bare.
    // A null journalField belongs to the cases where nothing is stored.
    const struct
    {
        const char *name;
        const char *lastJournal;
        bool accept;
        int choose; // list position to choose in the dialog, -1 none
        TNewStatus status;
        bool ok;          // result
        bool okEnabled;   // OK button at the opening
        const char *seen; // journal shown at the opening
        const char *journalField;
        const char *lastAfter;
    } cases[] = {
        {"last journal preselected", "Applied Physics Letters", true, -1, nsSubmitted, true, true,
         "Applied Physics Letters", "\\subm Appl. Phys. Lett.", "Applied Physics Letters"},
        {"in print", "Physical Review B", true, -1, nsInPrint, true, true, "Physical Review B",
         "\\acc Phys. Rev. B", "Physical Review B"},
        {"another journal chosen", "Applied Physics Letters", true, 2, nsPublished, true, true,
         "Applied Physics Letters", "Acta Cryst.", "Acta Crystallographica"},
        {"unknown last journal", "Nature", true, -1, nsPublished, false, false, "", nullptr, "Nature"},
        {"unknown, then chosen", "Nature", true, 0, nsPublished, true, false, "", "Phys. Rev. B",
         "Physical Review B"},
        {"cancelled", "Applied Physics Letters", false, 2, nsPublished, false, true,
         "Applied Physics Letters", nullptr, "Applied Physics Letters"},
    };
    for (const auto &c : cases) {
        TScriptedNewEntry d;
        QStringList authors{QStringLiteral("Smith, John")};
        // Goes in as the journal to preselect and comes out as the one chosen. It is changed only
        // when the call succeeds.
        QString last = QString::fromUtf8(c.lastJournal);
        bool okAfterChoice = false;
        d.Accept = c.accept;
        d.Fill = [&](TScriptedNewEntry &s) {
            typeAll(s);
            s.SetStatus(c.status);
            // The box keeps each journal's list position as item data. Searching for that
            // position, instead of using it as a row number, makes the choice independent of the
            // order of the rows.
            if (c.choose >= 0)
                s.cbJournals->setCurrentIndex(s.cbJournals->findData(c.choose));
            okAfterChoice = s.btnOK->isEnabled();
            // Appends the picked name to the typed one, which gives "A. Smith and John Smith" in
            // the author field.
            s.cbAuthorSelect(0);
        };
        TBibItem item(etArticle, false);
        // For the unknown last journal the script answers OK, and still false is expected: the
        // call itself insists on a chosen journal and does not rely on the disabled button.
        EXPECT_EQ(d.GetJournal(kCentred, false, false, authors, journals, last, item), c.ok) << c.name;
        EXPECT_EQ(d.Seen.OkEnabled, c.okEnabled) << c.name;
        EXPECT_EQ(d.Seen.Journal, QString::fromUtf8(c.seen)) << c.name;
        // In the cancelled case a journal is chosen, so OK is enabled although the call fails.
        // That leaves the unknown journal without a choice as the one case with OK disabled.
        EXPECT_EQ(okAfterChoice, c.ok || !c.accept) << c.name;
        EXPECT_EQ(last, QString::fromUtf8(c.lastAfter)) << c.name;
        if (!c.ok) {
            // A call that fails must leave the entry as it was constructed, without fields and
            // with Tag at -1.
            EXPECT_TRUE(item.Fields.empty()) << c.name;
            EXPECT_EQ(item.Tag, -1) << c.name;
            continue;
        }
        if (c.journalField) {
            EXPECT_EQ(item.GetJournal(), QString::fromUtf8(c.journalField)) << c.name;
        }
        // Tag is the position of the chosen journal in the list, so looking it up must lead to the
        // same long name that came back in last.
        EXPECT_EQ(journals.GetJournal(item.Tag).Long, last) << c.name;
        EXPECT_EQ(item.GetField(QStringLiteral("author")), QStringLiteral("A. Smith and John Smith"))
            << c.name;
        // "12" was typed in every case, but the volume is stored only for a published article.
        EXPECT_EQ(item.GetField(QStringLiteral("volume")),
                  c.status == nsPublished ? QStringLiteral("12") : QString())
            << c.name;
    }
}

TEST(NewEntryDialog, VolumeAndPageOnlyForPublishedArticles)
{
    TJournalList journals;
    fillJournals(journals);
    TScriptedNewEntry d;
    QStringList authors;
    QString last;
    std::vector<std::pair<bool, bool>> shown; // volume, page
    d.Fill = [&](TScriptedNewEntry &s) {
        // Published stands between the two others, so the boxes have to appear and then disappear
        // again.
        for (TNewStatus st : {nsSubmitted, nsPublished, nsInPrint}) {
            s.SetStatus(st);
            // isHidden() tells whether the widget itself was hidden. isVisible() would be false
            // throughout, because the dialog is never shown in this test.
            shown.emplace_back(!s.edVolume->isHidden(), !s.laPage->isHidden());
        }
    };
    d.Accept = false;
    TBibItem item(etArticle, false);
    d.GetJournal(kCentred, false, false, authors, journals, last, item);
    EXPECT_EQ(d.Seen.Caption, QStringLiteral("New Article"));
    EXPECT_EQ(shown, (std::vector<std::pair<bool, bool>>{{false, false}, {true, true}, {false, false}}));
}

TEST(NewEntryDialog, SourceBoxesByType)
{
    // The two source boxes change their meaning with the type: Publisher is the first box for a
    // book but the second for an inbook. A type without any source, such as misc, hides both.
    const struct
    {
        TEntryType type;
        const char *caption;
        const char *label1; // null: hidden
        const char *label2;
        bool isbn;
    } cases[] = {
        {etBook, "New Book", "Publisher", "Edition", true},
        {etInBook, "New Inbook", "Chapter", "Publisher", true},
        {etPhdThesis, "New Phdthesis", "School", "Type", false},
        {etProceedings, "New Proceedings", "Series", "Organization", true},
        {etTechReport, "New Techreport", "Institution", "Edition", false},
        {etMisc, "New Misc", nullptr, nullptr, false},
    };
    for (const auto &c : cases) {
        TScriptedNewEntry d;
        QStringList authors;
        struct
        {
            QString l1, l2;
            bool v1 = false, v2 = false, isbn = false;
        } seen;
        d.Fill = [&](TScriptedNewEntry &s) {
            // Labels and visibility are read while the dialog is open, and copied, since the
            // checks run after the call has returned.
            seen = {s.laField1->text(), s.laField2->text(), !s.edField1->isHidden(), !s.edField2->isHidden(),
                    !s.edIsbn->isHidden()};
            s.edTitle->setText(QStringLiteral("T"));
            s.edField1->setText(QStringLiteral("one"));
            // Typed for every type, including those that hide the box, so that the check on the
            // stored field below means something.
            s.edIsbn->setText(QStringLiteral("978-3"));
        };
        TBibItem item(c.type, false);
        ASSERT_TRUE(d.GetTitle(kCentred, false, false, authors, c.type, item));
        EXPECT_EQ(d.Seen.Caption, QString::fromUtf8(c.caption));
        EXPECT_EQ(seen.v1, c.label1 != nullptr) << c.caption;
        EXPECT_EQ(seen.v2, c.label2 != nullptr) << c.caption;
        EXPECT_EQ(seen.isbn, c.isbn) << c.caption;
        // These types have no journal to wait for, so OK is enabled from the start, even with an
        // empty title.
        EXPECT_TRUE(d.Seen.OkEnabled) << c.caption;
        // For hidden boxes the label text does not matter and is not compared.
        if (c.label1) {
            EXPECT_EQ(seen.l1, QString::fromUtf8(c.label1));
            EXPECT_EQ(seen.l2, QString::fromUtf8(c.label2));
        }
        EXPECT_EQ(item.GetField(QStringLiteral("isbn")), c.isbn ? QStringLiteral("978-3") : QString())
            << c.caption;
        EXPECT_EQ(item.GetTitle(), QStringLiteral("T"));
        // The script leaves the year alone, so the value set at the opening is what gets stored.
        EXPECT_EQ(item.GetField(QStringLiteral("year")), QString::number(QDate::currentDate().year()));
    }
}

TEST(NewEntryDialog, AuthorCommandsAndClipboard)
{
    TScriptedNewEntry d;
    QString clip;
    // Stands in for the system clipboard. It captures clip by reference, so the script can change
    // the contents between two commands.
    d.ClipboardText = [&clip] { return clip; };
    QStringList authors{QString::fromUtf8("M\xc3\xbcller, J\xc3\xb6rg"), QStringLiteral("Smith, John")};
    QStringList edited;
    // Records the list as it was handed over, then adds a name to it. Returning true reports a
    // change.
    d.OnEditAuthors = [&edited](QStringList &list) {
        edited = list;
        list << QStringLiteral("Adams, Ann");
        return true;
    };
    QStringList steps;
    d.Fill = [&](TScriptedNewEntry &s) {
        // Takes the author text after each command, to be compared in order once the dialog has
        // closed.
        auto step = [&] { steps << s.meAuthor->toPlainText(); };
        // "Müller, Jörg" is turned round to given name first, the umlauts become TeX accents and
        // the space becomes a tie: J\"org~M\"uller.
        s.cbAuthorSelect(0);
        step();
        s.cbAuthorSelect(1);
        step();
        EXPECT_EQ(s.cbAuthor->currentIndex(), -1); // ready for the next name
        s.btnRemoveLastClick();
        step();
        // The comma separates two authors here, unlike in the picker's "Surname, Given" names.
        // Both are added after the name already present.
        clip = QStringLiteral("A. B. Cole, D. Dee");
        s.btnPasteAuthorsClick();
        step();
        clip.clear();
        s.btnPasteAuthorsClick(); // nothing on the clipboard: nothing changes
        step();
        s.btnRemoveAllClick();
        step();
        // The line break, two characters long, must become a single space in the one-line title.
        clip = QStringLiteral("Line one\r\nline two");
        s.btnPasteTitleClick();
        EXPECT_FALSE(s.btnAuthorList->isHidden());
        s.btnAuthorListClick();
        // The two names from the start and the one added by the list dialog: the picker is
        // refilled while the dialog is still open.
        EXPECT_EQ(s.cbAuthor->count(), 3);
    };
    TBibItem item(etMisc, true);
    ASSERT_TRUE(d.GetTitle(kCentred, false, true, authors, etMisc, item));
    EXPECT_EQ(steps,
              (QStringList{QStringLiteral("J\\\"org~M\\\"uller"),
                           QStringLiteral("J\\\"org~M\\\"uller and John~Smith"),
                           QStringLiteral("J\\\"org~M\\\"uller"),
                           QStringLiteral("J\\\"org~M\\\"uller and A.~B.~Cole and D.~Dee"),
                           QStringLiteral("J\\\"org~M\\\"uller and A.~B.~Cole and D.~Dee"), QString()}));
    EXPECT_EQ(item.GetTitle(), QStringLiteral("Line one line two"));
    // The copy was taken before the name was added, so it holds the two authors the dialog passed
    // on.
    EXPECT_EQ(edited.size(), 2);
    EXPECT_EQ(authors.size(), 3); // the edited list goes back on OK

    // Without a list dialog the button is not offered.
    d.OnEditAuthors = nullptr;
    d.Fill = [](TScriptedNewEntry &s) { EXPECT_TRUE(s.btnAuthorList->isHidden()); };
    d.GetTitle(kCentred, false, true, authors, etMisc, item);
}

TEST(NewEntryDialog, EditedJournalListIsOfferedAgain)
{
    TJournalList journals;
    fillJournals(journals);
    TScriptedNewEntry d;
    QStringList authors;
    QString last = QStringLiteral("Acta Crystallographica");
    // With the new journal at position 0, Acta Crystallographica moves from 2 to 3. A selection
    // kept by position would then point at Applied Physics Letters.
    d.OnEditJournals = [&journals] {
        // A journal that sorts first moves the positions of the others.
        TJournalItem j;
        j.Long = QStringLiteral("AAA Letters");
        j.Short = QStringLiteral("AAA Lett.");
        j.Abbrev = QStringLiteral("AAA");
        journals.Insert(0, j);
        return true;
    };
    d.Fill = [](TScriptedNewEntry &s) {
        EXPECT_FALSE(s.btnEditJournals->isHidden());
        s.btnEditJournalsClick();
        EXPECT_EQ(s.cbJournals->count(), 4);
        EXPECT_EQ(s.cbJournals->itemText(0), QStringLiteral("AAA Letters"));
    };
    TBibItem item(etArticle, false);
    ASSERT_TRUE(d.GetJournal(kCentred, false, false, authors, journals, last, item));
    EXPECT_EQ(item.GetJournal(), QStringLiteral("\\subm Acta Cryst."));
    // The position after the insertion, which shows that the selection followed the journal and
    // not its old number.
    EXPECT_EQ(item.Tag, 3);
}

namespace {

// Chooses Pick in the single choice after recording the preselected type.
class TScriptedTypes : public TEntryTypeDialog
{
public:
    using TEntryTypeDialog::TEntryTypeDialog;
    bool Accept = true;
    TEntryType Pick = etBook;
    // Stays at -1 if no button is checked when the dialog opens.
    int Preset = -1;

protected:
    int RunModal() override
    {
        // Must run before Pick is checked, because checking one button of a single choice clears
        // the preselected one.
        for (int i = 0; i < EntryTypeCount; ++i)
            if (Radio(TEntryType(i))->isChecked())
                Preset = i;
        Radio(Pick)->setChecked(true);
        return Accept ? QDialog::Accepted : QDialog::Rejected;
    }
};

} // namespace

TEST(EntryTypeDialog, SelectOffersTheTypesAsOneChoice)
{
    TScriptedTypes d;
    TEntryType type = etArticle;
    d.Pick = etInBook;
    // type is read as the preselection and receives the choice on OK.
    ASSERT_TRUE(d.Select(kCentred, false, QStringLiteral("Select entry type"), type));
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Select entry type"));
    EXPECT_EQ(d.Preset, int(etArticle));
    EXPECT_EQ(type, etInBook);
    EXPECT_EQ(d.Radio(etInBook)->text(), QStringLiteral("Inbook"));
    // isVisibleTo() asks whether the box would appear if the dialog were shown, so it gives a
    // useful answer for this unshown one.
    EXPECT_FALSE(d.Check(etBook)->isVisibleTo(&d)); // no check boxes in the single choice

    // The second call starts from the type chosen before. Cancelling must leave it at etInBook
    // although the script has checked etMisc.
    d.Accept = false;
    d.Pick = etMisc;
    EXPECT_FALSE(d.Select(kCentred, false, QStringLiteral("Select entry type"), type));
    EXPECT_EQ(d.Preset, int(etInBook));
    EXPECT_EQ(type, etInBook);
}

TEST(NewEntryDialog, Screenshot)
{
    // Pictures are made only on request: without a directory in the variable the test is skipped.
    const QString dir = qEnvironmentVariable("LORVEX_SHOT_DIR");
    if (dir.isEmpty())
        GTEST_SKIP() << "LORVEX_SHOT_DIR not set";
    TJournalList journals;
    fillJournals(journals);
    TScriptedNewEntry d;
    // The handlers do nothing, but the dialog offers its list buttons only when they are set, and
    // the picture should include them.
    d.OnEditJournals = [] { return false; };
    d.OnEditAuthors = [](QStringList &) { return false; };
    QStringList authors{QStringLiteral("Smith, John")};
    QString last = QStringLiteral("Physical Review B");
    // Returns a script for one picture. It keeps a reference to dir, so it must not outlive this
    // test, and the bare name pointer, which is fine for a string literal.
    auto shoot = [&dir](const char *name) {
        return [&dir, name](TScriptedNewEntry &s) {
            s.meAuthor->setPlainText(QStringLiteral("John Smith and Ann Miller"));
            s.edTitle->setText(QStringLiteral("Slow light in coupled resonators"));
            s.show();
            // Lets the pending layout and paint events run, so that the grabbed picture has the
            // final arrangement.
            QApplication::processEvents();
            s.grab().save(dir + QLatin1Char('/') + QLatin1String(name));
        };
    };
    d.Accept = false;
    d.Fill = [&](TScriptedNewEntry &s) {
        // Published is the status that shows the volume and page boxes.
        s.SetStatus(nsPublished);
        shoot("new-article.png")(s);
    };
    TBibItem article(etArticle, false);
    d.GetJournal(kCentred, false, false, authors, journals, last, article);
    d.Fill = shoot("new-book.png");
    TBibItem book(etBook, false);
    d.GetTitle(kCentred, false, false, authors, etBook, book);
}
