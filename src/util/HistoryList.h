#pragma once

#include <QString>
#include <QStringList>

class TIniFile;

// The recently used files: at most MaxCount paths, most recent first, compared
// ignoring case.
class THistoryList
{
public:
    explicit THistoryList(int MaxCount = 15) : FMaxCount(MaxCount) {}

    const QStringList &Items() const { return FItems; }
    int Count() const { return int(FItems.size()); }
    bool IsEmpty() const { return FItems.isEmpty(); }
    int MaxCount() const { return FMaxCount; }

    // Puts Path in front; an entry equal to it (ignoring case) moves there instead of
    // being repeated, and the oldest falls off a full list.
    void Add(const QString &Path);
    // Removes every entry equal to Path ignoring case.
    void Remove(const QString &Path);
    void Clear() { FItems.clear(); }
    int IndexOf(const QString &Path) const;

    // Keys "History0".."History14" of Section; a stored "?" stands for a single blank,
    // empty keys are skipped.
    void ReadFromIni(const TIniFile &Ini, const QString &Section);
    // Erases Section first, then writes the entries as read above.
    void WriteToIni(TIniFile &Ini, const QString &Section) const;

    // The menu caption of item Index (0 based): the number Index + 1 in hexadecimal,
    // a blank and the path.
    static QString Caption(int Index, const QString &Path);

private:
    int FMaxCount;
    QStringList FItems;
};
