/*
 * The tests drive the field list dialog through its real widgets, with mouse clicks and key
 * presses, and then compare its working rows with the caller's list. Messages and questions go to
 * a scripted prompter, which records their texts and supplies queued answers, so no test waits for
 * a user. Most tests fill the dialog with prepare() and act on it directly. The one that checks
 * whether edits reach the caller goes through Exexute, with the modal loop replaced by a script
 * that ends in a click on OK or Cancel.
 */
#include "entrypages/EditFieldDialog.h"

#include "support/ScriptedPrompter.h"

#include "support/FieldListText.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace {

// The entry types form a bit set, so a test for several types joins further bits to this one with
// |.
const TEntryTypes kArticle = entryTypeBit(etArticle);

// Runs Exexute with the user's actions scripted instead of a modal loop.
class ScriptedFieldDialog : public TEditFieldDialog
{
public:
    using TEditFieldDialog::TEditFieldDialog;
    // Holds the user's part of one Exexute call; it should click OK or Cancel, as that click
    // settles the result.
    std::function<void(ScriptedFieldDialog &)> Script;

protected:
    // Runs no event loop: the script's clicks are handled synchronously, so the result is settled
    // when Script returns. Without a script the result is returned as it stands.
    int RunModal() override
    {
        show();
        if (Script)
            Script(*this);
        return result();
    }
};

using lorvex::test::described;

// Reads the names from the widget and not from Rows(), so a view that has drifted from the rows
// behind it is noticed.
QStringList viewNames(const QListWidget *view)
{
    QStringList out;
    for (int i = 0; i < view->count(); ++i)
        out.append(view->item(i)->text());
    return out;
}

// Samples a point in the middle of the 12 by 12 icon, away from the edge of the dot, where its
// colour could blend with the background.
QColor dotColour(const QListWidgetItem *item)
{
    return item->icon().pixmap(12, 12).toImage().pixelColor(6, 6);
}

struct Fixture : ::testing::Test
{
    // Declared before dlg because the dialog is given its address: members are built in this order
    // and destroyed in reverse, so the prompter outlives the dialog.
    TScriptedPrompter prompter;
    ScriptedFieldDialog dlg{nullptr, &prompter};
    TFieldList list{kArticle};

    // Fills and shows the dialog without Exexute, so edits stay in dlg.Rows() and list remains
    // available as the unedited reference. Calling it again discards the edits made so far.
    void prepare(TEntryTypes types = kArticle)
    {
        dlg.Prepare(QPoint(10, 10), false, types, list);
        dlg.show();
    }
    // Takes the row number from Rows() and applies it to the view, which works because both keep
    // the same order. The name has to be listed.
    void select(const QString &name) { dlg.FieldsView()->setCurrentRow(dlg.Rows().IndexOf(name)); }
    // Goes through the edit box and the button as a user would, so the dialog's own checks for
    // empty and repeated names apply.
    void add(const QString &name)
    {
        dlg.FieldChoice()->setEditText(name);
        QTest::mouseClick(dlg.AddButton(), Qt::LeftButton);
    }
};

} // namespace

using EditFieldDialog = Fixture;

TEST_F(EditFieldDialog, ShowsACopyWithRedAndGreenDots)
{
    prepare(TEntryTypes(kArticle | entryTypeBit(etMasterThesis)));
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Edit fields"));
    EXPECT_EQ(dlg.ShownEntryTypes(),
              QStringList({QStringLiteral("Article"), QStringLiteral("Mastersthesis")}));
    EXPECT_EQ(viewNames(dlg.FieldsView()), list.Names());
    const QListWidgetItem *author = dlg.FieldsView()->item(0); // mandatory
    const QListWidgetItem *note = dlg.FieldsView()->item(10);  // optional
    // Guards the fixed row number 10: if the default order changed, the colour checks below would
    // be looking at another field.
    ASSERT_EQ(note->text(), QStringLiteral("Note"));
    // The limits are loose on purpose, so another shade of red or green still passes while swapped
    // colours fail.
    EXPECT_GT(dotColour(author).red(), 200);
    EXPECT_LT(dotColour(author).green(), 50);
    EXPECT_GT(dotColour(note).green(), 120);
    EXPECT_LT(dotColour(note).red(), 50);
}

TEST_F(EditFieldDialog, ChoiceOffersTheStandardNamesSorted)
{
    // The choices are examined without prepare(), so they have to be in place once the dialog is
    // constructed.
    QComboBox *choice = dlg.FieldChoice();
    ASSERT_EQ(choice->count(), StandardFieldCount);
    EXPECT_EQ(choice->itemText(0), QStringLiteral("Abstract"));
    EXPECT_EQ(choice->itemText(StandardFieldCount - 1), QStringLiteral("Year"));
    EXPECT_TRUE(choice->isEditable());
}

TEST_F(EditFieldDialog, AddAppendsUnmarkedNamesAsTyped)
{
    prepare();
    add(QStringLiteral("File"));
    add(QStringLiteral("eprint"));
    // An empty name adds no row and raises no message, and the row added before it stays selected.
    add(QString());
    // The article list fills rows 0 to 12, so the added names begin at 13. They carry no mandatory
    // mark, and "eprint" keeps its small initial.
    EXPECT_EQ(described(dlg.Rows()).mid(13), QStringList({QStringLiteral("File"), QStringLiteral("eprint")}));
    EXPECT_EQ(dlg.FieldsView()->currentItem()->text(), QStringLiteral("eprint"));
    EXPECT_TRUE(prompter.Calls().empty());
}

TEST_F(EditFieldDialog, AddRefusesANameAlreadyListed)
{
    prepare();
    // The second and third names differ from listed ones in case alone and must be refused as
    // well.
    for (const QString &name :
         {QStringLiteral("Author"), QStringLiteral("author"), QStringLiteral("KEYWORDS")})
        add(name);
    EXPECT_EQ(dlg.Rows(), list);
    // One message for each of the three attempts.
    EXPECT_EQ(prompter.Texts(TScriptedPrompter::pkError),
              QStringList(3, QStringLiteral("Field already exists!")));
}

TEST_F(EditFieldDialog, RemoveRefusesMandatoryRowsAndAsksForOthers)
{
    prepare();
    select(QStringLiteral("Title"));
    QTest::mouseClick(dlg.RemoveButton(), Qt::LeftButton);
    EXPECT_EQ(prompter.Texts(TScriptedPrompter::pkError),
              QStringList{QStringLiteral("This is a mandatory field and cannot be removed!")});
    // The mandatory check comes before the question, so a refused removal uses up none of the
    // queued answers.
    EXPECT_TRUE(prompter.Texts(TScriptedPrompter::pkAsk).isEmpty());

    // Answers are used in the order queued: the first click is declined and leaves the row, the
    // second is confirmed and removes it.
    prompter.Answer(false).Answer(true);
    select(QStringLiteral("Abstract"));
    QTest::mouseClick(dlg.RemoveButton(), Qt::LeftButton);
    EXPECT_TRUE(dlg.Rows().Contains(QStringLiteral("Abstract")));
    QTest::mouseClick(dlg.RemoveButton(), Qt::LeftButton);
    EXPECT_FALSE(dlg.Rows().Contains(QStringLiteral("Abstract")));
    EXPECT_EQ(prompter.Texts(TScriptedPrompter::pkAsk),
              QStringList(2, QStringLiteral("Remove selected fieldname from list?")));
    EXPECT_EQ(dlg.Rows().Count(), list.Count() - 1);
    // the row that took its place is selected
    EXPECT_EQ(dlg.FieldsView()->currentItem()->text(), QStringLiteral("Keywords"));
}

TEST_F(EditFieldDialog, MovesSelectedRowByOnePlace)
{
    struct Case
    {
        const char *row;
        bool up;
        const char *expectedFirstThree;
        const char *expectedLastTwo;
    };
    // The default order begins Author, Title, Journal and ends Abstract, Keywords. Both ends are
    // checked in each case, so a row that wrapped round from top to bottom would be caught.
    const Case cases[] = {
        {"Title", true, "Title Author Journal", "Abstract Keywords"},
        {"Title", false, "Author Journal Title", "Abstract Keywords"},
        {"Author", true, "Author Title Journal", "Abstract Keywords"},    // top: nothing
        {"Keywords", false, "Author Title Journal", "Abstract Keywords"}, // bottom: nothing
        {"Abstract", false, "Author Title Journal", "Keywords Abstract"},
    };
    // Preparing afresh from the unchanged list keeps each move independent of the one before.
    for (const auto &c : cases) {
        prepare();
        select(QString::fromLatin1(c.row));
        QTest::mouseClick(c.up ? dlg.UpButton() : dlg.DownButton(), Qt::LeftButton);
        const QStringList names = viewNames(dlg.FieldsView());
        EXPECT_EQ(names.mid(0, 3).join(QLatin1Char(' ')), QString::fromLatin1(c.expectedFirstThree)) << c.row;
        EXPECT_EQ(names.mid(names.size() - 2).join(QLatin1Char(' ')), QString::fromLatin1(c.expectedLastTwo))
            << c.row;
        // The selection follows the moved row, so repeated clicks carry the same field further. At
        // the top or bottom it stays where it is.
        EXPECT_EQ(dlg.FieldsView()->currentItem()->text(), QString::fromLatin1(c.row));
        // marks travel with their names
        EXPECT_EQ(dlg.Rows().Mandatory(dlg.Rows().IndexOf(QString::fromLatin1(c.row))),
                  list.Mandatory(list.IndexOf(QString::fromLatin1(c.row))));
    }
}

TEST_F(EditFieldDialog, ResetRestoresTheDefaultList)
{
    // An extra name and a swapped pair make the list differ from any default before the reset.
    list.Add(QStringLiteral("eprint"));
    list.Exchange(0, 1);
    prepare(TEntryTypes(kArticle | entryTypeBit(etBook)));
    QTest::mouseClick(dlg.ResetButton(), Qt::LeftButton);
    // The reset builds its rows from the types given to Prepare, here article and book together,
    // although list itself was made for articles only.
    EXPECT_EQ(dlg.Rows(), TFieldList(TEntryTypes(kArticle | entryTypeBit(etBook))));
}

TEST_F(EditFieldDialog, OkWritesTheRowsBackCancelLeavesTheList)
{
    const TFieldList original = list;
    // The helper add() works on the fixture's dlg, which is the same object as d.
    dlg.Script = [this](ScriptedFieldDialog &d) {
        add(QStringLiteral("eprint"));
        // Adding selects the appended row, so row 1 has to be chosen explicitly before Up swaps it
        // with row 0.
        d.FieldsView()->setCurrentRow(1);
        QTest::mouseClick(d.UpButton(), Qt::LeftButton);
        QTest::mouseClick(d.CancelButton(), Qt::LeftButton);
    };
    EXPECT_FALSE(dlg.Exexute(QPoint(5, 5), false, kArticle, list));
    EXPECT_EQ(list, original);

    // The same edits are repeated after the cancel. Had the first run left anything behind,
    // "eprint" would be refused as a duplicate and the second swap would undo the first.
    dlg.Script = [this](ScriptedFieldDialog &d) {
        add(QStringLiteral("eprint"));
        d.FieldsView()->setCurrentRow(1);
        QTest::mouseClick(d.UpButton(), Qt::LeftButton);
        QTest::mouseClick(d.OkButton(), Qt::LeftButton);
    };
    EXPECT_TRUE(dlg.Exexute(QPoint(5, 5), false, kArticle, list));
    // The expected list is derived from the copy taken at the start: the first two rows change
    // places with their marks, and the new name goes last without one.
    QStringList expected = described(original);
    expected.swapItemsAt(0, 1);
    expected.append(QStringLiteral("eprint"));
    EXPECT_EQ(described(list), expected);
}

TEST_F(EditFieldDialog, EnterInTheNameBoxAddsAndDeleteRemoves)
{
    prepare();
    dlg.FieldChoice()->setEditText(QStringLiteral("Eprint"));
    QTest::keyClick(dlg.FieldChoice()->lineEdit(), Qt::Key_Return);
    EXPECT_TRUE(dlg.Rows().Contains(QStringLiteral("Eprint")));
    // Return must not also trigger a default button and close the dialog. Rejected is the result
    // an unfinished dialog has too, so the visibility check is what shows that it is still open.
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_EQ(dlg.result(), QDialog::Rejected);

    // The Delete key asks the same question as the Remove button, so the answer has to be queued
    // before the key is pressed.
    prompter.Answer(true);
    select(QStringLiteral("Eprint"));
    QTest::keyClick(dlg.FieldsView(), Qt::Key_Delete);
    EXPECT_FALSE(dlg.Rows().Contains(QStringLiteral("Eprint")));
}
