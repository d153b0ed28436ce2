#pragma once

#include "pdf/core/PdfText.h"

#include "widgets/DialogBase.h"

#include <QStringList>

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class TBibItem;
class TInputBibTexKey;
class TJournalItem;
class TJournalList;
class TPdfToText;
class TPrompter;
class TStatusWindow;

// "Retrieve article data from PDF": the text of a PDF's first page beside the article's fields.
// Empty fields are filled from the text by simple rules; any piece of the text the user
// selects can be given to a field through the pop-up menu. OK without a key asks for one.
class TAddFromPdfDialog : public TDialogBase
{
    Q_OBJECT

public:
    // Messages go through Prompter, which must outlive the dialog.
    explicit TAddFromPdfDialog(TPrompter &Prompter, QWidget *parent = nullptr);
    // Writes the geometry into the section LoadFromIni named.
    ~TAddFromPdfDialog() override;
    void SetPrompter(TPrompter &Prompter) { FPrompter = &Prompter; }

    // Reads "Left", "Top", "Width" and "Height" (the inner size) of Section and remembers
    // where to write them back.
    void LoadFromIni(const QString &IniName, const QString &Section);

    // The whole command: converts the first page of PdfName with the converter PdfToText,
    // fills the dialog from Item and the text, shows it and, on OK, writes the key and the
    // fields back into Item. False for Cancel or when the text could not be had (the
    // message was shown).
    bool Execute(const QString &PdfName, const QString &PdfToText, TBibItem &Item, int JournalNr,
                 const TJournalList &Journals);

    // ---- the steps of Execute
    // Runs the converter; false (message shown, unless the user cancelled) without a text.
    bool Convert(const QString &PdfName, const QString &PdfToText, QStringList &Lines);
    // Fills the dialog from the entry, the journal and the page's lines (no dialog shown).
    void Prepare(const QStringList &Lines, const TBibItem &Item, const TJournalItem &Journal);
    // Shows the dialog modally; on OK the entry gets the key and the fields. True for OK.
    bool RunAndStore(TBibItem &Item);

    // ---- state
    QStringList PdfText; // the page's text, line by line
    QString jabbr;       // the journal's abbreviation, for key proposals
    int JournalNr = -1;
    // The key dialog EditNewKey uses; the window hands over its own. Null: one of the dialog.
    TInputBibTexKey *KeyDialog = nullptr;
    // Shown with "Cancel" while a slow converter runs. Null: one of the dialog.
    TStatusWindow *StatusWindow = nullptr;
    TPdfToText *Converter = nullptr;

    TPdfFields Fields() const;
    void ShowFields(const TPdfFields &Fields);

    // ---- commands
    // "Rebuild all fields": title, authors, abstract, year and DOI from the text anew.
    void btnRebuildClick();
    // What OK may do: true when the dialog may close (a key given, or asked for and given).
    bool FormCloseQuery();
    // The key dialog with the proposal for the article; true when it gave a key.
    bool EditNewKey();
    // Selects the whole text line at a position of the text (what a double click does).
    void SelectLineAt(int Position);
    // The selected text of the page, with "\n" between lines.
    QString SelectedText() const;
    // The pop-up menu's items, in its order.
    enum TSelectionTarget
    {
        stTitle,
        stAuthors,
        stAddAuthors,
        stDoi,
        stYear,
        stAbstract
    };
    // Gives the selection to a field; the selection is removed.
    void ApplySelection(TSelectionTarget Target);

    // ---- controls
    QLabel *laKey = nullptr;
    QLineEdit *edJournal = nullptr;
    QLineEdit *edVolume = nullptr;
    QLineEdit *edPage = nullptr;
    QLineEdit *edYear = nullptr;
    QLineEdit *edTitle = nullptr;
    QLineEdit *edAuthors = nullptr;
    QLineEdit *edDoi = nullptr;
    QPlainTextEdit *meAbstract = nullptr;
    QPlainTextEdit *mePdfText = nullptr;
    QPushButton *btnRebuild = nullptr;
    QPushButton *btnOk = nullptr;
    QPushButton *btnCancel = nullptr;
    QMenu *pmText = nullptr;
    QAction *itmTitle = nullptr;
    QAction *itmAuthors = nullptr;
    QAction *itmAddAuthors = nullptr;
    QAction *itmDoi = nullptr;
    QAction *itmYear = nullptr;
    QAction *itmAbstract = nullptr;
    QAction *itmCancel = nullptr;

public Q_SLOTS:
    // OK is checked by FormCloseQuery first.
    void done(int Result) override;

protected:
    void Retranslate() override;
    bool eventFilter(QObject *Watched, QEvent *Event) override;

private:
    TInputBibTexKey &Keys();
    TStatusWindow &Status();
    void ShowText();

    TPrompter *FPrompter;
    QString FIniName;
    QString FSection;
    QPoint FPlace{-1, -1}; // where the dialog opens; negative: centred
    int FTitLine = 0;
    int FAutLine = 0;
    TInputBibTexKey *FOwnKeyDialog = nullptr;
    TStatusWindow *FOwnStatusWindow = nullptr;
    QList<QLabel *> FLabels;
};
