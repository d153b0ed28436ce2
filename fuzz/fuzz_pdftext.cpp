// The first-page text of a PDF as the converter gives it (UTF-16, big-endian), with the
// journal's title and author lines from the first two bytes: no crash or hang, and the fields
// hold what the rules allow.

#include "FuzzSupport.h"

#include "pdf/core/PdfText.h"

using namespace lorvex::fuzz;

namespace {

bool asciiDigits(const QString &Text)
{
    for (const QChar c : Text)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 2)
        return 0;
    const QStringList lines =
        PdfTextLines(QByteArray(reinterpret_cast<const char *>(data) + 2, qsizetype(size - 2)));
    TPdfFields f;
    FillFromPdfText(f, lines, data[0] % 16, data[1] % 16);
    if (!asciiDigits(f.Volume) || !asciiDigits(f.Page))
        Fail("pdf text: volume and page are digits", QString(), f.Volume + u'|' + f.Page);
    if (!f.Year.isEmpty() && (f.Year.toInt() < 1900 || f.Year.toInt() > 2050))
        Fail("pdf text: year from 1900 to 2050", QString(), f.Year);
    for (const QChar c : f.Doi)
        if (c.unicode() <= 32)
            Fail("pdf text: a DOI without blanks", QString(), f.Doi);
    const QString authors = f.Authors;
    if (authors.contains(u',') || authors.contains(u';') || authors.contains(QStringLiteral("  ")) ||
        authors != authors.trimmed() || authors.startsWith(QStringLiteral("and ")) ||
        authors.endsWith(QStringLiteral(" and")) || authors.contains(QStringLiteral(" and and ")))
        Fail("pdf text: an author list", QString(), authors);
    for (const QString &line : lines) {
        for (const QChar c : JoinLines(line + QStringLiteral("\r\n") + line))
            if (c.unicode() < 32)
                Fail("pdf text: joined lines without control characters", QString(), line);
    }
    if (PdfKeyProposal(f, QStringLiteral("JRN_")).contains(u'-'))
        Fail("pdf text: a key proposal without hyphens", QString(),
             PdfKeyProposal(f, QStringLiteral("JRN_")));
    return 0;
}
