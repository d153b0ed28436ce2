/*
 * Edits its own copy of a replacement list around one selected row; the result is read back
 * through Pairs. New words go through the case conversion and then TDoubleString, which cuts them
 * to its maximum length. The selection stays between 0 and LineCount(), the latter being the row
 * after the last pair, so methods that touch an existing pair test for it first.
 */
#include "exchange/core/PairListEditor.h"

#include <QLocale>

#include <utility>

namespace {

// The upper bit counts only together with its convert bit: mode 3 puts word 1 in upper case, mode
// 2 in lower case, and mode 1 changes nothing.
QString Convert(const QString &Word, int Mode, int ConvertBit, int UpperBit)
{
    if (!(Mode & ConvertBit))
        return Word;
    return Mode & UpperBit ? QLocale().toUpper(Word) : QLocale().toLower(Word);
}

} // namespace

void TPairListEditor::Load(const TReplList &List, int CvMode)
{
    FPairs = List;
    FSelected = 0;
    FCvMode = CvMode;
}

QString TPairListEditor::SelectedWord1() const
{
    return FSelected < LineCount() ? FPairs[size_t(FSelected)].String1 : QString();
}

QString TPairListEditor::SelectedWord2() const
{
    return FSelected < LineCount() ? FPairs[size_t(FSelected)].String2 : QString();
}

bool TPairListEditor::Select(int Row)
{
    if (Row < 0 || Row > LineCount())
        return false;
    FSelected = Row;
    return true;
}

void TPairListEditor::MoveSelection(int Delta)
{
    const int last = LineCount() > 0 ? LineCount() - 1 : 0;
    // Unlike Select, this cannot reach the row after the last pair: with 3 pairs, row 2 and Delta
    // 1 the selection stays on 2.
    FSelected = qBound(0, FSelected + Delta, last);
}

QString TPairListEditor::Converted1(const QString &Word) const
{
    return Convert(Word, FCvMode, cvConvert1, cvUpper1);
}

QString TPairListEditor::Converted2(const QString &Word) const
{
    return Convert(Word, FCvMode, cvConvert2, cvUpper2);
}

bool TPairListEditor::Insert(const QString &Word1, const QString &Word2)
{
    const QString w1 = Converted1(Word1);
    if (w1.isEmpty())
        return false;
    // On the row after the last pair the position equals end(), so the pair is appended.
    FPairs.insert(FPairs.begin() + FSelected, TDoubleString(w1, Converted2(Word2)));
    return true;
}

bool TPairListEditor::Replace(const QString &Word1, const QString &Word2)
{
    const QString w1 = Converted1(Word1);
    if (FSelected >= LineCount() || w1.isEmpty())
        return false;
    // The whole entry is built anew, which also sets its Index back to 0.
    FPairs[size_t(FSelected)] = TDoubleString(w1, Converted2(Word2));
    return true;
}

bool TPairListEditor::Delete()
{
    if (FSelected >= LineCount())
        return false;
    FPairs.erase(FPairs.begin() + FSelected);
    // With 2 pairs, deleting row 1 selects row 0; deleting the only pair leaves row 0, now the row
    // after the end.
    if (FSelected >= LineCount() && FSelected > 0)
        --FSelected;
    return true;
}

bool TPairListEditor::MoveUp()
{
    if (FSelected <= 0 || FSelected >= LineCount())
        return false;
    std::swap(FPairs[size_t(FSelected)], FPairs[size_t(FSelected - 1)]);
    --FSelected;
    return true;
}

bool TPairListEditor::MoveDown()
{
    // Covers both the last pair, which has no lower neighbour, and the row after it.
    if (FSelected + 1 >= LineCount())
        return false;
    std::swap(FPairs[size_t(FSelected)], FPairs[size_t(FSelected + 1)]);
    ++FSelected;
    return true;
}
