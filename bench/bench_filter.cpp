// Filters on a 100,000-entry bibliography: a filter of three conditions applied to every entry
// (the "Apply filters" command and lorvex-cli select), and the worst search step, one that finds
// nothing and so walks once around the whole list.
//
// Run: build/release/bin/bench_filter

#include "BibGenerator.h"
#include "bibdata/BibData.h"
#include "entrypages/core/EntrySteps.h"
#include "entrypages/core/Filter.h"

#include <benchmark/benchmark.h>

#include <numeric>

namespace {

constexpr int EntryCount = 100000;

// Read from generated file text, so the journal macros and bare values are there as in a real file.
TBibData &Bibliography()
{
    static const std::unique_ptr<TBibData> bib = [] {
        auto b = std::make_unique<TBibData>(QString(), true);
        b->LoadFromBytes(GenerateBib(EntryCount, 42));
        return b;
    }();
    return *bib;
}

// Weiß (case folded, non-ASCII), or a journal behind a macro, and not from the 1900s.
TFilter ThreeConditions()
{
    TFilter f;
    f.Add(TFilterItem(QStringLiteral("Author"), QStringLiteral("WEIß"), false, foAnd));
    f.Add(TFilterItem(QStringLiteral("Journal"), QStringLiteral("phys. rev"), false, foOr));
    f.Add(TFilterItem(QStringLiteral("Year"), QStringLiteral("19"), true, foAnd));
    return f;
}

void BM_ApplyFilter3Conditions(benchmark::State &state)
{
    TBibData &bib = Bibliography();
    const TFilter filter = ThreeConditions();
    int marked = 0;
    for (auto _ : state) {
        marked = MarkMatchingEntries(bib, filter);
        benchmark::DoNotOptimize(marked);
    }
    state.counters["marked"] = marked;
    state.SetItemsProcessed(state.iterations() * bib.ItemCount());
}
BENCHMARK(BM_ApplyFilter3Conditions)->Unit(benchmark::kMillisecond);

void BM_SearchStepFindingNothing(benchmark::State &state)
{
    const TBibData &bib = Bibliography();
    std::vector<int> index(size_t(bib.ItemCount()));
    std::iota(index.rbegin(), index.rend(), 0); // a sorted list: rows not in file order
    TFilter filter = ThreeConditions();
    filter.Item(0).Mask = QStringLiteral("no such author");
    filter.Item(1).Mask = QStringLiteral("no such journal");
    TEntrySteps steps(bib, index);
    steps.SetUpSearch();
    for (auto _ : state)
        benchmark::DoNotOptimize(steps.FindNext(filter, true));
    state.SetItemsProcessed(state.iterations() * bib.ItemCount());
}
BENCHMARK(BM_SearchStepFindingNothing)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
