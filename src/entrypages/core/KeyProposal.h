#pragma once

// Writing the reference panel back into the active entry (UpdateEntry) and the
// citation key it proposes on the way, without widgets: the questions and the
// tree's numbering reach the caller through hooks.

#include "entrypages/core/RefPanel.h"

#include <QString>

#include <functional>

class TBibData;
class TBibItem;
class TJournalList;

// What the key proposal asks of the window.
struct TKeyProposalHooks
{
    // A question with Yes and No ("Journal has changed - ..."); true for Yes.
    std::function<bool(const QString &Question)> Ask;
    // An information message ("Update is made without changing Journal!").
    std::function<void(const QString &Message)> Inform;
    // The number for a new article under the tree node "article" / JournalShort /
    // Volume: HighestChildNumber of the volume node + 1, the volume node being added
    // (image 2) when it is missing; 1 when the tree has no "article" node or no node
    // for the journal.
    std::function<int(const QString &JournalShort, const QString &Volume)> NextArticleNumber;
};

// The key an update proposes.
struct TKeyProposal
{
    // A new key is proposed: the entry takes Key and the key dialog opens with it.
    bool NewKey = false;
    // The key to give the entry: the proposal, made unique when another entry has it;
    // empty without a new key.
    QString Key;
    // The proposal as the rules make it, before it was made unique.
    QString Proposed;
    // Another entry already had Proposed, so Key carries a number after it.
    bool MadeUnique = false;
    // The user declined the journal change: the entry keeps its journal.
    bool KeepJournal = false;
    // The long name of a newly chosen journal (becomes LastJournal); empty otherwise.
    QString LastJournal;
};

// The key proposal of an update (only when the update is confirmed and the "View
// entry" page shows). For a typed journal, or a journal removed from the box, the
// panel's journal index becomes -1.
TKeyProposal ProposeKey(const TBibItem &Item, TRefPanel &Panel, const TJournalList &Journals,
                        const TBibData &Bib, const TKeyProposalHooks &Hooks);

// The ISBN key of a book-like entry: "i-", the first three characters of the ISBN
// and the next ten, hyphens removed. Empty without an ISBN.
QString IsbnKey(const QString &IsbnBox);

// Whether an entry other than Item carries Key (ignoring case).
bool KeyUsedByOther(const TBibData &Bib, const TBibItem &Item, const QString &Key);
// Key when no other entry has it; otherwise Key, "-" and the first counter 1, 2, 3 ...
// that gives a key no other entry has (the numbering of generated keys).
QString MakeKeyUnique(const TBibData &Bib, const TBibItem &Item, const QString &Key);

// What the update does besides writing the panel.
struct TUpdateRequest
{
    bool Confirmed = false;       // from an OK button or a save question
    bool ViewPageShowing = false; // the "View entry" page is the current page
    TEntryType NewEntryType = etArticle;
};

struct TUpdateOutcome
{
    TKeyProposal Proposal; // NewKey: open the key dialog with KeyDialogText
    QString SubDir;        // the PDF sub-folder afterwards
};

// Steps 2 to 4 of writing back: the key proposal (the entry's key becomes a proposed
// key), the new entry type, SubDir and, on the "View entry" page, the panel written
// into the fields. The caller then flags the bibliography changed, opens the key
// dialog when a key was proposed, and moves the entry's tree node.
TUpdateOutcome UpdateEntryData(TBibItem &Item, TRefPanel &Panel, const TUpdateRequest &Request,
                               const TJournalList &Journals, const TBibData &Bib,
                               const TKeyProposalHooks &Hooks);

// The texts of the key dialog for a proposed key.
struct TKeyDialogText
{
    QString Type;        // the entry type's name, first letter upper case
    QString Description; // ShortAuthor + ": " + title, and a note when the key was made unique
    QString Mask;        // the input mask; empty for free text
    QString Text;        // the key as the dialog gets it
};

// Mask and text follow the key command's table (articles "LLLC-0000-AAA000;1;*" with
// the key's "-" removed and a three-letter abbreviation padded with the mask's blank "*",
// only for keys of the three parts abbreviation, volume and page - others are free text; other types with an
// ISBN box "i-000-0000000000cccc;1;*"; else free text). A key made unique is given as free text with its
// hyphens: the mask has no room for the added number and would cut it off or shift it into the key's parts.
TKeyDialogText KeyDialogText(const TBibItem &Item, const TKeyProposal &Proposal, const QString &IsbnBox);
