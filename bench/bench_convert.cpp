// Conversion of generated bibliographies to HTML with the shipped template and replacement list.
// entries/s staying level from 10,000 to 100,000 entries shows the cost grows linearly.

#include "BibGenerator.h"

#include "bibdata/BibData.h"
#include "exchange/core/Convert.h"
#include "exchange/core/Converter.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>

#include <map>
#include <memory>

namespace {

const TBibData &Generated(int entries)
{
    static std::map<int, std::unique_ptr<TBibData>> bibs;
    // The first request for a size inserts a null pointer, which is then filled. Nothing is ever
    // erased, so the returned reference stays valid for all later benchmarks.
    auto &bib = bibs[entries];
    if (!bib)
        bib = GenerateBibData(entries, 42);
    return *bib;
}

// Loaded on the first call and not at program start, because applicationDirPath needs the
// QCoreApplication that main creates.
const TTemplate &HtmlTemplate()
{
    static const TTemplate tpl = [] {
        const QDir bin(QCoreApplication::applicationDirPath());
        TTemplate t;
        // The replacement pairs are loaded into the template's own list, so one object carries
        // both. A missing file stops the program rather than letting it time an incomplete
        // conversion.
        if (!t.Load(bin.filePath(TConverter::DefaultTemplate(cfHtml))) ||
            !LoadReplacements(bin.filePath(TConverter::DefaultReplacements(cfHtml)), t.ReplList))
            qFatal("shipped HTML template or replacements missing next to the benchmark");
        return t;
    }();
    return tpl;
}

void Convert(benchmark::State &state, const TTemplate &tpl)
{
    const int entries = int(state.range(0));
    // Fetched before the loop, so generating the data is not timed.
    const TBibData &bib = Generated(entries);
    qsizetype bytes = 0;
    for (auto _ : state) {
        int count = 0;
        const QByteArray out = ConvertEntriesUtf8(bib, tpl, {}, count);
        // The converter reports its count through the reference argument; a lower number would
        // make the rate look better than it is.
        if (count != entries)
            state.SkipWithError("not every entry converted");
        bytes = out.size();
        benchmark::DoNotOptimize(out.data());
    }
    // Bytes are those of the HTML produced, taken from the last round, since every round converts
    // the same data.
    state.SetBytesProcessed(int64_t(state.iterations()) * bytes);
    state.counters["entries/s"] =
        benchmark::Counter(double(entries), benchmark::Counter::kIsIterationInvariantRate);
}
void BM_ConvertHtml(benchmark::State &state)
{
    Convert(state, HtmlTemplate());
}
BENCHMARK(BM_ConvertHtml)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// The same template without its replacement pairs: the share of the replacements.
void BM_ConvertHtmlNoPairs(benchmark::State &state)
{
    // Clears the list in a copy, so the shared template keeps its pairs for BM_ConvertHtml.
    static const TTemplate plain = [] {
        TTemplate t = HtmlTemplate();
        t.ReplList.clear();
        return t;
    }();
    Convert(state, plain);
}
// Compare with BM_ConvertHtml at the same 100,000 entries; the difference is the cost of the
// replacements.
BENCHMARK(BM_ConvertHtmlNoPairs)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
