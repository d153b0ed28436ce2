// Clicking through the entries of a 100,000-entry bibliography: the formatted
// view's runs, the reference panel and the key proposal of one entry. The window
// does this on the GUI thread for every click, so it must stay far below 5 ms.
#include "BibGenerator.h"

#include "bibdata/BibData.h"
#include "bibdata/BibItem.h"
#include "bibdata/JournalList.h"
#include "entrypages/core/EntrySnapshot.h"
#include "entrypages/core/EntryView.h"
#include "entrypages/core/KeyProposal.h"
#include "entrypages/core/RefPanel.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

constexpr int kEntries = 100000;

struct TLoaded
{
    std::unique_ptr<TBibData> Bib;
    TJournalList Journals;
    std::vector<int> Articles; // positions of the articles
};

// The generated file read as the program reads it (macros included), a journal list
// holding its journals, and each article's journal index as loading sets it.
void MakeLoaded(TLoaded &l)
{
    l.Bib = std::make_unique<TBibData>(QString(), true);
    l.Bib->LoadFromBytes(GenerateBib(kEntries, 1));
    for (const auto &s : l.Bib->BibStrings()) {
        TJournalItem j;
        j.Long = s.Value.Contents() + QStringLiteral(" (long)");
        j.Short = s.Value.Contents();
        j.Abbrev = s.Name.toUpper();
        l.Journals.Add(j);
    }
    for (int i = 0; i < l.Bib->ItemCount(); ++i) {
        TBibItem *item = l.Bib->ReadItem(i);
        if (item->EntryType != etArticle)
            continue;
        const QString journal = l.Bib->ReplaceString(item->GetJournal());
        item->Tag = l.Journals.Find(SplitJournalStatus(journal).Name);
        l.Articles.push_back(i);
    }
}

TLoaded &Loaded()
{
    static TLoaded *l = [] {
        auto *made = new TLoaded; // lives as long as the benchmark program
        MakeLoaded(*made);
        return made;
    }();
    return *l;
}

// Steps through the file with a stride, so successive clicks touch different entries.
int NextIndex(int &i, int count)
{
    i = (i + 7919) % count;
    return i;
}

void BM_ViewRuns(benchmark::State &state)
{
    TLoaded &l = Loaded();
    int i = 0;
    for (auto _ : state) {
        const TBibItem &item = *l.Bib->ReadItem(NextIndex(i, l.Bib->ItemCount()));
        benchmark::DoNotOptimize(EntryViewRuns(item, l.Bib.get()));
    }
}
BENCHMARK(BM_ViewRuns)->Unit(benchmark::kMicrosecond);

// What one click fills: the undo copy, the panel, the PDF folder and the view.
void BM_FillViewAndPanel(benchmark::State &state)
{
    TLoaded &l = Loaded();
    TEntrySnapshot last;
    int i = 0;
    for (auto _ : state) {
        const TBibItem &item = *l.Bib->ReadItem(NextIndex(i, l.Bib->ItemCount()));
        last.Take(item);
        benchmark::DoNotOptimize(LoadRefPanel(item, l.Journals));
        benchmark::DoNotOptimize(EntrySubDir(item, l.Journals));
        benchmark::DoNotOptimize(EntryViewRuns(item, l.Bib.get()));
    }
}
BENCHMARK(BM_FillViewAndPanel)->Unit(benchmark::kMicrosecond);

// The key proposal of an article whose volume was changed in the panel: the
// proposal is checked against every key of the file (and numbered when taken).
void BM_KeyProposal(benchmark::State &state)
{
    TLoaded &l = Loaded();
    const TKeyProposalHooks hooks;
    int i = 0;
    for (auto _ : state) {
        const int pos = l.Articles[size_t(NextIndex(i, int(l.Articles.size())))];
        const TBibItem &item = *l.Bib->ReadItem(pos);
        TRefPanel panel = LoadRefPanel(item, l.Journals);
        panel.Volume = {QStringLiteral("77"), true};
        benchmark::DoNotOptimize(ProposeKey(item, panel, l.Journals, *l.Bib, hooks));
    }
}
BENCHMARK(BM_KeyProposal)->Unit(benchmark::kMicrosecond);

// A whole click-and-OK on an article: fill view and panel, write the changed volume
// back with its new key, then restore the entry from its undo copy so the file stays
// as it was for the next round. The key index follows both key changes.
void BM_ClickUpdateRestore(benchmark::State &state)
{
    TLoaded &l = Loaded();
    const TKeyProposalHooks hooks;
    TEntrySnapshot last;
    int i = 0;
    for (auto _ : state) {
        const int pos = l.Articles[size_t(NextIndex(i, int(l.Articles.size())))];
        TBibItem &item = *l.Bib->ReadItem(pos);
        last.Take(item);
        TRefPanel panel = LoadRefPanel(item, l.Journals);
        benchmark::DoNotOptimize(EntryViewRuns(item, l.Bib.get()));
        panel.Volume = {QStringLiteral("77"), true};
        const TUpdateRequest request{true, true, item.EntryType};
        benchmark::DoNotOptimize(UpdateEntryData(item, panel, request, l.Journals, *l.Bib, hooks));
        last.RestoreInto(item);
    }
}
BENCHMARK(BM_ClickUpdateRestore)->Unit(benchmark::kMicrosecond);

// The worst case of numbering: every article of one journal, volume and page already
// proposed, so the typed-journal placeholder "atcl" runs through many taken numbers.
void BM_AtclAmongManyTaken(benchmark::State &state)
{
    static const std::unique_ptr<TBibData> bib = [] {
        auto b = std::make_unique<TBibData>(QString(), false);
        b->NewFile(QString());
        for (int n = 0; n < 1000; ++n) {
            auto item = std::make_unique<TBibItem>(etArticle, false);
            item->SetKey(n == 0 ? QStringLiteral("atcl") : QStringLiteral("atcl-%1").arg(n));
            b->AddItem(std::move(item));
        }
        return b;
    }();
    TJournalList journals;
    TBibItem item(etArticle, false);
    item.SetKey(QStringLiteral("Smith-2001"));
    for (auto _ : state) {
        TRefPanel panel;
        panel.Journal = {QStringLiteral("Typed"), true};
        benchmark::DoNotOptimize(ProposeKey(item, panel, journals, *bib, {}));
    }
}
BENCHMARK(BM_AtclAmongManyTaken)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
