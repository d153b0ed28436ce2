#pragma once

#include "bibdata/FieldList.h"

#include <QStringList>

namespace lorvex::test {

// The list's names in order, "Name*" for a mandatory one, "Name" for an unmarked one.
inline QStringList described(const TFieldList &list)
{
    QStringList out;
    for (const auto &item : list.Items())
        out.append(item.Name + (item.Mandatory ? QStringLiteral("*") : QString()));
    return out;
}

} // namespace lorvex::test
