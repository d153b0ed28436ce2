#pragma once

#include <QString>

class TBibData;

namespace lorvex::entrylist {

// What a stored field value means, as the list shows and sorts it: a bare value without its
// storage marker, a macro or a concatenation joined through the file's macros, TeX letters as
// the letters they stand for and grouping braces dropped ("#1986" gives 1986,
// "{\'{E}}douard" gives Édouard). The stored value is not touched.
QString DisplayValue(const TBibData &bib, const QString &stored);

} // namespace lorvex::entrylist
