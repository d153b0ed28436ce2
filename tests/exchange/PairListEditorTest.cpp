// Editing a replacement list in the word-pair editor, without its window.

#include "exchange/core/PairListEditor.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

TReplList Pairs(std::initializer_list<std::pair<const char *, const char *>> words)
{
    TReplList list;
    for (const auto &[a, b] : words)
        list.emplace_back(QString::fromUtf8(a), QString::fromUtf8(b));
    return list;
}

// The pairs as "a=b,c=d" for short comparisons.
QString Shown(const TPairListEditor &e)
{
    QStringList out;
    for (const TDoubleString &p : e.Pairs())
        out << p.String1 + u'=' + p.String2;
    return out.join(u',');
}

} // namespace

TEST(PairListEditor, CommandsChangeRowsAndSelection)
{
    struct Case
    {
        const char *name;
        int select;
        std::function<bool(TPairListEditor &)> command;
        bool changed;
        QString pairs;
        int selected;
    };
    const Case cases[] = {
        // the new pair stands before the selected one, which stays selected on the new pair
        {"insert before", 1, [](TPairListEditor &e) { return e.Insert(u"x"_s, u"X"_s); }, true,
         u"a=A,x=X,b=B,c=C"_s, 1},
        // the row right after the last pair appends
        {"insert at end", 3, [](TPairListEditor &e) { return e.Insert(u"x"_s, u""_s); }, true,
         u"a=A,b=B,c=C,x="_s, 3},
        {"insert empty word 1", 0, [](TPairListEditor &e) { return e.Insert(u""_s, u"X"_s); }, false,
         u"a=A,b=B,c=C"_s, 0},
        {"replace", 2, [](TPairListEditor &e) { return e.Replace(u"y"_s, u"Y"_s); }, true, u"a=A,b=B,y=Y"_s,
         2},
        {"replace after last", 3, [](TPairListEditor &e) { return e.Replace(u"y"_s, u"Y"_s); }, false,
         u"a=A,b=B,c=C"_s, 3},
        // deleting the last of three pairs leaves two and selects the second
        {"delete last", 2, [](TPairListEditor &e) { return e.Delete(); }, true, u"a=A,b=B"_s, 1},
        {"delete first", 0, [](TPairListEditor &e) { return e.Delete(); }, true, u"b=B,c=C"_s, 0},
        {"delete after last", 3, [](TPairListEditor &e) { return e.Delete(); }, false, u"a=A,b=B,c=C"_s, 3},
        {"up", 2, [](TPairListEditor &e) { return e.MoveUp(); }, true, u"a=A,c=C,b=B"_s, 1},
        {"up first", 0, [](TPairListEditor &e) { return e.MoveUp(); }, false, u"a=A,b=B,c=C"_s, 0},
        {"down", 0, [](TPairListEditor &e) { return e.MoveDown(); }, true, u"b=B,a=A,c=C"_s, 1},
        {"down last", 2, [](TPairListEditor &e) { return e.MoveDown(); }, false, u"a=A,b=B,c=C"_s, 2},
    };
    for (const Case &c : cases) {
        TPairListEditor e;
        e.Load(Pairs({{"a", "A"}, {"b", "B"}, {"c", "C"}}));
        ASSERT_TRUE(e.Select(c.select)) << c.name;
        EXPECT_EQ(c.command(e), c.changed) << c.name;
        EXPECT_EQ(Shown(e), c.pairs) << c.name;
        EXPECT_EQ(e.Selected(), c.selected) << c.name;
        EXPECT_EQ(e.LineCount(), int(e.Pairs().size())) << c.name;
    }
}

TEST(PairListEditor, SelectionStaysOnPairsAndTheRowAfter)
{
    TPairListEditor e;
    e.Load(Pairs({{"a", "A"}, {"b", "B"}}));
    EXPECT_EQ(e.Selected(), 0);
    EXPECT_EQ(e.SelectedWord2(), u"A"_s);
    EXPECT_FALSE(e.Select(3)); // below the row after the last pair
    EXPECT_FALSE(e.Select(-1));
    EXPECT_EQ(e.Selected(), 0);
    EXPECT_TRUE(e.Select(2));
    EXPECT_EQ(e.SelectedWord1(), QString());
    // the arrow keys move within the pairs only
    e.MoveSelection(1);
    EXPECT_EQ(e.Selected(), 1);
    e.MoveSelection(-5);
    EXPECT_EQ(e.Selected(), 0);

    // an empty list: the first row takes the first pair, deleting it leaves the first row selected
    TPairListEditor empty;
    empty.Load({});
    EXPECT_FALSE(empty.Delete());
    EXPECT_TRUE(empty.Insert(u"&"_s, u"&amp;"_s));
    EXPECT_EQ(Shown(empty), u"&=&amp;"_s);
    EXPECT_TRUE(empty.Delete());
    EXPECT_EQ(empty.Selected(), 0);
    EXPECT_EQ(empty.LineCount(), 0);
}

TEST(PairListEditor, CaseConversionAndWordLength)
{
    struct Case
    {
        int mode;
        QString pair;
    };
    const Case cases[] = {
        {0, u"Ab=Cd"_s},
        {TPairListEditor::cvConvert1, u"ab=Cd"_s},
        {TPairListEditor::cvConvert1 | TPairListEditor::cvUpper1, u"AB=Cd"_s},
        {TPairListEditor::cvConvert2, u"Ab=cd"_s},
        {TPairListEditor::cvConvert2 | TPairListEditor::cvUpper2, u"Ab=CD"_s},
        // an upper-case bit without its conversion bit changes nothing
        {TPairListEditor::cvUpper1 | TPairListEditor::cvUpper2, u"Ab=Cd"_s},
    };
    for (const Case &c : cases) {
        TPairListEditor e;
        e.Load({}, c.mode);
        e.Insert(u"Ab"_s, u"Cd"_s);
        EXPECT_EQ(Shown(e), c.pair) << c.mode;
        e.Replace(u"Ab"_s, u"Cd"_s);
        EXPECT_EQ(Shown(e), c.pair) << c.mode;
    }
    TPairListEditor e;
    e.Load({});
    e.Insert(QString(100, u'x'), QString(90, u'y'));
    EXPECT_EQ(e.Pairs()[0].String1.size(), TDoubleString::MaxWord);
    EXPECT_EQ(e.Pairs()[0].String2.size(), TDoubleString::MaxWord);
}
