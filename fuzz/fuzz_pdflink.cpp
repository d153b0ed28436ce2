// The PDF link search on any page: no crash or hang, and a link found is a non-empty quoted
// value of the page.

#include "FuzzSupport.h"

#include "pdf/core/PageLinks.h"

using namespace lorvex::fuzz;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString page =
        NormalizeHtml(QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size)));
    QString link;
    const bool found = FindPdfLink(page, link);
    if (!found && !link.isEmpty())
        Fail("pdf link: a link without a find", QString(), link);
    if (found && (link.isEmpty() || link.contains(u'"') ||
                  !page.contains(QStringLiteral("\"") + link + QStringLiteral("\""))))
        Fail("pdf link: not a quoted value of the page", page, link);
    return 0;
}
