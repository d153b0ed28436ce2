/*
 * Runs TBibSession on a real file in a temporary folder and checks both the state it leaves and
 * the order in which it addresses its reader and its listeners. Reader calls and the connected
 * signals append to one shared list, so a single comparison shows the order across both. Tests
 * that change a loaded session first load the sample, which empties that list, then act and
 * compare. The comparisons mostly cover the whole list, so an extra signal fails a test just as a
 * lost one does.
 */
#include "session/BibSession.h"

#include "support/TestSupport.h"

#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using lorvex::test::writeFileBytes;

// A background reader that records what the session asked of it, in order.
class TRecordingReader : public TEntryReader
{
public:
    explicit TRecordingReader(QStringList &Log) : FLog(Log) {}
    void WaitForEntryReads() override { FLog << QStringLiteral("wait"); }
    void DropEntries() override { FLog << QStringLiteral("drop"); }

private:
    QStringList &FLog;
};

// The entries land at indexes 0 to 3 as a1, b1, a2, a3. a1 names the journal by its short form, a2
// by its long form behind a \subm word, and a3 names one the table lacks. Color is not among the
// stored field names the tests pass in, so it can only come from an entry.
const QByteArray SampleBib = "@Article{a1,\n  journal = {Phys. Rev.},\n  Color = {red},\n}\n"
                             "@Book{b1,\n  title = {B},\n}\n"
                             "@Article{a2,\n  journal = {\\subm Physical Review},\n}\n"
                             "@Article{a3,\n  journal = {Unknown},\n}\n"
                             "@comment{jabref-meta: selector_keywords:laser;optics;}\n";

// A session over a file of four entries, with a recording reader and every signal logged.
class BibSessionTest : public ::testing::Test
{
protected:
    QTemporaryDir dir;
    QString file;
    TBibSession session;
    QStringList log; // signals and reader calls in the order they came
    // Keeps a reference to log, so it has to stay declared after it.
    TRecordingReader reader{log};

    void SetUp() override
    {
        file = dir.filePath(QStringLiteral("refs.bib"));
        ASSERT_TRUE(writeFileBytes(file, SampleBib));
        TJournalItem journal;
        journal.Long = QStringLiteral("Physical Review");
        journal.Short = QStringLiteral("Phys. Rev.");
        journal.Abbrev = QStringLiteral("PR");
        // The journal takes position 0, the Tag expected of each matching article. It has to be in
        // the table before a load, which sets the tags.
        session.Journals.Add(journal);
        session.AddReader(&reader);
        QObject::connect(&session, &TBibSession::loaded, [this] { log << QStringLiteral("loaded"); });
        QObject::connect(&session, &TBibSession::reset, [this] { log << QStringLiteral("reset"); });
        // The key is read through the pointer, so this signal has to come while the entry still
        // exists; entryRemoved carries just the index.
        QObject::connect(&session, &TBibSession::entryAboutToBeRemoved,
                         [this](TBibItem *e) { log << QStringLiteral("removing ") + e->Key(); });
        QObject::connect(&session, &TBibSession::entryRemoved,
                         [this](int i) { log << QStringLiteral("removed %1").arg(i); });
        QObject::connect(&session, &TBibSession::entriesExchanged,
                         [this](int a, int b) { log << QStringLiteral("exchanged %1 %2").arg(a).arg(b); });
        QObject::connect(&session, &TBibSession::activeEntryChanged, [this](TBibItem *e) {
            log << QStringLiteral("active ") + (e ? e->Key() : QStringLiteral("none"));
        });
    }

    void load()
    {
        ASSERT_TRUE(session.LoadFromFile(file, {QStringLiteral("Title"), QStringLiteral("Extra")}));
        // Drops the lines of the load itself, so a test sees what its own calls cause.
        log.clear();
    }
    TBibItem *item(int i) const { return session.BibRep->ReadItem(i); }
};

TEST_F(BibSessionTest, LoadDropsReadersThenFillsTheStateAndAnnounces)
{
    // Set beforehand so that the false expected below proves the load cleared it.
    session.Changed = true;
    ASSERT_TRUE(session.LoadFromFile(file, {QStringLiteral("Title"), QStringLiteral("Extra")}));
    EXPECT_EQ(log, (QStringList{QStringLiteral("drop"), QStringLiteral("loaded"), QStringLiteral("reset")}));
    EXPECT_TRUE(session.Loaded);
    EXPECT_FALSE(session.Changed);
    EXPECT_EQ(session.RepName, file);
    ASSERT_EQ(session.BibRep->ItemCount(), 4);

    // The stored names first, then the fields the entries use.
    const QStringList names = session.FieldList.Names();
    EXPECT_EQ(names.mid(0, 2), (QStringList{QStringLiteral("Title"), QStringLiteral("Extra")}));
    EXPECT_TRUE(names.contains(QStringLiteral("Color"), Qt::CaseInsensitive));
    EXPECT_TRUE(names.contains(QStringLiteral("Journal"), Qt::CaseInsensitive));

    // Articles carry their journal's position; a status word before the name does not hide it.
    EXPECT_EQ(item(0)->Tag, 0);
    EXPECT_EQ(item(2)->Tag, 0);
    // -1 marks an article whose journal is not in the table.
    EXPECT_EQ(item(3)->Tag, -1);
    EXPECT_EQ(session.KeywordList, (QStringList{QStringLiteral("laser"), QStringLiteral("optics")}));
}

TEST_F(BibSessionTest, FailedLoadIsNotLoadedButStillResetsTheViews)
{
    EXPECT_FALSE(session.LoadFromFile(dir.filePath(QStringLiteral("missing.bib")), {}));
    EXPECT_FALSE(session.Loaded);
    EXPECT_EQ(session.BibRep->ItemCount(), 0);
    // Just the last line is checked; what is logged before it on a failed load is left open.
    EXPECT_EQ(log.last(), QStringLiteral("reset"));
}

TEST_F(BibSessionTest, EveryChangeOfEntriesWaitsForTheReadersFirst)
{
    load();
    // b1 is active at index 1, so after the exchange below the active entry is the one at index 0.
    session.SetActiveEntry(item(1));
    log.clear();

    session.ExchangeEntries(0, 1);
    EXPECT_EQ(log, (QStringList{QStringLiteral("wait"), QStringLiteral("exchanged 0 1")}));
    EXPECT_EQ(item(0)->Key(), QStringLiteral("b1"));
    // The entry's own Index has to follow its new position, not just the order in the list.
    EXPECT_EQ(item(0)->Index, 0);
    EXPECT_TRUE(session.Changed);

    log.clear();
    session.Changed = false;
    session.DeleteEntry(0); // the active entry
    // The list has no "active none" line: deleting the active entry clears it without
    // activeEntryChanged, so listeners learn of it from the removal signals.
    EXPECT_EQ(log, (QStringList{QStringLiteral("wait"), QStringLiteral("removing b1"),
                                QStringLiteral("removed 0")}));
    EXPECT_EQ(session.ActiveEntry(), nullptr); // never left pointing at a freed entry
    EXPECT_TRUE(session.Changed);
    EXPECT_EQ(session.BibRep->ItemCount(), 3);

    log.clear();
    session.MarkAll(true);
    // Marking touches the entries, so it waits for the reader too, though it announces nothing in
    // the log.
    EXPECT_EQ(log, QStringList{QStringLiteral("wait")});
    EXPECT_EQ(session.BibRep->SelectedCount(), 3);

    // Out of range: nothing happens, nothing is announced, nothing changed.
    log.clear();
    session.Changed = false;
    // Three entries are left, so 3 is the first index past the end. The empty log below also shows
    // that a refused call does not even wait for the reader.
    session.DeleteEntry(3);
    session.DeleteEntry(-1);
    session.ExchangeEntries(0, 3);
    session.ExchangeEntries(1, 1);
    EXPECT_TRUE(log.isEmpty());
    EXPECT_FALSE(session.Changed);
}

TEST_F(BibSessionTest, SaveWritesTheMetaListsAndClearsChanged)
{
    load();
    // Replaces the laser and optics read from the sample, so finding dna alone after reloading
    // proves the session's list was written, not the old comment copied.
    session.KeywordList = QStringList{QStringLiteral("dna")};
    session.AuthorList = QStringList{QStringLiteral("Curie, M.")};
    session.Changed = true;
    const QString target = dir.filePath(QStringLiteral("copy.bib"));
    ASSERT_TRUE(session.SaveToFile(target));
    EXPECT_EQ(log, QStringList{QStringLiteral("wait")});
    EXPECT_FALSE(session.Changed);
    EXPECT_EQ(session.RepName, target);

    // A second session has no state in common with the first, so what it holds can only come from
    // the saved file.
    TBibSession again;
    ASSERT_TRUE(again.LoadFromFile(target, {}));
    EXPECT_EQ(again.KeywordList, QStringList{QStringLiteral("dna")});
    EXPECT_EQ(again.AuthorList, QStringList{QStringLiteral("Curie, M.")});
    EXPECT_EQ(again.BibRep->ItemCount(), 4);
}

TEST_F(BibSessionTest, SaveFailureKeepsChangedAndTheName)
{
    load();
    session.Changed = true;
    // The parent folders do not exist, so the target cannot be created.
    EXPECT_FALSE(session.SaveToFile(dir.filePath(QStringLiteral("no/such/folder/x.bib"))));
    EXPECT_TRUE(session.Changed);
    EXPECT_EQ(session.RepName, file);
    EXPECT_FALSE(session.LastError().isEmpty());
}

TEST_F(BibSessionTest, NewFileEmptiesAndAnnounces)
{
    load();
    session.SetActiveEntry(item(0));
    log.clear();
    session.NewFile();
    // An entry was active, yet no "active none" is logged; reset alone tells the views to let go
    // of it.
    EXPECT_EQ(log, (QStringList{QStringLiteral("drop"), QStringLiteral("reset")}));
    EXPECT_TRUE(session.Loaded);
    EXPECT_FALSE(session.Changed);
    EXPECT_TRUE(session.RepName.isEmpty());
    EXPECT_EQ(session.BibRep->ItemCount(), 0);
    EXPECT_EQ(session.ActiveEntry(), nullptr);
}

TEST_F(BibSessionTest, EntryChangeMovesTheJournalTag)
{
    load();
    TBibItem *a3 = item(3);
    // a3 was loaded with Tag -1. After this edit and the EntryChanged call its Tag has to be 0.
    a3->SetField(QStringLiteral("journal"), QStringLiteral("Physical Review"));
    // entryChanged is not connected to the shared log, so it is counted separately.
    QSignalSpy changed(&session, &TBibSession::entryChanged);
    session.EntryChanged(a3);
    EXPECT_EQ(a3->Tag, 0);
    EXPECT_TRUE(session.Changed);
    EXPECT_EQ(changed.count(), 1);
}

TEST_F(BibSessionTest, AddedEntryIsTaggedMergedAndAnnounced)
{
    load();
    QSignalSpy added(&session, &TBibSession::entriesAdded);
    auto entry = std::make_unique<TBibItem>(etArticle, true);
    entry->SetKey(QStringLiteral("new1"));
    entry->SetField(QStringLiteral("journal"), QStringLiteral("Physical Review"));
    entry->SetField(QStringLiteral("Shelf"), QStringLiteral("3"));
    // Ownership moves to the session, and the result is the new entry's index: four entries were
    // loaded, so it is 4.
    EXPECT_EQ(session.AddEntry(std::move(entry)), 4);
    EXPECT_EQ(log, QStringList{QStringLiteral("wait")});
    ASSERT_EQ(added.count(), 1);
    EXPECT_EQ(added.at(0).at(0).toInt(), 4);
    EXPECT_EQ(item(4)->Tag, 0);
    EXPECT_TRUE(session.FieldList.Names().contains(QStringLiteral("Shelf"), Qt::CaseInsensitive));
    EXPECT_TRUE(session.Changed);
    // A null entry is refused with -1 instead of an index.
    EXPECT_EQ(session.AddEntry(nullptr), -1);
}

TEST_F(BibSessionTest, RemovedReaderIsNoLongerAsked)
{
    load();
    session.RemoveReader(&reader);
    session.ExchangeEntries(0, 1);
    // The same exchange logs "wait" first while the reader is registered.
    EXPECT_EQ(log, QStringList{QStringLiteral("exchanged 0 1")});
}

} // namespace
