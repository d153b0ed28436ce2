#include "bibdata/BibData.h"

#include "bibdata/TexText.h"
#include "bibdata/TextCompare.h"

TBibData::TBibData(const QString &ANote, bool ATexStyle) : FProgramNote(ANote), FTexStyle(ATexStyle) {}

TBibData::~TBibData() = default;

void TBibData::Clear()
{
    FAddLines.clear();
    FBibStrings.clear();
    FPreambles.clear();
    FItems.clear();
    Comments.clear();
    LoadErrors.clear();
    FKeyIndex.clear();
    FKeyIndexValid = false;
}

bool TBibData::NewFile(const QString &Filename)
{
    Clear();
    FBibFilename = Filename;
    FLoaded = true;
    FModified = false;
    FEncoding = TBibEncoding::Utf8;
    return true;
}

int TBibData::AddItem(std::unique_ptr<TBibItem> BibItem)
{
    const int pos = int(FItems.size());
    BibItem->FOwner = this;
    BibItem->Index = pos;
    if (FKeyIndexValid) {
        const QString folded = lorvex::FoldCase(BibItem->Key());
        if (!FKeyIndex.contains(folded))
            FKeyIndex.insert(folded, pos);
    }
    FItems.push_back(std::move(BibItem));
    FModified = true;
    return pos;
}

void TBibData::DeleteItem(int Index)
{
    if (Index >= 0)
        FItems.erase(FItems.begin() + Index);
    for (size_t i = 0; i < FItems.size(); ++i)
        FItems[i]->Index = int(i);
    FKeyIndexValid = false;
}

int TBibData::SelectedCount() const
{
    int n = 0;
    for (const auto &bi : FItems)
        n += bi->Selected ? 1 : 0;
    return n;
}

void TBibData::SelectAll(bool Select)
{
    for (const auto &bi : FItems)
        bi->Selected = Select;
}

QString TBibData::GetItemField(int Index, const QString &FieldId) const
{
    return ReadItem(Index)->GetField(FieldId);
}

void TBibData::SetItemField(int Index, const QString &FieldId, const QString &Contents)
{
    ReadItem(Index)->SetField(FieldId, Contents);
    FModified = true;
}

int TBibData::FindItem(const QString &FieldId, const QString &Contents) const
{
    QString lastCode;
    int lastN = -1;
    for (size_t i = 0; i < FItems.size(); ++i) {
        const QString v = FItems[i]->GetField(FieldId);
        const int n = int(qMin(v.size(), Contents.size()));
        if (n != lastN) {
            lastCode = SoundCode(Contents, n);
            lastN = n;
        }
        if (SoundCode(v, n) == lastCode)
            return int(i);
    }
    return -1;
}

bool TBibData::IsEntry(const QString &BibKey) const
{
    return FLoaded && FindKey(BibKey) >= 0;
}

void TBibData::RebuildKeyIndex() const
{
    FKeyIndex.clear();
    FKeyIndex.reserve(qsizetype(FItems.size()));
    for (size_t i = 0; i < FItems.size(); ++i) {
        const QString folded = lorvex::FoldCase(FItems[i]->Key());
        if (!FKeyIndex.contains(folded))
            FKeyIndex.insert(folded, int(i));
    }
    FKeyIndexValid = true;
}

int TBibData::FindKey(const QString &BibKey) const
{
    if (!FLoaded)
        return -1;
    if (!FKeyIndexValid)
        RebuildKeyIndex();
    return FKeyIndex.value(lorvex::FoldCase(BibKey), -1);
}

QString TBibData::GetKey(int Index) const
{
    return ReadItem(Index)->Key();
}

QString TBibData::GetEntryType(int Index) const
{
    return EntryTypeNames[size_t(ReadItem(Index)->EntryType)];
}
