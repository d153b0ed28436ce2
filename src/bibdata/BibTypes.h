#pragma once

#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>

// The fourteen BibTeX entry types. The ordinal indexes the name tables and is
// the bit number inside TEntryTypes.
enum TEntryType : int
{
    etArticle,
    etBook,
    etBooklet,
    etConference,
    etInBook,
    etInCollection,
    etInProceedings,
    etManual,
    etMasterThesis,
    etMisc,
    etPhdThesis,
    etProceedings,
    etTechReport,
    etUnpublished
};

inline constexpr int EntryTypeCount = 14;

// A set of entry types as a 16-bit mask; AllEntryTypes stands for every type.
using TEntryTypes = std::uint16_t;
inline constexpr TEntryTypes AllEntryTypes = 0x3FFF;

inline constexpr TEntryTypes entryTypeBit(TEntryType t)
{
    return TEntryTypes(1u << int(t));
}
inline constexpr bool hasEntryType(TEntryTypes set, TEntryType t)
{
    return (set & entryTypeBit(t)) != 0;
}

// Lower-case BibTeX names as written after "@".
extern const std::array<QString, EntryTypeCount> EntryTypeNames;
// Short names: key prefixes and PDF sub-folder names.
extern const std::array<QString, EntryTypeCount> EntryTypeShortNames;

// The 29 standard field names in their fixed order.
inline constexpr int StandardFieldCount = 29;
extern const std::array<QString, StandardFieldCount> StandardFields;

// The BibTeX name with its first letter in upper case ("Article"), as shown to the user.
QString EntryTypeDisplayName(TEntryType t);

// The type whose BibTeX name equals `name` ignoring case; `ok` tells whether one did.
TEntryType EntryTypeFromName(const QString &name, bool *ok = nullptr);

// How the reader takes the type name of an entry ("article", "Online", "masterthesis"):
// one of the fourteen names, one of their other spellings, or a biblatex type, each
// mapped to the nearest of the fourteen; any other name gives etMisc. `canonical`
// tells whether `name` is the type's own BibTeX name (case ignored), so that nothing
// but that name needs keeping to write the entry back as it was read.
TEntryType EntryTypeForName(QStringView name, bool *canonical = nullptr);

enum TLoadError
{
    leNone,
    leDuplicate
};

// One problem found while loading: Index2 repeats the key of Index1.
struct TErrorRef
{
    TLoadError Error = leNone;
    int Index1 = -1;
    int Index2 = -1;

    TErrorRef() = default;
    TErrorRef(TLoadError AError, int AIndex1, int AIndex2) : Error(AError), Index1(AIndex1), Index2(AIndex2)
    {
    }
};
