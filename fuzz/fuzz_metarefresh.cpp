// The meta refresh search on any page: no crash or hang, and a target found is a non-empty,
// trimmed part of the page.

#include "FuzzSupport.h"

#include "pdf/core/PageLinks.h"

using namespace lorvex::fuzz;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString page = QString::fromLatin1(reinterpret_cast<const char *>(data), qsizetype(size));
    QString target;
    const bool found = FindMetaRefresh(page, target);
    if (!found && !target.isEmpty())
        Fail("meta refresh: a target without a find", QString(), target);
    if (found && (target.isEmpty() || target.at(0).unicode() <= 32 || target.back().unicode() <= 32 ||
                  !page.contains(target) || target.contains(QStringLiteral("\">"))))
        Fail("meta refresh: not a trimmed part of a content value", page, target);
    return 0;
}
