// A new entry made by hand on a 100,000-entry bibliography: completing it with the field
// list, appending it and giving it its key (the key index is consulted after the append).
//
// Run: build/bin/bench_newentry

#include "BibGenerator.h"
#include "bibdata/BibData.h"
#include "bibdata/BibItem.h"
#include "bibdata/FieldList.h"
#include "bibdata/JournalList.h"
#include "entrypages/core/NewEntry.h"

#include <QDate>

#include <benchmark/benchmark.h>

namespace {

constexpr int EntryCount = 100000;

void NewEntry(benchmark::State &state, TEntryType Type)
{
    // Read as a file is, so that keys are looked up through the key index.
    auto bib = std::make_unique<TBibData>(QString(), true);
    bib->LoadFromBytes(GenerateBib(EntryCount, 42));
    TFieldList fields(TEntryTypes(0x3FFF));
    TJournalList journals;
    TJournalItem journal;
    journal.Long = QStringLiteral("Physical Review B");
    journal.Short = QStringLiteral("Phys. Rev. B");
    journal.Abbrev = QStringLiteral("PRB_");
    journals.Add(journal);
    const QDate today = QDate::currentDate();
    int n = 0;
    for (auto _ : state) {
        auto item = std::make_unique<TBibItem>(Type, true);
        if (Type == etArticle)
            FillNewArticle(*item, {QStringLiteral("Ann Smith"), QStringLiteral("Waves"), 2013}, nsPublished,
                           journal, 0, QStringLiteral("7"), QString::number(n++));
        else
            FillNewOther(*item, {QStringLiteral("Ann Smith"), QString(), 2013}, QString(), QString(),
                         QString());
        InitNewEntryFields(*item, fields, QStringLiteral("jane"), today);
        TBibItem *entry = item.get();
        bib->AddItem(std::move(item));
        TNewLeaf leaf;
        leaf.Prov = Type != etArticle;
        entry->SetKey(NewEntryKey(*entry, leaf, journals, *bib).Key);
        benchmark::DoNotOptimize(entry->Key().size());
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_NewArticle(benchmark::State &state)
{
    NewEntry(state, etArticle);
}
void BM_NewUntitledBook(benchmark::State &state)
{
    NewEntry(state, etBook);
}

} // namespace

BENCHMARK(BM_NewArticle)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_NewUntitledBook)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
