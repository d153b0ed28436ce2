// Settings file and journal list: loading, look-ups and rewriting at realistic and large sizes.
#include "bibdata/JournalList.h"
#include "util/IniFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// A settings file of `sections` sections with 60 keys each (3000 lines for 50 sections).
QString MakeIni(const QTemporaryDir &dir, int sections)
{
    const QString path = dir.filePath(QStringLiteral("bench.ini"));
    // TIniFile gets a path with no file behind it, so the result holds only the keys written
    // below.
    QFile::remove(path);
    TIniFile ini(path);
    // Commas, quotes, a semicolon and an equals sign go into each value, so the loader meets
    // characters that can also have a meaning in INI syntax: Column3 gets
    // author,title,3,"quoted";x=y.
    for (int s = 0; s < sections; ++s)
        for (int k = 0; k < 60; ++k)
            ini.WriteString(QStringLiteral("Section %1.bib").arg(s), QStringLiteral("Column%1").arg(k),
                            QStringLiteral("author,title,%1,\"quoted\";x=y").arg(k));
    ini.UpdateFile();
    return path;
}

void BM_IniLoadAndReadAll(benchmark::State &state)
{
    QTemporaryDir dir;
    const int sections = int(state.range(0));
    const QString path = MakeIni(dir, sections);
    for (auto _ : state) {
        // Opened anew in each pass, so the time covers loading the file as well as the look-ups.
        TIniFile ini(path);
        int found = 0;
        // Names are asked for in another case than MakeIni wrote them: SECTION 7.BIB and column3
        // count as found only if the look-up matches Section 7.bib and Column3 without regard to
        // case.
        for (int s = 0; s < sections; ++s)
            for (int k = 0; k < 60; ++k)
                found += ini.ValueExists(QStringLiteral("SECTION %1.BIB").arg(s),
                                         QStringLiteral("column%1").arg(k));
        benchmark::DoNotOptimize(found);
    }
    state.SetItemsProcessed(state.iterations() * sections * 60);
}
BENCHMARK(BM_IniLoadAndReadAll)->Arg(50)->Arg(500)->Unit(benchmark::kMillisecond);

void BM_IniRewrite(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString path = MakeIni(dir, int(state.range(0)));
    TIniFile ini(path);
    int n = 0;
    for (auto _ : state) {
        // The number rises with each pass, so the value differs from the one before and UpdateFile
        // has a change to write. The first pass also adds the section Config, which MakeIni does
        // not create.
        ini.WriteInteger(QStringLiteral("Config"), QStringLiteral("Left"), ++n);
        benchmark::DoNotOptimize(ini.UpdateFile());
    }
}
BENCHMARK(BM_IniRewrite)->Arg(50)->Arg(500)->Unit(benchmark::kMillisecond);

// The shipped list, copied beside the programs by the build.
QString ShippedJournals()
{
    // applicationDirPath needs a living QCoreApplication, which main creates before it runs the
    // benchmarks.
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("journals.csv"));
}

void BM_JournalLoad(benchmark::State &state)
{
    for (auto _ : state) {
        TJournalList list;
        benchmark::DoNotOptimize(list.LoadFromFile(ShippedJournals()));
    }
}
BENCHMARK(BM_JournalLoad)->Unit(benchmark::kMicrosecond);

// One sound-alike look-up against the shipped list, as the import and the name conversion do per entry.
void BM_JournalFindSimilar(benchmark::State &state)
{
    TJournalList list;
    list.LoadFromFile(ShippedJournals());
    const QString names[] = {QStringLiteral("Phys. Rev. Lett."),
                             QStringLiteral("Journal of Chemical Physics"),
                             QStringLiteral("Proc. Natl. Acad. Sci. USA"), QStringLiteral("Unknown Journal")};
    int index = 0, rating = 0;
    size_t i = 0;
    for (auto _ : state) {
        // The four names take turns, i = 5 giving names[1], so the reported time is an average
        // over them.
        list.FindSimilar(names[i++ % std::size(names)], index, rating);
        benchmark::DoNotOptimize(rating);
    }
}
BENCHMARK(BM_JournalFindSimilar)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
