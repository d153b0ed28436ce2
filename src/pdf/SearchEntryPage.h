#pragma once

// The "Search entry" page: finds the PDF document of an article that is not in the
// bibliography yet, by journal, volume, prefix and start page, by DOI or by picking a file, as
// the first step of creating the article from its PDF. The page holds the controls and their
// plain behaviour (each search mode shows its fields, blank number fields); the searches
// themselves are the main window's, which the page reaches through its signals.

#include <QString>
#include <QWidget>

#include <utility>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QToolButton;

class TSearchEntryPage : public QWidget
{
    Q_OBJECT

public:
    explicit TSearchEntryPage(QWidget *parent = nullptr);

    // ---- the journal selector: one blank item (no journal), then the journals' names in the
    // order given, each item knowing its position in the journal list.
    // Refills it and selects the journal at JournalIndex (-1 or an unknown one: the blank item).
    void FillJournals(const std::vector<std::pair<QString, int>> &Items, int JournalIndex);
    // Position in the journal list of the selected item; -1 for the blank item.
    int JournalIndex() const;
    void SelectJournal(int JournalIndex);
    // Drops the selector open.
    void OpenJournalSelector();

    // ---- search mode: by journal reference (false) or by DOI (true); each shows its fields.
    bool DoiMode() const;
    void SetDoiMode(bool Doi);

    // ---- the fields. The number fields are blank for 0; setting a text that is no number in
    // their range leaves them blank.
    QString VolumeText() const;
    void SetVolumeText(const QString &Volume);
    QString PrefixText() const;
    void SetPrefixText(const QString &Prefix);
    QString StartPageText() const;
    void SetStartPageText(const QString &Page);
    QString DoiText() const;
    void SetDoiText(const QString &Doi);
    // The PDF document found, downloaded or chosen; shown read-only.
    QString PdfPath() const;
    void SetPdfPath(const QString &Path);
    // Empties volume, prefix and start page.
    void ClearReference();

    // ---- controls
    QRadioButton *rbJournal; // "using journal reference"
    QRadioButton *rbDoi;     // "using DOI"
    QWidget *pnlJournalRef;  // journal, volume, prefix, start page
    QLabel *laJournal;
    QComboBox *cbSearchJournals;
    QLabel *laVolume;
    QSpinBox *seVolume;     // 1 to 9999, blank for none
    QToolButton *btnInsVol; // "Insert volume from clipboard"
    QLabel *laPrefix;
    QComboBox *cbPrefix; // editable; offered: none, "A" to "W", "Y", "X", "Z"
    QLabel *laStartPage;
    QSpinBox *seStartPage;   // up to 999999, blank for none
    QToolButton *btnInsPage; // "Insert page from clipboard"
    QWidget *pnlDoi;         // the DOI
    QLabel *laDoi;
    QLineEdit *edDoi;
    QToolButton *btnPasteDoi2;     // "Insert DOI from clipboard"
    QPushButton *btnSearchJournal; // "Start search"
    QLabel *laPdfPath;
    QLineEdit *edPdfPath; // read only
    QPushButton *btnView; // "View"
    QWidget *pnlDownload; // shown only while a download runs
    QLabel *laDownload;   // "Download PDF file:"
    QProgressBar *pbDownload;
    QPushButton *btnPdfFile;         // "Select local PDF file"
    QPushButton *btnBibEntryFromPdf; // "Create new article from PDF"
    QPushButton *btnCancelPdf;       // "Cancel"

signals:
    void journalChosen();      // the user chose an item of the journal selector
    void journalModeClicked(); // "using journal reference"
    void doiModeClicked();     // "using DOI"
    void searchClicked();
    void viewClicked();
    void pdfFileClicked();
    void createArticleClicked();
    void cancelClicked();
    void insertVolumeClicked();
    void insertPageClicked();
    void pasteDoiClicked();

protected:
    void changeEvent(QEvent *event) override;

private:
    void Retranslate();
};
