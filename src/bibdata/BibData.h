#pragma once

#include "bibdata/BibItem.h"
#include "bibdata/BibTypes.h"

#include <QByteArray>
#include <QHash>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

// A string macro of the file ("@string{name = value}").
struct TBibString
{
    QString Name;
    TBibField Value;
};

// The text encoding a file was read with; a save writes the same one. The
// UTF-16 and UTF-32 forms are known by their byte order mark, which a save
// writes again.
enum class TBibEncoding
{
    Utf8,
    Windows1252,
    Utf16LE,
    Utf16BE,
    Utf32LE,
    Utf32BE
};

class QIODevice;

// One bibliography: entries in file order, macros, comments and foreign lines.
class TBibData
{
public:
    TBibData(const QString &ANote, bool ATexStyle);
    ~TBibData();
    TBibData(const TBibData &) = delete;
    TBibData &operator=(const TBibData &) = delete;

    const QString &BibFilename() const { return FBibFilename; }
    bool TexStyle() const { return FTexStyle; }
    bool Loaded() const { return FLoaded; }
    bool Modified() const { return FModified; }
    const QString &ProgramNote() const { return FProgramNote; }
    void SetProgramNote(const QString &ANote) { FProgramNote = ANote; }

    QStringList Comments;
    std::vector<TErrorRef> LoadErrors;
    TEntryTypes UsedEntryTypes = 0;

    // Lines outside any entry, macro or comment, kept to be written back.
    const QStringList &AddLines() const { return FAddLines; }
    const std::vector<TBibString> &BibStrings() const { return FBibStrings; }
    // "@preamble" blocks: the text between the block's braces (lines joined with
    // single blanks), written back as "@preamble{" text "}".
    const QStringList &Preambles() const { return FPreambles; }

    // --- in-memory operations
    void Clear();
    bool NewFile(const QString &Filename);
    int AddItem(std::unique_ptr<TBibItem> BibItem);
    void DeleteItem(int Index);
    // Exchanges the places of two entries and keeps their Index right (moving an entry in the file).
    void ExchangeItems(int Index1, int Index2)
    {
        std::swap(FItems[size_t(Index1)], FItems[size_t(Index2)]);
        FItems[size_t(Index1)]->Index = Index1;
        FItems[size_t(Index2)]->Index = Index2;
        FKeyIndexValid = false;
    }
    TBibItem *ReadItem(int Index) const { return FItems[size_t(Index)].get(); }
    int ItemCount() const { return int(FItems.size()); }
    int SelectedCount() const;
    void SelectAll(bool Select);
    QString GetItemField(int Index, const QString &FieldId) const;
    void SetItemField(int Index, const QString &FieldId, const QString &Contents);
    int FindItem(const QString &FieldId, const QString &Contents) const;
    bool IsEntry(const QString &BibKey) const;
    int FindKey(const QString &BibKey) const;
    QString GetKey(int Index) const;
    QString GetEntryType(int Index) const;

    // --- file operations
    // False when the file does not exist (nothing changed) or cannot be read (LastError says why).
    // A file the bibliography cannot hold without loss (NUL bytes, text that is no character
    // in its encoding) is refused: false, nothing loaded (Loaded false, so no save can
    // rewrite it), LoadRefused() true and LoadFindings() listing what was found.
    bool LoadFromFile(const QString &Filename);
    bool ReLoad();
    // Reads a buffer exactly as LoadFromFile reads a file's bytes; BibFilename stays as it is.
    bool LoadFromBytes(const QByteArray &data);
    // Writes safely (temporary file, then replace). False with LastError set on failure;
    // the old file then stays intact and Modified stays set.
    bool SaveToFile(const QString &Filename);
    bool SaveToFile();
    // The bytes SaveToFile would write (in the file's encoding and line ends).
    QByteArray SaveToBytes() const;
    QString LastError() const { return FLastError; }
    TBibEncoding Encoding() const { return FEncoding; }
    bool LoadRefused() const { return FLoadRefused; }
    const QStringList &LoadFindings() const { return FLoadFindings; }
    // What the user should hear once about the last load, though it lost nothing (a file
    // that looked like UTF-8 but was read as Windows-1252); empty when nothing.
    const QString &LoadWarning() const { return FLoadWarning; }
    // The line end a save writes: the one the loaded file used ("\n", "\r\n" or "\r"); "\n" for new files.
    const QByteArray &LineEnd() const { return FLineEnd; }

    void AssignMetaData(const TBibData &ABibData);
    // The macro a name stands for, looked up ignoring case; null when the file defines none.
    const TBibString *FindBibString(QStringView Name) const;
    // Defines a macro: a same-named one gets the new value, else it goes after the others.
    void SetBibString(const QString &Name, const TBibField &Value);
    // The macro names a stored value refers to: the name parts of a bare value or of a "#"
    // concatenation. Numbers and braced or quoted parts name no macro.
    static QStringList MacroNames(const QString &Contents);
    QString ReplaceString(const QString &Contents) const;
    void ProcessFields();
    void GetJabRefMeta(const QString &Id, QStringList &MetaList, bool New) const;
    void SetJabRefMeta(const QString &Id, const QStringList &MetaList);

    // --- keys and references
    QString GenerateKey(const TBibItem *bi, const QString &Default) const;
    QString GetArtRef(int Index) const;
    QString GetRef(int Index) const;
    QString GetRefText(int Index) const;
    int FindRef(const QString &Ref) const;

private:
    friend class TBibItem;
    friend class TBibReader;
    void KeyChanged(const TBibItem *Item, const QString &OldKey);
    void RebuildKeyIndex() const;
    bool Load(QIODevice *dev, QByteArrayView data);
    QString MeaningOf(QStringView expr, int depth) const;
    bool FitsEncoding(TBibEncoding enc) const;
    bool WriteTo(const std::function<bool(QByteArrayView)> &sink, TBibEncoding enc) const;

    QString FBibFilename;
    QString FProgramNote;
    QStringList FAddLines;
    std::vector<TBibString> FBibStrings;
    QStringList FPreambles;
    bool FTexStyle = false;
    bool FLoaded = false;
    bool FModified = false;
    TBibEncoding FEncoding = TBibEncoding::Utf8;
    QByteArray FLineEnd = QByteArrayLiteral("\n");
    QString FLastError;
    bool FLoadRefused = false;
    QStringList FLoadFindings;
    QString FLoadWarning;
    std::vector<std::unique_ptr<TBibItem>> FItems;

    // Case-folded key -> position of the first entry with that key. Rebuilt lazily
    // after any change of keys or positions.
    struct TKeySlot
    {
        int First; // position of the first entry with the key
        int Count; // how many entries carry it
    };
    mutable QHash<QString, TKeySlot> FKeyIndex;
    mutable bool FKeyIndexValid = false;
};
