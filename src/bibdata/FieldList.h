#pragma once

#include "bibdata/BibTypes.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

// One name of a field list and whether entries of the chosen types must have it.
struct TFieldListItem
{
    QString Name;
    bool Mandatory = false;
};

// The ordered field names the entry editor offers, each with a mandatory mark.
// Look-ups by name ignore letter case; the list never sorts itself.
class TFieldList
{
public:
    TFieldList() = default;
    // The default list for these types: all mandatory names, then all optional ones.
    explicit TFieldList(TEntryTypes EntryTypes) { Create(EntryTypes); }

    // Replaces the contents by the default list for these types.
    void Create(TEntryTypes EntryTypes);
    // Clears every mark, then marks the mandatory names of these types,
    // appending the ones the list lacks.
    void SetMandatoryFields(TEntryTypes EntryTypes);
    // The names of AList (first occurrence each, capitalised, unmarked), then the marks of EntryTypes.
    void Assign(const QStringList &AList, TEntryTypes EntryTypes);
    // Appends the names of AList the list does not hold yet (capitalised, unmarked).
    void Merge(const QStringList &AList);

    // --- plain list operations
    int Count() const { return int(FItems.size()); }
    bool IsEmpty() const { return FItems.empty(); }
    const QString &Name(int Index) const { return FItems[size_t(Index)].Name; }
    bool Mandatory(int Index) const { return FItems[size_t(Index)].Mandatory; }
    void SetMandatory(int Index, bool Mandatory) { FItems[size_t(Index)].Mandatory = Mandatory; }
    const std::vector<TFieldListItem> &Items() const { return FItems; }
    // Position of the first name equal to Name ignoring case; -1 when none.
    int IndexOf(const QString &Name) const;
    bool Contains(const QString &Name) const { return IndexOf(Name) >= 0; }
    // Appends the name exactly as given (names typed by the user keep their case).
    int Add(const QString &Name, bool Mandatory = false);
    void Delete(int Index);
    void Exchange(int Index1, int Index2);
    void Clear();
    // The names in order, without marks (the stored form).
    QStringList Names() const;
    // Replaces the whole list, names and marks as given.
    void SetItems(std::vector<TFieldListItem> Items);

    bool operator==(const TFieldList &other) const;

    // The name with its first character made upper case when it is "a" to "z".
    static QString Capitalize(const QString &Name);
    // The standard fields each type requires or offers, one bit per position in StandardFields.
    static std::uint32_t MandatoryMask(TEntryType Type);
    static std::uint32_t OptionalMask(TEntryType Type);

private:
    void AppendMarkedFor(TEntryTypes EntryTypes, bool Mandatory);
    void Invalidate() { FIndexValid = false; }

    std::vector<TFieldListItem> FItems;
    // Case-folded name -> first position; rebuilt lazily after changes that move names.
    mutable QHash<QString, int> FIndex;
    mutable bool FIndexValid = false;
};
