/*
 * Edits a private copy of the journal list together with a sorted view of it. FJournals keeps the
 * journals in list order, while FRows holds their positions ordered by long name. Add, Change and
 * Remove update both, so each position occurs exactly once in FRows and the order holds for the
 * binary search in InsertRow.
 */
#include "lists/core/JournalEditor.h"

#include "bibdata/TextCompare.h"

#include <algorithm>

// "ab1" becomes "AB1_". Empty text stays empty, and text longer than four characters is not cut.
QString StoredAbbrev(const QString &Text)
{
    QString s = lorvex::TrimCtl(Text).toUpper();
    while (!s.isEmpty() && s.size() < 4)
        s += QLatin1Char('_');
    return s;
}

bool ValidAbbrev(const QString &Text)
{
    const QString s = lorvex::TrimCtl(Text);
    if (s.size() < 3 || s.size() > 4)
        return false;
    return std::all_of(s.begin(), s.end(), [](QChar c) {
        const char16_t u = c.unicode();
        return (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z') || (u >= u'0' && u <= u'9');
    });
}

void TJournalEditor::Load(const TJournalList &Source)
{
    FJournals.Assign(Source);
    SortRows();
}

int TJournalEditor::RowJournal(int Row) const
{
    return (Row >= 0 && Row < RowCount()) ? FRows[size_t(Row)] : -1;
}

int TJournalEditor::RowOf(int Position) const
{
    const auto it = std::find(FRows.begin(), FRows.end(), Position);
    return it == FRows.end() ? -1 : int(it - FRows.begin());
}

void TJournalEditor::SortRows()
{
    FRows.resize(size_t(FJournals.Count()));
    for (size_t i = 0; i < FRows.size(); ++i)
        FRows[i] = int(i);
    // The rows still run 0, 1, 2 and so on here, so keys[i] belongs to the journal at position i.
    // The comparison depends on that, because it looks keys up by position.
    std::vector<QCollatorSortKey> keys;
    keys.reserve(FRows.size());
    for (const int i : FRows)
        keys.push_back(lorvex::TextSortKey(FJournals.GetJournal(i).Long));
    std::stable_sort(FRows.begin(), FRows.end(),
                     [&keys](int a, int b) { return keys[size_t(a)].compare(keys[size_t(b)]) < 0; });
}

// Expects FRows to be sorted and not yet to contain Position. A journal whose long name equals
// others goes after them.
int TJournalEditor::InsertRow(int Position)
{
    const QString &name = FJournals.GetJournal(Position).Long;
    const auto at = std::upper_bound(FRows.begin(), FRows.end(), name, [this](const QString &n, int p) {
        return lorvex::CompareText(n, FJournals.GetJournal(p).Long) < 0;
    });
    // Two statements: insert may move the rows, and begin() must be taken after it.
    const auto inserted = FRows.insert(at, Position);
    return int(inserted - FRows.begin());
}

TJournalEditor::TAddResult TJournalEditor::Add(const TJournalItem &Fields, int &Row, int &Existing)
{
    Row = -1;
    Existing = -1;
    if (!ValidAbbrev(Fields.Abbrev))
        return arInvalid;
    TJournalItem j = Fields;
    j.Abbrev = StoredAbbrev(Fields.Abbrev);
    Existing = FJournals.FindAbbrev(j.Abbrev);
    if (Existing >= 0)
        return arDuplicate;
    FJournals.Add(j);
    Row = InsertRow(FJournals.Count() - 1);
    return arAdded;
}

bool TJournalEditor::AbbrevDiffers(int Row, const QString &Text) const
{
    const int p = RowJournal(Row);
    return p >= 0 && !lorvex::SameText(StoredAbbrev(Text), FJournals.GetJournal(p).Abbrev);
}

int TJournalEditor::Change(int Row, const TJournalItem &Fields)
{
    const int p = RowJournal(Row);
    TJournalItem *j = FJournals.Journal(p);
    if (!j)
        return -1;
    // Must be a copy, since the assignment below overwrites the whole journal, abbreviation
    // included.
    const QString abbrev = j->Abbrev;
    *j = Fields;
    j->Abbrev = abbrev;
    // The row has to leave before InsertRow searches: with the new long name at its old place, the
    // rows might no longer be sorted.
    FRows.erase(FRows.begin() + Row);
    return InsertRow(p);
}

int TJournalEditor::Remove(int Row)
{
    const int p = RowJournal(Row);
    if (p < 0)
        return -1;
    FJournals.Delete(p);
    FRows.erase(FRows.begin() + Row);
    // Deleting a journal moves the later ones down by one. With rows {2, 0, 1}, removing row 1
    // deletes position 0 and leaves {2, 1}, which becomes {1, 0}; row 1 is selected next.
    for (int &r : FRows)
        if (r > p)
            --r;
    if (FRows.empty())
        return -1;
    return std::min(Row, RowCount() - 1);
}
