// The comma-text reader on any text: no crash or hang, and a list it read
// comes back unchanged through the writer and the reader.

#include "FuzzSupport.h"

#include "bibdata/TexText.h"

using namespace lorvex::fuzz;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    const QStringList items = ReadCommaText(text);
    const QString written = WriteCommaText(items);
    const QStringList again = ReadCommaText(written);
    if (again != items)
        Fail("comma text: read(write(list)) differs from list",
             items.join(QStringLiteral("\u2502")) + QStringLiteral("  written as: ") + written,
             again.join(QStringLiteral("\u2502")));
    return 0;
}
