// Reading and writing of generated bibliographies of 10,000 and 100,000 entries.
// Bytes/s is the file size; entries/s shows whether the cost grows linearly.

#include "BibGenerator.h"

#include "bibdata/BibData.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <map>
#include <memory>

namespace {

// Created on first use and deleted with its files when the program ends, so each run starts with
// an empty directory. ShapeFile relies on this when it takes an existing file as its own.
QTemporaryDir &WorkDir()
{
    static QTemporaryDir dir;
    return dir;
}

// Path of a generated file with `entries` entries, written once per run.
QString BibFile(int entries)
{
    // The library may call a benchmark function several times while it looks for a suitable
    // iteration count, and BM_Read and BM_Write use the same sizes, so each size is generated just
    // once.
    static std::map<int, QString> files;
    auto it = files.find(entries);
    if (it != files.end())
        return it->second;
    const QString path = WorkDir().filePath(QStringLiteral("gen-%1.bib").arg(entries));
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(GenerateBib(entries, 42)) < 0)
        qFatal("cannot write %s", qPrintable(path));
    // Closing flushes the buffered data, so that later reads and the size query see the whole
    // file.
    f.close();
    return files.emplace(entries, path).first->second;
}

// Call it after the timing loop, when the iteration count is final. The counter takes the entries
// of one round and multiplies by the rounds itself: 100,000 entries in 5 rounds over 2 s show as
// 250,000 entries/s.
void SetRates(benchmark::State &state, const QString &path, int entries)
{
    state.SetBytesProcessed(int64_t(state.iterations()) * QFileInfo(path).size());
    state.counters["entries/s"] =
        benchmark::Counter(double(entries), benchmark::Counter::kIsIterationInvariantRate);
}

void BM_Read(benchmark::State &state)
{
    const int entries = int(state.range(0));
    const QString path = BibFile(entries);
    for (auto _ : state) {
        auto bib = std::make_unique<TBibData>(QString(), true);
        // Comparing the count makes a reader that drops or doubles entries fail instead of looking
        // fast.
        if (!bib->LoadFromFile(path) || bib->ItemCount() != entries)
            state.SkipWithError("read failed");
        benchmark::DoNotOptimize(bib->ItemCount());
        // Freeing the entries is not part of reading.
        state.PauseTiming();
        // Freed by hand while the clock stands; left to the end of the scope, the destructor would
        // run after ResumeTiming and be timed.
        bib.reset();
        state.ResumeTiming();
    }
    SetRates(state, path, entries);
}

void BM_Write(benchmark::State &state)
{
    const int entries = int(state.range(0));
    const QString path = BibFile(entries);
    TBibData bib(QStringLiteral("% This file was last modified with Lorvex"), true);
    // Loading happens once and outside the loop, so only saving is timed. Each round overwrites
    // the same output file.
    if (!bib.LoadFromFile(path)) {
        state.SkipWithError("read failed");
        return;
    }
    const QString out = WorkDir().filePath(QStringLiteral("out-%1.bib").arg(entries));
    for (auto _ : state) {
        if (!bib.SaveToFile(out))
            state.SkipWithError("write failed");
    }
    // The rate uses the size of the file written, which need not equal that of the file read.
    SetRates(state, out, entries);
}

// Shapes that once made reading quadratic: all entries on one line (about
// 30 bytes each: 140,000 make 4 MB), and one entry with very many fields.
QString ShapeFile(const char *shape, int n)
{
    // Shape and count are both in the name, so the file itself serves as the cache.
    const QString path = WorkDir().filePath(QStringLiteral("%1-%2.bib").arg(QLatin1String(shape)).arg(n));
    if (QFileInfo::exists(path))
        return path;
    QByteArray data;
    // Any shape name other than "oneline" produces the single entry with many fields.
    if (qstrcmp(shape, "oneline") == 0) {
        for (int i = 0; i < n; ++i)
            data += "@misc{k" + QByteArray::number(i) + ", year = 2001, title = {T}} ";
    } else {
        data = "@misc{k,\n";
        for (int i = 0; i < n; ++i)
            data += "  field" + QByteArray::number(i) + " = {value " + QByteArray::number(i) + "},\n";
        data += "}\n";
    }
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(data) < 0)
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

void BM_ReadShape(benchmark::State &state, const char *shape, int entries)
{
    const int n = int(state.range(0));
    const QString path = ShapeFile(shape, n);
    // A negative count means one entry per item: "oneline" with 35,000 expects 35,000 entries,
    // while "fields" with 40,000 expects the single entry that holds them.
    const int expected = entries < 0 ? n : entries;
    for (auto _ : state) {
        auto bib = std::make_unique<TBibData>(QString(), true);
        if (!bib->LoadFromFile(path) || bib->ItemCount() != expected)
            state.SkipWithError("read failed");
        benchmark::DoNotOptimize(bib->ItemCount());
        state.PauseTiming();
        bib.reset();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * QFileInfo(path).size());
    // An item is an entry for the one-line shape and a field for the other.
    state.counters["items/s"] = benchmark::Counter(double(n), benchmark::Counter::kIsIterationInvariantRate);
}

void BM_ReadOneLine(benchmark::State &state)
{
    BM_ReadShape(state, "oneline", -1);
}

void BM_ReadManyFields(benchmark::State &state)
{
    BM_ReadShape(state, "fields", 1);
}

BENCHMARK(BM_Read)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
// Linear reading: the time per item stays the same as the count grows.
BENCHMARK(BM_ReadOneLine)->Arg(35000)->Arg(140000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadManyFields)->Arg(10000)->Arg(40000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Write)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    // Initialize has taken out the options it knows, so what is left over is a mistyped option and
    // ends the run.
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
