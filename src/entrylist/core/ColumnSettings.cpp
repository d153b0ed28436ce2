/*
 * Stores the list columns and field names of each bibliography in its own section of the settings
 * file and reads them back. ColumnSection picks the section and NumberedKey builds the item keys,
 * so reading and writing agree on both. Each list is a count followed by keys numbered from 1,
 * while the lists in memory start at 0. ReadColumnSettings falls back to the default columns when
 * none are stored.
 */
#include "entrylist/core/ColumnSettings.h"

#include "bibdata/FieldList.h"
#include "util/IniFile.h"

#include <QFileInfo>

#include <algorithm>

namespace lorvex::entrylist {

namespace {
// A damaged settings file must not make the list build millions of columns or fields.
constexpr int MaxStoredItems = 10000;
} // namespace

// Files with the same name in different folders share one section, because the folder is dropped.
QString ColumnSection(const QString &bibFileName)
{
    // Accept both separators so a name written on another system still finds its section.
    QString name = bibFileName;
    name.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return QFileInfo(name).fileName();
}

// The prefix stays outside arg(), so a percent sign in it would not be taken for a place marker.
QString NumberedKey(const QString &prefix, int number)
{
    return prefix + QStringLiteral("%1").arg(number, 2, 10, QLatin1Char('0'));
}

TListColumns ReadStoredColumns(const TIniFile &ini, const QString &section)
{
    TListColumns cols;
    // A missing or negative count leaves the loop without a pass, and the list stays empty.
    const int count = std::min(ini.ReadInteger(section, QStringLiteral("ColCount"), 0), MaxStoredItems);
    for (int i = 1; i <= count; ++i) {
        TListColumn col;
        col.Caption = ini.ReadString(section, NumberedKey(QStringLiteral("ColCaption"), i), QString());
        col.Width = ini.ReadInteger(section, NumberedKey(QStringLiteral("ColWidth"), i), NewColumnWidth);
        col.SortKind = ini.ReadInteger(section, NumberedKey(QStringLiteral("ColSort"), i), skText);
        cols.append(col);
    }
    return cols;
}

TColumnSettings ReadColumnSettings(const TIniFile &ini, const QString &bibFileName)
{
    const QString section = ColumnSection(bibFileName);
    TColumnSettings result;
    result.Columns = ReadStoredColumns(ini, section);
    if (result.Columns.isEmpty())
        result.Columns = DefaultColumns();
    const int count = std::min(ini.ReadInteger(section, QStringLiteral("FieldCount"), 0), MaxStoredItems);
    for (int i = 1; i <= count; ++i) {
        const QString name = ini.ReadString(section, NumberedKey(QStringLiteral("Field"), i), QString());
        // Empty names are skipped, so FieldNames can be shorter than the stored count.
        if (!name.isEmpty())
            result.FieldNames.append(TFieldList::Capitalize(name));
    }
    return result;
}

void WriteColumnSettings(TIniFile &ini, const QString &bibFileName, const TListColumns &columns,
                         const QStringList &fieldNames)
{
    if (bibFileName.isEmpty())
        return;
    const QString section = ColumnSection(bibFileName);
    // Without erasing, going from 8 columns to 5 would leave ColCaption06 to ColCaption08 behind.
    ini.EraseSection(section);
    ini.WriteInteger(section, QStringLiteral("ColCount"), int(columns.size()));
    for (int i = 0; i < columns.size(); ++i) {
        const TListColumn &col = columns.at(i);
        ini.WriteString(section, NumberedKey(QStringLiteral("ColCaption"), i + 1), col.Caption);
        ini.WriteInteger(section, NumberedKey(QStringLiteral("ColWidth"), i + 1), col.Width);
        ini.WriteInteger(section, NumberedKey(QStringLiteral("ColSort"), i + 1), col.SortKind);
    }
    ini.WriteInteger(section, QStringLiteral("FieldCount"), int(fieldNames.size()));
    for (int i = 0; i < fieldNames.size(); ++i)
        ini.WriteString(section, NumberedKey(QStringLiteral("Field"), i + 1), fieldNames.at(i));
}

} // namespace lorvex::entrylist
