#pragma once

#include "bibdata/BibData.h"

#include <initializer_list>
#include <memory>
#include <utility>

// A small bibliography built in memory: one entry per row of {key, type, {field, value}...}.
struct TTestEntry
{
    QString Key;
    TEntryType Type = etArticle;
    std::vector<std::pair<QString, QString>> Fields;
};

inline std::unique_ptr<TBibData> MakeBib(const std::vector<TTestEntry> &entries)
{
    auto bib = std::make_unique<TBibData>(QString(), true);
    for (const TTestEntry &e : entries) {
        auto item = std::make_unique<TBibItem>(e.Type, true);
        item->SetKey(e.Key);
        for (const auto &[name, value] : e.Fields)
            item->SetField(name, value);
        bib->AddItem(std::move(item));
    }
    return bib;
}

// Keys of the entries in the order of a row map.
inline QStringList KeysInOrder(const TBibData &bib, const std::vector<int> &index)
{
    QStringList keys;
    for (int e : index)
        keys.append(bib.GetKey(e));
    return keys;
}
