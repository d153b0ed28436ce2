/*
 * Keeps one bibliography in memory: entries in file order, macros, preambles and comments. Each
 * entry stores its own position, so code that adds, removes or moves entries has to keep those
 * numbers in step with FItems. Key look-up runs through a case-folded hash built on first use; an
 * edit either patches it or marks it invalid, and the next look-up rebuilds it. Stored text with a
 * single leading "#" is an expression, which ReplaceString splits and resolves against
 * FBibStrings, and ProcessFields uses that to turn field values into plain text. Selector lists
 * live inside Comments and are parsed or rewritten on request.
 */
#include "bibdata/BibData.h"

#include "bibdata/TexText.h"
#include "bibdata/TextCompare.h"

#include <algorithm>

TBibData::TBibData(const QString &ANote, bool ATexStyle) : FProgramNote(ANote), FTexStyle(ATexStyle) {}

TBibData::~TBibData() = default;

// Destroys the entries, so pointers obtained from ReadItem dangle afterwards. File name, loaded
// and modified flags, encoding and line end keep their values; NewFile sets those itself.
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

// Touches no file on disk. FLoaded has to become true here, because FindKey and IsEntry find
// nothing while it is false, even when entries have been added.
bool TBibData::NewFile(const QString &Filename)
{
    Clear();
    FBibFilename = Filename;
    FLoaded = true;
    FModified = false;
    FEncoding = TBibEncoding::Utf8;
    FLineEnd = QByteArrayLiteral("\n");
    return true;
}

// Takes ownership of a non-null entry and returns its position, which is the old entry count.
int TBibData::AddItem(std::unique_ptr<TBibItem> BibItem)
{
    const int pos = int(FItems.size());
    BibItem->FOwner = this;
    BibItem->Index = pos;
    // A valid index is patched rather than dropped. The new entry goes last, so for a key already
    // present only Count grows and First stays right.
    if (FKeyIndexValid) {
        const auto it = FKeyIndex.find(lorvex::FoldCase(BibItem->Key()));
        if (it != FKeyIndex.end())
            ++it->Count;
        else
            FKeyIndex.insert(lorvex::FoldCase(BibItem->Key()), {pos, 1});
    }
    FItems.push_back(std::move(BibItem));
    FModified = true;
    return pos;
}

// A negative index removes nothing; one past the end is not checked and must not be passed. The
// entry itself is destroyed.
void TBibData::DeleteItem(int Index)
{
    if (Index >= 0)
        FItems.erase(FItems.begin() + Index);
    for (size_t i = 0; i < FItems.size(); ++i)
        FItems[i]->Index = int(i);
    // Entries behind the removed one have moved down, so the positions held in the slots no longer
    // hold.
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

// Compares sound codes over the shorter of the two lengths, so a longer field can match on its
// beginning: "Smith" against "Smithson" compares 5 characters of each. The first match in file
// order wins, and -1 means none.
int TBibData::FindItem(const QString &FieldId, const QString &Contents) const
{
    QString lastCode;
    int lastN = -1;
    for (size_t i = 0; i < FItems.size(); ++i) {
        const QString v = FItems[i]->GetField(FieldId);
        const int n = int(qMin(v.size(), Contents.size()));
        // The code of Contents depends only on n, so it is computed again only when n differs from
        // the previous entry's.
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

// Callable from const look-ups because the index is mutable. Walking in file order makes the first
// holder of a key its First: keys A, b, a give one slot with First 0 and Count 2 and another with
// First 1 and Count 1.
void TBibData::RebuildKeyIndex() const
{
    FKeyIndex.clear();
    FKeyIndex.reserve(qsizetype(FItems.size()));
    for (size_t i = 0; i < FItems.size(); ++i) {
        const auto it = FKeyIndex.find(lorvex::FoldCase(FItems[i]->Key()));
        if (it != FKeyIndex.end())
            ++it->Count;
        else
            FKeyIndex.insert(lorvex::FoldCase(FItems[i]->Key()), {int(i), 1});
    }
    FKeyIndexValid = true;
}

// Keeps the index right when one entry's key changes, so that generating keys
// right after an edit stays cheap on large files. Only when the entry was the
// first of several with its old key does it look for the next one.
void TBibData::KeyChanged(const TBibItem *Item, const QString &OldKey)
{
    if (!FKeyIndexValid)
        return;
    // Call this after the entry has its new key, passing the old one. The entry must also stand
    // where its Index says; otherwise the positions cannot be relied on and the index is dropped.
    const int pos = Item->Index;
    if (pos < 0 || size_t(pos) >= FItems.size() || FItems[size_t(pos)].get() != Item) {
        FKeyIndexValid = false;
        return;
    }
    const QString oldFolded = lorvex::FoldCase(OldKey);
    const QString newFolded = lorvex::FoldCase(Item->Key());
    // A change of case alone stays in the same slot.
    if (oldFolded == newFolded)
        return;

    const auto old = FKeyIndex.find(oldFolded);
    if (old == FKeyIndex.end()) {
        FKeyIndexValid = false;
        return;
    }
    if (--old->Count == 0) {
        FKeyIndex.erase(old);
    } else if (old->First == pos) {
        // The search may start behind pos, since First was the lowest position with the old key.
        // Count promised another holder, so finding none means the index is out of step and has to
        // be rebuilt.
        int next = -1;
        for (size_t i = size_t(pos) + 1; i < FItems.size() && next < 0; ++i)
            if (lorvex::FoldCase(FItems[i]->Key()) == oldFolded)
                next = int(i);
        if (next < 0) {
            FKeyIndexValid = false;
            return;
        }
        old->First = next;
    }

    const auto now = FKeyIndex.find(newFolded);
    if (now != FKeyIndex.end()) {
        ++now->Count;
        // The renamed entry may stand before the present first holder: with keys x, y, y, renaming
        // entry 0 to y moves First from 1 to 0 and raises Count to 3.
        now->First = std::min(now->First, pos);
    } else {
        FKeyIndex.insert(newFolded, {pos, 1});
    }
}

// With duplicate keys this gives the first entry in file order. The first call after an
// invalidation pays for the full rebuild.
int TBibData::FindKey(const QString &BibKey) const
{
    if (!FLoaded)
        return -1;
    if (!FKeyIndexValid)
        RebuildKeyIndex();
    const auto it = FKeyIndex.constFind(lorvex::FoldCase(BibKey));
    return it != FKeyIndex.constEnd() ? it->First : -1;
}

QString TBibData::GetKey(int Index) const
{
    return ReadItem(Index)->Key();
}

QString TBibData::GetEntryType(int Index) const
{
    // The entry's type value serves directly as a position in EntryTypeNames, so the two must keep
    // the same order.
    return EntryTypeNames[size_t(ReadItem(Index)->EntryType)];
}

// ---- macros, clean-up and the lists kept in comments

void TBibData::AssignMetaData(const TBibData &ABibData)
{
    if (&ABibData == this)
        return;
    FBibStrings = ABibData.FBibStrings; // TBibField is a value type: nothing is shared
    Comments = ABibData.Comments;
    // Preambles carry the TeX definitions the macros and entries may rely on.
    FPreambles = ABibData.FPreambles;
}

namespace {

// Returns a view into the same characters, so the underlying string must outlive it.
QStringView trimmedView(QStringView s)
{
    qsizetype b = 0;
    qsizetype e = s.size();
    while (b < e && s[b].unicode() <= 32)
        ++b;
    while (e > b && s[e - 1].unicode() <= 32)
        --e;
    return s.mid(b, e - b);
}

// The parts of a "#" concatenation (a # "b" # {c}), split at the "#" signs
// that stand outside braces and quotes.
QList<QStringView> concatParts(QStringView expr)
{
    // For jan # "a#b" # {c#d} this yields three parts, as the inner signs are shielded. Quotes
    // count only outside braces, and a stray "}" leaves depth at 0. Empty input still yields one
    // empty part.
    QList<QStringView> parts;
    int depth = 0;
    bool inQuote = false;
    qsizetype start = 0;
    for (qsizetype i = 0; i < expr.size(); ++i) {
        const QChar c = expr[i];
        if (c == QLatin1Char('{')) {
            ++depth;
        } else if (c == QLatin1Char('}')) {
            if (depth > 0)
                --depth;
        } else if (c == QLatin1Char('"') && depth == 0) {
            inQuote = !inQuote;
        } else if (c == QLatin1Char('#') && depth == 0 && !inQuote) {
            parts.append(trimmedView(expr.mid(start, i - start)));
            start = i + 1;
        }
    }
    parts.append(trimmedView(expr.mid(start)));
    return parts;
}

// Reads up to the closing quote, taking a doubled quote as one: "a""b" gives a"b. Text behind the
// closing quote is dropped. Without a closing quote, or when an empty pair is followed by more
// text, the input comes back unchanged.
QString dequoted(const QString &s)
{
    if (!s.startsWith(QLatin1Char('"')))
        return s;
    QString out;
    bool closed = false;
    for (qsizetype i = 1; i < s.size(); ++i) {
        if (s[i] == QLatin1Char('"')) {
            if (i + 1 < s.size() && s[i + 1] == QLatin1Char('"')) {
                out += QLatin1Char('"');
                ++i;
                continue;
            }
            closed = true;
            break;
        }
        out += s[i];
    }
    if (!closed || (out.isEmpty() && !s.endsWith(QLatin1Char('"'))))
        return s;
    return out;
}

} // namespace

// Three stored forms: no "#" is plain text, "##x" means the text "#x", and a single "#" starts an
// expression to evaluate.
QString TBibData::ReplaceString(const QString &Contents) const
{
    if (!Contents.startsWith(QLatin1Char('#')))
        return Contents;
    if (Contents.startsWith(QLatin1String("##")))
        return Contents.mid(1); // braced text that begins with "#"
    return MeaningOf(QStringView(Contents).mid(1), 0);
}

// Joins the meanings of the parts without adding blanks: with jan defined as January, jan # "~1"
// gives January~1. Names with no definition, and numbers, stand for themselves. The depth counts
// nested macros and ends the recursion at 16, where the macro's text is returned unresolved.
QString TBibData::MeaningOf(QStringView expr, int depth) const
{
    auto resolve = [this, depth](QStringView name) {
        for (const TBibString &s : FBibStrings) {
            if (s.Name.size() == name.size() && QStringView(s.Name).compare(name, Qt::CaseInsensitive) == 0) {
                const QString &v = s.Value.Contents();
                if (v.startsWith(QLatin1String("##")))
                    return v.mid(1);
                // A macro kept as written (" Symposium", a concatenation) means
                // what its own text means; a cycle of macros stops somewhere.
                if (v.startsWith(QLatin1Char('#')))
                    return depth < 16 ? MeaningOf(QStringView(v).mid(1), depth + 1) : v.mid(1);
                return v;
            }
        }
        return name.toString();
    };
    const QList<QStringView> parts = concatParts(expr);
    // A concatenation: each part is a macro name or braced or quoted text.
    QString out;
    for (const QStringView p : parts) {
        if (p.size() >= 2 && p.startsWith(QLatin1Char('{')) && p.endsWith(QLatin1Char('}')))
            out += p.mid(1, p.size() - 2);
        else if (p.startsWith(QLatin1Char('"')))
            out += dequoted(p.toString());
        else
            out += resolve(p);
    }
    return out;
}

// The pointer leads into the macro vector, so it can dangle once SetBibString appends a macro or
// Clear runs.
const TBibString *TBibData::FindBibString(QStringView Name) const
{
    for (const TBibString &s : FBibStrings) {
        if (s.Name.size() == Name.size() && QStringView(s.Name).compare(Name, Qt::CaseInsensitive) == 0)
            return &s;
    }
    return nullptr;
}

void TBibData::SetBibString(const QString &Name, const TBibField &Value)
{
    for (TBibString &s : FBibStrings) {
        if (lorvex::SameText(s.Name, Name)) {
            s.Value = Value;
            FModified = true;
            return;
        }
    }
    FBibStrings.push_back({Name, Value});
    FModified = true;
}

QStringList TBibData::MacroNames(const QString &Contents)
{
    QStringList names;
    if (!Contents.startsWith(QLatin1Char('#')) || Contents.startsWith(QLatin1String("##")))
        return names; // braced or quoted text
    for (const QStringView p : concatParts(QStringView(Contents).mid(1))) {
        if (p.isEmpty() || p.startsWith(QLatin1Char('{')) || p.startsWith(QLatin1Char('"')))
            continue;
        // Only a part made wholly of digits is a number; 1999a counts as a name. Repeats are
        // dropped ignoring case, keeping the first spelling.
        bool number = true;
        for (const QChar c : p)
            number = number && c.isDigit();
        if (!number && !names.contains(p.toString(), Qt::CaseInsensitive))
            names.append(p.toString());
    }
    return names;
}

void TBibData::ProcessFields()
{
    for (const auto &bi : FItems) {
        for (TBibFieldEntry &f : bi->Fields) {
            const QString &stored = f.Value.Contents();
            // A bare value whose macros this file defines is resolved: the macros do not travel
            // with the entry. One that names a macro defined nowhere here (a month, a macro of
            // the BibTeX styles) stays bare, so it keeps meaning what it meant.
            if (stored.startsWith(QLatin1Char('#')) && !stored.startsWith(QLatin1String("##"))) {
                const QStringList names = MacroNames(stored);
                // A bare number has no names, so the test passes and "#2001" becomes the plain
                // text "2001".
                if (!std::all_of(names.cbegin(), names.cend(),
                                 [this](const QString &n) { return FindBibString(n) != nullptr; }))
                    continue;
            }
            QString s = TBibField::Normalize(ReplaceString(stored));
            // A value quoted as a whole loses its quotes; a quote inside the text is kept, and
            // so are braces and backslashes: they are the value's TeX.
            if (s.size() >= 2 && s.startsWith(QLatin1Char('"')) && s.endsWith(QLatin1Char('"'))) {
                const QString inner = dequoted(s);
                // Equal lengths show that the outer quotes were the only ones removed. For "a" and
                // "b" the inner text is just a, 1 character instead of 9, so the value keeps its
                // quotes.
                if (inner.size() == s.size() - 2)
                    s = TBibField::Normalize(inner);
            }
            // The result is plain text; one that begins with "#" must not turn bare.
            f.Value.SetContents(s.startsWith(QLatin1Char('#')) ? QLatin1Char('#') + s : s);
        }
    }
}

namespace {
const QLatin1StringView kMetaPrefix("jabref-meta: ");

bool isAuthorList(const QString &Id)
{
    return lorvex::SameText(Id, QStringLiteral("selector_author"));
}
} // namespace

// MetaList stays untouched, even with New set, when no comment matches or its list is empty.
void TBibData::GetJabRefMeta(const QString &Id, QStringList &MetaList, bool New) const
{
    const QString head = kMetaPrefix + Id;
    const QString *found = nullptr;
    for (const QString &c : Comments) {
        if (c.startsWith(head, Qt::CaseInsensitive)) {
            found = &c;
            break;
        }
    }
    if (!found)
        return;
    QString items = *found;
    // Cuts behind the second colon, the first belonging to the prefix and the second ending the
    // Id, so Id itself must contain no colon. "jabref-meta: selector_author:John Smith;" leaves
    // "John Smith;".
    for (int k = 0; k < 2; ++k) {
        const qsizetype colon = items.indexOf(QLatin1Char(':'));
        items = colon < 0 ? QString() : items.mid(colon + 1);
    }
    items.replace(QStringLiteral("\\\\"), QStringLiteral("\\"));
    if (items.isEmpty())
        return;
    if (New)
        MetaList.clear();
    const bool authors = isAuthorList(Id);
    for (const QStringView piece : QStringView(items).split(QLatin1Char(';'))) {
        QString item = lorvex::TrimCtl(piece.toString());
        // The ";" after the last item leaves an empty piece, which is skipped here.
        if (item.isEmpty())
            continue;
        if (FTexStyle)
            item = TexToText(item);
        if (authors) {
            // The last word is taken as the surname: "John Smith" becomes "Smith, John", while a
            // single word stays as it is.
            const qsizetype blank = item.lastIndexOf(QLatin1Char(' '));
            if (blank >= 0)
                item = item.mid(blank + 1) + QLatin1String(", ") + item.left(blank);
        }
        MetaList.append(item);
    }
}

void TBibData::SetJabRefMeta(const QString &Id, const QStringList &MetaList)
{
    const QString head = kMetaPrefix + Id;
    QString text = head + QLatin1Char(':');
    const bool authors = isAuthorList(Id);
    for (const QString &item : MetaList) {
        text += authors ? BibAuthorName(item, FTexStyle) : item;
        text += QLatin1Char(';');
    }
    // An existing comment is replaced in place, keeping its position among the others; an empty
    // list reduces it to the head and a colon.
    for (QString &c : Comments) {
        if (c.startsWith(head, Qt::CaseInsensitive)) {
            c = text;
            return;
        }
    }
    // An empty list that the file never had would only add noise to it.
    if (!MetaList.isEmpty())
        Comments.append(text);
}
