#pragma once

#include "bibdata/BibTypes.h"

#include <QStringList>

// The names the user sees for the types of a set, in the order of the types (the field
// dialog lists them under "Used entry types:").
QStringList EntryTypeDisplayNames(TEntryTypes Types);
