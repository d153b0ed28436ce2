/*
 * Holds one entry's fields in the order they were added and finds them by a linear search that
 * ignores case. GetField, SetField, InitField and NewKeywords all rest on FieldIndex, so they
 * agree on which field a name means. Copies go through SetField, which stores no empty values. A
 * key change passes through SetKey to reach the owning TBibData; an entry without an owner just
 * stores it.
 */
#include "bibdata/BibItem.h"

#include <utility>

#include "bibdata/BibData.h"
#include "bibdata/TexText.h"
#include "bibdata/TextCompare.h"

#include <algorithm>

TBibItem::TBibItem(TEntryType AEntryType, bool Style) : EntryType(AEntryType), TexStyle(Style) {}

std::unique_ptr<TBibItem> TBibItem::CreateFrom(const TBibItem &ABibItem, int ATag)
{
    auto bi = std::make_unique<TBibItem>(ABibItem.EntryType, ABibItem.TexStyle);
    bi->ForeignTypeName = ABibItem.ForeignTypeName;
    bi->Trailer = ABibItem.Trailer;
    // The copy has no owner yet, so there is no key index to update.
    bi->FKey = ABibItem.FKey;
    bi->Tag = ATag;
    bi->Fields.reserve(ABibItem.Fields.size());
    // SetField ignores empty contents, so a field that InitField left empty is missing from the
    // copy.
    for (const TBibFieldEntry &f : ABibItem.Fields)
        bi->SetField(f.Name, f.Value.Contents());
    return bi;
}

void TBibItem::SetKey(const QString &AKey)
{
    // The new key is stored before the owner is told, so the old one has to be handed over
    // separately.
    const QString oldKey = std::exchange(FKey, AKey);
    if (FOwner)
        FOwner->KeyChanged(this, oldKey);
}

QString TBibItem::WrittenTypeName() const
{
    // A foreign name is ignored, not erased, while EntryType differs from the type it stands for;
    // setting the type back brings it into use again.
    if (!ForeignTypeName.isEmpty() && EntryTypeForName(ForeignTypeName) == EntryType)
        return ForeignTypeName;
    return EntryTypeNames[size_t(EntryType)];
}

void TBibItem::Clear()
{
    Fields.clear();
}

void TBibItem::Assign(const TBibItem &ABibItem)
{
    // Without this check, Clear() would drop the very fields that are to be copied.
    if (&ABibItem == this)
        return;
    Clear();
    EntryType = ABibItem.EntryType;
    ForeignTypeName = ABibItem.ForeignTypeName;
    Trailer = ABibItem.Trailer;
    // FOwner is not copied: the entry stays with its own list, which learns of the key here.
    // Index, unlike in CreateFrom, is taken from the source.
    SetKey(ABibItem.FKey);
    Index = ABibItem.Index;
    Tag = ABibItem.Tag;
    Selected = ABibItem.Selected;
    TexStyle = ABibItem.TexStyle;
    Fields.reserve(ABibItem.Fields.size());
    for (const TBibFieldEntry &f : ABibItem.Fields)
        SetField(f.Name, f.Value.Contents());
}

int TBibItem::FieldIndex(const QString &FieldId) const
{
    for (size_t i = 0; i < Fields.size(); ++i) {
        const QString &name = Fields[i].Name;
        // Names differing in length cannot be equal ignoring case; this keeps
        // the common miss cheap when a file's entries have many fields.
        if (name.size() == FieldId.size() && lorvex::SameText(name, FieldId))
            return int(i);
    }
    return -1;
}

QString TBibItem::GetField(const QString &FieldId) const
{
    // An absent field and an empty one both give an empty string; FieldIndex tells them apart.
    const int i = FieldIndex(FieldId);
    // Stored values are normalised, so they are already trimmed.
    return i < 0 ? QString() : Fields[size_t(i)].Value.Contents();
}

void TBibItem::InitField(const QString &FieldId)
{
    if (FieldIndex(FieldId) < 0)
        Fields.push_back({FieldId, TBibField()});
}

void TBibItem::SetField(const QString &FieldId, const QString &Contents)
{
    const int i = FieldIndex(FieldId);
    if (Contents.isEmpty()) {
        // Later fields move down by one, so positions obtained earlier from FieldIndex no longer
        // hold.
        if (i >= 0)
            Fields.erase(Fields.begin() + i);
        return;
    }
    if (i >= 0)
        Fields[size_t(i)].Value.SetContents(Contents);
    else
        Fields.push_back({FieldId, TBibField(Contents)});
}

namespace {

// A sorted list that ignores duplicates, both judged by the program's one
// case-insensitive, locale-aware order.
void addSorted(QStringList &list, const QString &s)
{
    auto it = std::lower_bound(list.begin(), list.end(), s, [](const QString &a, const QString &b) {
        return lorvex::CompareText(a, b) < 0;
    });
    // The spelling already listed wins: adding "Physics" after "physics" changes nothing.
    if (it != list.end() && lorvex::CompareText(*it, s) == 0)
        return;
    list.insert(it, s);
}

} // namespace

// Returns the position of the keywords field if it had to be created, otherwise -1. An entry with
// three fields and no keywords gets the new one at 3, and 3 is returned.
int TBibItem::NewKeywords(bool Replace, const QString &CommaString)
{
    static const QString kKeywords = QStringLiteral("keywords");
    int result = -1;
    int pos = FieldIndex(kKeywords);
    if (pos < 0) {
        Fields.push_back({kKeywords, TBibField()});
        pos = int(Fields.size()) - 1;
        result = pos;
    }
    QStringList list;
    if (!Replace) {
        for (const QString &s : ReadCommaText(Fields[size_t(pos)].Value.Contents()))
            addSorted(list, s);
    }
    for (const QString &piece : CommaString.split(QLatin1Char(',')))
        addSorted(list, piece);
    // Set directly, not through SetField, so the field stays in place and the returned position
    // remains valid. Adding "c,a" to a stored "b" writes the list a, b, c.
    Fields[size_t(pos)].Value.SetContents(WriteCommaText(list));
    return result;
}
