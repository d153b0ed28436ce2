// Moving downloaded PDF documents into the repository: 400 article files of 256 KiB in 20
// journal folders, once all moved and once all found as new in the repository (removed).
#include "pdf/core/PdfMove.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

constexpr int kJournals = 20;
constexpr int kPerJournal = 20;
// One tree holds 20 * 20 files of 262,144 bytes, 104,857,600 bytes in all.
constexpr qint64 kFileSize = 256 * 1024;

void fillTree(const QString &Base, const QByteArray &Data)
{
    for (int j = 0; j < kJournals; ++j) {
        const QString folder = Base + QStringLiteral("/Journals/J%1").arg(j);
        QDir().mkpath(folder);
        for (int i = 0; i < kPerJournal; ++i) {
            // Folder numbers start at 0 but both numbers in a file name start at 1, padded with
            // zeros: j = 0, i = 0 gives J0/0001-000001.pdf, and the last file is
            // J19/0020-000020.pdf.
            QFile f(folder + QStringLiteral("/%1-%2.pdf")
                                 .arg(j + 1, 4, 10, QLatin1Char('0'))
                                 .arg(i + 1, 6, 10, QLatin1Char('0')));
            f.open(QIODevice::WriteOnly);
            f.write(Data);
        }
    }
}

QByteArray document()
{
    QByteArray data("%PDF-1.4\n");
    // Filled up after the 9 bytes of the header line, so that the length is exactly kFileSize.
    data.append(QByteArray(kFileSize - data.size(), 'x'));
    return data;
}

void BM_MoveAllFiles(benchmark::State &State)
{
    const QByteArray data = document();
    for (auto _ : State) {
        State.PauseTiming();
        // Each pass needs its own directory: the move empties the download tree, and a root left
        // filled would turn the next pass into the case of BM_RemoveFilesTheRepositoryHas.
        QTemporaryDir tmp;
        fillTree(tmp.path() + QStringLiteral("/download"), data);
        State.ResumeTiming();
        TPdfMoveResult result;
        MovePdfTree(tmp.path() + QStringLiteral("/download"), tmp.path() + QStringLiteral("/root"), QString(),
                    {}, result);
        benchmark::DoNotOptimize(result.Found);
    }
    State.SetBytesProcessed(State.iterations() * kJournals * kPerJournal * kFileSize);
}
BENCHMARK(BM_MoveAllFiles)->Unit(benchmark::kMillisecond);

void BM_RemoveFilesTheRepositoryHas(benchmark::State &State)
{
    const QByteArray data = document();
    for (auto _ : State) {
        State.PauseTiming();
        QTemporaryDir tmp;
        // Both trees get the same relative paths and the same bytes, so each download has an
        // identical counterpart under root.
        fillTree(tmp.path() + QStringLiteral("/root"), data);
        fillTree(tmp.path() + QStringLiteral("/download"), data);
        State.ResumeTiming();
        TPdfMoveResult result;
        MovePdfTree(tmp.path() + QStringLiteral("/download"), tmp.path() + QStringLiteral("/root"), QString(),
                    {}, result);
        benchmark::DoNotOptimize(result.Lines.size());
    }
}
BENCHMARK(BM_RemoveFilesTheRepositoryHas)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
