#pragma once

#include "entrylist/core/ListColumn.h"

class TIniFile;

// The per-bibliography section of the settings file: list columns and the stored field list.
namespace lorvex::entrylist {

// Section of a bibliography file: its name with extension, without folder.
QString ColumnSection(const QString &bibFileName);

// "ColCaption" + 7 -> "ColCaption07"; at least two digits.
QString NumberedKey(const QString &prefix, int number);

// The stored columns of a section; an empty list when "ColCount" is missing or not above 0.
TListColumns ReadStoredColumns(const TIniFile &ini, const QString &section);

struct TColumnSettings
{
    TListColumns Columns;   // columns after "Nr."; the default columns when none are stored
    QStringList FieldNames; // non-empty stored field names, a first letter a-z made upper case
};

TColumnSettings ReadColumnSettings(const TIniFile &ini, const QString &bibFileName);

// Erases the file's section and writes it anew; nothing for an empty file name.
void WriteColumnSettings(TIniFile &ini, const QString &bibFileName, const TListColumns &columns,
                         const QStringList &fieldNames);

} // namespace lorvex::entrylist
