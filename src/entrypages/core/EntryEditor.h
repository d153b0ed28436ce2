#pragma once

// The "Edit entry" page without widgets: the rows of the field list, the field editor's state
// (loaded row, one-step undo, "typed into" flag), the texts the tool buttons make of the
// editor's text, writing a row back into the entry, and the texts of the key command.

#include "entrypages/core/KeyProposal.h"

#include <QString>
#include <QStringList>

#include <vector>

class TBibItem;

// One row of the field list: the field's name, what the list shows of it and the field's
// position in the entry plus 1 (0 while the entry lacks the field).
struct TFieldRow
{
    QString Caption;
    QString Contents;
    int Position = 0;
};

// The names of the field list (no contents), then every field of the entry: on the row of
// its name (ignoring case) or on a new row of its own, with its contents and position.
std::vector<TFieldRow> EntryFieldRows(const QStringList &FieldNames, const TBibItem *Item);
// What the field list shows of a field: the text, for "author" the names separated by ", ".
QString FieldRowContents(const TBibItem &Item, const QString &Name);

// The tool strip under the editor: a tab for authors, journal, keywords, and one for the rest.
enum TFieldTab : int
{
    ftAuthor,
    ftJournal,
    ftKeywords,
    ftOther
};
TFieldTab FieldTabFor(const QString &Caption);
// The editor's label: the caption with its first letter upper case.
QString FieldLabelText(const QString &Caption);

// ---- what the tool buttons make of the editor's text
// Appends a name of the author list ("Smith, John") in the form of author fields.
QString AddAuthorText(const QString &Text, const QString &ListName, bool TexStyle);
// Cut at the last " and " (any case) and trimmed; a single author stays.
QString RemoveLastAuthorText(const QString &Text);
QString AddKeywordText(const QString &Text, const QString &Keyword);
// Cut at the last "," and trimmed; a single keyword stays.
QString RemoveLastKeywordText(const QString &Text);
// "\acc ..." becomes "\subm ...", anything else gets "\subm " in front.
QString AddSubmittedText(const QString &Text);
// "\subm ..." becomes "\acc ...", anything else gets "\acc " in front.
QString AddInPrintText(const QString &Text);

// The field editor: which row it holds, whether the user changed its text since it was loaded
// or stored, and the text before the last change (one step of undo).
class TFieldEditor
{
public:
    int Row() const { return FRow; }
    bool Loaded() const { return FRow >= 0; }
    const QString &Caption() const { return FCaption; }
    const QString &Text() const { return FText; }
    bool Typed() const { return FTyped; }
    bool CanUndo() const { return FCanUndo; }

    // A field loaded: nothing to undo, not typed into.
    void Load(int Row, const QString &Caption, const QString &Text);
    // Empty, no field loaded.
    void Clear();
    // The user or a tool button changed the text (typed into, even when it stays the same);
    // the old text is kept for undo.
    void Change(const QString &Text);
    // The loaded field's row moved to Row (-1: it is gone, nothing is loaded any more).
    void MoveTo(int Row) { FRow = Row; }
    // The user typed: a run of typing is undone as one change, back to the text before it.
    void Type(const QString &Text);
    // The text went into the entry: no longer typed into.
    void Stored() { FTyped = false; }
    // Back to the text before the last change, which no longer counts as typed into. False
    // when there is nothing to undo.
    bool Undo();

private:
    int FRow = -1;
    QString FCaption;
    QString FText;
    QString FUndoText;
    bool FCanUndo = false;
    bool FTypingRun = false;
    bool FTyped = false;
};

// Writes the editor's text into the entry's field of the row (appending the field under the
// caption in lower case when the entry lacks it) and refreshes the row. True when the entry changed. An empty
// text for a field the entry lacks adds nothing: looking at an empty row must not give the entry an empty
// field.
bool WriteFieldRow(TBibItem &Item, TFieldRow &Row, const QString &EditorText);

// ---- the key command
// Mask and text of the key dialog for the entry's own key (articles and ISBN keys through
// their masks, the rest as free text). A key the mask would give back changed once the dialog
// is confirmed untouched is offered as free text: looking at a key never changes it.
TKeyDialogText EditKeyDialogText(const TBibItem &Item, const QString &IsbnBox);
// The key label's text from the dialog's result: unfilled places ("*") dropped, trimmed.
QString KeyDialogLabel(const QString &DialogText);
// The key from the label's text: blanks become "_".
QString KeyFromLabel(const QString &Label);
// The key label shows a key with every "_" as a blank.
QString KeyLabelText(const QString &Key);

// ---- keywords of an entry
// Merges the keywords of a comma text (as the keyword dialog returns it: an item with a blank
// comes in double quotes) into the entry's "keywords" field, kept sorted and without duplicates
// that differ only in case. Replace drops the old keywords first; replacing with no keyword
// removes the field. The field's position when this call created it, else -1.
int MergeEntryKeywords(TBibItem &Item, bool Replace, const QString &CommaText);
