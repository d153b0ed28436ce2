#include "entrylist/core/DisplayText.h"

#include "bibdata/BibData.h"
#include "bibdata/TexText.h"

namespace lorvex::entrylist {

QString DisplayValue(const TBibData &bib, const QString &stored)
{
    // Most values are plain text: nothing to do, nothing copied.
    bool plain = !stored.startsWith(QLatin1Char('#'));
    if (plain) {
        for (const QChar c : stored) {
            const char16_t u = c.unicode();
            if (u == u'\\' || u == u'{' || u == u'}' || u == u'"' || u == u'~') {
                plain = false;
                break;
            }
        }
    }
    if (plain)
        return stored;
    QString s = stored.startsWith(QLatin1Char('#')) ? bib.ReplaceString(stored) : stored;
    // Braces only group: {\'{E}} and \'E are the same letter.
    s.remove(QLatin1Char('{'));
    s.remove(QLatin1Char('}'));
    return TexToText(s);
}

} // namespace lorvex::entrylist
