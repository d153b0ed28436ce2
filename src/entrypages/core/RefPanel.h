#pragma once

// The reference panel of the "View entry" page without its widgets: what its
// boxes show for an entry, whether the user changed anything, and how the boxes
// are written back into the entry. The page copies its boxes into a TRefPanel
// and back; everything that decides lives here so tests run without a window.

#include "bibdata/BibTypes.h"

#include <QString>

#include <utility>
#include <vector>

class TBibItem;
class TJournalItem;
class TJournalList;

// Publication status of an article, kept in its "journal" field as a leading
// word "\subm" (submitted) or "\acc" (accepted, in print).
enum TPubStatus : int
{
    psNone,      // no status word: the status choice is hidden
    psSubmitted, // "Submitted"
    psInPrint    // "In print"
};

// A journal field split into its status word and the journal name.
struct TJournalStatus
{
    TPubStatus Status = psNone;
    // The field without its status word (the first word and its blank); the whole
    // field when it has none.
    QString Name;
};

// "\subm..." is submitted and "\acc..." in print (ignoring case); the field's first
// word, up to and including the first blank, is then removed (no blank: empty name).
TJournalStatus SplitJournalStatus(const QString &Journal);
// The journal field for a status: "\subm " + name, "\acc " + name, or the name alone.
QString JoinJournalStatus(TPubStatus Status, const QString &Name);
// The journal as the formatted view reads it: every "\subm" becomes "Submitted to"
// and every "\acc" "In print at", ignoring case.
QString StatusWordsAsText(const QString &Journal);

// One edit box: its text and whether the user typed into it since the program
// last set its text.
struct TPanelBox
{
    QString Text;
    bool Typed = false;

    bool operator==(const TPanelBox &) const = default;
};

// The boxes of the reference panel. Only the page that matches the entry's type
// (ArticlePage) is used; the other page's boxes stay empty.
struct TRefPanel
{
    // The entry type the panel was filled for; it decides which boxes go where
    // when the panel is written back, also when the entry type was changed meanwhile.
    TEntryType PanelType = etArticle;
    bool ArticlePage = true;

    // Article page.
    TPanelBox Journal;          // edJournal
    int JournalIndex = -1;      // its journal in the journal list, -1 for none
    TPanelBox Volume;           // edVolume
    TPanelBox Page;             // edPage
    TPanelBox Year;             // edYear
    TPanelBox Url;              // edUrl
    TPubStatus Status = psNone; // rgStatus; psNone: hidden

    // Page of the other types.
    TPanelBox Year1;     // edYear1
    TPanelBox Source;    // edSource
    TPanelBox Publisher; // edPublisher
    TPanelBox Isbn;      // edIsbn

    // Every type.
    TPanelBox Doi; // edDoi
    TPanelBox Pdf; // edPdf

    bool operator==(const TRefPanel &) const = default;
};

// One box of the other types' page: shown or hidden, its label and its field.
struct TPanelSlot
{
    bool Shown = false;
    QString Label; // translated, for example "Book title:"
    QString Field; // the entry's field, for example "booktitle"
};

// Which boxes the other types' page shows for an entry type, with their labels.
struct TOtherPageLayout
{
    TPanelSlot Source;    // edSource
    TPanelSlot Publisher; // edPublisher
    bool IsbnShown = false;
};

TOtherPageLayout OtherPageLayout(TEntryType Type);

// The main window's change flags that count as pending changes.
struct TEntryFlags
{
    bool KeyMod = false;   // the key was set by the key command
    bool EntryMod = false; // the entry type was changed
    bool FieldMod = false; // a field was written from the field editor
    bool StatChg = false;  // the publication status choice was clicked
};

// The journal box's list index when the entry's controls are filled: the entry's
// Tag for an article whose journal is known; for an article whose journal is not
// in the list the journal that sounds like its name (rating 96 or more), else -1;
// -1 for every other type.
int JournalBoxIndex(const TBibItem &Item, const TJournalList &Journals);

// The journal box's text and the status choice for a journal field (ShowJournal):
// the name without its status word, or the list journal's long name (its short name
// when the long one is empty) when Index is 0 or more.
TJournalStatus ShowJournal(const QString &JournalField, int Index, const TJournalList &Journals);

// The panel as it shows an entry (filling the controls): the page for its type, the
// boxes from its fields, none typed into.
TRefPanel LoadRefPanel(const TBibItem &Item, const TJournalList &Journals);

// Whether any change to the entry is pending (EntryModified).
bool EntryModified(const TBibItem &Item, const TRefPanel &Panel, const TEntryFlags &Flags);

// Whether "Search and Download PDF" can be offered: a journal from the list with
// volume and page, or a link.
bool CanSearchPdf(const TRefPanel &Panel);

// The PDF sub-folder of an article: the key's text before its first "-" without
// trailing "_" characters, the journal's abbreviation for an empty key, "xxxx" when
// that leaves nothing.
QString ArticleSubDir(const QString &Key, const TJournalItem &Journal);
// SubDir when the entry's controls are filled: the type abbreviation for other types,
// "misc" for an article whose journal is not in the list, else ArticleSubDir.
QString EntrySubDir(const TBibItem &Item, const TJournalList &Journals);
// SubDir when an entry is written back: the type abbreviation for other types, the
// abbreviation of the journal at Tag for articles.
QString UpdatedSubDir(TEntryType Type, int Tag, const TJournalList &Journals);

// Writes the panel into the entry's fields (the entry's journal index included).
// KeepJournal leaves the entry's journal (its Tag and "journal" field) as it is, after
// the user declined a journal change.
void WriteRefPanel(TBibItem &Item, const TRefPanel &Panel, const TJournalList &Journals, bool KeepJournal);

// A volume or page text as keys use it: trimmed, cut at the first character that is
// no ASCII letter or digit, padded on the left with "0" to Width; empty when nothing
// is left.
QString KeyNumberText(const QString &Text, int Width);

// The items of a journal picker: every journal's long name (cbJournals) or short name
// (cbJournalSelect of the field editor) with its position in the list, sorted by name
// ignoring case.
std::vector<std::pair<QString, int>> JournalPickerItems(const TJournalList &Journals, bool ShortNames);
