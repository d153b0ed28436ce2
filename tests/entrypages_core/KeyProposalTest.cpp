#include "entrypages/core/KeyProposal.h"

#include "CoreFixture.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>

using namespace entrycore_test;

namespace {

// The user's side of one proposal: what the panel holds and how questions are answered.
struct ProposalCase
{
    const char *name;
    TEntryType type;
    const char *key;
    int tag;
    // panel
    int journalIndex;
    bool journalTyped;
    const char *volume;
    const char *page;
    const char *year;
    const char *isbn;
    // other entries' keys
    std::vector<const char *> otherKeys;
    std::optional<bool> answer; // the journal-change question: expected and answered so
    // expected
    bool newKey;
    const char *expectKey; // the entry's key afterwards
    bool madeUnique;
    bool keepJournal;
    int journalIndexAfter;
};

void PrintTo(const ProposalCase &c, std::ostream *os)
{
    *os << c.name;
}

class KeyProposalTable : public ::testing::TestWithParam<ProposalCase>
{
};

} // namespace

TEST_P(KeyProposalTable, ProposesTheKeyTheRulesGive)
{
    const ProposalCase &c = GetParam();
    TCoreFixture f;
    for (const char *k : c.otherKeys)
        f.Add(makeItem(etArticle, k, {{"journal", "Other"}}));
    TBibItem &item = f.Add(makeItem(
        c.type, c.key, {{"author", "John Smith"}, {"title", "On dots"}, {"journal", "Phys. Rev. B"}}, c.tag));

    TRefPanel panel = LoadRefPanel(item, f.Journals);
    panel.JournalIndex = c.journalIndex;
    panel.Journal.Typed = c.journalTyped;
    panel.Volume.Text = QString::fromUtf8(c.volume);
    panel.Page.Text = QString::fromUtf8(c.page);
    panel.Year.Text = QString::fromUtf8(c.year);
    panel.Isbn.Text = QString::fromUtf8(c.isbn);

    QStringList asked;
    QStringList told;
    std::vector<std::pair<QString, QString>> numbered;
    TKeyProposalHooks hooks;
    hooks.Ask = [&](const QString &q) {
        asked << q;
        return c.answer.value_or(false);
    };
    hooks.Inform = [&](const QString &m) { told << m; };
    hooks.NextArticleNumber = [&](const QString &journal, const QString &volume) {
        numbered.emplace_back(journal, volume);
        return 5; // children 000001 and 000004 under the volume node
    };

    TUpdateRequest request;
    request.Confirmed = true;
    request.ViewPageShowing = true;
    request.NewEntryType = c.type;
    const TUpdateOutcome out = UpdateEntryData(item, panel, request, f.Journals, f.Bib, hooks);

    EXPECT_EQ(out.Proposal.NewKey, c.newKey);
    EXPECT_EQ(item.Key(), QString::fromUtf8(c.expectKey));
    EXPECT_EQ(out.Proposal.MadeUnique, c.madeUnique);
    EXPECT_EQ(out.Proposal.KeepJournal, c.keepJournal);
    EXPECT_EQ(panel.JournalIndex, c.journalIndexAfter);
    if (c.newKey) { // the key index follows the new key
        EXPECT_EQ(f.Bib.FindKey(item.Key()), item.Index);
    }

    if (c.answer.has_value()) {
        ASSERT_EQ(asked.size(), 1);
        EXPECT_EQ(asked.first(),
                  QStringLiteral("Journal has changed - Key must be modified!\r\nEdit new key?"));
    } else {
        EXPECT_TRUE(asked.isEmpty());
    }
    if (c.keepJournal) {
        EXPECT_EQ(told, QStringList{QStringLiteral("Update is made without changing Journal!")});
        EXPECT_EQ(item.Tag, c.tag);
        EXPECT_EQ(item.GetJournal(), QStringLiteral("Phys. Rev. B"));
        EXPECT_EQ(item.GetField(QStringLiteral("volume")),
                  QString::fromUtf8(c.volume)); // the rest is written
    } else {
        EXPECT_TRUE(told.isEmpty());
    }
    if (c.answer == true && (QString::fromUtf8(c.volume).isEmpty() || QString::fromUtf8(c.page).isEmpty())) {
        ASSERT_EQ(numbered.size(), 1u);
        EXPECT_EQ(numbered[0].first, QStringLiteral("Appl. Phys. Lett."));
        EXPECT_EQ(numbered[0].second, QStringLiteral("2013"));
    } else {
        EXPECT_TRUE(numbered.empty());
    }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    UpdateEntry, KeyProposalTable,
    ::testing::Values(
        // name, type, key, tag | panel: index, typed, volume, page, year, isbn | other keys, answer |
        // expected: new key, key afterwards, made unique, journal kept, index afterwards
        // Books: "i-", three digits, "-", ten digits; no dialog when the key already is that.
        ProposalCase{"BookIsbn", etBook, "Smith-2001", -1, -1, false, "", "", "", "978-3-16-148410-0",
                     {}, {}, true, "i-978-3161484100", false, false, -1},
        ProposalCase{"BookIsbnAlreadyKey", etBook, "I-978-3161484100", -1, -1, false, "", "", "", "978-3-16-148410-0",
                     {}, {}, false, "I-978-3161484100", false, false, -1},
        ProposalCase{"BookWithoutIsbnKeepsKey", etBook, "Smith-2001", -1, -1, false, "", "", "", "",
                     {}, {}, false, "Smith-2001", false, false, -1},
        // Articles on the same journal: abbreviation, padded volume and first page.
        ProposalCase{"SameJournalVolumePage", etArticle, "Smith-2013", 0, 0, false, "12", "345-350", "2013", "",
                     {}, {}, true, "PRB-0012-000345", false, false, 0},
        ProposalCase{"SameJournalKeyUnchanged", etArticle, "prb-0012-000345", 0, 0, false, "12", "345", "2013", "",
                     {}, {}, false, "prb-0012-000345", false, false, 0},
        ProposalCase{"EmptyVolumeKeepsKey", etArticle, "Smith-2013", 0, 0, false, "", "345", "2013", "",
                     {}, {}, false, "Smith-2013", false, false, 0},
        ProposalCase{"JournalNotInListGivesNoKey", etArticle, "Smith-2013", -1, -1, false, "12", "345", "2013", "",
                     {}, {}, false, "Smith-2013", false, false, -1},
        // Another journal picked from the list.
        ProposalCase{"PickedJournalYes", etArticle, "PRB-0012-000345", 0, 1, false, "12", "345", "2013", "",
                     {}, true, true, "APL-0012-000345", false, false, 1},
        ProposalCase{"PickedJournalYesSubmittedNumbersUnderYear", etArticle, "PRB-2013-000002", 0, 1, false, "", "", " 2013 ", "",
                     {}, true, true, "APL-2013-000005", false, false, 1},
        ProposalCase{"PickedJournalNo", etArticle, "PRB-0012-000345", 0, 1, false, "13", "345", "2013", "",
                     {}, false, false, "PRB-0012-000345", false, true, 1},
        // A journal typed by hand, or the list journal removed: the placeholder "atcl".
        ProposalCase{"TypedJournalAtcl", etArticle, "PRB-0012-000345", 0, 0, true, "12", "345", "2013", "",
                     {}, {}, true, "atcl", false, false, -1},
        ProposalCase{"JournalIndexRemovedAtcl", etArticle, "PRB-0012-000345", 0, -1, false, "12", "345", "2013", "",
                     {}, {}, true, "atcl", false, false, -1},
        // Proposals other entries already have are numbered as generated keys are.
        ProposalCase{"TakenProposalMadeUnique", etArticle, "Smith-2013", 0, 0, false, "12", "345", "2013", "",
                     {"PRB-0012-000345", "prb-0012-000345-1"}, {}, true, "PRB-0012-000345-2", true, false, 0},
        ProposalCase{"TakenAtclMadeUnique", etArticle, "Smith-2013", 0, 0, true, "", "", "2013", "",
                     {"atcl"}, {}, true, "atcl-1", true, false, -1},
        ProposalCase{"TakenIsbnMadeUnique", etBook, "Smith-2001", -1, -1, false, "", "", "", "978-3-16-148410-0",
                     {"i-978-3161484100"}, {}, true, "i-978-3161484100-1", true, false, -1},
        // The entry already carries the numbered form of a taken proposal: nothing to do.
        ProposalCase{"OwnNumberedKeyKept", etArticle, "PRB-0012-000345-1", 0, 0, false, "12", "345", "2013", "",
                     {"PRB-0012-000345"}, {}, false, "PRB-0012-000345-1", false, false, 0}),
    [](const ::testing::TestParamInfo<ProposalCase> &caseInfo) { return std::string(caseInfo.param.name); });
// clang-format on

TEST(KeyProposal, NoProposalWhenNotConfirmedOrOnAnotherPage)
{
    TCoreFixture f;
    TBibItem &item = f.Add(
        makeItem(etArticle, "Smith-2013", {{"journal", "Phys. Rev. B"}, {"volume", "1"}, {"pages", "2"}}, 0));
    for (const auto &[confirmed, view] : {std::pair{false, true}, std::pair{true, false}}) {
        TRefPanel panel = LoadRefPanel(item, f.Journals);
        panel.Volume = {QStringLiteral("12"), true};
        TUpdateRequest request{confirmed, view, etArticle};
        const TUpdateOutcome out = UpdateEntryData(item, panel, request, f.Journals, f.Bib, {});
        EXPECT_FALSE(out.Proposal.NewKey);
        EXPECT_EQ(item.Key(), QStringLiteral("Smith-2013"));
        // The panel reaches the fields only from the view page.
        EXPECT_EQ(item.GetField(QStringLiteral("volume")), view ? QStringLiteral("12") : QStringLiteral("1"));
        item.SetField(QStringLiteral("volume"), QStringLiteral("1"));
    }
}

TEST(KeyProposal, UniqueKeysIgnoreCaseAndTheEntryItself)
{
    TCoreFixture f;
    TBibItem &self = f.Add(makeItem(etArticle, "Smith-2001", {}));
    f.Add(makeItem(etArticle, "smith-2001-1", {}));
    EXPECT_FALSE(KeyUsedByOther(f.Bib, self, QStringLiteral("SMITH-2001")));
    EXPECT_TRUE(KeyUsedByOther(f.Bib, self, QStringLiteral("Smith-2001-1")));
    EXPECT_EQ(MakeKeyUnique(f.Bib, self, QStringLiteral("Smith-2001")), QStringLiteral("Smith-2001"));
    EXPECT_EQ(MakeKeyUnique(f.Bib, self, QStringLiteral("Smith-2001-1")), QStringLiteral("Smith-2001-1-1"));
    // A second entry with the entry's own key counts as another entry.
    f.Add(makeItem(etArticle, "SMITH-2001", {}));
    EXPECT_TRUE(KeyUsedByOther(f.Bib, self, QStringLiteral("Smith-2001")));
    EXPECT_EQ(MakeKeyUnique(f.Bib, self, QStringLiteral("Smith-2001")), QStringLiteral("Smith-2001-2"));

    // Without a loaded file (no key index) the entries are scanned.
    TBibData loose(QString(), false);
    loose.AddItem(makeItem(etArticle, "atcl", {}));
    TBibItem probe(etArticle, false);
    EXPECT_EQ(MakeKeyUnique(loose, probe, QStringLiteral("ATCL")), QStringLiteral("ATCL-1"));
}

TEST(KeyProposal, KeyDialogTextFollowsTheMaskTableAndExplainsANumberedKey)
{
    TCoreFixture f;
    TBibItem &article = f.Add(makeItem(etArticle, "PRB-0012-000345",
                                       {{"author", "John Smith and Ann Lee"}, {"title", "On dots"}}, 0));
    TKeyProposal plain;
    plain.NewKey = true;
    plain.Key = plain.Proposed = QStringLiteral("PRB-0012-000345");
    TKeyDialogText t = KeyDialogText(article, plain, QString());
    EXPECT_EQ(t.Type, QStringLiteral("Article"));
    EXPECT_EQ(t.Description, QStringLiteral("John Smith et al.: On dots"));
    EXPECT_EQ(t.Mask, QStringLiteral("LLLC-0000-AAA000;1;*"));
    EXPECT_EQ(t.Text, QStringLiteral("PRB*0012000345")); // the optional fourth place left unfilled

    TKeyProposal numbered = plain;
    numbered.Key = QStringLiteral("PRB-0012-000345-1");
    numbered.MadeUnique = true;
    t = KeyDialogText(article, numbered, QString());
    EXPECT_TRUE(t.Mask.isEmpty()); // the mask would cut the number off
    EXPECT_EQ(t.Text, QStringLiteral("PRB-0012-000345-1"));
    EXPECT_EQ(t.Description,
              QStringLiteral("John Smith et al.: On dots\nAnother entry already has the key "
                             "\"PRB-0012-000345\"; a number was added to make this key unique."));

    // A three-letter abbreviation leaves the mask's optional place unfilled, so volume and
    // page stay in their places; a key without the three parts is free text.
    const struct
    {
        const char *Key;
        const char *Mask;
        const char *Text;
    } shapes[] = {
        {"PRL-0012-000345", "LLLC-0000-AAA000;1;*", "PRL*0012000345"},
        {"atcl", "", "atcl"},
        {"Smith-2001", "", "Smith-2001"},
        {"PRB-12-345", "", "PRB-12-345"},
    };
    for (const auto &c : shapes) {
        TKeyProposal p = plain;
        p.Key = p.Proposed = QString::fromUtf8(c.Key);
        t = KeyDialogText(article, p, QString());
        EXPECT_EQ(t.Mask, QString::fromUtf8(c.Mask)) << c.Key;
        EXPECT_EQ(t.Text, QString::fromUtf8(c.Text)) << c.Key;
    }

    TBibItem &book = f.Add(makeItem(etBook, "i-978-3161484100", {{"title", "Optics"}}));
    TKeyProposal isbn;
    isbn.NewKey = true;
    isbn.Key = isbn.Proposed = book.Key();
    t = KeyDialogText(book, isbn, QStringLiteral("978-3-16-148410-0"));
    EXPECT_EQ(t.Mask, QStringLiteral("i-000-0000000000cccc;1;*"));
    EXPECT_EQ(t.Text, QStringLiteral("9783161484100"));
    t = KeyDialogText(book, isbn, QString());
    EXPECT_TRUE(t.Mask.isEmpty());
    EXPECT_EQ(t.Text, QStringLiteral("i-978-3161484100"));
}
