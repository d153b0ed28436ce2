#pragma once

// The formatted view of an entry (reEntry) as a list of text runs, each with a
// style and a point size. The page turns the runs into rich text; the font family
// is the page's choice.

#include <QString>

#include <vector>

class TBibData;
class TBibItem;

enum TRunStyle : int
{
    rsRegular,
    rsBold,
    rsItalic
};

// One run of the view. NewLine ends the line after the run.
struct TViewRun
{
    QString Text;
    TRunStyle Style = rsRegular;
    int Size = 9; // points
    bool NewLine = false;

    bool operator==(const TViewRun &) const = default;
};

// The runs of an entry's formatted view, in order: authors and title on lines of
// their own (size 10), abstract and keywords with their headings, then the source
// lines (book title, publisher, editors, series or journal, volume, pages, ISBN,
// year; size 9). A line break that the view puts before a run (the ISBN on a line
// of its own, the end of the book-title line) is set as NewLine of the run before it,
// so no run is empty except an empty author or title line.
//
// Values are shown as stored, except that bare values (macro names and "#"
// concatenations) are shown resolved through Bib's macros, without their TeX
// backslashes, and that status words in the journal read "Submitted to" and "In
// print at". Bib may be null: bare values are then shown as stored.
std::vector<TViewRun> EntryViewRuns(const TBibItem &Item, const TBibData *Bib);

// A field value as the user reads it: a bare value resolved through Bib's macros
// and without its TeX backslashes and "~" (Phys.\ Rev. reads Phys. Rev.); any other
// value unchanged. The stored value is never touched.
QString DisplayValue(const TBibData *Bib, const QString &Value);

// The entry's reference text for questions such as "Save modified entry for ...?":
// GetRefText with the journal read through DisplayValue.
QString DisplayRefText(const TBibData &Bib, int Index);

// The runs as plain text, each run's text followed by a line break where NewLine is
// set (for the clipboard, tests and accessibility).
QString ViewRunsPlainText(const std::vector<TViewRun> &Runs);

// The runs as HTML for a rich-text view: each run a span with its size and style,
// texts escaped (entry texts such as "<untitled #3>" are never read as markup), blanks
// kept, NewLine as a line break. FontFamily names the view's font; empty leaves it
// to the widget.
QString ViewRunsHtml(const std::vector<TViewRun> &Runs, const QString &FontFamily = QString());

// The questions that offer pending changes, naming the entry by DisplayRefText:
// "Save modified entry for "..."?" (leaving the entry) and "Save modified references
// for "..."?" (leaving the "View entry" page).
QString SaveEntryQuestion(const TBibData &Bib, int Index);
QString SaveReferencesQuestion(const TBibData &Bib, int Index);
