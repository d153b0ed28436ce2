#pragma once

// The undo copy of the active entry (LastBibItem): taken each time the entry's
// controls are filled, copied back when the user drops pending changes.

#include "bibdata/BibItem.h"

class TEntrySnapshot
{
public:
    TEntrySnapshot();

    // Keeps a deep copy of the entry: type, key, fields, journal index, TeX style.
    void Take(const TBibItem &Item);
    // Forgets the copy (no active entry).
    void Clear();
    bool IsEmpty() const { return FEmpty; }

    // Copies the kept state back into the entry. The entry keeps its place in the
    // bibliography (Index) and its mark (Selected): an entry moved or marked since the
    // copy was taken must not jump back or lose its mark. Its key goes through SetKey,
    // so the bibliography's key index follows. False (nothing done) when the copy is empty.
    bool RestoreInto(TBibItem &Item) const;

    // The kept copy (an empty article when nothing was taken).
    const TBibItem &Item() const { return FCopy; }

private:
    TBibItem FCopy;
    bool FEmpty = true;
};
