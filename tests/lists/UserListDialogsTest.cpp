// The keyword and author dialogs driven through their commands: comma text in and out, case
// rules, Enter in the inputs, import from another file, the author list's sorted editing.

#include "lists/EditAuthorDialog.h"
#include "lists/KeyWordDialog.h"

#include "support/ScriptedPrompter.h"
#include "support/TestSupport.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

#include <gtest/gtest.h>

namespace {

// A dialog whose modal loop runs Steps and then answers OK (or Cancel).
template <class TDialog> class TDriven : public TDialog
{
public:
    using TDialog::TDialog;
    std::function<void(TDriven &)> Steps;
    bool Accept = true;

protected:
    int RunModal() override
    {
        if (Steps)
            Steps(*this);
        return Accept ? QDialog::Accepted : QDialog::Rejected;
    }
};

using TKeywords = TDriven<TKeyWordDialog>;
using TAuthors = TDriven<TEditAuthorDialog>;

TEST(KeyWordDialog, ReadsAndWritesTheEntrysKeywordsAsCommaText)
{
    TScriptedPrompter prompter;
    TKeywords dlg(&prompter);
    QString keywords = QStringLiteral("laser physics, optics");
    dlg.Steps = [](TKeywords &d) {
        EXPECT_EQ(d.lbKeywords->count(), 3);
        EXPECT_FALSE(d.btImport->isVisibleTo(&d));
    };
    ASSERT_TRUE(dlg.AddKeywords(QPoint(-1, -1), QStringLiteral("Add/Remove keywords"), {}, keywords));
    EXPECT_EQ(keywords, QStringLiteral("laser,physics,optics"));
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Add/Remove keywords"));

    // A keyword with a blank comes back quoted and is read back as one keyword; a keyword that
    // differs only in case is not added; Enter adds without closing.
    dlg.Steps = [](TKeywords &d) {
        d.SetInputText(QStringLiteral("quantum dots"));
        d.btAddKeywordClick();
        d.SetInputText(QStringLiteral("OPTICS"));
        QTest::keyClick(d.cbNewKeyword->lineEdit(), Qt::Key_Return);
        EXPECT_EQ(d.result(), QDialog::Rejected);                                // still open
        EXPECT_NE(d.cbNewKeyword->findText(QStringLiteral("quantum dots")), -1); // offered from now on
    };
    keywords = QStringLiteral("optics");
    ASSERT_TRUE(dlg.AddKeywords(QPoint(-1, -1), QStringLiteral("t"), {QStringLiteral("laser")}, keywords));
    EXPECT_EQ(keywords, QStringLiteral("optics,\"quantum dots\""));
    dlg.Steps = [](TKeywords &d) {
        EXPECT_EQ(d.Items(), (QStringList{QStringLiteral("optics"), QStringLiteral("quantum dots")}));
        d.cbNewKeywordSelect(0); // "laser" from the drop-down list
        d.lbKeywords->setCurrentRow(0);
        d.btRemoveKeywordClick();
    };
    ASSERT_TRUE(dlg.AddKeywords(QPoint(-1, -1), QStringLiteral("t"), {QStringLiteral("laser")}, keywords));
    EXPECT_EQ(keywords, QStringLiteral("\"quantum dots\",laser"));

    // Cancel leaves the text alone.
    dlg.Accept = false;
    dlg.Steps = [](TKeywords &d) { d.btRemoveKeywordClick(); };
    EXPECT_FALSE(dlg.AddKeywords(QPoint(-1, -1), QStringLiteral("t"), {}, keywords));
    EXPECT_EQ(keywords, QStringLiteral("\"quantum dots\",laser"));
}

TEST(KeyWordDialog, ListEditingImportsFromAnotherFileEveryTime)
{
    QTemporaryDir tmp;
    const QString other = tmp.filePath(QStringLiteral("other.bib"));
    lorvex::test::writeFileBytes(other, "@comment{jabref-meta: selector_keywords:laser;optics;}\r\n");
    TScriptedPrompter prompter;
    TKeywords dlg(&prompter);
    prompter.Answer(other).Answer(other).Answer(tmp.filePath(QStringLiteral("missing.bib")));
    dlg.Steps = [](TKeywords &d) {
        EXPECT_TRUE(d.btImport->isVisibleTo(&d));
        d.btImportClick();
        d.btImportClick();
        d.btImportClick(); // unreadable: an error, the list stays
        d.lbKeywordsClick(0);
        EXPECT_EQ(d.InputText(), QStringLiteral("physics"));
    };
    QStringList list{QStringLiteral("physics")};
    const QString repName = tmp.filePath(QStringLiteral("refs.bib"));
    ASSERT_TRUE(dlg.EditKeywordList(QPoint(-1, -1), QStringLiteral("Edit list of keywords"), repName, list));
    EXPECT_EQ(list, (QStringList{QStringLiteral("physics"), QStringLiteral("laser"), QStringLiteral("optics"),
                                 QStringLiteral("laser"), QStringLiteral("optics")}));
    ASSERT_EQ(prompter.Titles(TScriptedPrompter::pkOpenFile).value(0),
              QStringLiteral("Import keywords from BibTex file"));
    EXPECT_EQ(prompter.Calls()[0].Extra.value(0), tmp.path()); // starts beside the bibliography
    EXPECT_EQ(prompter.Texts(TScriptedPrompter::pkError),
              QStringList{QStringLiteral("Error reading from BibTex file:\n") +
                          tmp.filePath(QStringLiteral("missing.bib"))});
}

TEST(EditAuthorDialog, KeepsTheNamesSortedWhileEditing)
{
    TScriptedPrompter prompter;
    TAuthors dlg(&prompter);
    QStringList authors{QStringLiteral("Smith, John"), QStringLiteral("Doe, Jane")};
    prompter.Answer(true);
    dlg.Steps = [](TAuthors &d) {
        EXPECT_EQ(d.Items().first(), QStringLiteral("Doe, Jane"));
        d.lbAuthorsClick(1);
        EXPECT_EQ(d.edLastName->text(), QStringLiteral("Smith"));
        EXPECT_EQ(d.edFirstName->text(), QStringLiteral("John"));
        d.btAddAuthorClick(); // the same name a second time
        EXPECT_EQ(d.Items().size(), 3);
        d.edLastName->setText(QStringLiteral("Adams"));
        QTest::keyClick(d.edLastName, Qt::Key_Return);  // on to the first name
        QTest::keyClick(d.edFirstName, Qt::Key_Return); // adds "Adams, John"
        EXPECT_EQ(d.Items().first(), QStringLiteral("Adams, John"));
        EXPECT_EQ(d.SelectedRow(), 0);
        d.edLastName->setText(QStringLiteral("Zeta"));
        d.btReplaceAuthorClick(); // replaced and moved to its sorted place
        EXPECT_EQ(d.Items().last(), QStringLiteral("Zeta, John"));
        d.lbAuthors->setCurrentRow(3);
        d.btRemoveAuthorClick(); // the last name: the new last one is selected
        EXPECT_EQ(d.SelectedRow(), 2);
    };
    ASSERT_TRUE(dlg.Execute(QPoint(-1, -1), authors));
    EXPECT_EQ(authors, (QStringList{QStringLiteral("Doe, Jane"), QStringLiteral("Smith, John"),
                                    QStringLiteral("Smith, John")}));
    EXPECT_EQ(prompter.Texts(TScriptedPrompter::pkAsk),
              QStringList{QStringLiteral("Remove author from list: \r\nZeta, John?")});
    EXPECT_EQ(prompter.Titles(TScriptedPrompter::pkAsk), QStringList{QStringLiteral("Edit list of authors")});

    // No to the question keeps the name; Cancel keeps the caller's list.
    dlg.Accept = false;
    dlg.Steps = [](TAuthors &d) {
        d.lbAuthors->setCurrentRow(0);
        d.btRemoveAuthorClick();
        EXPECT_EQ(d.Items().size(), 3);
    };
    EXPECT_FALSE(dlg.Execute(QPoint(-1, -1), authors));
    EXPECT_EQ(authors.size(), 3);
}

TEST(EditAuthorDialog, ImportPutsTheNamesAtTheirSortedPlaces)
{
    QTemporaryDir tmp;
    const QString other = tmp.filePath(QStringLiteral("other.bib"));
    lorvex::test::writeFileBytes(other, "@comment{jabref-meta: selector_author:Anna Adams;Zoe~Young;}\r\n");
    TScriptedPrompter prompter;
    TAuthors dlg(&prompter);
    dlg.UserPath = tmp.path();
    prompter.Answer(other);
    dlg.Steps = [](TAuthors &d) { d.btImportClick(); };
    QStringList authors{QStringLiteral("Miller, Max")};
    ASSERT_TRUE(dlg.Execute(QPoint(-1, -1), authors));
    EXPECT_EQ(authors, (QStringList{QStringLiteral("Adams, Anna"), QStringLiteral("Miller, Max"),
                                    QStringLiteral("Young, Zoe")}));
    EXPECT_EQ(prompter.Titles(TScriptedPrompter::pkOpenFile),
              QStringList{QStringLiteral("Import authors from BibTex file")});
}

} // namespace
