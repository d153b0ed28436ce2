#pragma once

#include "entrypages/core/EntrySnapshot.h"
#include "entrypages/core/Filter.h"
#include "entrypages/core/RefPanel.h"
#include "exchange/core/Convert.h"
#include "mainwindow/AppSetup.h"
#include "mainwindow/UserOptions.h"
#include "pdf/core/ArticleLink.h"
#include "pdf/core/PdfFiles.h"
#include "pdf/core/PdfMove.h"
#include "session/BibSession.h"
#include "util/HistoryList.h"
#include "util/LanguageList.h"
#include "widgets/Prompter.h"

#include <QMainWindow>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

class QAction;
class QHBoxLayout;
class QLabel;
class QProgressBar;
class QTimer;
class QMenu;
class QSplitter;
class QTabWidget;
class QToolButton;
class QVBoxLayout;
class QActionGroup;
class QTreeView;
class TAddFromPdfDialog;
class TBibImportDialog;
class TBibSettingsDialog;
class TConfirmImportDialog;
class TConvertDialog;
class TConvertJournalsDialog;
class TJournalDialog;
class TEntryList;
class TEntryTree;
class TEntryViewPage;
class TEntryEditPage;
class TKeyWordDialog;
class TEditAuthorDialog;
class TEditFieldDialog;
class TDownloadDialog;
class THttpClient;
class TPdfRetrieval;
class TInputBibTexKey;
class TEntryTypeDialog;
class TNewEntryDialog;
class TIniFile;
class TLoadErrorDialog;
class TSelectionsHost;
class TSearchEntryPage;
class TSelectionsPage;
class TWebBrowserWin;
class TSelectFromListDialog;
class TStatusWindow;
class QShortcut;
struct TKeyProposal;
struct TTreeLevels;

// What the window starts from. Empty folders are taken from the system, a missing
// prompter is the Qt one; tests pass their own folders and a scripted prompter.
struct THauptFormParams
{
    QStringList Arguments; // the command line without the program name
    TAppFolders Folders;
    std::unique_ptr<TPrompter> Prompter;
};

// The main window: entry list (upper half), entry tree (lower left), the page
// control with the entry pages (lower right) and the bar of command buttons.
class THauptForm : public QMainWindow
{
    Q_OBJECT

public:
    // The running program: system folders, the application's command line, Qt dialogs.
    explicit THauptForm(QWidget *parent = nullptr);
    explicit THauptForm(THauptFormParams Params, QWidget *parent = nullptr);
    ~THauptForm() override;

    // ---- the open bibliography. The session owns it; the state names of the window below
    // (RepName, Loaded, Changed, BibRep, Journals, JournalIndex, FieldList, AuthorList,
    // KeywordList) are the session's.
    const std::unique_ptr<TBibSession> Session;

    // ---- state of the open bibliography and the settings
    TAppFolders Folders;
    TCommandLine CommandLine;
    QString IniName;     // all settings are written here
    QString RdIniName;   // settings are read from here
    QString LangCfgName; // the language choice
    TUserOptions BibSettings;
    QString &RepName; // full path of the open bibliography; empty for a new one
    bool &Loaded;
    bool &Changed;
    bool SaveRepName = true;
    QString LastPath;
    QString LastJournal;
    QString ImpName;
    int SearchVolume = 1; // last volume typed into the journal search
    QString SearchPage;   // last page typed into the journal search
    QString ProgVersName;
    QString ProgVersDate;
    THistoryList FileList;
    TLanguageList Languages;
    std::unique_ptr<TBibData> &BibRep;
    TJournalList &Journals;
    // Journal abbreviations in order, each with its journal's position in Journals.
    std::vector<std::pair<QString, int>> &JournalIndex;
    TFieldList &FieldList;
    // The undo copy of the active entry, taken each time its controls are filled.
    TEntrySnapshot LastBibItem;
    // Contents of the author and keyword pickers, stored in the file as meta comments.
    QStringList &AuthorList;
    QStringList &KeywordList;

    // The dialogs, created once; a test may replace one (the window deletes it).
    TBibSettingsDialog *BibSettingsDialog = nullptr;
    TEntryTypeDialog *EntryTypeDialog = nullptr;
    TLoadErrorDialog *LoadErrorDialog = nullptr;

    TPrompter &Prompter() const { return *FPrompter; }
    void SetPrompter(std::unique_ptr<TPrompter> Prompter);

    // ---- commands
    void itmNewClick();
    void bbLoadClick();
    void bbSaveClick();
    void itmSaveAsClick();
    void LoadFromListClick(const QString &Path);
    void btnExitClick();
    void btnOptionsClick();
    void itmHelpDocClick();
    void btnInfoClick();
    // Chooses a language of the language menu ("" for the system's).
    void LanguageItemClick(const QString &Code);

    // ---- conversion to HTML, RTF and CSV (HauptFormConvert.cpp): "&Convert entries to" of
    // the Actions menu converts the marked entries (all when none is marked), "Convert bib
    // entry to" of the entry list's pop-up menu the entry of the selected row. The dialog keeps
    // its histories in the settings, read at the first showing and written at the end.
    TConvertDialog *ConvertDialog = nullptr; // a test may replace it (the window deletes it)
    QAction *itmHtml = nullptr;
    QAction *itmRtf = nullptr;
    QAction *itmCsv = nullptr;
    QMenu *miConvertEntry = nullptr; // "Convert bib entry to" (entry pop-up)
    QAction *itmHtml1 = nullptr;
    QAction *itmRTF1 = nullptr;
    QAction *itmCSV1 = nullptr;
    void itmHtmlClick();
    void itmRtfClick();
    void itmCsvClick();
    void itmHtml1Click();
    void itmRTF1Click();
    void itmCSV1Click();
    void CreateConvertCommands();
    void RetranslateConvert();
    void ReadConvertSettings();
    void WriteConvertSettings(TIniFile &Ini);
    void ConvertEntries(TConvertFormat Format, bool SingleEntry);
    // ---- export of marked entries (HauptFormExport.cpp). The check boxes "Include meta
    // infos" (tool tip IncludeMetaHint()) and "Include PDF files" of the "Selections" page keep
    // the two flags; its button "Start export" calls btnExportClick.
    bool ExportIncludeMeta = true;
    bool ExportIncludePdf = false;
    void btnExportClick();

    // ---- import of entries from another BibTeX file (HauptFormImport.cpp): "&Import entries .."
    // (Ctrl+Alt+I) of the file menu and btnImport run miImportClick. ImpName keeps the file
    // imported last. A test may replace either dialog (the window deletes it).
    TBibImportDialog *BibImportDialog = nullptr;
    TConfirmImportDialog *ConfirmImportDialog = nullptr;
    QAction *miImport = nullptr;
    void miImportClick();
    void CreateImportCommands();
    void RetranslateImport();
    // Offers to bring the journal names of the marked entries of Imp to the form the open
    // bibliography uses. False when the user cancelled the import there.
    bool ConvertImportedJournals(TBibData &Imp);
    // ---- new entries by hand (HauptFormNew.cpp): "Add new entry" asks for the entry type,
    // fills the short form of the new-entry dialog, completes the entry (every field of the
    // field list, owner, time stamp), appends it with its key and opens it for editing.
    TNewEntryDialog *NewEntryDialog = nullptr; // a test may replace it (the window deletes it)
    void CreateNewEntry();
    void btnNewClick();
    // The whole command; also "Edit entry" without an active entry.
    void NewEntry();
    // ---- web browser window (HauptFormWeb.cpp, pdf/browser/WebBrowserWin.h): one window for the
    // run, made at its first use with the geometry of section "WebBrowser" and destroyed with the
    // main window. The link and DOI columns of the entry list open it modally, "Journal home page
    // .." of the list's pop-up menu modelessly with F10 for "Edit source txt".
    TWebBrowserWin *WebBrowserWin = nullptr; // a test may set its own before the first use
    QAction *itmJournalhomepage = nullptr;   // "Journal home page .." (entry pop-up)
    TWebBrowserWin &BrowserWindow();
    void ShowWebBrowser(const QString &Title, const QString &Address);
    // The resolver's address of a DOI; empty for an empty DOI.
    QString DoiAddress(const QString &Doi) const;
    void itmJournalhomepageClick();
    // The home page of the journal at JournalIndex, beside the main window; an error when the
    // journal has none.
    void ShowJournalHomePage(int JournalIndex);
    void CreateWebCommands();
    void RetranslateWeb();
    bool FWebBrowserOwned = false; // WebBrowserWin goes with the main window

    // ---- PDF file organisation (HauptFormPdf.cpp): "View PDF" and "Select local PDF file" of
    // the view page (a double click on its PDF box views too), "&Move downloaded PDF files .."
    // of the Actions menu, "Copy PDF files" of the Selections page and the list's PDF column.
    // The status window and the result list are made once; a test may replace them (the
    // window deletes them) and stand in its own disks for the file-system probe.
    TStatusWindow *StatusWindow = nullptr;
    TSelectFromListDialog *SelectFromListDialog = nullptr;
    std::unique_ptr<TFileSystemProbe> FileSystemProbe;
    QAction *itmMovePdf = nullptr;
    TPdfFolders PdfFolders() const;
    // Opens the document of Reference (the entry's "file" field when empty). False when it
    // is missing and the user asked to remove the reference.
    bool ViewPdf(const QString &Reference, const TBibItem &Entry);
    void btnViewPdfClick();
    void btnImportPdfClick();
    void itmMovePdfClick();
    void btCopyPdfClick();
    void CreatePdfCommands();
    void RetranslatePdf();

    // ---- entry editing, keyword and author lists (HauptFormEdit.cpp): the "Edit entry" page
    // (entrypages/EntryEditPage.h) on tsEdit with its commands, the key command EditKey, the
    // field-list and keyword commands, the menus "&Fields ..", "&Keywords .." and "&Authors .."
    // (Preferences) and the entry list's pop-up commands for keys and keywords. The dialogs may
    // be replaced by a test (the window deletes them).
    TEntryEditPage *EditPage = nullptr;
    TKeyWordDialog *KeyWordDialog = nullptr;
    TEditAuthorDialog *EditAuthorDialog = nullptr;
    TEditFieldDialog *EditFieldDialog = nullptr;
    QAction *itmFields = nullptr;       // "&Fields .." (Ctrl+Alt+F)
    QAction *itmKeywords = nullptr;     // "&Keywords .." (Ctrl+Alt+K)
    QAction *itmAuthors = nullptr;      // "&Authors .." (Ctrl+Alt+A)
    QAction *itmAddKeyword = nullptr;   // pop-up "Edit keywords of selected entry .."
    QAction *itmAddKwdMarked = nullptr; // pop-up "Add keywords to all marked entries .."
    QAction *itmNewKey = nullptr;       // pop-up "Create new key .."
    QAction *itmCopyKey = nullptr;      // pop-up "Copy key to clipboard"
    void CreateEditCommands();
    void RetranslateEdit();
    // "Edit entry": the page with the selected field loaded (no active entry: new entry).
    void btnEditClick();
    // The active entry's key in the key dialog; on OK the entry gets the result. The dialog is
    // read-only without Cancel. True when confirmed.
    bool EditKey(bool ShowCancel);
    void btnUpdateClick();
    void btnChangeEntryTypeClick();
    void btnNewKeyClick();
    void itmCopyKeyClick();
    void itmFieldsClick();
    void itmAddKeywordClick();
    void itmAddKeyword2Click();
    void itmAddKwdMarkedClick();
    void itmKeywordsClick();
    void itmAuthorsClick();

    // ---- getting an article's PDF from the web (HauptFormDownload.cpp): one HTTP client for the
    // run with the time-outs of the settings, one download dialog, the DOI resolver of the
    // settings ([Config] DoiResolver). The entry view and the "Search entry" page each get a
    // TPdfRetrieval from MakeRetrieval.
    TNetOptions NetOptions;
    THttpClient *HttpClient = nullptr;
    TDownloadDialog *DownloadDialog = nullptr; // a test may replace it (the window deletes it)
    void CreateDownloadCommands();
    // A retrieval wired to this window: the status window (Cancel stops the transfer) while a
    // page loads, the browser window for the manual search with the retrieval's download
    // handler, the main window raised around a download started from the browser. Bar and Box
    // are the page's "Download PDF file:" bar and what to show while a download runs.
    std::unique_ptr<TPdfRetrieval> MakeRetrieval(QProgressBar *Bar, QWidget *Box);
    // The entry view's retrieval, with its "Download PDF file:" bar: made at its first use
    // (ViewRetrievalFor), so that it takes the download dialog the window has then.
    std::unique_ptr<TPdfRetrieval> ViewRetrieval;
    TPdfRetrieval &ViewRetrievalFor();
    // The browser window opened modally at Url with "OK and close" and no download handler;
    // true when closed with it. A test may put a stub here; unset, the window's browser opens.
    std::function<bool(const QString &Title, const QString &Url)> ModalBrowser;
    // The reference panel's web commands: the article's address from the journal's pattern or
    // the DOI (trims the volume and page boxes), whether "Search and Download PDF" can work
    // (CanSearchPdf), the link box filled on entering it, the button state after volume or
    // page were left, and the commands of the panel's buttons.
    QString CurrentArticleUrl();
    bool CanGetPdf() const;
    void edUrlEnter();
    void edVolPageExit();
    void btnGetPdfClick();
    void btnMakeLinkClick();
    void btnJournalWebClick();
    void btnInsDoiClick();
    void CreateGetPdfCommands();
    // A search for an entry's PDF is running: its entry stays shown, the list, tree, buttons
    // and menus wait, and closing the window ends the transfer instead.
    bool GetPdfRunning = false;
    // A DOI as it goes into an address: trimmed, with "#", "?", "%" and blanks escaped so the
    // address keeps its path.
    static QString DoiForAddress(const QString &Doi);
    // ---- state of the "Search entry" page, read by "Create new article from PDF"
    int SelectedJournal = -1; // the chosen journal, -1 for none
    QString NewBibKey;        // the key proposed for the new article; empty for none
    bool OtherPdf = false;    // the PDF came from a local file or a DOI download
    // ---- the "Search entry" page (pdf/SearchEntryPage.h, HauptFormRetrieve.cpp) on tsRetrieve:
    // the PDF of a new article by journal reference in the PDF folders or from the publisher,
    // by DOI through the browser window, or chosen from disk. The page's retrieval keeps the
    // DownloadName of its searches; it is made at its first use, so a test replaces the download
    // dialog before. BrowseDoi opens the browser window modally at an address with the
    // retrieval's download handler, true for "OK and close"; a test may replace it, and the
    // retrieval's Browse (the manual search).
    TSearchEntryPage *SearchEntryPage = nullptr;
    std::unique_ptr<TPdfRetrieval> SearchRetrieval;
    TPdfRetrieval &SearchPageRetrieval();
    std::function<bool(const QString &Url)> BrowseDoi;
    void CreateRetrieveCommands();
    void btnNewFromPdfClick();
    void cbSearchJournalsCloseUp();
    void rbJournalClick();
    void rbDoiClick();
    void btnSearchJournalClick();
    void btnPdfFileClick();
    void btnViewClick();
    void btnInsVolClick();
    void btnInsPageClick();
    void btnPasteDoi2Click();
    void btnCancelPdfClick();
    // The selector follows a changed journal list, keeping the chosen journal by its name.
    void RefillSearchJournals();
    // The two ways of "Start search"; true when the page has its PDF.
    bool SearchByJournalReference();
    bool SearchByDoi();

    // ---- article data from a PDF's first page (HauptFormFromPdf.cpp, pdf/AddFromPdfDialog.h):
    // "Get from PDF" of the "Edit entry" page completes the active entry from its PDF; "Create
    // new article from PDF" of the "Search entry" page adds the article of the page's PDF (or
    // replaces a registered one) and files the PDF under the name its key implies. The dialog
    // keeps its place in section "RetrievePdf"; it asks for keys through KeyDialog and shows a
    // slow converter in StatusWindow. A test may replace it (the window deletes it).
    TAddFromPdfDialog *AddFromPdfDialog = nullptr;
    // What "Create new article from PDF" takes from the page and gives back to it.
    struct TFromPdfPage
    {
        QString PdfPath;             // the page's PDF; a filed copy takes its place
        QString Volume;              // the page's volume text
        QString StartPage;           // the page's start-page text
        bool JournalMissing = false; // no journal chosen: the page opens its journal selector
    };
    void CreateFromPdfCommands();
    // 0 when no entry has Key; otherwise the choice "Replace" (1), "View" (2) or Cancel (-1),
    // with the position of the registered entry in Index.
    int AskRegisteredKey(const QString &Key, int &Index);
    void btnFromPdfClick();
    // "Create new article from PDF" of the "Search entry" page.
    void btnBibEntryFromPdfClick();
    // The work of "Create new article from PDF" on the page's values (SelectedJournal,
    // NewBibKey and OtherPdf are the window's).
    void NewArticleFromPdf(TFromPdfPage &Page);

    // ---- operations
    void LoadBibFile(const QString &FileName);
    // Offers to save the open bibliography. False when the user wanted it saved and that
    // did not happen (write error, save dialog cancelled): the caller must then keep it.
    bool CloseBibFile();
    void FillJournalLists();
    // Loads the journal list of the settings; an error message when that fails.
    bool LoadJournalList();
    // The checks and choices of the first showing. False when the window was closed.
    bool FormShow();
    // The shutdown: save question, settings written. False when the user kept the window.
    bool FormClose();
    bool IsShutDown() const { return FShutDown; }
    // The language the menu shows as chosen ("" for the system default).
    QString LanguageChoice() const { return FLanguageChoice; }
    QActionGroup *LanguageActions() const { return FLanguageGroup; }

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

    // ---- entry list (entrylist/EntryList.h): row map, columns and list commands
    TEntryList *EntryList = nullptr;
    int FindEntryRow(int EntryIndex) const;
    void GotoEntry(int EntryIndex);
    void SetActiveEntry(TBibItem *Entry);
    void DeleteEntry(int EntryIndex);
    void btUpClick();
    void btDownClick();
    void btnDeleteClick();
    void btnColumnsClick();
    void itmImportColumnsClick();
    // ---- entry tree (entrytree/EntryTree.h). Its logic and the active entry's path
    // ActTreeLevels live in EntryTree, which follows the session.
    QTreeView *tvEntries = nullptr;
    TEntryTree *EntryTree = nullptr;
    void GetTreeLevels(const TBibItem &Item, TTreeLevels &Levels) const;
    // Empties the tree and builds it anew from BibRep in the background.
    void StartTreeBuild();
    // Lets a running build finish. Every change of entries through the session does this
    // first: the build reads them on its own thread.
    void WaitForTreeBuild();
    void AddEntryToTree(TBibItem *Item);
    void SelectEntryInTree();
    void MoveEntryNode();
    void InsertEntryNode(TBibItem *Item);

    // ---- journal list and journal-name conversion (HauptFormJournals.cpp)
    TJournalDialog *JournalDialog = nullptr;
    TConvertJournalsDialog *ConvertJournalsDialog = nullptr;
    QAction *itmJournal = nullptr;      // "&Journals .." (Preferences)
    QAction *miJournalsShort = nullptr; // "convert to &short form" (Actions, Journal names)
    QAction *miJournalsLong = nullptr;  // "convert to &long form"
    // Edits the journal list; afterwards the entries follow the changed list.
    void itmJournalClick();
    void miJournalsShortClick();
    void miJournalsLongClick();
    // Brings the journal names of all or the marked entries to the short or long form.
    void ConvertJournals(bool AShort);
    // Converts the journal names of Bib's marked entries with review: the number of names
    // collected, 0 for nothing to change, -1 when the user cancelled.
    int ConvertJournalNames(TBibData &Bib, bool AShort);
    // ---- filters, search and marking (HauptFormSearch.cpp): the "Selections" page
    // (entrypages/SelectionsPage.h) with the search and export filters, read at start and
    // written at shutdown, and the bottom buttons that step through matches and marks.
    TFilter SearchFilter;
    TFilter ExportFilter;
    TSelectionsPage *SelectionsPage = nullptr;
    QAction *itmFindEntry = nullptr;     // "&Find entry" (Ctrl+F)
    QAction *itmExportEntries = nullptr; // "&Export entries" (Ctrl+Alt+E)
    bool ExportMode() const;
    int LastSearchItem() const;
    int LastCheckedItem() const;
    void ShowFilter();
    bool FindMatch(int StartRow, bool Forward);
    bool FindMarked(int StartRow, bool Forward);
    void btnExportEntriesClick();
    void btnSearchEntryClick();
    void btnNextEntryClick();
    void btnPreviousEntryClick();
    void btnNextSelectedClick();
    void btnLastSelectedClick();
    void btApplyFilterClick();
    void btSelectAllClick();
    void btClearSelectClick();
    void itmSelectMarkedClick();
    // ---- entry view and reference panel (entrypages/EntryViewPage.h, HauptFormEntry.cpp):
    // the "View entry" page and what every page does with the active entry: filling the
    // controls, the undo copy, pending changes, writing back with the key proposal.
    TEntryViewPage *EntryView = nullptr;  // on tsView
    TInputBibTexKey *KeyDialog = nullptr; // a test may replace it (the window deletes it)
    TEntryFlags EntryFlags;               // KeyMod, EntryMod, FieldMod, StatChg
    TEntryType NewEntryType = etArticle;  // the type UpdateEntry gives the entry
    QString SubDir;                       // the active entry's PDF sub-folder
    enum TEntryPage : int
    {
        epView,
        epEdit,
        epRetrieve,
        epSelect
    };
    void LoadEntryControls(bool ShowView);
    void ClearEntryControls();
    void ShowEntry();
    bool EntryModified() const;
    bool CanSearchPdf() const;
    void CheckEntrySaved(const QPoint &Pos);
    void CheckReferencesSaved(const QPoint &Pos);
    void UpdateEntry(bool Confirmed);
    // Shows one of the four entry pages (TEntryPage) with its button states.
    void ShowPage(int Page);
    int CurrentPage() const;
    void btUpdateEntryClick();
    // Escape anywhere in the window.
    void FormKeyDown(int Key);
    // The discard command of the "Edit entry" page: the entry back as it was when shown.
    void btnCancelEditEntryClick();
    // ---- first use and everyday comfort (HauptFormComfort.cpp): caption and title, status
    // bar, busy state, standard shortcuts, first-start defaults, unbuilt features disabled.
    // The program's caption ("BibTex Editor - Lorvex Version ..."); message windows are titled
    // with it. The window title adds the file name and the modified marker.
    QString Caption() const { return FCaption; }
    QLabel *laEntryCount = nullptr;  // status bar: number of entries
    QLabel *laMarkedCount = nullptr; // status bar: number of marked entries
    QLabel *laActivity = nullptr;    // status bar: what the program is doing
    QProgressBar *pbActivity = nullptr;
    // Title, modified marker and the counts of the status bar from the current state.
    void UpdateStatus();
    // While it lives: busy cursor, a running progress bar and the text in the status bar.
    class TBusyScope
    {
    public:
        TBusyScope(THauptForm &Form, const QString &Text);
        ~TBusyScope();
        TBusyScope(const TBusyScope &) = delete;
        TBusyScope &operator=(const TBusyScope &) = delete;

    private:
        THauptForm &F;
    };
    // The controls of features not built yet, disabled so that no button does nothing. Each
    // feature removes its line when it is wired.
    void DisableUnbuiltFeatures();
    // A first start finds usable settings: the copied journal list and PDF folders below the
    // user folder stand in for settings that were never made.
    void ApplyFirstStartDefaults();

protected:
    void changeEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    // ---- start-up and shutdown steps
    void InitState(THauptFormParams &Params);
    void ReadSettings();
    void CopyShippedFiles();
    bool StartBibliography();
    bool OpenDialogAndLoad();
    void StartNewFile();
    void WriteSettings();
    QString CheckSettings() const;
    void ShowFileName();
    QString StartFolder() const;
    QString BibFilter() const;
    void RebuildRecentMenus();
    void BuildLanguageMenu();
    void LoadLanguageNames(const QString &Code);
    void RetranslateState();

    // ---- steps that belong to the entry list, tree, view and filters
    void SortEntries(int Column);
    void WriteColumnSettings(TIniFile &Ini, const QString &FileName);
    void SetDefaultColumns();
    void RebuildViews();
    void RebuildAndReselect();
    void UpdateMarkedCount();
    void ReadFilters(const TIniFile &Ini);
    void WriteFilters(TIniFile &Ini);
    void StopTreeBuild();
    void FillJournalPickers();
    void FillMetaPickers();
    void ReadDialogSettings();

    void CreateComfort();
    void RetranslateComfort();
    void SetActivity(const QString &Text);

    void CreateFrame();
    void CreateEntryList();
    void CreateTree();
    void CreateEntryView();
    void EditNewKey(TBibItem &Item, const TKeyProposal &Proposal, const QString &IsbnBox);
    int NextArticleNumber(const QString &JournalShort, const QString &Volume);
    bool SearchStepsPossible() const;
    void RestoreShownEntry();
    void CreateMenus();
    void CreateButtons();
    void RetranslateFrame();
    void ApplyTreeWidth();
    void CreateJournalCommands();
    void RetranslateJournals();
    bool EditJournalList(const QPoint &Pos);

    // What the list and the tree need of the window and the pages (HauptFormList.cpp,
    // HauptFormTree.cpp).
    class TListHost;
    class TTreeHost;
    std::unique_ptr<TListHost> FListHost;
    std::unique_ptr<TTreeHost> FTreeHost;
    // What the Selections page needs of the list and the window (HauptFormSearch.cpp).
    class TSelectionsHostImpl;
    std::unique_ptr<TSelectionsHost> FSelectionsHost;
    void CreateSelections();
    void PageChanged();

    QString FCaption;
    QTimer *FStatusTimer = nullptr;
    int FBusyDepth = 0;
    int FTreeWidth = 250;
    std::unique_ptr<TPrompter> FPrompter;
    QActionGroup *FLanguageGroup = nullptr;
    QString FLanguageChoice;
    bool FFirstShown = false;
    bool FStarted = false;
    bool FShutDown = false;
    // The entry whose controls are filled (LastBibItem is its copy); null for none.
    TBibItem *FShownEntry = nullptr;
};
