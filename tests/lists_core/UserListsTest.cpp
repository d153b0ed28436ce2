// The keyword and author lists: case-blind adding, removal with the selection kept in place,
// sorted names, the parts of a name, and the lists of another bibliography file.

#include "lists/core/UserLists.h"

#include "support/TestSupport.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TEST(UserLists, AddingIgnoresCaseAndRemovingKeepsTheSelectionInPlace)
{
    QStringList list{QStringLiteral("laser"), QStringLiteral("optics")};
    // "LASER" differs from the stored "laser" only in case, so it is refused and the list stays at
    // two items until the next call.
    EXPECT_FALSE(AddUniqueItem(list, QStringLiteral("LASER")));
    EXPECT_TRUE(AddUniqueItem(list, QStringLiteral("quantum dots")));
    EXPECT_EQ(list.size(), 3);

    // The selection stays at the removed position; removing the last item selects the new last
    // one; an empty list selects nothing.
    struct
    {
        // The row to remove, then the selection RemoveItemAt must return, then the number of items
        // left.
        int Row;
        int Selected;
        int Left;
    } cases[] = {{1, 1, 3}, {2, 1, 2}, {1, 0, 1}, {0, -1, 0}, {0, -1, 0}};
    // All cases work on this one list, so their order matters. From four items, removing row 1
    // leaves three and selects 1; removing row 2, now the last, selects 1; then row 1 of two
    // selects 0. The final case removes from the empty list.
    QStringList shrinking{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d")};
    for (const auto &c : cases) {
        EXPECT_EQ(RemoveItemAt(shrinking, c.Row), c.Selected) << c.Row << " of " << shrinking.size();
        EXPECT_EQ(shrinking.size(), c.Left);
    }
}

TEST(UserLists, NamesAreSortedAndSplitAtTheirFirstComma)
{
    QStringList names{QStringLiteral("Doe, Jane"), QStringLiteral("Smith, John")};
    // Case must not count in the sorting: by plain character codes "m" comes after "S", and the
    // result would be 2 instead of 1.
    EXPECT_EQ(InsertSortedName(names, QStringLiteral("miller, Ann")), 1);
    // The list is now Doe, miller, Smith; the equal name goes behind the one already there, at 3.
    EXPECT_EQ(InsertSortedName(names, QStringLiteral("Smith, John")), 3); // twice is allowed
    EXPECT_EQ(names.size(), 4);
    EXPECT_EQ(InsertSortedName(names, AuthorListName(QStringLiteral("Adams"), QStringLiteral("B."))), 0);

    struct
    {
        // The split is made at the first comma only, so "Jane, Jr." keeps its own comma, and the
        // spaces after the first one are dropped. A name without a comma is entirely a last name.
        const char *Name;
        const char *Last;
        const char *First;
    } cases[] = {
        {"Smith, John", "Smith", "John"}, {"Plato", "Plato", ""}, {"Doe,  Jane, Jr.", "Doe", "Jane, Jr."}};
    for (const auto &c : cases) {
        QString last, first;
        SplitAuthorName(QString::fromUtf8(c.Name), last, first);
        EXPECT_EQ(last, QString::fromUtf8(c.Last)) << c.Name;
        EXPECT_EQ(first, QString::fromUtf8(c.First)) << c.Name;
    }
}

TEST(UserLists, ImportAppendsTheOtherFilesListEachTime)
{
    QTemporaryDir tmp;
    const QString bib = tmp.filePath(QStringLiteral("other.bib"));
    // The items of a list are separated by semicolons; the closing one must not produce an empty
    // item.
    lorvex::test::writeFileBytes(bib, "@comment{jabref-meta: selector_keywords:quantum dots;laser;}\r\n"
                                      "@comment{jabref-meta: selector_author:John~Smith;}\r\n");
    QStringList keywords{QStringLiteral("optics")};
    ASSERT_TRUE(ImportMetaList(bib, QStringLiteral("selector_keywords"), keywords));
    // Unlike AddUniqueItem, the import does not look for items already present: one keyword plus
    // two imports of two gives five.
    ASSERT_TRUE(ImportMetaList(bib, QStringLiteral("selector_keywords"), keywords));
    EXPECT_EQ(keywords,
              (QStringList{QStringLiteral("optics"), QStringLiteral("quantum dots"), QStringLiteral("laser"),
                           QStringLiteral("quantum dots"), QStringLiteral("laser")}));
    QStringList authors;
    ASSERT_TRUE(ImportMetaList(bib, QStringLiteral("selector_author"), authors));
    EXPECT_EQ(authors, QStringList{QStringLiteral("Smith, John")}); // TeX form read as list form

    QStringList untouched{QStringLiteral("x")};
    // A file that cannot be found gives false, and the caller's list must come back as it was.
    EXPECT_FALSE(ImportMetaList(tmp.filePath(QStringLiteral("missing.bib")),
                                QStringLiteral("selector_keywords"), untouched));
    EXPECT_EQ(untouched, QStringList{QStringLiteral("x")});
}

} // namespace
