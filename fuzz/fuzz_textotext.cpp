// The TeX-letter conversions on any text: no crash, no hang, no read past the
// end of a text that stops inside a TeX form.

#include "FuzzSupport.h"

#include "bibdata/TexText.h"

using namespace lorvex::fuzz;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    const QString plain = TexToText(text);
    (void)TextToTex(plain);
    (void)BibAuthorName(text, true);
    (void)BibAuthorName(text, false);
    return 0;
}
