/*
 * Lists display names for a set of entry types, testing each type in numeric order.
 */
#include "entrypages/core/EntryTypeNames.h"

QStringList EntryTypeDisplayNames(TEntryTypes Types)
{
    QStringList names;
    for (int t = 0; t < EntryTypeCount; ++t)
        if (hasEntryType(Types, TEntryType(t)))
            names.append(EntryTypeDisplayName(TEntryType(t)));
    return names;
}
