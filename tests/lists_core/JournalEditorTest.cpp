/*
 * Exercises a TJournalEditor, which takes a copy of a journal list through Load and does its
 * adding, changing and removing there. Rows are numbered in order of the long names, while
 * journals keep the order of the list, and RowJournal leads from a row to its journal. Each edit
 * can therefore shift rows, journal positions or both, and the tests check that the two numberings
 * still meet afterwards. Abbreviations are compared in their stored form, not as typed.
 */
#include "lists/core/JournalEditor.h"

#include "ListsFixture.h"

#include <gtest/gtest.h>

using namespace lists_test;

TEST(JournalEditor, AbbreviationsAreStoredWithFourPlaces)
{
    // The stored form is trimmed, put in capitals and filled up with "_" to four places: " prl "
    // becomes "PRL" and then "PRL_". Text that is too long is kept whole rather than cut, and
    // empty text gets no filling. "AB" is filled to "AB__" but is still invalid, so validity is
    // more than having four places.
    const struct
    {
        const char *text;
        const char *stored;
        bool valid;
    } cases[] = {{"PRL", "PRL_", true}, {" prl ", "PRL_", true},   {"JACS", "JACS", true},
                 {"AB", "AB__", false}, {"ABCDE", "ABCDE", false}, {"A;B", "A;B_", false},
                 {"", "", false},       {"12 3", "12 3", false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(StoredAbbrev(QString::fromUtf8(c.text)), QString::fromUtf8(c.stored));
        EXPECT_EQ(ValidAbbrev(QString::fromUtf8(c.text)), c.valid);
    }
}

TEST(JournalEditor, AddChecksTheStoredAbbreviation)
{
    TJournalList list;
    fillJournals(list);
    TJournalEditor ed;
    ed.Load(list);
    int row = -1, existing = -1;

    // "prb" is stored "PRB_", which journal 0 already has.
    EXPECT_EQ(
        ed.Add(journal(QStringLiteral("Other"), QStringLiteral("O."), QStringLiteral("prb")), row, existing),
        TJournalEditor::arDuplicate);
    EXPECT_EQ(existing, 0);
    EXPECT_EQ(
        ed.Add(journal(QStringLiteral("Other"), QStringLiteral("O."), QStringLiteral("PR")), row, existing),
        TJournalEditor::arInvalid);
    EXPECT_EQ(ed.Journals().Count(), 4);

    ASSERT_EQ(
        ed.Add(journal(QStringLiteral("Journal of Things"), QStringLiteral("J. Th."), QStringLiteral("jot")),
               row, existing),
        TJournalEditor::arAdded);
    EXPECT_EQ(ed.Journals().GetJournal(4).Abbrev, QStringLiteral("JOT_"));
    // The two numberings part here: the new journal is appended to the list as number 4, but its
    // row is found by its long name.
    EXPECT_EQ(ed.RowJournal(row), 4);
    EXPECT_EQ(ed.RowText(row), QStringLiteral("Journal of Things"));
    // Sorted: Applied, Journal, Nature, Physical, Qb...
    EXPECT_EQ(row, 1);
    EXPECT_EQ(
        ed.Add(journal(QStringLiteral("X"), QStringLiteral("X"), QStringLiteral("Jot ")), row, existing),
        TJournalEditor::arDuplicate);
    EXPECT_EQ(existing, 4);
    EXPECT_EQ(list.Count(), 4); // the original is untouched until the dialog's OK
}

TEST(JournalEditor, RemovalKeepsLaterRowsOnTheirJournals)
{
    TJournalList list;
    list.Add(journal(QStringLiteral("Alpha"), QStringLiteral("A."), QStringLiteral("ALP_")));
    list.Add(journal(QStringLiteral("Beta"), QStringLiteral("B."), QStringLiteral("BET_")));
    list.Add(journal(QStringLiteral("Gamma"), QStringLiteral("G."), QStringLiteral("GAM_")));
    TJournalEditor ed;
    ed.Load(list);

    // Taking out Beta moves Gamma from row 2 to row 1 and from journal 2 to journal 1, so both
    // numbers have to be lowered.
    EXPECT_EQ(ed.Remove(1), 1); // the row at the same place is selected next
    ASSERT_EQ(ed.RowCount(), 2);
    EXPECT_EQ(ed.RowText(1), QStringLiteral("Gamma"));
    EXPECT_EQ(ed.Journals().GetJournal(ed.RowJournal(1)).Abbrev, QStringLiteral("GAM_"));

    // Changing it changes Gamma, and the journal keeps its abbreviation.
    TJournalItem fields =
        journal(QStringLiteral("Gamma Letters"), QStringLiteral("G. L."), QStringLiteral("ZZZ"));
    fields.TitLine = 4;
    // The typed text is compared in its stored form: "gam" becomes "GAM_" and is no difference,
    // "ZZZ" becomes "ZZZ_" and is one.
    EXPECT_TRUE(ed.AbbrevDiffers(1, QStringLiteral("ZZZ")));
    EXPECT_FALSE(ed.AbbrevDiffers(1, QStringLiteral("gam")));
    EXPECT_EQ(ed.Change(1, fields), 1);
    const TJournalItem &g = ed.Journals().GetJournal(1);
    EXPECT_EQ(g.Long, QStringLiteral("Gamma Letters"));
    EXPECT_EQ(g.Abbrev, QStringLiteral("GAM_"));
    EXPECT_EQ(g.TitLine, 4);
    EXPECT_EQ(ed.Journals().GetJournal(0).Long, QStringLiteral("Alpha"));

    // A new long name moves the row to its sorted place.
    EXPECT_EQ(ed.Change(0, journal(QStringLiteral("Zeta"), QString(), QString())), 1);
    EXPECT_EQ(ed.RowText(0), QStringLiteral("Gamma Letters"));

    EXPECT_EQ(ed.Remove(1), 0); // the last row removed: the new last one
    EXPECT_EQ(ed.Remove(0), -1);
    // Removing from a list that is already empty changes nothing and again selects nothing.
    EXPECT_EQ(ed.Remove(0), -1);
    EXPECT_EQ(ed.Journals().Count(), 0);
}
