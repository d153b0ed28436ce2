// Page normalising on any text: no crash, no control character left, only the letter case of
// ASCII capitals changes, and a normalized page stays as it is.

#include "FuzzSupport.h"

#include "pdf/core/PageLinks.h"

using namespace lorvex::fuzz;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString page = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    const QString once = NormalizeHtml(page);
    QString kept;
    for (const QChar c : page)
        if (c.unicode() >= 32)
            kept.append(c);
    if (once.size() != kept.size())
        Fail("normalize: only control characters may go", kept, once);
    for (qsizetype i = 0; i < once.size(); ++i) {
        const char16_t a = kept.at(i).unicode(), b = once.at(i).unicode();
        if (a != b && !(a >= u'A' && a <= u'Z' && b == a + 32))
            Fail("normalize: a character other than a capital changed", kept, once);
    }
    const QString twice = NormalizeHtml(once);
    if (twice != once)
        Fail("normalize: not stable", once, twice);
    return 0;
}
