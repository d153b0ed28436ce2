#pragma once

#include <QString>
#include <QStringList>

#include <array>
#include <vector>

class TBibData;
class TBibItem;

// One sort key of a template: the field and the width its value is right-aligned to.
struct TSortField
{
    QString Desc;
    int Len = 0;
};
using TSortFields = std::vector<TSortField>;

// One pair of a replacement list: every String1 in a field value becomes String2.
struct TDoubleString
{
    // Longer words are cut to this many characters.
    static constexpr int MaxWord = 79;

    TDoubleString() = default;
    TDoubleString(const QString &A, const QString &B) : String1(CutWord(A)), String2(CutWord(B)) {}

    QString String1;
    QString String2;
    int Index = 0;

    static QString CutWord(const QString &Word);
};
// The pairs of a replacement list in file order; they are applied in this order.
using TReplList = std::vector<TDoubleString>;

enum TTemplateSection : int
{
    tsHeader = 0,
    tsBeginGroup = 1,
    tsItem = 2,
    tsEndGroup = 3,
    tsTrailer = 4
};
inline constexpr int TemplateSectionCount = 5;

// A conversion template: the text before, around and after the converted entries, the sort
// keys, and the replacement pairs applied to every value written.
//
// In an item or group line, "$name(prefix,suffix)" stands for the entry's field "name":
// prefix + value + suffix, or nothing when the entry lacks the field. Prefix and suffix are
// plain text or text in single quotes (where "," and ")" may appear and '' stands for one
// quote). The prefix "#" alone wraps the value into lines of at most 80 characters.
class TTemplate
{
public:
    std::array<QStringList, TemplateSectionCount> Sections;
    TSortFields SortFields;
    bool Loaded = false;
    TReplList ReplList;

    int SortCount() const { return int(SortFields.size()); }

    // Empties the sections and the sort keys; the replacement pairs stay.
    void Clear();
    // Reads a template file. A missing file (or an empty name) gives false and leaves the
    // current contents as they are, as does a file that cannot be read (LastError says why).
    bool Load(const QString &Filename);
    // Clear, then read the template from Text.
    void LoadFromText(const QString &Text);
    const QString &LastError() const { return FLastError; }

    // Appends the lines of a section unchanged, each ended by CR LF.
    void WriteSection(QString &Out, int Section) const;
    // Appends the section expanded for one entry, then one empty line. Values are taken as
    // they mean (Owner resolves bare values and macros; may be null).
    void WriteSection(QString &Out, int Section, const TBibItem &Item, const TBibData *Owner) const;

private:
    void ReadSortLine(const QString &Line);

    QString FLastError;
};

// Expands the sections of one template for many entries; prepared once per conversion so
// the replacement pairs are indexed only once. The template must outlive it, unchanged.
class TTemplateExpander
{
public:
    explicit TTemplateExpander(const TTemplate &ATemplate);

    void WriteSection(QString &Out, int Section, const TBibItem &Item, const TBibData *Owner) const;
    // One template line expanded for an entry, appended to Out (without a line end).
    void ExpandLine(QString &Out, const QString &Line, const TBibItem &Item, const TBibData *Owner) const;
    // A field value after the replacement pairs, applied in list order.
    QString Replaced(const QString &Value) const;

private:
    // Letters and pairs of neighbouring letters are hashed into a set of 4096 bits; a pair
    // whose first or last one or two letters are not in a value's set cannot match it and is skipped
    // without a search. Most values hold no letter that starts any pair and skip them all.
    using TGramSet = std::array<quint64, 64>;
    static unsigned Gram(char16_t a, char16_t b);
    static void FillGrams(QStringView Value, TGramSet &Set);

    const TTemplate &FTemplate;
    // Per pair: the grams of String1's first and of its last one or two letters.
    std::vector<std::pair<unsigned, unsigned>> FKeys;
    TGramSet FStarts{}; // the first grams of all pairs
};

// The value of a field as it means: the storage mark of a bare value dropped, macro
// references and "#" concatenations resolved through Owner's macros.
QString MeantValue(const TBibData *Owner, const QString &Stored);

// The wrapped form of a value: blanks folded, cut into pieces of at most 80 characters at
// blanks (a longer word is broken at 80); every piece but the last gets Suffix, a line end and
// Indent blanks.
QString WrapValue(const QString &Value, const QString &Suffix, int Indent);

// Replacement list files: one pair a line, "word1|word2".
// Missing file: false and List untouched. Otherwise the list is replaced by the file's pairs;
// a read failure gives false with Error set and List untouched.
bool LoadReplacements(const QString &FileName, TReplList &List, QString *Error = nullptr);
// Writes the pairs in list order (UTF-8, CR LF), replacing the file safely.
bool SaveReplacements(const QString &FileName, const TReplList &List, QString *Error = nullptr);
// Pairs of a list file's text.
TReplList ParseReplacements(const QString &Text);
