/*
 * Turns a bibliography entry into editable rows and puts edits back into it. EntryFieldRows makes
 * the rows, TFieldEditor keeps the text being edited together with one undo step and has no access
 * to the entry, and WriteFieldRow stores a text and renews the row's position. The button helpers
 * are pure text functions that return a new string. The key functions convert between stored keys
 * and their labels, and MergeEntryKeywords edits the keywords field directly in the entry.
 */
#include "entrypages/core/EntryEditor.h"

#include "bibdata/BibItem.h"
#include "bibdata/TexText.h"
#include "bibdata/TextCompare.h"
#include "util/EditMask.h"

#include <algorithm>

std::vector<TFieldRow> EntryFieldRows(const QStringList &FieldNames, const TBibItem *Item)
{
    std::vector<TFieldRow> rows;
    rows.reserve(size_t(FieldNames.size()));
    for (const QString &name : FieldNames)
        rows.push_back({name, QString(), 0});
    if (!Item)
        return rows;
    // Positions count from 1 because 0 marks a row without a field. With the names author and
    // title and an entry holding title and note, the rows become author 0, title 1, note 2.
    int p = 0;
    for (const TBibFieldEntry &f : Item->Fields) {
        ++p;
        auto it = std::find_if(rows.begin(), rows.end(),
                               [&](const TFieldRow &r) { return lorvex::SameText(r.Caption, f.Name); });
        // Adding a row may move the vector's storage and invalidate the iterator, so it is taken
        // afresh after the push.
        if (it == rows.end()) {
            rows.push_back({f.Name, QString(), 0});
            it = rows.end() - 1;
        }
        it->Contents = FieldRowContents(*Item, f.Name);
        it->Position = p;
    }
    return rows;
}

QString FieldRowContents(const TBibItem &Item, const QString &Name)
{
    if (lorvex::SameText(Name, QStringLiteral("author")))
        return Item.LongNames(Name);
    return Item.GetField(Name);
}

TFieldTab FieldTabFor(const QString &Caption)
{
    if (lorvex::SameText(Caption, QStringLiteral("author")))
        return ftAuthor;
    if (lorvex::SameText(Caption, QStringLiteral("journal")))
        return ftJournal;
    if (lorvex::SameText(Caption, QStringLiteral("keywords")))
        return ftKeywords;
    return ftOther;
}

QString FieldLabelText(const QString &Caption)
{
    if (Caption.isEmpty())
        return Caption;
    // Only the first letter changes: "journal" gives "Journal", while "ISBN" stays as it is.
    return Caption.left(1).toUpper() + Caption.mid(1);
}

QString AddAuthorText(const QString &Text, const QString &ListName, bool TexStyle)
{
    const QString name = BibAuthorName(ListName, TexStyle);
    return Text.isEmpty() ? name : Text + QStringLiteral(" and ") + name;
}

QString RemoveLastAuthorText(const QString &Text)
{
    // The search runs backwards from the end, so one call drops one author: "Smith, J. and Doe, K.
    // and Roe, L." becomes "Smith, J. and Doe, K.".
    const qsizetype at = Text.lastIndexOf(QStringLiteral(" and "), -1, Qt::CaseInsensitive);
    return at < 0 ? Text : Text.left(at).trimmed();
}

QString AddKeywordText(const QString &Text, const QString &Keyword)
{
    return Text.isEmpty() ? Keyword : Text + QLatin1Char(',') + Keyword;
}

QString RemoveLastKeywordText(const QString &Text)
{
    const qsizetype at = Text.lastIndexOf(QLatin1Char(','));
    return at < 0 ? Text : Text.left(at).trimmed();
}

namespace {
const QString kSubm = QStringLiteral("\\subm");
const QString kAcc = QStringLiteral("\\acc");

// The status mark of the journal field exchanged for the other one, or put in front.
QString SwapStatus(const QString &Text, const QString &From, const QString &To)
{
    if (Text.startsWith(From, Qt::CaseInsensitive)) {
        QString s = Text;
        return s.replace(From, To, Qt::CaseInsensitive);
    }
    return To + QLatin1Char(' ') + Text;
}
} // namespace

QString AddSubmittedText(const QString &Text)
{
    return SwapStatus(Text, kAcc, kSubm);
}

QString AddInPrintText(const QString &Text)
{
    return SwapStatus(Text, kSubm, kAcc);
}

void TFieldEditor::Load(int Row, const QString &Caption, const QString &Text)
{
    FRow = Row;
    FCaption = Caption;
    FText = Text;
    FUndoText.clear();
    FCanUndo = false;
    FTypingRun = false;
    FTyped = false;
}

void TFieldEditor::Clear()
{
    Load(-1, QString(), QString());
}

void TFieldEditor::Change(const QString &Text)
{
    // A tool button that leaves the text as it was still counts as typing into it.
    FTyped = true;
    // The typing run ends even when the text is unchanged, so the next typed character starts an
    // undo step of its own.
    FTypingRun = false;
    if (Text == FText)
        return;
    FUndoText = FText;
    FCanUndo = true;
    FText = Text;
}

void TFieldEditor::Type(const QString &Text)
{
    // Only the first call of a run saves the old text. After loading "a", typing "ab" and then
    // "abc" leaves "a" as the undo text, so a single Undo drops both.
    if (!FTypingRun) {
        FUndoText = FText;
        FCanUndo = true;
        FTypingRun = true;
    }
    FText = Text;
    FTyped = true;
}

bool TFieldEditor::Undo()
{
    if (!FCanUndo)
        return false;
    // The undo text is used up here; a second Undo returns false until Change or Type has saved a
    // new one.
    FText = FUndoText;
    FUndoText.clear();
    FCanUndo = false;
    FTypingRun = false;
    FTyped = false;
    return true;
}

bool WriteFieldRow(TBibItem &Item, TFieldRow &Row, const QString &EditorText)
{
    // Stored values are normalised; a line break the user typed at the end changes nothing.
    const QString text = TBibField::Normalize(EditorText);
    // The position may be out of date when the entry was changed elsewhere since the rows
    // were made; the field's name decides then.
    int index = Row.Position - 1;
    // The range test must come first, since the name test reads Fields at that index. A row at
    // position 0 gives index -1 and goes straight to the lookup by name.
    if (index < 0 || index >= int(Item.Fields.size()) ||
        !lorvex::SameText(Item.Fields[size_t(index)].Name, Row.Caption))
        index = Item.FieldIndex(Row.Caption);
    if (index < 0) {
        if (text.isEmpty())
            return false;
        Item.Fields.push_back({Row.Caption.toLower(), TBibField(text)});
        index = int(Item.Fields.size()) - 1;
    } else {
        TBibField &value = Item.Fields[size_t(index)].Value;
        // Compared in normalised form, so an edit that normalises to the stored text does not
        // report the entry as changed.
        if (value.Contents() == text)
            return false;
        value.SetContents(text);
    }
    // Index and position differ by one: a field appended to an entry with three fields has index 3
    // and position 4. Contents is read back from the entry, so the row shows author names in their
    // list form.
    Row.Position = index + 1;
    Row.Contents = FieldRowContents(Item, Row.Caption);
    return true;
}

namespace {
// Works out what the dialog would return if it were confirmed untouched. Without a mask, or when
// the text does not fit it, that is the text itself.
QString DialogResultKey(const TKeyDialogText &Text)
{
    const TEditMask mask(Text.Mask);
    QString display;
    if (mask.IsEmpty() || !mask.Fit(Text.Text, &display))
        return Text.Text;
    return KeyDialogLabel(mask.Result(display));
}
} // namespace

TKeyDialogText EditKeyDialogText(const TBibItem &Item, const QString &IsbnBox)
{
    TKeyDialogText text = KeyDialogText(Item, TKeyProposal(), IsbnBox);
    // The round trip through mask and label has to end at the stored key. If it does not, both
    // mask and text are replaced, because the text was made for the mask.
    if (!text.Mask.isEmpty() && KeyFromLabel(DialogResultKey(text)) != Item.Key()) {
        text.Mask.clear();
        text.Text = Item.Key();
    }
    return text;
}

QString KeyDialogLabel(const QString &DialogText)
{
    QString s = DialogText;
    // Stars go before trimming, so blanks that stood beside unfilled places at the end go too:
    // "AB12 **" becomes "AB12 " and then "AB12".
    s.remove(QLatin1Char('*'));
    return s.trimmed();
}

QString KeyFromLabel(const QString &Label)
{
    QString s = Label;
    return s.replace(QLatin1Char(' '), QLatin1Char('_'));
}

QString KeyLabelText(const QString &Key)
{
    QString s = Key;
    // Not a strict inverse of KeyFromLabel: a key "a b_c" is shown as "a b c", which converts back
    // to "a_b_c".
    return s.replace(QLatin1Char('_'), QLatin1Char(' '));
}

namespace {
void AddSortedKeyword(QStringList &List, const QString &Keyword)
{
    // The binary search needs the list sorted by this same comparison. That holds because the list
    // starts empty and grows only through this function.
    const auto less = [](const QString &a, const QString &b) { return lorvex::CompareText(a, b) < 0; };
    const auto it = std::lower_bound(List.begin(), List.end(), Keyword, less);
    if (it != List.end() && lorvex::CompareText(*it, Keyword) == 0)
        return;
    List.insert(it, Keyword);
}
} // namespace

int MergeEntryKeywords(TBibItem &Item, bool Replace, const QString &CommaText)
{
    static const QString kKeywords = QStringLiteral("keywords");
    int pos = Item.FieldIndex(kKeywords);
    QStringList list;
    // Old keywords go in first, so their spelling wins over a new one that differs only in case.
    // Merging "Alpha,gamma" into "beta,alpha" gives alpha, beta, gamma.
    if (!Replace && pos >= 0)
        for (const QString &k : ReadCommaText(Item.Fields[size_t(pos)].Value.Contents().trimmed()))
            if (!k.isEmpty())
                AddSortedKeyword(list, k);
    for (const QString &k : ReadCommaText(CommaText))
        if (!k.isEmpty())
            AddSortedKeyword(list, k);
    // An empty result is never written as an empty field. Without Replace the entry is left as it
    // was.
    if (list.isEmpty()) {
        if (Replace && pos >= 0)
            Item.Fields.erase(Item.Fields.begin() + pos);
        return -1;
    }
    int result = -1;
    if (pos < 0) {
        Item.Fields.push_back({kKeywords, TBibField()});
        // Only this branch sets the result, so a caller can tell a new field from an updated one.
        pos = result = int(Item.Fields.size()) - 1;
    }
    Item.Fields[size_t(pos)].Value.SetContents(WriteCommaText(list));
    return result;
}
