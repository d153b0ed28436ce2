// The first-page text rules: one ordinary page, and the converter's output cap (8 MB) of text
// without a single marker, so every rule walks every line.

#include "pdf/core/PdfText.h"

#include <benchmark/benchmark.h>

#include <QStringList>

namespace {

QStringList Page(qsizetype Lines)
{
    QStringList page{QStringLiteral("Journal of Test Results 2005"), QStringLiteral("A Study of Made Pages"),
                     QStringLiteral("J. SMITH1,2, P. M\u00dcLLER*, K. LEE and A. ANDERSON")};
    while (page.size() < Lines)
        page << QStringLiteral(
            "Text of the page (with brackets) that holds no marker at all, line after line");
    page << QStringLiteral("Vol. 12, pp. 123-130, doi: 10.1000/xyz123") << QStringLiteral("\f");
    return page;
}

void BM_FillFromPdfText(benchmark::State &state)
{
    const QStringList page = Page(state.range(0));
    for (auto _ : state) {
        TPdfFields f;
        FillFromPdfText(f, page, 2, 3);
        benchmark::DoNotOptimize(f);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * state.range(0));
}

void BM_AuthorsFromText(benchmark::State &state)
{
    const QString line = Page(3).at(2);
    for (auto _ : state)
        benchmark::DoNotOptimize(AuthorsFromText(line));
}

} // namespace

// 60 lines: a page; 50,000 lines of 80 characters: the output cap.
BENCHMARK(BM_FillFromPdfText)->Arg(60)->Arg(50000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AuthorsFromText)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
