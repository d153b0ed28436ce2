#pragma once

#include "bibdata/BibField.h"
#include "bibdata/BibTypes.h"

#include <memory>
#include <vector>

class TBibData;

// One named field of an entry; the name keeps the case it was first given in.
struct TBibFieldEntry
{
    QString Name;
    TBibField Value;
};

// One bibliography entry.
class TBibItem
{
public:
    TBibItem(TEntryType AEntryType, bool Style);
    // A copy for another list: fields copied through SetField, Index -1, Tag ATag, not selected.
    static std::unique_ptr<TBibItem> CreateFrom(const TBibItem &ABibItem, int ATag);

    TEntryType EntryType = etArticle;
    // The type name as the file wrote it when it is not the BibTeX name of
    // EntryType (say "online" or "masterthesis"); empty otherwise. Written back
    // while EntryType stays the type that name stands for.
    QString ForeignTypeName;
    int Index = -1;
    int Tag = -1;
    bool Selected = false;
    bool TexStyle = false;
    std::vector<TBibFieldEntry> Fields;
    // Text that followed the entry's closing brace on its line ("% checked"),
    // written back there.
    QString Trailer;

    // The key, exactly as read or set. Setting it keeps the owner's key index right.
    const QString &Key() const { return FKey; }
    void SetKey(const QString &AKey);

    // The BibTeX name to write after "@": the foreign name while the type is unchanged.
    QString WrittenTypeName() const;

    void Clear();
    void Assign(const TBibItem &ABibItem);

    // Position of the first field with that name (case ignored), -1 when none.
    int FieldIndex(const QString &FieldId) const;
    QString GetField(const QString &FieldId) const;
    void InitField(const QString &FieldId);
    void SetField(const QString &FieldId, const QString &Contents);

    int NewKeywords(bool Replace, const QString &CommaString);
    int ReplaceKeywords(const QString &CommaString) { return NewKeywords(true, CommaString); }
    int AddKeywords(const QString &CommaString) { return NewKeywords(false, CommaString); }

    QString GetJournal() const { return GetField(QStringLiteral("journal")); }
    QString GetTitle() const { return GetField(QStringLiteral("title")); }

    // Author-name texts.
    QString FirstName(const QString &FieldId) const;
    QString LongNames(const QString &FieldId) const;
    QString ShortAuthor() const;
    QString GetInfo() const;

private:
    friend class TBibData;
    friend class TBibReader;
    QString FKey;
    TBibData *FOwner = nullptr;
};
