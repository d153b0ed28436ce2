// Entry tree: a background build of 100,000 entries, and how long the GUI thread
// is kept from its events meanwhile (longest gap between ticks of a 1 ms timer).

#include "BibGenerator.h"
#include "GuiBenchMain.h"

#include "bibdata/BibData.h"
#include "entrytree/EntryTree.h"
#include "entrytree/core/TreeLevels.h"
#include "entrytree/core/TreeNodes.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QLabel>
#include <QTimer>
#include <QTreeView>

#include <benchmark/benchmark.h>

#include <algorithm>

namespace {

const TBibData &bigBib()
{
    static const std::unique_ptr<TBibData> bib = GenerateBibData(100000, 7);
    return *bib;
}

// Paths alone: the per-entry cost of the build.
void BM_GetTreeLevels100k(benchmark::State &state)
{
    const TBibData &bib = bigBib();
    const TTreeTexts texts = TTreeTexts::Current();
    for (auto _ : state) {
        TTreeLevels levels;
        for (int i = 0; i < bib.ItemCount(); ++i)
            GetTreeLevels(*bib.ReadItem(i), nullptr, levels, &texts);
        benchmark::DoNotOptimize(levels.LevelCount);
    }
}
BENCHMARK(BM_GetTreeLevels100k)->Unit(benchmark::kMillisecond)->Iterations(3);

// Sorting a placed tree, and freeing it.
void BM_TreeSort100k(benchmark::State &state)
{
    const TBibData &bib = bigBib();
    for (auto _ : state) {
        state.PauseTiming();
        auto items = std::make_unique<TTreeNodes>();
        for (int i = 0; i < bib.ItemCount(); ++i)
            AddEntryToNodes(*items, bib.ReadItem(i), nullptr);
        state.ResumeTiming();
        items->Root().SortChildren(true);
        items.reset();
    }
}
BENCHMARK(BM_TreeSort100k)->Unit(benchmark::kMillisecond)->Iterations(3);

// Building the nodes alone, on this thread: placing every entry and sorting.
void BM_TreeNodes100k(benchmark::State &state)
{
    const TBibData &bib = bigBib();
    const TTreeTexts texts = TTreeTexts::Current();
    for (auto _ : state) {
        TTreeNodes items;
        items.Reserve(bib.ItemCount() * 2);
        for (int i = 0; i < bib.ItemCount(); ++i)
            AddEntryToNodes(items, bib.ReadItem(i), nullptr, &texts);
        items.Root().SortChildren(true);
        benchmark::DoNotOptimize(items.Root().Children.size());
    }
}
BENCHMARK(BM_TreeNodes100k)->Unit(benchmark::kMillisecond)->Iterations(3);

// The whole build as the window sees it: StartBuild until the tree is shown,
// with a view attached and a second tree already shown (so clearing it counts).
void BM_TreeBuild100k(benchmark::State &state)
{
    const TBibData &bib = bigBib();
    struct TNoHost : TEntryTreeHost
    {
        void CheckEntrySaved(QPoint) override {}
        void ActivateEntry(TBibItem *) override {}
    } host;
    TBibSession session;
    QTreeView view;
    QLabel label;
    TEntryTree tree(session, host, &view, &label);
    view.resize(300, 600);
    view.show();
    tree.StartBuild(&bib);
    tree.WaitForBuild();

    qint64 longestGapNs = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        qint64 last = 0;
        QTimer ticker;
        ticker.setInterval(1);
        QObject::connect(&ticker, &QTimer::timeout, [&] {
            const qint64 now = clock.nsecsElapsed();
            longestGapNs = std::max(longestGapNs, now - last);
            last = now;
        });
        QEventLoop loop;
        QObject::connect(&tree, &TEntryTree::BuildFinished, &loop, &QEventLoop::quit);
        clock.start();
        ticker.start();
        tree.StartBuild(&bib);
        loop.exec();
        // The tick after the swap shows how long showing the tree took.
        QEventLoop after;
        QTimer::singleShot(5, &after, &QEventLoop::quit);
        after.exec();
        ticker.stop();
    }
    state.counters["longest_gui_gap_ms"] = double(longestGapNs) / 1e6;
}
BENCHMARK(BM_TreeBuild100k)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

} // namespace

int main(int argc, char **argv)
{
    return RunGuiBenchmarks(argc, argv);
}
