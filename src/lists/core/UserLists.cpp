/*
 * Keeps string lists free of duplicates, in order, or filled from another bibliography, working in
 * place on the caller's list. Sorting and sorted insertion share NameLess, so a list must have
 * gone through SortNames, or have been built by InsertSortedName, before InsertSortedName can find
 * the right place in it. No state is kept between calls.
 */
#include "lists/core/UserLists.h"

#include "bibdata/BibData.h"
#include "bibdata/TextCompare.h"

#include <algorithm>

bool AddUniqueItem(QStringList &List, const QString &Text)
{
    for (const QString &s : List)
        if (lorvex::SameText(s, Text))
            return false;
    List.append(Text);
    return true;
}

int RemoveItemAt(QStringList &List, int Row)
{
    if (Row < 0 || Row >= List.size())
        return List.isEmpty() ? -1 : Row;
    List.removeAt(Row);
    if (List.isEmpty())
        return -1;
    // The next item moves up into Row; past the end the new last one is taken: removing row 2 of
    // three items gives 1.
    return std::min(Row, int(List.size()) - 1);
}

QString AuthorListName(const QString &LastName, const QString &FirstName)
{
    return LastName + QStringLiteral(", ") + FirstName;
}

namespace {
bool NameLess(const QString &a, const QString &b)
{
    return lorvex::CompareText(a, b) < 0;
}
} // namespace

int InsertSortedName(QStringList &List, const QString &Name)
{
    // After equal names, so a name added twice lands below the first one.
    const auto it = std::upper_bound(List.begin(), List.end(), Name, NameLess);
    const int row = int(it - List.begin());
    List.insert(row, Name);
    return row;
}

void SplitAuthorName(const QString &Name, QString &LastName, QString &FirstName)
{
    const qsizetype comma = Name.indexOf(QLatin1Char(','));
    if (comma < 0) {
        LastName = Name;
        FirstName.clear();
        return;
    }
    // Further commas stay in the first name: "Smith, John, Jr." gives "Smith" and "John, Jr.".
    LastName = Name.left(comma);
    FirstName = Name.mid(comma + 1).trimmed();
}

void SortNames(QStringList &List)
{
    std::stable_sort(List.begin(), List.end(), NameLess);
}

bool ImportMetaList(const QString &FileName, const QString &Id, QStringList &List)
{
    TBibData bib(QString(), true);
    if (!bib.LoadFromFile(FileName))
        return false;
    bib.GetJabRefMeta(Id, List, false);
    return true;
}
