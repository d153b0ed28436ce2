#pragma once

#include "exchange/core/ConvertTemplate.h"

#include <QString>

// The editing of a replacement list in the word-pair editor, without its window: the pairs
// shown as rows, the selected row and what the editor's buttons do to them. The row right
// after the last pair can be selected too, so a pair can be inserted at the end.
class TPairListEditor
{
public:
    // Bits of the case conversion of words put into a row.
    enum TCvMode : int
    {
        cvUpper1 = 1,   // word 1 to upper case (else lower case) ...
        cvConvert1 = 2, // ... when this bit is set
        cvUpper2 = 4,   // word 2 to upper case (else lower case) ...
        cvConvert2 = 8  // ... when this bit is set
    };

    // Starts editing a copy of List; the first row is selected.
    void Load(const TReplList &List, int CvMode = 0);

    const TReplList &Pairs() const { return FPairs; }
    int LineCount() const { return int(FPairs.size()); }
    int Selected() const { return FSelected; }
    // The pair of the selected row; empty words on the row after the last pair.
    QString SelectedWord1() const;
    QString SelectedWord2() const;

    // Selects a row: a pair or the row right after the last one. False (nothing changes)
    // for any other row.
    bool Select(int Row);
    // Moves the selection by Delta rows within the pairs (the arrow keys of the edit fields).
    void MoveSelection(int Delta);

    // Puts a new pair before the selected row; the selection stays on it. False (nothing
    // changes) when word 1 is empty: such a pair would match between every two letters.
    bool Insert(const QString &Word1, const QString &Word2);
    // The selected pair gets the two words. False on the row after the last pair or for an
    // empty word 1.
    bool Replace(const QString &Word1, const QString &Word2);
    // Removes the selected pair; after the last one the selection moves up.
    bool Delete();
    // Exchanges the selected pair with its neighbour; the selection follows it.
    bool MoveUp();
    bool MoveDown();

    // Word 1 or 2 as the case conversion puts it into a row.
    QString Converted1(const QString &Word) const;
    QString Converted2(const QString &Word) const;

private:
    TReplList FPairs;
    int FSelected = 0;
    int FCvMode = 0;
};
