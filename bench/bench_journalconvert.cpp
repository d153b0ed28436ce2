// Journal-name conversion over a 100,000-entry bibliography against the shipped journal list
// (about 130 journals): collecting the names of every marked entry, looking up unknown ones by
// sound, and writing the new names. Every tenth article carries a name the list does not know
// (2,000 different ones), as a hand-made bibliography does.
//
// Run: build/release/bin/bench_journalconvert

#include "BibGenerator.h"
#include "bibdata/BibData.h"
#include "bibdata/JournalList.h"
#include "lists/core/ConvertReview.h"
#include "lists/core/JournalConvert.h"

#include <QCoreApplication>
#include <QDir>

#include <benchmark/benchmark.h>

namespace {

constexpr int EntryCount = 100000;

const TJournalList &Journals()
{
    static const TJournalList *list = [] {
        auto *l = new TJournalList;
        l->LoadFromFile(
            QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("journals.csv")));
        return l;
    }();
    return *list;
}

std::unique_ptr<TBibData> Bibliography()
{
    auto b = std::make_unique<TBibData>(QString(), true);
    b->LoadFromBytes(GenerateBib(EntryCount, 42));
    int articles = 0;
    for (int i = 0; i < b->ItemCount(); ++i) {
        TBibItem *item = b->ReadItem(i);
        if (item->EntryType == etArticle && ++articles % 10 == 0)
            item->SetField(QStringLiteral("journal"),
                           QStringLiteral("Proc. Conf. Phys. %1").arg(articles % 2000));
    }
    b->SelectAll(true);
    return b;
}

// The review a user would give: every suggestion accepted.
bool AcceptAll(TJournalCandidates &Candidates, bool AShort)
{
    TConvertReview review(Candidates, Journals(), AShort);
    for (int r = 0; r < review.RowCount(); ++r) {
        review.Select(r);
        review.Accept();
    }
    return true;
}

// Long form, then short form, and so on: every run rewrites the names of the run before.
void BM_ConvertJournalNames(benchmark::State &state)
{
    const auto bib = Bibliography();
    const TJournalList &journals = Journals();
    bool toShort = false;
    int candidates = 0;
    for (auto _ : state) {
        candidates = ConvertJournalNames(*bib, journals, toShort, AcceptAll);
        benchmark::DoNotOptimize(candidates);
        toShort = !toShort;
    }
    state.counters["candidates"] = candidates;
    state.counters["journals"] = journals.Count();
    state.SetItemsProcessed(state.iterations() * bib->ItemCount());
}
BENCHMARK(BM_ConvertJournalNames)->Unit(benchmark::kMillisecond);

// The collection alone, where the look-ups happen (the review declines, nothing is written).
void BM_CollectJournalNames(benchmark::State &state)
{
    const auto bib = Bibliography();
    size_t candidates = 0;
    for (auto _ : state) {
        const TJournalCandidates c = CollectJournalNames(*bib, Journals(), false);
        candidates = c.size();
        benchmark::DoNotOptimize(candidates);
    }
    state.counters["candidates"] = double(candidates);
}
BENCHMARK(BM_CollectJournalNames)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv); // the shipped list lies beside the program
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
