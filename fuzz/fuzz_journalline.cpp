// The journal-list line parser and file reader on any input: no crash or hang;
// a journal read from a line comes back the same through ToLine and FromLine.

#include "FuzzSupport.h"

#include "bibdata/JournalList.h"

#include <algorithm>

using namespace lorvex::fuzz;

namespace {

// A line number of 0 or less means "not set" however it is written.
QString Show(const TJournalItem &j)
{
    return QStringList{j.Long,
                       j.Short,
                       j.ArtLink,
                       j.JournalLink,
                       j.Abbrev,
                       QString::number(std::max(0, j.TitLine)),
                       QString::number(std::max(0, j.AutLine))}
        .join(QStringLiteral(" | "));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const QString text = QString::fromUtf8(bytes);
    // A line as the file reader hands it over: no line-end characters in it.
    QString firstLine = text.section(QLatin1Char('\n'), 0, 0);
    firstLine.remove(QLatin1Char('\r'));

    const TJournalItem item = TJournalItem::FromLine(firstLine);
    const TJournalItem again = TJournalItem::FromLine(item.ToLine());
    if (Show(again) != Show(item))
        Fail("journal line: FromLine(ToLine(j)) differs from j",
             Show(item) + QStringLiteral("  written as: ") + item.ToLine(), Show(again));

    TJournalList list;
    if (!list.LoadFromFile(WriteInput(QStringLiteral("journals.csv"), bytes.constData(), size)))
        Fail("an existing journal file must load", QString(), list.LastError());
    int index = -1, rating = 0;
    list.FindSimilar(item.Long, index, rating);
    (void)list.Find(item.Short);
    return 0;
}
