// The page parsers on publisher-like pages up to the page cap: normalising, the PDF link
// search (link at the end, so the whole page is walked) and the meta refresh search.

#include "pdf/core/PageLinks.h"

#include <benchmark/benchmark.h>

#include <QString>

namespace {

QString PublisherPage(qsizetype Bytes)
{
    const QString block = QStringLiteral(
        "<DIV CLASS=\"Abstract\"><P>We report <B>Measurements</B> of the Hall effect in thin films.</P>\r\n"
        "<A HREF=\"/Content/Related/Article?Id=1234&amp;Ref=XYZ\" TARGET=\"_blank\">Related article</A>\r\n"
        "<A HREF=\"/Content/Full\">Full text PDF</A><!-- Tracking --></DIV>\r\n");
    QString page = QStringLiteral("<HTML><HEAD><TITLE>Article</TITLE></HEAD><BODY>\r\n");
    // Whole blocks are added until the size is reached, so the page is longer than asked by less
    // than one block plus the closing link. Bytes is compared with a count of QChars, one per
    // character of this ASCII text.
    while (page.size() < Bytes)
        page += block;
    // The only address with .PDF in it; the links of the block have PDF at most in their text.
    page += QStringLiteral("<A HREF=\"/Content/Paper.PDF?Key=AbC\">PDF (1.2 MB)</A></BODY></HTML>\r\n");
    return page;
}

void BM_NormalizeHtml(benchmark::State &state)
{
    const QString page = PublisherPage(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(NormalizeHtml(page));
    state.SetBytesProcessed(int64_t(state.iterations()) * state.range(0));
}

void BM_FindPdfLink(benchmark::State &state)
{
    // Normalised once before the loop, so only the search is timed.
    const QString page = NormalizeHtml(PublisherPage(state.range(0)));
    QString link;
    for (auto _ : state) {
        if (!FindPdfLink(page, link))
            state.SkipWithError("no link found");
        benchmark::DoNotOptimize(link);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * state.range(0));
}

void BM_FindMetaRefresh(benchmark::State &state)
{
    // This is the raw text, not passed through NormalizeHtml, and it has no META tag, so the
    // search runs without a hit.
    const QString page = PublisherPage(state.range(0));
    QString target;
    for (auto _ : state)
        benchmark::DoNotOptimize(FindMetaRefresh(page, target));
    state.SetBytesProcessed(int64_t(state.iterations()) * state.range(0));
}

} // namespace

// The arguments are page sizes: 100 << 10 is 102,400 and 10 << 20 is 10,485,760.
BENCHMARK(BM_NormalizeHtml)->Arg(100 << 10)->Arg(1 << 20)->Arg(10 << 20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FindPdfLink)->Arg(100 << 10)->Arg(1 << 20)->Arg(10 << 20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FindMetaRefresh)->Arg(100 << 10)->Arg(1 << 20)->Arg(10 << 20)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
