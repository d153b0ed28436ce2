#pragma once

// Creating an entry by hand, without widgets: what the new-entry dialog writes into the
// entry, the texts of its author box, and the steps that complete the entry and give it
// its key once the user has confirmed it.

#include "bibdata/BibTypes.h"
#include "entrypages/core/KeyProposal.h"

#include <QString>

class QDate;
class TBibData;
class TBibItem;
class TFieldList;
class TJournalItem;
class TJournalList;

// ---- the author box

// The authors box after a name of the author picker ("Last, First") was added.
QString AppendAuthor(const QString &Authors, const QString &ListName, bool TexStyle);
// The authors box without its last author: cut at the last " and " (case ignored) and
// trimmed; a single author stays.
QString RemoveLastAuthor(const QString &Authors);
// The authors box after "Insert text from clipboard": the clipboard text split at every
// ",", each part trimmed (with TeX style also converted to TeX letters and its blanks made
// "~"), the non-empty parts joined by " and " and appended after " and ".
QString AppendClipboardAuthors(const QString &Authors, const QString &Clipboard, bool TexStyle);

// ---- what the dialog writes

// The publication status of a new article.
enum TNewStatus : int
{
    nsSubmitted, // "Submitted to": the journal field reads "\subm " + short name
    nsInPrint,   // "In print at": "\acc " + short name
    nsPublished  // "Published by": the short name, volume and page
};

// The two source boxes and the ISBN box of the other types. A box without field is hidden.
struct TSourceBox
{
    const char *Label = nullptr; // untranslated; null when hidden
    const char *Field = nullptr;
    bool Shown() const { return Field != nullptr; }
};
struct TSourceBoxes
{
    TSourceBox First;
    TSourceBox Second;
    bool IsbnShown = false;
};
TSourceBoxes NewEntrySourceBoxes(TEntryType Type);

// The year as it goes into the "year" field: at least four digits.
QString NewEntryYearText(int Year);

// What the user typed for any type.
struct TNewEntryInput
{
    QString Authors;
    QString Title;
    int Year = 2000;
};

// Fills a new article: author, title, year, the journal field by status, the journal's
// index as Tag, and for a published one volume and pages.
void FillNewArticle(TBibItem &Item, const TNewEntryInput &Input, TNewStatus Status,
                    const TJournalItem &Journal, int JournalIndex, const QString &Volume,
                    const QString &Page);
// Fills a new entry of another type: author, title, year, then each shown source box that
// is not empty (the ISBN box into "isbn").
void FillNewOther(TBibItem &Item, const TNewEntryInput &Input, const QString &Field1, const QString &Field2,
                  const QString &Isbn);

// ---- completing the entry

// The date as the "timestamp" field holds it: "yyyy.mm.dd".
QString TimeStampText(const QDate &Date);
// A type the bibliography does not use yet becomes used: its field names join the field
// list and the mandatory marks follow the used types. False when it was used already.
bool AddUsedEntryType(TBibData &Bib, TFieldList &FieldList, TEntryType Type);
// Every name of the field list, in lower case, that the entry lacks is added empty; then
// "owner" and "timestamp" are set.
void InitNewEntryFields(TBibItem &Item, const TFieldList &FieldList, const QString &Owner,
                        const QDate &Today);

// The start of generated keys: the journal's abbreviation for articles, else the type's
// short name; "-" after it.
QString NewEntryKeyPrefix(const TBibItem &Item, const TJournalList &Journals);

// Where the new entry's leaf ended up in the tree. For a provisional article the last two
// levels are the year and the leaf's six-digit number.
struct TNewLeaf
{
    bool Prov = false;
    QString YearLevel;
    QString NumberLevel;
};

// The key of a new entry that is already in Bib (its placeholder title or chapter set by
// the tree): numbered article key, ISBN key, journal-volume-page key or a generated one.
// A key another entry has already gets "-" and the first free counter, as generated keys
// do. The result is always a new key (NewKey set) for the key dialog to show.
TKeyProposal NewEntryKey(const TBibItem &Item, const TNewLeaf &Leaf, const TJournalList &Journals,
                         const TBibData &Bib);
// The ISBN box the key dialog is to mask the key for: the entry's ISBN when its key is
// the ISBN key, else empty (a generated key would not fit the ISBN mask).
QString NewEntryIsbnBox(const TBibItem &Item);
