#pragma once

#include "bibdata/BibTypes.h"
#include "entrypages/core/NewEntry.h"

#include "widgets/DialogBase.h"

#include <QPoint>
#include <QStringList>

#include <functional>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QStackedWidget;
class QWidget;
class TBibItem;
class TJournalList;

// The short form of a new entry: authors, title and year, then the journal and status of
// an article (GetJournal) or the main source fields of another type (GetTitle). Every
// opening starts with empty boxes.
class TNewEntryDialog : public TDialogBase
{
    Q_OBJECT

public:
    explicit TNewEntryDialog(QWidget *parent = nullptr);

    // A new article. Authors fills the author picker and receives its list; LastJournal
    // preselects the journal and receives the chosen one's long name. True on OK; on
    // Cancel the entry stays untouched.
    bool GetJournal(const QPoint &Pos, bool AlignBottom, bool TexStyle, QStringList &Authors,
                    const TJournalList &Journals, QString &LastJournal, TBibItem &Item);
    // A new entry of any other type, with the source boxes of that type.
    bool GetTitle(const QPoint &Pos, bool AlignBottom, bool TexStyle, QStringList &Authors, TEntryType Type,
                  TBibItem &Item);

    // "Edit list of journals": edits the list the dialog was given; true when it changed,
    // and the journal choice is filled again. Unset, the button is hidden.
    std::function<bool()> OnEditJournals;
    // The author list button: edits the picker's list in place; true on OK. Unset, the
    // button is hidden.
    std::function<bool(QStringList &Authors)> OnEditAuthors;
    // The text on the clipboard; the system clipboard unless a test sets another source.
    std::function<QString()> ClipboardText;

    // ---- the commands of the controls
    void cbAuthorSelect(int Index);
    void btnRemoveLastClick();
    void btnRemoveAllClick();
    void btnPasteAuthorsClick();
    void btnPasteTitleClick();
    void btnAuthorListClick();
    void btnEditJournalsClick();
    void rgStatusClick();

    // The status the radio buttons show.
    TNewStatus Status() const;
    void SetStatus(TNewStatus Status);
    // The chosen journal's position in the list, -1 for none.
    int ChosenJournal() const;

    // ---- controls
    QPlainTextEdit *meAuthor;
    QComboBox *cbAuthor;
    QPushButton *btnRemoveLast;
    QPushButton *btnRemoveAll;
    QPushButton *btnPasteAuthors;
    QPushButton *btnAuthorList;
    QLineEdit *edTitle;
    QPushButton *btnPasteTitle;
    QSpinBox *seYear;
    QStackedWidget *pcSource;
    // article page
    QWidget *tsArticle;
    QGroupBox *rgStatus;
    QRadioButton *rbSubmitted;
    QRadioButton *rbInPrint;
    QRadioButton *rbPublished;
    QComboBox *cbJournals;
    QLabel *laVolume;
    QLineEdit *edVolume;
    QLabel *laPage;
    QLineEdit *edPage;
    QPushButton *btnEditJournals;
    // page of the other types
    QWidget *tsOther;
    QLabel *laField1;
    QLineEdit *edField1;
    QLabel *laField2;
    QLineEdit *edField2;
    QLabel *laIsbn;
    QLineEdit *edIsbn;
    QPushButton *btnOK;
    QPushButton *btnCancel;

protected:
    void Retranslate() override;

private:
    // The start of every showing: empty boxes, status "Submitted to", the current year.
    void ClearBoxes(bool TexStyle, const QStringList &Authors);
    void FillAuthorPicker();
    void FillJournals(int Select);
    void ShowSourceBoxes();
    void UpdateOk();
    TNewEntryInput Input() const;
    QString Caption() const;

    QLabel *FAuthorLabel;
    QLabel *FPickerLabel;
    QLabel *FTitleLabel;
    QLabel *FYearLabel;
    QLabel *FJournalLabel;
    bool FTexStyle = false;
    const TJournalList *FJournals = nullptr;
    QStringList FAuthors; // the picker's list, handed back on OK
    TEntryType FType = etArticle;
};
