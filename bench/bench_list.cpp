// Entry list speed on a 100,000-entry bibliography: sorting by text and number columns, and the
// rebuild of the list after a load (row count, last row selected and scrolled to).
//
// Run: build/bin/bench_list   (LANG=en_US.UTF-8 for the ICU collation a user's locale brings)

#include "BibGenerator.h"
#include "GuiBenchMain.h"
#include "bibdata/BibData.h"
#include "entrylist/EntryList.h"
#include "entrylist/EntryListModel.h"
#include "entrylist/EntryListView.h"
#include "entrylist/core/EntrySort.h"
#include "session/BibSession.h"

#include <benchmark/benchmark.h>

#include <numeric>

namespace {

constexpr int EntryCount = 100000;

const TBibData &Bibliography()
{
    static const std::unique_ptr<TBibData> bib = GenerateBibData(EntryCount, 42);
    return *bib;
}

void Sort(benchmark::State &state, const TListColumn &column)
{
    const TBibData &bib = Bibliography();
    TIndexArray index(size_t(bib.ItemCount()));
    for (auto _ : state) {
        std::iota(index.begin(), index.end(), 0);
        lorvex::entrylist::SortEntryIndex(bib, index, column);
        benchmark::DoNotOptimize(index.data());
    }
    state.SetItemsProcessed(state.iterations() * bib.ItemCount());
}

void BM_SortTitle(benchmark::State &state)
{
    Sort(state, {QStringLiteral("Title"), 250, skText});
}
void BM_SortAuthor(benchmark::State &state)
{
    Sort(state, {QStringLiteral("Author"), 110, skText});
}
void BM_SortKey(benchmark::State &state)
{
    Sort(state, {QStringLiteral("Key"), 100, skText});
}
void BM_SortVolumeNumber(benchmark::State &state)
{
    Sort(state, {QStringLiteral("Volume"), 50, skNumber});
}

// A window and pages that do nothing.
struct TNoHost : TEntryListHost
{
    void CheckEntrySaved(QPoint) override {}
    void ClearEntryControls() override {}
    void LoadEntryControls(bool) override {}
    bool SelectionsPageShowing() const override { return false; }
    void ClearEditorFieldList() override {}
    void ShowViewPage() override {}
    void UpdateMarkedCount() override {}
    void ShowWebBrowser(const QString &, const QString &) override {}
    QString DoiAddress(const QString &) const override { return QString(); }
    void ViewPdf(TBibItem *) override {}
    void EditEntry() override {}
    bool AskYesNo(const QString &) override { return false; }
    void ShowError(const QString &) override {}
    QString InheritIniName() const override { return QString(); }
};

// The entry list of a session holding the generated bibliography, in a window, default
// columns, not yet shown.
struct TBenchList
{
    TBibSession session;
    TNoHost host;
    QWidget window;
    TEntryList list{session, host, &window};

    TBenchList()
    {
        session.BibRep = GenerateBibData(EntryCount, 42);
        session.Loaded = true;
        list.lvEntries->resize(900, 400);
        list.SetDefaultColumns();
        list.SortEntries(0);
        list.RebuildViews();
    }
};

// What a load costs the GUI thread for the list: SortEntries(0) and RebuildViews.
void BM_RebuildList(benchmark::State &state)
{
    TBenchList bench;
    QWidget &window = bench.window;
    TEntryList &list = bench.list;
    window.show();
    for (auto _ : state) {
        list.SortEntries(0);
        list.RebuildViews();
        QCoreApplication::processEvents();
    }
    window.hide();
}

// A header click on a text column with the list on screen: sort, select the active entry, repaint.
void BM_HeaderClickTitle(benchmark::State &state)
{
    TBenchList bench;
    QWidget &window = bench.window;
    TEntryList &list = bench.list;
    window.show();
    for (auto _ : state) {
        list.lvEntriesColumnClick(4);
        QCoreApplication::processEvents();
    }
}

BENCHMARK(BM_SortTitle)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SortAuthor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SortKey)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SortVolumeNumber)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RebuildList)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HeaderClickTitle)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return RunGuiBenchmarks(argc, argv, [] { Bibliography(); });
}
