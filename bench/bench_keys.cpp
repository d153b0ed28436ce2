// Citation keys, references and field lists on a 100,000-entry bibliography.
#include "bibdata/BibData.h"
#include "bibdata/BibItem.h"
#include "bibdata/FieldList.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int kEntries = 100000;

// 100,000 articles by 5,000 authors over 30 years, keyed the way GenerateKey
// keys them, so many bases already carry counters.
std::unique_ptr<TBibData> MakeBibliography()
{
    auto data = std::make_unique<TBibData>(QString(), false);
    data->NewFile(QString());
    for (int i = 0; i < kEntries; ++i) {
        auto item = std::make_unique<TBibItem>(etArticle, false);
        item->SetField(QStringLiteral("author"),
                       QStringLiteral("Anna Author%1 and Bob Second").arg(i % 5000));
        item->SetField(QStringLiteral("title"), QStringLiteral("Title number %1").arg(i));
        item->SetField(QStringLiteral("journal"), QStringLiteral("Journal %1").arg(i % 300));
        item->SetField(QStringLiteral("volume"), QString::number(i % 97));
        item->SetField(QStringLiteral("pages"), QString::number(i));
        item->SetField(QStringLiteral("year"), QString::number(1990 + i % 30));
        item->SetKey(data->GenerateKey(item.get(), QStringLiteral("Anon")));
        data->AddItem(std::move(item));
    }
    return data;
}

TBibData &Bibliography()
{
    static const std::unique_ptr<TBibData> data = MakeBibliography();
    return *data;
}

// A new entry whose base key is taken, with the key index already built.
void BM_GenerateKey(benchmark::State &state)
{
    TBibData &data = Bibliography();
    TBibItem item(etArticle, false);
    item.SetField(QStringLiteral("author"), QStringLiteral("Anna Author17"));
    item.SetField(QStringLiteral("year"), QStringLiteral("2007"));
    for (auto _ : state)
        benchmark::DoNotOptimize(data.GenerateKey(&item, QString()));
}
BENCHMARK(BM_GenerateKey)->Unit(benchmark::kMicrosecond);

// The editing case: a key was just changed, so the next key generation pays for
// bringing the key index up to date.
void BM_GenerateKeyAfterKeyChange(benchmark::State &state)
{
    TBibData &data = Bibliography();
    TBibItem *edited = data.ReadItem(kEntries / 2);
    const QString oldKey = edited->Key();
    int n = 0;
    for (auto _ : state) {
        edited->SetKey(oldKey + QString::number(n++ & 1));
        benchmark::DoNotOptimize(data.GenerateKey(edited, QString()));
    }
    edited->SetKey(oldKey);
}
BENCHMARK(BM_GenerateKeyAfterKeyChange)->Unit(benchmark::kMillisecond);

// The import's duplicate test for one entry: a scan of all references.
void BM_FindRefMissing(benchmark::State &state)
{
    TBibData &data = Bibliography();
    for (auto _ : state)
        benchmark::DoNotOptimize(data.FindRef(QStringLiteral("No Journal - Vol. 1, Page 1")));
}
BENCHMARK(BM_FindRefMissing)->Unit(benchmark::kMillisecond);

// Loading merges every entry's field names into the field list.
void BM_FieldListMergeAllEntries(benchmark::State &state)
{
    TBibData &data = Bibliography();
    for (auto _ : state) {
        TFieldList list(AllEntryTypes);
        for (int i = 0; i < data.ItemCount(); ++i) {
            QStringList names;
            for (const auto &field : data.ReadItem(i)->Fields)
                names.append(field.Name);
            list.Merge(names);
        }
        benchmark::DoNotOptimize(list.Count());
    }
}
BENCHMARK(BM_FieldListMergeAllEntries)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
