/*
 * Keeps one copy of an entry for undo, with a flag telling a taken copy from the blank article.
 */
#include "entrypages/core/EntrySnapshot.h"

TEntrySnapshot::TEntrySnapshot() : FCopy(etArticle, false) {}

void TEntrySnapshot::Take(const TBibItem &Item)
{
    FCopy.Assign(Item);
    FEmpty = false;
}

void TEntrySnapshot::Clear()
{
    FCopy.Clear();
    FCopy.EntryType = etArticle;
    FCopy.ForeignTypeName.clear();
    FCopy.SetKey(QString());
    FCopy.Tag = -1;
    FCopy.Index = -1;
    FEmpty = true;
}

bool TEntrySnapshot::RestoreInto(TBibItem &Item) const
{
    // Restoring the kept copy into itself is refused as well, just like an empty snapshot.
    if (FEmpty || &Item == &FCopy)
        return false;
    const int index = Item.Index;
    const bool selected = Item.Selected;
    Item.Assign(FCopy);
    Item.Index = index;
    Item.Selected = selected;
    return true;
}
