#pragma once

// The "View entry" page: the formatted reference of the active entry (reEntry) and the
// reference panel (pnlRef) whose boxes edit the entry's source. The page only shows and
// reads back what the entry pages' core computes (TRefPanel, the view runs); deciding what
// is pending and writing it into the entry is the window's business.

#include "entrypages/core/EntryView.h"
#include "entrypages/core/RefPanel.h"

#include <QComboBox>
#include <QWidget>

#include <utility>
#include <vector>

class QButtonGroup;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QTextEdit;
class QToolButton;

// The journal drop-down beside the journal box: narrow while closed, it widens over the
// box while its list is open, so the long names can be read.
class TJournalDropDown : public QComboBox
{
    Q_OBJECT

public:
    TJournalDropDown(QWidget *Cover, QWidget *parent);
    void showPopup() override;
    void hidePopup() override;

signals:
    // The list is about to open (cbJournalsDropDown): the page preselects an item.
    void droppingDown();

private:
    QWidget *FCover; // the journal box the open list lies over
    QRect FNarrow;
};

class TEntryViewPage : public QWidget
{
    Q_OBJECT

public:
    explicit TEntryViewPage(QWidget *parent = nullptr);

    // ---- formatted view
    QTextEdit *reEntry = nullptr;
    // ---- reference panel
    QWidget *pnlRef = nullptr;
    QStackedWidget *pcRef = nullptr; // the article page and the page of the other types
    QWidget *tsArticle = nullptr;
    QWidget *tsOther = nullptr;
    QLabel *laJournal = nullptr;
    QLineEdit *edJournal = nullptr;
    TJournalDropDown *cbJournals = nullptr;
    QLabel *laVolume = nullptr;
    QLineEdit *edVolume = nullptr;
    QLabel *laPage = nullptr;
    QLineEdit *edPage = nullptr;
    QLabel *laYear = nullptr;
    QLineEdit *edYear = nullptr;
    QGroupBox *rgStatus = nullptr;
    QRadioButton *rbSubmitted = nullptr;
    QRadioButton *rbInPrint = nullptr;
    QLabel *laUrl = nullptr;
    QLineEdit *edUrl = nullptr;
    QLabel *laYear1 = nullptr;
    QLineEdit *edYear1 = nullptr;
    QLabel *laIsbn = nullptr;
    QLineEdit *edIsbn = nullptr;
    QLabel *laSourceBox = nullptr;
    QLineEdit *edSource = nullptr;
    QLabel *laPublisher = nullptr;
    QLineEdit *edPublisher = nullptr;
    QLabel *laDoi = nullptr;
    QLineEdit *edDoi = nullptr;
    QLabel *laPdf = nullptr;
    QLineEdit *edPdf = nullptr;
    // "View PDF" only with a reference in the PDF box, "Select local PDF file" only without;
    // both disabled while no entry is shown.
    QPushButton *btnViewPdf = nullptr;
    QPushButton *btnImportPdf = nullptr;
    QPushButton *btUpdateEntry = nullptr;
    // The web commands of the panel, each beside what it works on: the journal's home page
    // (journal row), the article's address checked in the browser (link row), a DOI pasted
    // from the clipboard (DOI row), and the PDF searched and downloaded (below the PDF box).
    QToolButton *btnJournalWeb = nullptr; // "Goto journal web site"
    QToolButton *btnMakeLink = nullptr;   // "Check URL of article"
    QToolButton *btnInsDoi = nullptr;     // "Insert DOI from clipboard"
    QPushButton *btnGetPdf = nullptr;     // "Search and Download PDF"; the window enables it
    // "Download PDF file:" with its bar, shown only while a download runs.
    QWidget *pnlDownload = nullptr;
    QLabel *laDownload = nullptr;
    QProgressBar *pbDownload = nullptr;

    // Shows the panel: the page for its type, labels and boxes as the type wants them,
    // every box marked as not typed into.
    void ShowPanel(const TRefPanel &Panel);
    // The panel as the boxes show it now, with the typed-into flags.
    TRefPanel Panel() const;
    // Empties every box (text and typed-into flag); the page and the labels stay.
    void ClearBoxes();
    // The PDF box set by a command, marked as typed into so that the entry takes it on update.
    void SetPdfReference(const QString &Reference);
    // A box set by a command; Typed tells whether the entry takes it on update.
    void SetBoxText(QLineEdit *Box, const QString &Text, bool Typed);
    bool BoxTyped(const QLineEdit *Box) const;
    // Whether the boxes show an entry (the panel's commands work on a shown entry only).
    bool EntryShown() const { return FEntryShown; }

    // The formatted view; the runs are shown in the platform's sans-serif font.
    void ShowRuns(const std::vector<TViewRun> &Runs);
    void ClearView();
    // The view's text as the user reads it (without the formatting).
    QString ViewText() const;

    // The items of cbJournals: long names with their journal index, in order.
    void SetJournalItems(const std::vector<std::pair<QString, int>> &Items);
    // The journal box's list index (its tag), -1 for none.
    int JournalIndex() const { return FJournalIndex; }

    // Puts the focus on the volume box when the article page shows and the box is empty.
    void FocusEmptyVolume();

    // cbJournals closed with an item chosen (cbJournalsCloseUp): the journal box takes its
    // long name and journal index.
    void PickJournal(int Item);

signals:
    // "OK" (btUpdateEntryClick).
    void updateEntryClicked();
    // The status choice was clicked (rgStatusClick).
    void statusClicked();
    // A journal was picked, or the volume, page or link box was left: what "Search and
    // Download PDF" depends on may have changed.
    void searchPdfStateChanged();
    // "View PDF", or a double click on the PDF box (btnViewPdfClick).
    void viewPdfClicked();
    // "Select local PDF file" (btnImportPdfClick).
    void importPdfClicked();
    // "Search and Download PDF" (btnGetPdfClick).
    void getPdfClicked();
    // "Check URL of article" (btnMakeLinkClick).
    void makeLinkClicked();
    // "Goto journal web site" (btnJournalWebClick).
    void journalWebClicked();
    // "Insert DOI from clipboard" (btnInsDoiClick).
    void insDoiClicked();
    // The "Link:" box got the focus from the user (edUrlEnter).
    void urlEntered();

protected:
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *Watched, QEvent *Event) override;

private:
    void Retranslate();
    void SetBox(QLineEdit *Box, const TPanelBox &Value);
    TPanelBox Box(const QLineEdit *Box) const;
    void ShowOtherLayout(TEntryType Type);
    void UpdatePdfButtons();

    TEntryType FPanelType = etArticle;
    int FJournalIndex = -1;
    bool FEntryShown = false; // the PDF buttons work on a shown entry only
    QButtonGroup *FStatusGroup = nullptr;
    QString FFontFamily;
};
