#pragma once

#include <QMainWindow>

class QAction;
class QHBoxLayout;
class QLabel;
class QMenu;
class QSplitter;
class QTabWidget;
class QToolButton;
class QVBoxLayout;

// The main window: entry list (upper half), entry tree (lower left), the page
// control with the entry pages (lower right) and the bar of command buttons.
class THauptForm : public QMainWindow
{
    Q_OBJECT

public:
    explicit THauptForm(QWidget *parent = nullptr);
    ~THauptForm() override;

    // ---- menus. Other parts of the window add their items to these.
    QMenu *miFile = nullptr;         // "Bib-&File"
    QMenu *miBibFiles = nullptr;     // "Bib files": the recent files
    QMenu *miActions = nullptr;      // "&Actions"
    QMenu *miConvert = nullptr;      // "&Convert entries to" (under Actions)
    QMenu *miJournalNames = nullptr; // "&Journal names" (under Actions)
    QMenu *miPreferences = nullptr;  // "&Preferences"
    QMenu *miColumns = nullptr;      // "&Columns" (under Preferences)
    QMenu *miLanguage = nullptr;     // "&Language" (under Preferences)
    QMenu *miHelp = nullptr;         // "&Help"
    QAction *itmNew = nullptr;
    QAction *itmOpen = nullptr;
    QAction *itmSave = nullptr;
    QAction *itmSaveAs = nullptr;
    QAction *itmQuit = nullptr;
    QAction *itmGlobal = nullptr;
    QAction *itmHelpDoc = nullptr;
    QAction *itmInfo = nullptr;

    // ---- bottom bar. pnlButtons holds the buttons in a row; others may add theirs.
    QWidget *pnlButtons = nullptr;
    QHBoxLayout *pnlButtonsLayout = nullptr;
    QToolButton *bbLoad = nullptr;           // "Load BibTex file"
    QToolButton *bbRecent = nullptr;         // pop-up menu of the recent files
    QToolButton *bbSave = nullptr;           // "Save BibTex file"
    QToolButton *btnImport = nullptr;        // "Import BibTex data"
    QToolButton *btnExportEntries = nullptr; // "Select entries and export"
    QToolButton *btnSearchEntry = nullptr;   // "Search for entry"
    QToolButton *btnPreviousEntry = nullptr; // "Search previous entry"
    QToolButton *btnNextEntry = nullptr;     // "Search next entry"
    QToolButton *btnLastSelected = nullptr;  // "Go back to next marked entry"
    QToolButton *btnNextSelected = nullptr;  // "Go forward to next marked entry"
    QToolButton *btUp = nullptr;             // "Move entry up"
    QToolButton *btDown = nullptr;           // "Move entry down"
    QToolButton *btnDelete = nullptr;        // "Remove selected entry"
    QToolButton *btnNew = nullptr;           // "Add new entry"
    QToolButton *btnNewFromPdf = nullptr;    // "Search for PDF file to create new article"
    QToolButton *btnEdit = nullptr;          // "Edit entry"
    QToolButton *btnExit = nullptr;          // quits the program

    // ---- the three areas. The list and tree views go into the empty containers
    // pnlListArea and pnlTreeArea (each has a QVBoxLayout without margins).
    QSplitter *splMain = nullptr;  // vertical: list above, lower part below
    QSplitter *splLower = nullptr; // horizontal: tree left, pages right
    QWidget *pnlList = nullptr;
    QLabel *laBibFile = nullptr; // the path of the bibliography, above the list
    QWidget *pnlListArea = nullptr;
    QVBoxLayout *pnlListLayout = nullptr;
    QWidget *pnlTree = nullptr;
    QLabel *laReference = nullptr; // the caption "Reference:"
    QLabel *laSource = nullptr;
    QWidget *pnlTreeArea = nullptr;
    QVBoxLayout *pnlTreeLayout = nullptr;
    // Four pages, tabs hidden: tsView, tsEdit, tsRetrieve, tsSelect. Each page has an
    // empty QVBoxLayout for its controls.
    QTabWidget *pcEntry = nullptr;
    QWidget *tsView = nullptr;
    QWidget *tsEdit = nullptr;
    QWidget *tsRetrieve = nullptr;
    QWidget *tsSelect = nullptr;

    // Width of the tree panel, as stored in the settings.
    int TreeWidth() const;
    void SetTreeWidth(int Width);

protected:
    void changeEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void CreateFrame();
    void CreateMenus();
    void CreateButtons();
    void RetranslateFrame();
    void ApplyTreeWidth();

    int FTreeWidth = 250;
};
