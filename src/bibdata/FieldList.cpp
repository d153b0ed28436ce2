/*
 * Builds and keeps the ordered list of field names for a choice of entry types. A constant table
 * holds two bit masks per type, mandatory and optional, and AppendMarkedFor turns them into list
 * items, looking up each name first so that types sharing a field don't add it twice. Look-ups go
 * through a hash from folded name to position, which is built on demand. Whatever changes FItems
 * must therefore either keep that hash in step, as Add and Clear do, or call Invalidate.
 */
#include "bibdata/FieldList.h"

#include "bibdata/TextCompare.h"

#include <array>
#include <initializer_list>
#include <utility>

namespace {

// Positions in StandardFields.
enum : int
{
    // The enumerators count up from 0 and must match the order of StandardFields name for name, as
    // they become bit numbers in the masks and are turned back into names by position.
    fAuthor,
    fTitle,
    fJournal,
    fVolume,
    fNumber,
    fPages,
    fHowpublished,
    fSeries,
    fEdition,
    fType,
    fYear,
    fMonth,
    fIsbn,
    fDoi,
    fUrl,
    fFile,
    fEditor,
    fPublisher,
    fSchool,
    fInstitution,
    fOrganization,
    fAddress,
    fBooktitle,
    fChapter,
    fNote,
    fAbstract,
    fKeywords,
    fOwner,
    // Position 28, the highest bit in use; a 32-bit mask has room for positions up to 31.
    fTimestamp
};

// Sets one bit per position: fAuthor (0), fTitle (1) and fYear (10) give 1 + 2 + 1024 = 1027.
// Being constexpr, it lets the whole table be built at compile time.
constexpr std::uint32_t bits(std::initializer_list<int> fields)
{
    std::uint32_t m = 0;
    for (int f : fields)
        m |= std::uint32_t(1) << f;
    return m;
}

struct TTypeFields
{
    std::uint32_t Mandatory;
    std::uint32_t Optional;
};

// Indexed by TEntryType.
constexpr std::array<TTypeFields, EntryTypeCount> kTypeFields{{
    // article
    {bits({fAuthor, fTitle, fJournal, fVolume, fPages, fYear, fDoi, fUrl, fOwner, fTimestamp}),
     bits({fNote, fAbstract, fKeywords})},
    // book
    {bits({fAuthor, fTitle, fYear, fIsbn, fPublisher, fOwner, fTimestamp}),
     bits({fSeries, fEdition, fEditor, fNote, fKeywords})},
    // booklet
    {bits({fAuthor, fTitle, fYear, fOwner, fTimestamp}), bits({fHowpublished, fNote, fKeywords})},
    // conference
    {bits({fAuthor, fTitle, fYear, fBooktitle, fOwner, fTimestamp}),
     bits({fSeries, fEditor, fPublisher, fOrganization, fNote, fKeywords})},
    // inbook
    {bits({fAuthor, fTitle, fYear, fPublisher, fChapter, fOwner, fTimestamp}),
     bits({fSeries, fEdition, fEditor, fNote, fKeywords})},
    // incollection
    {bits({fAuthor, fTitle, fYear, fPublisher, fBooktitle, fOwner, fTimestamp}),
     bits({fSeries, fEdition, fType, fEditor, fChapter, fNote, fKeywords})},
    // inproceedings
    {bits({fAuthor, fTitle, fYear, fBooktitle, fOwner, fTimestamp}),
     bits({fSeries, fEdition, fEditor, fPublisher, fOrganization, fNote, fKeywords})},
    // manual
    {bits({fAuthor, fTitle, fYear, fOwner, fTimestamp}), bits({fEdition, fOrganization, fNote, fKeywords})},
    // masterthesis
    {bits({fAuthor, fTitle, fYear, fSchool, fOwner, fTimestamp}), bits({fType, fAddress, fNote, fKeywords})},
    // misc
    {bits({fAuthor, fTitle, fHowpublished, fYear, fOwner, fTimestamp}), bits({fNote, fKeywords})},
    // phdthesis
    {bits({fAuthor, fTitle, fYear, fSchool, fOwner, fTimestamp}), bits({fType, fAddress, fNote, fKeywords})},
    // proceedings ("editor" is both; the mandatory pass comes first, so it counts as mandatory)
    {bits({fTitle, fYear, fEditor, fOwner, fTimestamp}),
     bits({fSeries, fEdition, fEditor, fPublisher, fOrganization, fNote, fKeywords})},
    // techreport
    {bits({fAuthor, fTitle, fYear, fInstitution, fOwner, fTimestamp}),
     bits({fNumber, fType, fAddress, fNote, fKeywords})},
    // unpublished
    {bits({fAuthor, fTitle, fYear, fNote, fOwner, fTimestamp}), bits({fMonth, fKeywords})},
}};

} // namespace

// Type is used as an index unchecked, so it must be one of the fourteen enumerators.
std::uint32_t TFieldList::MandatoryMask(TEntryType Type)
{
    return kTypeFields[size_t(Type)].Mandatory;
}

std::uint32_t TFieldList::OptionalMask(TEntryType Type)
{
    return kTypeFields[size_t(Type)].Optional;
}

QString TFieldList::Capitalize(const QString &Name)
{
    if (Name.isEmpty())
        return Name;
    const char16_t c = Name.at(0).unicode();
    // Only ASCII letters are changed: "doi" becomes "Doi", while an empty name or one starting
    // with "Ä" or a digit comes back as it was.
    if (c < u'a' || c > u'z')
        return Name;
    QString result = Name;
    result[0] = QChar(char16_t(c - u'a' + u'A'));
    return result;
}

// For each chosen type in type order and each of its mandatory (or optional)
// standard fields in standard order: marks a present name mandatory, or
// appends a missing one with the given mark.
void TFieldList::AppendMarkedFor(TEntryTypes EntryTypes, bool Mandatory)
{
    for (int t = 0; t < EntryTypeCount; ++t) {
        const auto type = TEntryType(t);
        if (!hasEntryType(EntryTypes, type))
            continue;
        const std::uint32_t mask = Mandatory ? MandatoryMask(type) : OptionalMask(type);
        for (int f = 0; f < StandardFieldCount; ++f) {
            if ((mask & (std::uint32_t(1) << f)) == 0)
                continue;
            // Finds names added earlier in this same run too. For article and book together, the
            // ten article fields take positions 0 to 9, and book then adds only "Isbn" and
            // "Publisher" at 10 and 11.
            const int pos = IndexOf(StandardFields[size_t(f)]);
            if (pos < 0)
                Add(Capitalize(StandardFields[size_t(f)]), Mandatory);
            else if (Mandatory)
                FItems[size_t(pos)].Mandatory = true;
        }
    }
}

// The mandatory pass must come first, since the optional pass skips names already present and
// leaves their marks alone. With article and unpublished chosen, "Note" is optional for one and
// mandatory for the other, and ends up mandatory.
void TFieldList::Create(TEntryTypes EntryTypes)
{
    Clear();
    AppendMarkedFor(EntryTypes, true);
    AppendMarkedFor(EntryTypes, false);
}

void TFieldList::SetMandatoryFields(TEntryTypes EntryTypes)
{
    // Marks left from an earlier choice of types go, but the names stay in the list. Marks are not
    // part of the index, so it remains valid.
    for (auto &item : FItems)
        item.Mandatory = false;
    AppendMarkedFor(EntryTypes, true);
}

void TFieldList::Assign(const QStringList &AList, TEntryTypes EntryTypes)
{
    Clear();
    Merge(AList);
    SetMandatoryFields(EntryTypes);
}

void TFieldList::Merge(const QStringList &AList)
{
    // Each name added is seen by the next look-up, so repeats within AList collapse as well: "doi"
    // followed by "DOI" leaves one "Doi".
    for (const QString &name : AList)
        if (IndexOf(name) < 0)
            Add(Capitalize(name), false);
}

int TFieldList::IndexOf(const QString &Name) const
{
    // The method is const but may rebuild the mutable index here, so even a look-up can write to
    // the object.
    if (!FIndexValid) {
        FIndex.clear();
        FIndex.reserve(qsizetype(FItems.size()));
        // Backwards, so that the first of equal names wins.
        for (size_t i = FItems.size(); i-- > 0;)
            FIndex.insert(lorvex::FoldCase(FItems[i].Name), int(i));
        FIndexValid = true;
    }
    return FIndex.value(lorvex::FoldCase(Name), -1);
}

// Doesn't look for an equal name, so duplicates are possible; callers that want none ask IndexOf
// first.
int TFieldList::Add(const QString &Name, bool Mandatory)
{
    const int pos = Count();
    FItems.push_back({Name, Mandatory});
    // Appending moves nothing, so a valid index only needs the new name when it is new.
    if (FIndexValid) {
        const QString folded = lorvex::FoldCase(Name);
        // An equal name further up keeps its entry, because IndexOf promises the first position.
        if (!FIndex.contains(folded))
            FIndex.insert(folded, pos);
    }
    return pos;
}

// Index must lie between 0 and Count() - 1; it isn't checked. Later names move up by one, which
// makes their stored positions stale.
void TFieldList::Delete(int Index)
{
    FItems.erase(FItems.begin() + Index);
    Invalidate();
}

void TFieldList::Exchange(int Index1, int Index2)
{
    std::swap(FItems[size_t(Index1)], FItems[size_t(Index2)]);
    Invalidate();
}

void TFieldList::Clear()
{
    FItems.clear();
    FIndex.clear();
    // An empty index is right for an empty list. Marking it valid lets the Add calls that follow
    // extend it name by name instead of forcing a rebuild.
    FIndexValid = true;
}

QStringList TFieldList::Names() const
{
    QStringList names;
    names.reserve(qsizetype(FItems.size()));
    for (const auto &item : FItems)
        names.append(item.Name);
    return names;
}

// Names are taken as they come, without capitalising or removing duplicates.
void TFieldList::SetItems(std::vector<TFieldListItem> Items)
{
    FItems = std::move(Items);
    Invalidate();
}

// Stricter than the look-ups: order, marks and letter case all count, so "Doi" and "DOI" make two
// lists differ. The state of the index plays no part.
bool TFieldList::operator==(const TFieldList &other) const
{
    if (FItems.size() != other.FItems.size())
        return false;
    for (size_t i = 0; i < FItems.size(); ++i)
        if (FItems[i].Name != other.FItems[i].Name || FItems[i].Mandatory != other.FItems[i].Mandatory)
            return false;
    return true;
}
