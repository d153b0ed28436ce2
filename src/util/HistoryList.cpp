/*
 * Keeps a short list of paths with the latest first and stores it in a settings section under
 * numbered keys, where a lower number means more recent.
 */
#include "util/HistoryList.h"

#include "bibdata/TextCompare.h"
#include "util/IniFile.h"

int THistoryList::IndexOf(const QString &Path) const
{
    for (int i = 0; i < FItems.size(); ++i)
        if (lorvex::SameText(FItems.at(i), Path))
            return i;
    return -1;
}

void THistoryList::Add(const QString &Path)
{
    // Removing first is what makes a known path move to the front, and it takes the spelling given
    // now.
    Remove(Path);
    FItems.prepend(Path);
    while (FItems.size() > FMaxCount)
        FItems.removeLast();
}

void THistoryList::Remove(const QString &Path)
{
    // Runs from the end, so removing an item does not shift those still to be checked.
    for (int i = int(FItems.size()) - 1; i >= 0; --i)
        if (lorvex::SameText(FItems.at(i), Path))
            FItems.removeAt(i);
}

void THistoryList::ReadFromIni(const TIniFile &Ini, const QString &Section)
{
    FItems.clear();
    for (int i = 0; i < FMaxCount; ++i) {
        QString v = Ini.ReadString(Section, QStringLiteral("History%1").arg(i), QString());
        // A gap does not end the reading; later entries close up, and the next write numbers them
        // from 0 again.
        if (v.isEmpty())
            continue;
        if (v == QLatin1String("?"))
            v = QStringLiteral(" ");
        if (IndexOf(v) < 0)
            FItems.append(v);
    }
}

void THistoryList::WriteToIni(TIniFile &Ini, const QString &Section) const
{
    // Without this, keys of a longer earlier list would remain and be read back.
    Ini.EraseSection(Section);
    for (int i = 0; i < FItems.size(); ++i) {
        const QString &v = FItems.at(i);
        // TIniFile trims values, so a single blank would come back empty and be skipped; "?" takes
        // its place.
        Ini.WriteString(Section, QStringLiteral("History%1").arg(i),
                        v == QLatin1String(" ") ? QStringLiteral("?") : v);
    }
}

QString THistoryList::Caption(int Index, const QString &Path)
{
    // Index 0 gives "1", index 9 gives "A" and index 14 gives "F", so the default 15 entries need
    // one digit each.
    return QString::number(Index + 1, 16).toUpper() + QLatin1Char(' ') + Path;
}
