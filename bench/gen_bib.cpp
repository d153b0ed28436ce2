// gen_bib ENTRIES [SEED] [-o FILE]: writes a generated bibliography to FILE or stdout.

#include "BibGenerator.h"

#include <QByteArray>
#include <QSaveFile>

#include <cstdio>
#include <cstdlib>
#include <cstring>

// Reads the arguments in one pass, builds the whole text in memory, then writes it out; the exit
// code is 0 on success, 1 when writing fails and 2 after the usage text.
int main(int argc, char **argv)
{
    int entries = -1;
    unsigned seed = 1;
    const char *outPath = nullptr;
    int positional = 0;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "-o") == 0 && i + 1 < argc) {
            outPath = argv[++i];
        } else if (positional == 0) {
            entries = std::atoi(argv[i]);
            ++positional;
        } else if (positional == 1) {
            seed = unsigned(std::strtoul(argv[i], nullptr, 10));
            ++positional;
        } else {
            // A third positional argument makes the count negative again, so the check after the
            // loop rejects the call.
            entries = -1;
            break;
        }
    }
    if (entries < 0) {
        std::fputs("usage: gen_bib ENTRIES [SEED] [-o FILE]\n", stderr);
        return 2;
    }

    const QByteArray text = GenerateBib(entries, seed);
    if (!outPath) {
        return std::fwrite(text.constData(), 1, size_t(text.size()), stdout) == size_t(text.size()) ? 0 : 1;
    }
    QSaveFile f(QString::fromLocal8Bit(outPath));
    // QSaveFile replaces the target only in commit(), so a failed write leaves an existing file as
    // it was.
    if (!f.open(QIODevice::WriteOnly) || f.write(text) != text.size() || !f.commit()) {
        std::fprintf(stderr, "gen_bib: cannot write %s: %s\n", outPath, qPrintable(f.errorString()));
        return 1;
    }
    return 0;
}
