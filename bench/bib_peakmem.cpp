// bib_peakmem FILE: loads FILE, then saves it to a temporary folder, and prints
// the process's peak resident memory after each step next to the file size.
// A separate process, so that nothing else has raised the peak before.

#include "bibdata/BibData.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>
#include <sys/resource.h>

namespace {

// Peak resident set size of this process in bytes.
double PeakRss()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_maxrss) * 1024.0;
}

// Current resident set size in bytes, from /proc (0 where there is none).
double CurrentRss()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() * 1024.0;
    return 0;
}

double Mb(double bytes)
{
    return bytes / (1024.0 * 1024.0);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fputs("usage: bib_peakmem FILE\n", stderr);
        return 2;
    }
    const QString path = QString::fromLocal8Bit(argv[1]);
    const double size = double(QFileInfo(path).size());
    const double base = PeakRss();

    TBibData bib(QStringLiteral("% This file was last modified with Lorvex"), true);
    if (!bib.LoadFromFile(path)) {
        std::fprintf(stderr, "bib_peakmem: cannot read %s: %s\n", argv[1], qPrintable(bib.LastError()));
        return 1;
    }
    const double afterLoad = PeakRss();
    const double heldAfterLoad = CurrentRss();

    QTemporaryDir dir;
    if (!dir.isValid() || !bib.SaveToFile(dir.filePath(QStringLiteral("out.bib")))) {
        std::fprintf(stderr, "bib_peakmem: cannot write: %s\n", qPrintable(bib.LastError()));
        return 1;
    }
    const double afterSave = PeakRss();

    std::printf("file            %8.1f MB, %d entries\n", Mb(size), bib.ItemCount());
    std::printf("peak at start   %8.1f MB\n", Mb(base));
    std::printf("peak after load %8.1f MB  (+%.1f MB = %.2f x file size)\n", Mb(afterLoad),
                Mb(afterLoad - base), (afterLoad - base) / size);
    std::printf("held after load %8.1f MB  (+%.1f MB = %.2f x file size)\n", Mb(heldAfterLoad),
                Mb(heldAfterLoad - base), (heldAfterLoad - base) / size);
    std::printf("peak after save %8.1f MB  (+%.1f MB = %.2f x file size)\n", Mb(afterSave),
                Mb(afterSave - base), (afterSave - base) / size);
    return 0;
}
