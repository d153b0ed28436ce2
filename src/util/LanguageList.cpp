/*
 * Turns lines of code and name into a list of languages and looks names up in it. Both file
 * loaders hand the whole file to Parse, whose Merge flag decides whether the list is rebuilt or
 * only renamed. A merge needs a list loaded before it, since it changes nothing in an empty one.
 */
#include "util/LanguageList.h"

#include "bibdata/TextCompare.h"

#include <QFile>

#include <algorithm>

void TLanguageList::Parse(const QByteArray &Data, bool Merge)
{
    if (!Merge)
        FLanguages.clear();
    const QString text = QString::fromUtf8(Data);
    for (QString line : text.split(QLatin1Char('\n'))) {
        line = lorvex::TrimCtl(line);
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        // The remark goes first so that an "=" inside it cannot count: "DE=Deutsch#x" is cut at
        // 10, then split at 2 into "de" and "Deutsch".
        const qsizetype hash = line.indexOf(QLatin1Char('#'));
        if (hash >= 0)
            line = line.left(hash);
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq <= 0)
            continue;
        const QString code = lorvex::TrimCtl(line.left(eq)).toLower();
        const QString name = lorvex::TrimCtl(line.mid(eq + 1));
        if (code.isEmpty() || name.isEmpty())
            continue;
        // A repeated code takes the later name but keeps its first position.
        auto it = std::find_if(FLanguages.begin(), FLanguages.end(),
                               [&](const TLanguage &l) { return l.Code == code; });
        if (it != FLanguages.end())
            it->Name = name;
        else if (!Merge)
            FLanguages.push_back({code, name});
    }
}

bool TLanguageList::LoadFromFile(const QString &FileName)
{
    QFile f(FileName);
    if (!f.open(QIODevice::ReadOnly)) {
        // A failed load empties the list, while a failed merge keeps it.
        FLanguages.clear();
        return false;
    }
    Parse(f.readAll(), false);
    return true;
}

bool TLanguageList::MergeFile(const QString &FileName)
{
    QFile f(FileName);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    Parse(f.readAll(), true);
    return true;
}

std::vector<TLanguageList::TLanguage> TLanguageList::Sorted() const
{
    std::vector<TLanguage> out = FLanguages;
    std::stable_sort(out.begin(), out.end(), [](const TLanguage &a, const TLanguage &b) {
        return lorvex::CompareText(a.Name, b.Name) < 0;
    });
    return out;
}

// Codes are stored in lower case and compared exactly here.
QString TLanguageList::NameOf(const QString &Code) const
{
    for (const TLanguage &l : FLanguages)
        if (l.Code == Code)
            return l.Name;
    return QString();
}

bool TLanguageList::Contains(const QString &Code) const
{
    // Relies on Parse never storing an empty name.
    return !NameOf(Code).isEmpty();
}
