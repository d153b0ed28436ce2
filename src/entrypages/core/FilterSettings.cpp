#include "entrypages/core/FilterSettings.h"

#include "entrypages/core/Filter.h"
#include "util/IniFile.h"

#include <algorithm>

namespace {

QString ConditionKey(int i)
{
    return QStringLiteral("Filter%1").arg(i, 2, 10, QLatin1Char('0'));
}

// A number field of a stored condition: blanks around it ignored, 0 when it is not a number.
int StoredNumber(QStringView text)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return ok ? value : 0;
}

// Splits "negate,operator,mask,field"; false when the value has too few parts.
bool ParseCondition(const QString &value, TFilterItem &item)
{
    const qsizetype c1 = value.indexOf(QLatin1Char(','));
    const qsizetype c2 = c1 < 0 ? -1 : value.indexOf(QLatin1Char(','), c1 + 1);
    const qsizetype last = value.lastIndexOf(QLatin1Char(','));
    if (c2 < 0 || last <= c2)
        return false;
    const QStringView v(value);
    item.Negate = StoredNumber(v.mid(0, c1)) != 0;
    item.Operator = StoredNumber(v.mid(c1 + 1, c2 - c1 - 1)) == 0 ? foOr : foAnd;
    item.Mask = v.mid(c2 + 1, last - c2 - 1).toString();
    item.FieldName = v.mid(last + 1).toString();
    return true;
}

} // namespace

void ReadFilter(const TIniFile &ini, const QString &section, TFilter &filter)
{
    filter.EntryTypes =
        TEntryTypes(ini.ReadInteger(section, QStringLiteral("Types"), AllEntryTypes) & AllEntryTypes);
    // Every condition needs a key of its own, so a damaged count cannot make us loop for long.
    const int keys = int(ini.ReadSection(section).size());
    const int count = std::clamp(ini.ReadInteger(section, QStringLiteral("Count"), 0), 0, keys);
    for (int i = 0; i < count; ++i) {
        TFilterItem item;
        if (ParseCondition(ini.ReadString(section, ConditionKey(i), QString()), item) &&
            !item.FieldName.isEmpty())
            filter.Add(item);
    }
}

void WriteFilter(TIniFile &ini, const QString &section, const TFilter &filter)
{
    ini.EraseSection(section);
    ini.WriteInteger(section, QStringLiteral("Types"), filter.EntryTypes);
    ini.WriteInteger(section, QStringLiteral("Count"), filter.Count());
    for (int i = 0; i < filter.Count(); ++i) {
        const TFilterItem &item = filter.Item(i);
        const QString value = QString::number(item.Negate ? 1 : 0) + QLatin1Char(',') +
                              QString::number(int(item.Operator)) + QLatin1Char(',') + item.Mask +
                              QLatin1Char(',') + item.FieldName;
        ini.WriteString(section, ConditionKey(i), value);
    }
}
