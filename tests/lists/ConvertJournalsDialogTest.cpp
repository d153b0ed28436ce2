/*
 * Drives the convert dialog without a window loop: a subclass swaps the modal loop for a callback
 * that works the buttons and decides between OK and Cancel. The fixture sends articles through
 * ConvertJournalNames with that dialog as the review step, so a test covers the way from the
 * entries through the candidates to the rows and back to the entries. Answers for the prompter are
 * queued, and Steps is set, before convert() is called. A result of -1 means that nothing was
 * written; otherwise the result counts candidates.
 */
#include "lists/ConvertJournalsDialog.h"
#include "lists/core/JournalConvert.h"

#include "bibdata/BibData.h"
#include "bibdata/JournalList.h"
#include "support/ScriptedPrompter.h"

#include <QListWidget>
#include <QPushButton>
#include <QTreeWidget>

#include <functional>

#include <gtest/gtest.h>

namespace {

class TDrivenConvertDialog : public TConvertJournalsDialog
{
public:
    using TConvertJournalsDialog::TConvertJournalsDialog;
    std::function<bool(TDrivenConvertDialog &)> Steps; // true: OK
    int Runs = 0;

protected:
    int RunModal() override
    {
        ++Runs;
        // With no Steps set the run counts as Cancel, since the empty function is tested before it
        // is called.
        return Steps && Steps(*this) ? QDialog::Accepted : QDialog::Rejected;
    }
};

TJournalItem journal(const QString &l, const QString &s, const QString &abbrev)
{
    TJournalItem j;
    j.Long = l;
    j.Short = s;
    j.Abbrev = abbrev;
    return j;
}

struct ConvertDialogFixture : ::testing::Test
{
    TScriptedPrompter prompter;
    // Takes the prompter's address, so the prompter must stand before it: members are destroyed in
    // reverse order and the dialog goes first.
    TDrivenConvertDialog dlg{&prompter};
    TJournalList journals;
    TBibData bib{QString(), false};

    void SetUp() override
    {
        journals.Add(journal(QStringLiteral("Physical Review B"), QStringLiteral("Phys. Rev. B"),
                             QStringLiteral("PRB_")));
        journals.Add(journal(QStringLiteral("Nature"), QStringLiteral("Nature"), QStringLiteral("NAT_")));
        // "Qb" and 23 "a": names of "Q" and 19 more letters rate by the zeros of their sound code.
        journals.Add(journal(QStringLiteral("Qb") + QString(23, QLatin1Char('a')), QStringLiteral("Q. B."),
                             QStringLiteral("QB__")));
    }

    void add(const QString &name)
    {
        auto item = std::make_unique<TBibItem>(etArticle, false);
        // The key uses the count before the article is added, so the first gets k0 and the second
        // k1.
        item->SetKey(QStringLiteral("k%1").arg(bib.ItemCount()));
        item->SetField(QStringLiteral("journal"), name);
        item->Selected = true;
        bib.AddItem(std::move(item));
    }

    int convert(bool AShort)
    {
        // The conversion hands over the candidates first and the form second, while Execute wants
        // the form first and the journals in between.
        return ConvertJournalNames(bib, journals, AShort, [this](TJournalCandidates &c, bool s) {
            return dlg.Execute(s, journals, c);
        });
    }

    QString journalOf(int i) const { return bib.ReadItem(i)->GetJournal(); }
    static QString shown(const TConvertJournalsDialog &d, int row)
    {
        return d.lvNames->topLevelItem(row)->text(1);
    }
    static int mark(const TConvertJournalsDialog &d, int row)
    {
        // The mark is kept as user data in column 0, beside the name found, and compares with the
        // rm values of TConvertReview.
        return d.lvNames->topLevelItem(row)->data(0, Qt::UserRole).toInt();
    }
};

// 20 letters, rated 90 against "Qb" and 23 "a": enough for a suggestion, but not to be taken
// without review.
const QString Rated90 = QStringLiteral("Qbcd") + QString(16, QLatin1Char('a'));
const QString Rated84 = QStringLiteral("Qbcdlm") + QString(19, QLatin1Char('a'));

} // namespace

TEST_F(ConvertDialogFixture, NothingUnknownAsksYesOrNo)
{
    add(QStringLiteral("Physical Review B"));
    add(QStringLiteral("Phys. Rev. B"));
    add(QStringLiteral("Physical Review B"));
    prompter.Answer(false);
    EXPECT_EQ(convert(true), -1);
    EXPECT_EQ(dlg.Runs, 0);
    // Two of the three: the article that already holds the short name is not counted.
    EXPECT_EQ(prompter.Texts(TScriptedPrompter::pkAsk),
              QStringList{QStringLiteral("Convert journal names of 2 selected articles to short form?")});
    EXPECT_EQ(journalOf(0), QStringLiteral("Physical Review B"));

    prompter.Answer(true);
    EXPECT_EQ(convert(true), 2);
    EXPECT_EQ(journalOf(0), QStringLiteral("Phys. Rev. B"));
    EXPECT_EQ(journalOf(2), QStringLiteral("Phys. Rev. B"));
}

TEST_F(ConvertDialogFixture, RowsForUnknownNamesWithAcceptReplaceAndUndo)
{
    add(Rated84);
    add(Rated90);
    add(QStringLiteral("Physical Review B"));
    add(Rated90);
    dlg.Steps = [](TDrivenConvertDialog &d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Convert journal names to short form"));
        EXPECT_EQ(d.lvNames->topLevelItemCount(), 2);
        // Sorted by the name found: the fifth letter "a" comes before "l", although Rated84 was
        // added first.
        EXPECT_EQ(d.lvNames->topLevelItem(0)->text(0), Rated90);
        EXPECT_EQ(shown(d, 0), QStringLiteral("Q. B."));
        EXPECT_EQ(shown(d, 1), QString());
        EXPECT_EQ(mark(d, 1), int(TConvertReview::rmNoSuggestion));
        EXPECT_EQ(d.lbKnown->count(), 3);
        EXPECT_EQ(d.lbKnown->item(0)->text(), QStringLiteral("Nature"));
        EXPECT_FALSE(d.btnUndo->isEnabled());

        // Accept, Undo: suggestion shown again, not changed.
        d.btnAcceptClick();
        // No row was clicked before, so this also shows that row 0 starts out selected.
        EXPECT_EQ(mark(d, 0), int(TConvertReview::rmChanged));
        EXPECT_TRUE(d.btnUndo->isEnabled());
        d.btnUndoClick();
        EXPECT_EQ(shown(d, 0), QStringLiteral("Q. B."));
        EXPECT_EQ(mark(d, 0), int(TConvertReview::rmSuggestion));
        EXPECT_FALSE(d.btnUndo->isEnabled());

        // Replace the second row by "Nature", a click in the rows ends the undo.
        d.lvNamesClick(1);
        d.lbKnown->setCurrentRow(0);
        d.btnReplaceClick();
        EXPECT_EQ(shown(d, 1), QStringLiteral("Nature"));
        EXPECT_TRUE(d.btnUndo->isEnabled());
        d.lvNamesClick(1);
        EXPECT_FALSE(d.btnUndo->isEnabled());

        // No row selected: the buttons do nothing.
        d.lvNamesClick(-1);
        d.btnAcceptClick();
        // A known journal is chosen here, so the missing row alone keeps Replace from acting.
        d.lbKnown->setCurrentRow(2);
        d.btnReplaceClick();
        EXPECT_EQ(shown(d, 0), QStringLiteral("Q. B."));
        EXPECT_EQ(mark(d, 0), int(TConvertReview::rmSuggestion));
        return true;
    };
    // Three candidates: Rated84, Rated90 for its two articles together, and the known long name.
    // The undone one still counts, though its articles stay as they were.
    EXPECT_EQ(convert(true), 3);
    EXPECT_EQ(journalOf(0), QStringLiteral("Nature"));
    EXPECT_EQ(journalOf(1), Rated90); // undone: not converted
    EXPECT_EQ(journalOf(2), QStringLiteral("Phys. Rev. B"));
    EXPECT_EQ(journalOf(3), Rated90);
}

TEST_F(ConvertDialogFixture, CancelChangesNothingAndNewRefillsTheKnownJournals)
{
    add(Rated84);
    int asked = 0;
    // Adds to the same list that Execute was given; after true the known journals are filled anew,
    // from 3 to 4.
    dlg.OnNewJournal = [&]() {
        ++asked;
        journals.Add(
            journal(QStringLiteral("Added Journal"), QStringLiteral("Add. J."), QStringLiteral("ADD_")));
        return true;
    };
    dlg.Steps = [](TDrivenConvertDialog &d) {
        d.btnAcceptClick(); // no suggestion: nothing to accept
        EXPECT_FALSE(d.btnUndo->isEnabled());
        d.btnNewClick();
        EXPECT_EQ(d.lbKnown->count(), 4);
        // The long form lists long names, so "Added Journal" stands before "Nature".
        EXPECT_EQ(d.lbKnown->item(0)->text(), QStringLiteral("Added Journal"));
        d.lbKnown->setCurrentRow(0);
        // Leaves a replacement pending for Cancel to drop: the article must keep Rated84.
        d.btnReplaceClick();
        return false;
    };
    EXPECT_EQ(convert(false), -1);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(journalOf(0), Rated84);
}
