// Merging imported entries: the counterpart search (compared with a plain scan of the
// bibliography), the journal position, and what each answer of the confirmation does.

#include "exchange/core/BibImport.h"

#include "bibdata/BibData.h"
#include "bibdata/BibItem.h"
#include "lists/core/JournalLookup.h"
#include "lists_core/ListsFixture.h"
#include "session/BibSession.h"

#include <gtest/gtest.h>

#include <QRandomGenerator>

using namespace Qt::StringLiterals;

// GoogleTest finds this overload by argument-dependent lookup, as QString is in the global
// namespace too. It therefore has to stand outside the unnamed namespace; failures then print the
// text readably.
void PrintTo(const QString &s, std::ostream *os);

namespace {

const QString Note = u"% This file was last modified with Lorvex (Version 1.0)"_s;

// The counterpart search as a scan of every entry per look-up: key, reference text, then the
// first sound-alike author and title.
int scanCounterpart(const TBibData &Bib, const TBibData &Imp, int I)
{
    const TBibItem *e = Imp.ReadItem(I);
    // The key decides before anything else, so an entry with a known key is matched even if its
    // author and title point elsewhere.
    if (const int k = Bib.FindKey(e->Key()); k >= 0)
        return k;
    // An empty reference text is compared like any other, so an entry without one meets the first
    // entry that has none either.
    if (const int r = Bib.FindRef(Imp.GetRef(I)); r >= 0)
        return r;
    const int a = Bib.FindItem(u"author"_s, e->GetField(u"author"_s));
    const int t = Bib.FindItem(u"title"_s, e->GetTitle());
    // Author and title must lead to the same entry. When the first hits are 0 for the author and 3
    // for the title, the result is -1, and so it is when neither is found, as both are then -1.
    return a == t ? a : -1;
}

void loadText(TBibData &Bib, const QByteArray &Text)
{
    // A failed ASSERT leaves only this helper, not the test that called it, and it needs a
    // function returning void.
    ASSERT_TRUE(Bib.LoadFromBytes(Text));
}

TBibItem &addEntry(TBibData &Bib, TEntryType Type, const QString &Key,
                   std::initializer_list<std::pair<QString, QString>> Fields)
{
    auto item = std::make_unique<TBibItem>(Type, true);
    item->SetKey(Key);
    for (const auto &[name, value] : Fields)
        item->SetField(name, value);
    // AddItem takes the item over and returns its position; the reference handed back is to the
    // entry owned by Bib and is not the caller's to delete.
    return *Bib.ReadItem(Bib.AddItem(std::move(item)));
}

// Short texts over few letters make many codes that are the beginning of others, texts that
// give a digit for every letter, equal codes and empty values.
QString shortText(QRandomGenerator &Rng)
{
    static const QString Letters = u"bdlmnrtaeo h"_s;
    QString s;
    // Lengths run from 0 to 6, so empty texts turn up regularly.
    const int n = int(Rng.bounded(7));
    for (int i = 0; i < n; ++i)
        s += Letters.at(qsizetype(Rng.bounded(int(Letters.size()))));
    return s;
}

} // namespace

TEST(ImportMatch, SoundIndexFindsWhatFindItemFinds)
{
    TBibData bib(Note, true);
    bib.NewFile(QString());
    // Bd, Bdl, Bdlm and Bdlmnr build on one another to test codes that begin alike, Smith and
    // Smyth sound the same, and one value is empty and one holds a TeX accent.
    const QStringList values = {u"Bdl"_s,  u"Bd"_s, u""_s,       u"Smith"_s,      u"Smyth"_s,  u"B"_s,
                                u"Bdlm"_s, u"Ba"_s, u"Bdlmnr"_s, u"{\\\"U}ber"_s, u"Schmidt"_s};
    for (const QString &v : values)
        addEntry(bib, etMisc, v + u"k"_s, {{u"author"_s, v}});
    // The fixed seed repeats the same texts in each run, so a failure can be reproduced.
    QRandomGenerator rng(7);
    for (int i = 0; i < 400; ++i)
        addEntry(bib, etMisc, u"r%1"_s.arg(i), {{u"author"_s, shortText(rng)}});
    TSoundIndex index;
    for (int i = 0; i < bib.ItemCount(); ++i)
        index.Add(bib.ReadItem(i)->GetField(u"author"_s), i);

    // The stored values are asked for again, followed by near misses such as Bdlmn, which falls
    // between the stored Bdlm and Bdlmnr.
    QStringList queries = values;
    queries << u"Bdlmn"_s << u"Bt"_s << u"Bdlx"_s << u"X"_s << u"Smithson"_s << u"S"_s;
    for (int i = 0; i < 600; ++i)
        queries << shortText(rng);
    // FindItem supplies the expected position, so where several entries sound alike the index has
    // to name the same one, not just some match.
    for (const QString &q : queries)
        EXPECT_EQ(index.Find(q), bib.FindItem(u"author"_s, q)) << q.toStdString();
}

TEST(ImportMatch, IndexedSearchEqualsScanAlsoWhileTheBibliographyGrows)
{
    TBibData bib(Note, true);
    loadText(bib, "@article{a1, author = {Smith, A.}, title = {Lasers}, journal = {Phys. Rev. B},"
                  " volume = {1}, pages = {10}}\n"
                  "@book{b1, author = {Miller, B.}, title = {Optics}, isbn = {123}}\n"
                  "@book{b2, author = {Jones, C.}, title = {Waves}}\n"
                  "@misc{m1, author = {Brown, D.}, title = {Notes}}\n");
    TBibData imp(Note, true);
    loadText(imp,
             "@article{x1, author = {Other}, title = {Other}, journal = {phys. rev. b},"
             " volume = {1}, pages = {10}}\n"                                  // reference text, case ignored
             "@book{x2, author = {Nobody}, title = {Nothing}, isbn = {123}}\n" // ISBN
             "@book{x3, author = {Nobody}, title = {Nothing}}\n"               // empty reference
             "@misc{A1, author = {Zed}, title = {Zed}}\n"                      // key, case ignored
             "@misc{x5, author = {Smith, A.}, title = {Notes}, isbn = {77}}\n" // author and title disagree
             "@misc{x6, author = {Brown, D.}, title = {Notes}, isbn = {9}}\n"); // both agree
    QRandomGenerator rng(11);
    // Keys repeat after 50 entries and ISBNs after 7, so later entries often meet ones that were
    // added earlier in the loop, while the short authors and titles collide by sound.
    for (int i = 0; i < 300; ++i)
        addEntry(
            imp, i % 3 ? etMisc : etBook, u"g%1"_s.arg(i % 50),
            {{u"author"_s, shortText(rng)}, {u"title"_s, shortText(rng)}, {u"isbn"_s, u"i%1"_s.arg(i % 7)}});

    // Hand-worked results for the six entries written out above, in their order. They guard
    // against the scan and the matcher being wrong in the same way.
    const std::vector<int> expected = {0, 1, 2, 0, -1, 3};
    // Built once, before the bibliography grows. The scan reads the bibliography afresh each time,
    // but the matcher learns of changes through EntryAdded and EntryChanged, so an update it
    // misses shows up as a difference.
    TImportMatcher matcher(bib);
    for (int i = 0; i < imp.ItemCount(); ++i) {
        const int scanned = scanCounterpart(bib, imp, i);
        // Stops at the first difference, because the following rounds build on the entries added
        // or changed here.
        ASSERT_EQ(matcher.FindCounterpart(imp, i), scanned) << i;
        if (i < int(expected.size())) {
            EXPECT_EQ(scanned, expected[size_t(i)]) << i;
        }
        // Entries without counterpart join the bibliography, as the merge adds them; now and
        // then one is replaced.
        if (scanned < 0) {
            matcher.EntryAdded(bib.AddItem(TBibItem::CreateFrom(*imp.ReadItem(i), -1)));
        } else if (i % 5 == 0) {
            // The new title is stored first and the matcher told afterwards, so the entry already
            // holds its new text when EntryChanged runs.
            bib.ReadItem(scanned)->SetField(u"title"_s, shortText(rng));
            matcher.EntryChanged(scanned);
        }
    }
}

TEST(ImportMatch, JournalPositionNeedsARatingAbove95)
{
    TJournalList list;
    lists_test::fillJournals(list);
    const TJournalLookup lookup(list);
    TBibData bib(Note, true);
    bib.NewFile(QString());
    const QString rated95 = u"Q"_s + QString(19, u'a'); // "Q" and 19 zeros against "Q1": 19 of 20
    // Besides the limit itself, where 96 is accepted and exactly 95 is not, the cases show that
    // the \subm mark is ignored, that a book gets no position even for a listed journal, and that
    // an empty name gives -1.
    const struct
    {
        TEntryType Type;
        QString Journal;
        int Index;
    } cases[] = {
        {etArticle, lists_test::rated96(), 3}, {etArticle, rated95, -1},  {etArticle, u"Phys. Rev. B"_s, 0},
        {etArticle, u"\\subm Nature"_s, 2},    {etBook, u"Nature"_s, -1}, {etArticle, QString(), -1},
    };
    for (const auto &c : cases) {
        // The entries pile up under the same key k, which does no harm as ImportJournalIndex is
        // given the entry itself.
        const TBibItem &e = addEntry(bib, c.Type, u"k"_s, {{u"journal"_s, c.Journal}});
        EXPECT_EQ(ImportJournalIndex(e, lookup), c.Index) << c.Journal.toStdString();
    }
}

namespace {

// A session with a small open bibliography and an import file, the confirmations answered from
// a list and recorded.
struct TMergeFixture
{
    TBibSession Session;
    TBibData Imp{Note, true};
    // Replies in the order of the questions. When they run out, the reply is icSkip, so a test
    // without Answers skips each entry it is asked about.
    std::vector<int> Answers;
    struct TAsked
    {
        // Total is the number of marked entries and Count the position of the current one among
        // them, starting at 1; OrgIndex is the position of the counterpart in the open
        // bibliography.
        int Total, Count, OrgIndex;
        QString NewKey;
    };
    std::vector<TAsked> Asked;

    TMergeFixture(const QByteArray &Open, const QByteArray &Import)
    {
        // The journals are needed before a merge, as an added article gets its Tag from its
        // journal's position in this list.
        lists_test::fillJournals(Session.Journals);
        Session.BibRep->LoadFromBytes(Open);
        Imp.LoadFromBytes(Import);
        Imp.ProcessFields();
    }

    // Edit stands in for changes made to the imported entry while the question is open. It runs
    // before the answer is returned, so a replacement works with the edited values.
    TImportOutcome Merge(std::function<void(TBibItem &)> Edit = nullptr)
    {
        size_t next = 0;
        return MergeImport(Session, Imp,
                           [&](int Total, int Count, TBibItem &BrNew, const TBibItem &, int Org) {
                               // Recorded ahead of Edit, so NewKey is the key the entry came with.
                               Asked.push_back({Total, Count, Org, BrNew.Key()});
                               if (Edit)
                                   Edit(BrNew);
                               return next < Answers.size() ? Answers[next++] : int(icSkip);
                           });
    }
    const TBibItem &Entry(int I) const { return *Session.BibRep->ReadItem(I); }
    int Count() const { return Session.BibRep->ItemCount(); }
};

// smith01 is entry 0 and b1 entry 1, so added entries start at 2. As b1 has no ISBN, its reference
// text is empty; imported entries meant to count as new therefore carry an ISBN or a journal
// reference, or they would match b1.
const QByteArray OpenBib = "@article{smith01, author = {Smith, A.}, title = {Lasers},"
                           " journal = {Phys. Rev. B}, volume = {1}, pages = {10}, note = {mine}}\n"
                           "@book{b1, author = {Miller, B.}, title = {Optics}}\n";

} // namespace

TEST(ImportMerge, KeyMatchAsksAndAddPutsInASecondEntryOfThatKey)
{
    TMergeFixture fx(OpenBib, "@misc{SMITH01, author = {Zed}, title = {Other}}\n");
    fx.Imp.SelectAll(true);
    fx.Answers = {icAdd};
    const TImportOutcome out = fx.Merge();
    ASSERT_EQ(fx.Asked.size(), 1u);
    EXPECT_EQ(fx.Asked[0].OrgIndex, 0);
    EXPECT_EQ(out.Added, 1);
    ASSERT_EQ(fx.Count(), 3);
    // The key goes in as it was written in the import file, although it differs from smith01 only
    // in case; it is not made unique.
    EXPECT_EQ(fx.Entry(2).Key(), u"SMITH01"_s);
    EXPECT_EQ(fx.Entry(2).EntryType, etMisc);
    EXPECT_TRUE(fx.Session.Changed);
}

TEST(ImportMerge, EmptyReferenceMeetsTheFirstEntryWithoutOne)
{
    // A book without ISBN has an empty reference text, like the open file's book b1 (the article
    // before it has a journal reference).
    TMergeFixture fx(OpenBib, "@book{new, author = {Zed}, title = {Nothing alike}}\n");
    fx.Imp.SelectAll(true);
    fx.Merge();
    ASSERT_EQ(fx.Asked.size(), 1u);
    EXPECT_EQ(fx.Asked[0].OrgIndex, 1);
    EXPECT_EQ(fx.Count(), 2);
    EXPECT_FALSE(fx.Session.Changed); // skipped only
}

TEST(ImportMerge, AuthorAndTitleOfDifferentEntriesCountAsNew)
{
    TMergeFixture fx(OpenBib, "@article{n1, author = {Smith, A.}, title = {Optics}, journal = {Nature},"
                              " volume = {5}, pages = {1}}\n"
                              "@article{n2, author = {Smith, A.}, title = {Lasers}, journal = {Nature},"
                              " volume = {6}, pages = {2}}\n");
    fx.Imp.SelectAll(true);
    const TImportOutcome out = fx.Merge();
    // For n1 the author leads to entry 0 and the title to entry 1, so it is added without a
    // question. It then also has the author Smith, but n2 still meets smith01, the first hit.
    ASSERT_EQ(fx.Asked.size(), 1u); // only n2: author and title both point at smith01
    EXPECT_EQ(fx.Asked[0].NewKey, u"n2"_s);
    EXPECT_EQ(out.Added, 1);
    ASSERT_EQ(fx.Count(), 3);
    EXPECT_EQ(fx.Entry(2).Key(), u"n1"_s);
    EXPECT_EQ(fx.Entry(2).Tag, 2); // Nature
}

TEST(ImportMerge, ReplaceKeepsKeyTypeAndOwnFields)
{
    TMergeFixture fx(OpenBib, "@misc{smith01, author = {Smith, Anna}, title = {{L}asers \\& {$\\pi$}},"
                              " journal = {Nature}, year = {2001}}\n");
    fx.Imp.SelectAll(true);
    fx.Answers = {icReplace};
    std::vector<TBibItem *> changed; // the list and the tree follow this announcement
    QObject::connect(&fx.Session, &TBibSession::entryChanged,
                     [&](TBibItem *Item) { changed.push_back(Item); });
    const TImportOutcome out = fx.Merge([](TBibItem &e) { e.SetField(u"year"_s, u"2002"_s); });
    // One announcement, carrying the address of the existing entry: the replacement writes into
    // that object instead of putting another in its place.
    EXPECT_EQ(changed, std::vector<TBibItem *>{fx.Session.BibRep->ReadItem(0)});
    EXPECT_EQ(out.Replaced, 1);
    ASSERT_EQ(fx.Count(), 2);
    const TBibItem &e = fx.Entry(0);
    EXPECT_EQ(e.Key(), u"smith01"_s);
    // The imported entry is a misc, but the open entry stays an article.
    EXPECT_EQ(e.EntryType, etArticle);
    // Author, title, journal and the edited year come from the import; volume and note, which it
    // lacks, keep their old values. The outer braces of the title only delimit it, while the inner
    // ones belong to the value.
    const std::pair<const char *, const char *> fields[] = {
        {"author", "Smith, Anna"}, {"title", "{L}asers \\& {$\\pi$}"},
        {"journal", "Nature"},     {"year", "2002"},
        {"volume", "1"},           {"note", "mine"}};
    for (const auto &[name, value] : fields)
        EXPECT_EQ(e.GetField(QString::fromUtf8(name)), QString::fromUtf8(value)) << name;
    EXPECT_EQ(e.Tag, -1); // the imported entry is no article
    EXPECT_TRUE(fx.Session.Changed);
}

TEST(ImportMerge, CancelOnTheSecondOfThreeKeepsTheFirst)
{
    TMergeFixture fx(OpenBib, "@misc{new1, author = {Zed}, title = {Zed}, isbn = {1}}\n"
                              "@misc{b1, author = {Y}, title = {Y}}\n"
                              "@misc{new3, author = {Xu}, title = {Xu}, isbn = {3}}\n");
    fx.Imp.SelectAll(true);
    // This answers the question about b1, the first one asked, since new1 has no counterpart and
    // is added silently.
    fx.Answers = {icCancel};
    const TImportOutcome out = fx.Merge();
    EXPECT_TRUE(out.Cancelled);
    // The entry at which the merge was cancelled is counted as processed; new3 is not reached.
    EXPECT_EQ(out.Processed, 2);
    ASSERT_EQ(fx.Asked.size(), 1u);
    EXPECT_EQ(fx.Asked[0].Total, 3);
    EXPECT_EQ(fx.Asked[0].Count, 2);
    ASSERT_EQ(fx.Count(), 3);
    EXPECT_EQ(fx.Entry(2).Key(), u"new1"_s);
}

TEST(ImportMerge, OnlyMarkedEntriesCountAndSkippedOnesStillGiveTheirFieldNames)
{
    TMergeFixture fx(OpenBib, "@misc{skipme, author = {Smith, A.}, title = {Lasers}, Funding = {x}}\n"
                              "@book{keep, author = {Q}, title = {Q}, volume = {7}, isbn = {55}}\n"
                              "@misc{unmarked, author = {R}, title = {R}, Unseen = {y}}\n");
    // Marked one by one instead of with SelectAll, to leave the third entry out.
    fx.Imp.ReadItem(0)->Selected = true;
    fx.Imp.ReadItem(1)->Selected = true;
    fx.Answers = {icSkip};
    const TImportOutcome out = fx.Merge();
    EXPECT_EQ(out.Total, 2);
    EXPECT_EQ(out.Added, 1);
    // Field names are collected from marked entries even when the answer is to skip them. The
    // unmarked entry was loaded as well, but its field name must not reach the session.
    EXPECT_TRUE(fx.Session.FieldList.Names().contains(u"Funding"_s, Qt::CaseInsensitive));
    EXPECT_FALSE(fx.Session.FieldList.Names().contains(u"Unseen"_s, Qt::CaseInsensitive));
    ASSERT_EQ(fx.Count(), 3);
    EXPECT_EQ(fx.Entry(2).GetField(u"volume"_s), u"7"_s); // a book keeps its volume
}

TEST(ImportMerge, SkipsOnlyLeaveTheChangedStateAsItWas)
{
    // Both starting states are needed: a merge that only skips may neither set the flag nor clear
    // it.
    for (const bool before : {false, true}) {
        TMergeFixture fx(OpenBib, "@misc{smith01, author = {Zed}, title = {Zed}}\n");
        fx.Session.Changed = before;
        fx.Imp.SelectAll(true);
        fx.Answers = {icSkip};
        fx.Merge();
        EXPECT_EQ(fx.Session.Changed, before);
        EXPECT_EQ(fx.Count(), 2);
    }
}

TEST(ImportMerge, AddedEntriesAreAnnouncedBeforeEachQuestionAndAtTheEnd)
{
    TMergeFixture fx(OpenBib, "@misc{a, author = {Zed}, title = {Zed}, isbn = {1}}\n"
                              "@misc{b, author = {Yu}, title = {Yu}, isbn = {2}}\n"
                              "@misc{b1, author = {X}, title = {X}}\n"
                              "@misc{c, author = {Wu}, title = {Wu}, isbn = {4}}\n");
    fx.Imp.SelectAll(true);
    std::vector<std::pair<int, int>> announced;
    QObject::connect(&fx.Session, &TBibSession::entriesAdded,
                     [&](int First, int Count) { announced.emplace_back(First, Count); });
    // Starts at -1 so that a question never asked can be told from one asked before any
    // announcement.
    int countWhenAsked = -1;
    MergeImport(fx.Session, fx.Imp, [&](int, int, TBibItem &, const TBibItem &, int) {
        countWhenAsked = int(announced.size());
        return int(icSkip);
    });
    EXPECT_EQ(countWhenAsked, 1);
    // Additions are announced in blocks of first position and count: a and b as {2, 2} before the
    // question about b1, then c as {4, 1} when the merge ends.
    EXPECT_EQ(announced, (std::vector<std::pair<int, int>>{{2, 2}, {4, 1}}));
}
