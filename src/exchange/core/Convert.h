#pragma once

#include "exchange/core/ConvertTemplate.h"

#include <QByteArray>
#include <QString>

#include <functional>

#include <vector>

class TBibData;
class TBibItem;

enum TConvertFormat : int
{
    cfHtml = 0,
    cfRtf = 1,
    cfCsv = 2
};
inline constexpr int ConvertFormatCount = 3;

// Which entries a conversion takes and how it writes them.
struct TConvertOptions
{
    // -1 all entries, -2 the marked ones, 0 or more only the entry at that index.
    int SelMode = -1;
    // Only entries whose year (up to its first ",") is Year.
    bool UseYear = false;
    int Year = 0;
    // Without section structure: only the item sections, no header, trailer or groups.
    bool OnlyEntries = false;
};

// "html", "rtf" or "csv".
QString FormatExtension(TConvertFormat Format);

// The sort key of an entry: per sort key the field's value as it means, right-aligned with
// blanks to the key's width, joined without separator.
QString EntrySortKey(const TBibItem &Item, const TSortFields &Keys, const TBibData *Owner);

// A year value read as a whole number up to its first ","; 0 when it is not a number.
int YearNumber(const QString &Value);

// Positions of the entries a conversion writes, in the order it writes them: sorted by sort
// key ignoring case; entries with equal keys keep their order in the bibliography. Entries
// whose key is blank are left out.
std::vector<int> TakenEntries(const TBibData &Bib, const TTemplate &Template, const TConvertOptions &Options);

// The converted document (CR LF line ends). Count is the number of entries written; when it is
// 0 the result is empty and nothing should be written.
QString ConvertEntries(const TBibData &Bib, const TTemplate &Template, const TConvertOptions &Options,
                       int &Count);

// The same document as UTF-8, encoded piece by piece (a large document never exists twice).
QByteArray ConvertEntriesUtf8(const TBibData &Bib, const TTemplate &Template, const TConvertOptions &Options,
                              int &Count);

// The proposed output file name: the bibliography's name without extension, "-", the
// template's name without extension, "." and the format's extension.
QString MakeOutputName(const QString &BibFileName, const QString &TemplateFileName, TConvertFormat Format);
