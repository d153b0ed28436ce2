#pragma once

// A small bibliography for the filter and step tests: macros, bare values, non-ASCII letters and
// entries of several types.

#include "bibdata/BibData.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <memory>
#include <vector>

namespace lorvex::test {

inline const char *const FilterBib = "@string{jgg = \"J. Geophysical Research\"}\n"
                                     "@article{a1, author = {Smith, John}, title = {\xC3\x9C"
                                     "ber "
                                     "\xC3\x84nderungen}, journal = jgg, year = 1999}\n"
                                     "@article{a2, author = {SMITH, Anna and Jones, Bob}, title = {Deep sea},"
                                     " journal = {Nature}, year = {2005}}\n"
                                     "@book{b1, author = {M\xC3\xBCller, Hans}, title = {\xC3\x89TUDES},"
                                     " year = 2010, publisher = {Springer}}\n"
                                     "@inproceedings{c1, author = {Jones, Bob}, title = {Smithing},"
                                     " year = {1987}}\n"
                                     "@misc{m1, title = {#hash notes}}\n";

inline std::unique_ptr<TBibData> LoadBib(const char *text)
{
    auto bib = std::make_unique<TBibData>(QString(), true);
    EXPECT_TRUE(bib->LoadFromBytes(QByteArray(text)));
    return bib;
}

// Keys of the entries at the given positions, for readable expectations.
inline QStringList KeysOf(const TBibData &bib, const std::vector<int> &positions)
{
    QStringList keys;
    for (const int i : positions)
        keys << bib.GetKey(i);
    return keys;
}

} // namespace lorvex::test
