#pragma once

// A small bibliography and journal list shared by the entry-page logic tests.

#include "bibdata/BibData.h"
#include "bibdata/BibItem.h"
#include "bibdata/JournalList.h"

#include <memory>
#include <utility>
#include <vector>

namespace entrycore_test {

using TFieldValues = std::vector<std::pair<const char *, const char *>>;

inline std::unique_ptr<TBibItem> makeItem(TEntryType type, const char *key, const TFieldValues &fields,
                                          int tag = -1)
{
    auto item = std::make_unique<TBibItem>(type, false);
    item->SetKey(QString::fromUtf8(key));
    item->Tag = tag;
    for (const auto &[name, value] : fields)
        item->SetField(QString::fromUtf8(name), QString::fromUtf8(value));
    return item;
}

// Journals: 0 Physical Review B (PRB), 1 Applied Physics Letters (APL), 2 Nature (NAT).
inline void fillJournals(TJournalList &list)
{
    auto add = [&list](const char *l, const char *s, const char *abbrev) {
        TJournalItem j;
        j.Long = QString::fromUtf8(l);
        j.Short = QString::fromUtf8(s);
        j.Abbrev = QString::fromUtf8(abbrev);
        list.Add(j);
    };
    add("Physical Review B", "Phys. Rev. B", "PRB");
    add("Applied Physics Letters", "Appl. Phys. Lett.", "APL");
    add("Nature", "Nature", "NAT");
}

// A started bibliography with the macro PRB = "Phys.\ Rev. B" (TeX control space
// in the value) and entries added by the tests.
class TCoreFixture
{
public:
    TCoreFixture() : Bib(QString(), false)
    {
        Bib.LoadFromBytes(QByteArrayLiteral("@string{PRB = {Phys.\\ Rev. B}}\r\n"));
        fillJournals(Journals);
    }

    TBibItem &Add(std::unique_ptr<TBibItem> item)
    {
        const int pos = Bib.AddItem(std::move(item));
        return *Bib.ReadItem(pos);
    }

    TBibData Bib;
    TJournalList Journals;
};

} // namespace entrycore_test
