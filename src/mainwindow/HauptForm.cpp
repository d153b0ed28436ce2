// Start-up, settings, language and shutdown of the main window.

#include "mainwindow/HauptForm.h"

#include "entrypages/EntryTypeDialog.h"
#include "entrypages/SelectionsPage.h"
#include "mainwindow/BibSettingsDialog.h"
#include "mainwindow/HauptFormHosts.h"
#include "mainwindow/LoadErrorDialog.h"
#include "pdf/PdfRetrieval.h"
#include "util/DataDir.h"
#include "util/GettextTranslator.h"
#include "util/IniFile.h"

#include <QAction>
#include <QActionGroup>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QCursor>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QScreen>
#include <QSplitter>
#include <QTimer>
#include <QToolButton>

#include "bibdata/TextCompare.h"

namespace {

// Section names shared by ReadSettings, InitState and WriteSettings. Changing one would cut users
// off from the values they have stored under it.
const QString Config = QStringLiteral("Config");
const QString Search = QStringLiteral("Search");
const QString BibFiles = QStringLiteral("BibFiles");

// "0.1.0.7" -> "0.1.0": the first three numbers of the version.
QString ShortVersion()
{
    QStringList parts = QStringLiteral(LORVEX_VERSION).split(QLatin1Char('.'));
    while (parts.size() > 3)
        parts.removeLast();
    return parts.join(QLatin1Char('.'));
}

THauptFormParams SystemParams()
{
    THauptFormParams p;
    QStringList args = QCoreApplication::arguments();
    // The first argument is the program itself. Left in, TCommandLine::Parse would take it for a
    // bibliography file, as it is no option.
    if (!args.isEmpty())
        args.removeFirst();
    p.Arguments = args;
    p.Folders = TAppFolders::FromSystem();
    return p;
}

} // namespace

THauptForm::THauptForm(QWidget *parent) : THauptForm(SystemParams(), parent) {}

// The later initialisers read from Session. Members are initialised in the order of their
// declaration, not of this list, so Session has to be declared before the others.
THauptForm::THauptForm(THauptFormParams Params, QWidget *parent)
    : QMainWindow(parent), Session(std::make_unique<TBibSession>()), RepName(Session->RepName),
      Loaded(Session->Loaded), Changed(Session->Changed), BibRep(Session->BibRep),
      Journals(Session->Journals), JournalIndex(Session->JournalIndex), FieldList(Session->FieldList),
      AuthorList(Session->AuthorList), KeywordList(Session->KeywordList)
{
    setObjectName(QStringLiteral("HauptForm"));
    // InitState fills the language menu and connects the menu actions and buttons, so the frame
    // has to exist before it runs.
    CreateFrame();
    InitState(Params);
    CreateEntryList();
    CreateTree();
    CreateConvertCommands();
    CreateImportCommands();
    CreateWebCommands();
    CreateDownloadCommands();
    CreateSelections();
    CreateEntryView();
    CreateNewEntry();
    CreatePdfCommands();
    CreateRetrieveCommands();
    CreateGetPdfCommands();
    CreateEditCommands();
    CreateFromPdfCommands();
    CreateComfort();
    DisableUnbuiltFeatures();
    // The texts are set last: RetranslateState also calls RetranslateComfort, which belongs to
    // what CreateComfort has set up by then.
    RetranslateFrame();
    RetranslateState();
}

THauptForm::~THauptForm()
{
    // The child widgets go only after this part of the window (in the QWidget destructor); a
    // focus change while they close must not reach the commands of a window half gone.
    for (QObject *child : findChildren<QObject *>())
        QObject::disconnect(child, nullptr, this, nullptr);
    // The build thread reads the bibliography without owning it, so it must have ended before the
    // session goes away.
    StopTreeBuild();
    // The list, the tree and the pages follow the session: they go before it does.
    delete SelectionsPage;
    SelectionsPage = nullptr;
    delete EntryTree;
    EntryTree = nullptr;
    delete EntryList;
    EntryList = nullptr;
}

void THauptForm::SetPrompter(std::unique_ptr<TPrompter> Prompter)
{
    // A null prompter, as SystemParams leaves it, means the usual Qt dialogs with this window as
    // parent.
    FPrompter = Prompter ? std::move(Prompter) : std::make_unique<TQtPrompter>(this);
}

// Creating the window: folders, version, settings, recent files, the bibliography object.
void THauptForm::InitState(THauptFormParams &Params)
{
    // An empty program folder marks parameters without folders; those of the running program are
    // then used.
    Folders = Params.Folders.ProgramDir.isEmpty() ? TAppFolders::FromSystem() : Params.Folders;
    SetPrompter(std::move(Params.Prompter));

    ProgVersName = QStringLiteral("Lorvex (Version %1)").arg(ShortVersion());
    const QFileInfo prog(QCoreApplication::applicationFilePath());
    ProgVersDate = QLocale().toString(prog.lastModified().date(), QLocale::ShortFormat);

    // The command line comes before the file names: its ini option decides where both the language
    // file and the settings file lie.
    CommandLine = TCommandLine::Parse(Params.Arguments);
    LangCfgName = MakeLanguageCfgName(Folders, CommandLine);
    FLanguageChoice = CommandLine.HasLang ? CommandLine.Lang : StoredLanguage(LangCfgName);
    BuildLanguageMenu();

    IniName = MakeIniName(Folders, CommandLine);
    SaveRepName = true;
    RdIniName = MakeRdIniName(Folders, IniName);
    ReadSettings();

    {
        // The recent files come from the user's own settings file, not from RdIniName, so a
        // shipped file of defaults brings no history with it.
        const TIniFile ini(IniName);
        FileList.ReadFromIni(ini, BibFiles);
    }
    RebuildRecentMenus();

    if (!CommandLine.BibFile.isEmpty()) {
        // This follows ReadSettings, which sets RepName from the stored last file; in the other
        // order the stored name would win. A relative name is resolved against the current
        // directory.
        RepName = QFileInfo(CommandLine.BibFile).absoluteFilePath();
        // A file opened from the command line must not replace the stored last file of
        // a user who has a history.
        SaveRepName = FileList.IsEmpty();
    }
    // Needs BibSettings.UserDir, which ReadSettings has set and created.
    CopyShippedFiles();
    ApplyFirstStartDefaults();

    BibRep = std::make_unique<TBibData>(QStringLiteral("% This file was last modified with ") + ProgVersName,
                                        true);
    LastBibItem.Clear();
    FieldList.Create(entryTypeBit(etArticle));
    Loaded = false;
    Changed = false;

    BibSettingsDialog = new TBibSettingsDialog(FPrompter.get(), Folders.ProgPath, this);
    EntryTypeDialog = new TEntryTypeDialog(this);
    LoadErrorDialog = new TLoadErrorDialog(this);
    CreateJournalCommands();

    connect(itmNew, &QAction::triggered, this, &THauptForm::itmNewClick);
    connect(itmOpen, &QAction::triggered, this, &THauptForm::bbLoadClick);
    connect(bbLoad, &QToolButton::clicked, this, &THauptForm::bbLoadClick);
    connect(itmSave, &QAction::triggered, this, &THauptForm::bbSaveClick);
    connect(bbSave, &QToolButton::clicked, this, &THauptForm::bbSaveClick);
    connect(itmSaveAs, &QAction::triggered, this, &THauptForm::itmSaveAsClick);
    connect(itmQuit, &QAction::triggered, this, &THauptForm::btnExitClick);
    connect(btnExit, &QToolButton::clicked, this, &THauptForm::btnExitClick);
    connect(itmGlobal, &QAction::triggered, this, &THauptForm::btnOptionsClick);
    connect(itmHelpDoc, &QAction::triggered, this, &THauptForm::itmHelpDocClick);
    connect(itmInfo, &QAction::triggered, this, &THauptForm::btnInfoClick);
}

void THauptForm::ReadSettings()
{
    // Reads from RdIniName, which may be the shipped file of defaults, while WriteSettings writes
    // to IniName. The first run can so start from shipped values and leave a settings file of the
    // user's own behind.
    const TIniFile rd(RdIniName);
    RepName = rd.ReadString(Config, QStringLiteral("BibRepository"), QString());

    // Window size and position; a stored position off every screen is not used, so the
    // window can never get lost.
    const int w = qBound(400, rd.ReadInteger(Config, QStringLiteral("Width"), 1009), 10000);
    const int h = qBound(300, rd.ReadInteger(Config, QStringLiteral("Height"), 707), 10000);
    // Both sizes have been brought into range: a stored width of 120 becomes 400, one of 50000
    // becomes 10000.
    resize(w, h);
    if (rd.ValueExists(Config, QStringLiteral("Left")) && rd.ValueExists(Config, QStringLiteral("Top"))) {
        const QPoint pos(rd.ReadInteger(Config, QStringLiteral("Left"), 0),
                         rd.ReadInteger(Config, QStringLiteral("Top"), 0));
        // The test point lies 20 pixels inside the top left corner. A window stored at (-10, -10)
        // is thus still accepted on a screen that begins at (0, 0), while one stored on a monitor
        // since removed keeps the default place.
        if (QGuiApplication::screenAt(pos + QPoint(20, 20)))
            move(pos);
    }
    SetTreeWidth(qBound(20, rd.ReadInteger(Config, QStringLiteral("TreeWidth"), 250), 5000));

    BibSettings.UserDir = Folders.UserDir();
    // Succeeds without change when the folder is there already. CopyShippedFiles later copies into
    // it.
    QDir().mkpath(BibSettings.UserDir);
    BibSettings.ReadFromIni(rd);
    // A converter that is not found now keeps its setting as written; the commands that need it
    // look it up again and say so when it is missing.
    if (const QString found = ResolvePdfToText(BibSettings.PdfToText, Folders.ProgramDir); !found.isEmpty())
        BibSettings.PdfToText = found;

    LastPath = rd.ReadString(Config, QStringLiteral("LastPath"), Folders.UserPath);
    LastJournal = rd.ReadString(Config, QStringLiteral("LastJournal"), QString());
    ImpName = rd.ReadString(Config, QStringLiteral("LastImport"), QString());
    SearchVolume = rd.ReadInteger(Search, QStringLiteral("Volume"), 1);
    SearchPage = rd.ReadString(Search, QStringLiteral("Page"), QStringLiteral("1"));
    ReadFilters(rd);
    NetOptions.ReadFromIni(rd);
}

// The shipped journal list and templates are copied into the user's folder once, so
// the user edits a copy of their own.
void THauptForm::CopyShippedFiles()
{
    for (const QString &dir : lorvex::DataDirs(Folders.ProgramDir)) {
        const QDir prog(dir);
        const QStringList files = prog.entryList({QStringLiteral("*.csv")}, QDir::Files);
        for (const QString &f : files) {
            const QString target = BibSettings.UserDir + f;
            // An existing file is left alone, which keeps the user's edits. It also settles
            // duplicates: when two data folders hold the same name, the one listed first is
            // copied. A copy the user has deleted comes back at the next start.
            if (!QFileInfo::exists(target))
                QFile::copy(prog.filePath(f), target);
        }
    }
}

void THauptForm::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    ApplyTreeWidth();
    if (!FFirstShown) {
        FFirstShown = true;
        // The list takes the upper half; left to their size hints, the pages
        // below would squeeze it to a few rows.
        const QList<int> sizes = splMain->sizes();
        // The second part is the remainder, so an odd total loses no pixel: 601 becomes 300 and
        // 301. Without two parts or a height the sizes stay as they are.
        const int total = sizes.size() == 2 ? sizes[0] + sizes[1] : 0;
        if (total > 0)
            splMain->setSizes({total / 2, total - total / 2});
        // The checks may open dialogs: run them once the window is on the screen.
        QTimer::singleShot(0, this, [this] { FormShow(); });
    }
}

QString THauptForm::CheckSettings() const
{
    // One line is collected for each problem, so the user sees them together in a single message;
    // an empty result means the settings will do.
    QStringList lines;
    const QString &jf = BibSettings.JournalFile;
    if (jf.isEmpty() || !PathAvailable(jf) || !QFileInfo(jf).isFile())
        lines << tr("Journal file not found!");
    // The folder itself is not looked up, just its volume: "/mnt/disk/pdf" passes as soon as
    // "/mnt/disk" exists.
    if (BibSettings.PdfRoot.isEmpty() || !PathAvailable(BibSettings.PdfRoot))
        lines << tr("No directory for PDF specified!");
    return lines.join(QStringLiteral("\r\n"));
}

bool THauptForm::FormShow()
{
    // Set here as well as in showEvent, so that a direct call made before the window is shown is
    // not followed by a second run.
    FFirstShown = true;
    ReadDialogSettings();
    const QString problems = CheckSettings();
    if (!problems.isEmpty()) {
        Prompter().ShowError(problems + QStringLiteral("\r\n") + tr("Please modify settings!"));
        // Cancelling ends the program. After OK the values are not checked a second time; a
        // journal file that still cannot be read is reported by LoadJournalList, and the start
        // goes on with an empty list.
        if (!BibSettingsDialog->Execute(QCursor::pos(), BibSettings)) {
            close();
            return false;
        }
    }
    LoadJournalList();
    if (!StartBibliography()) {
        close();
        return false;
    }
    // Reached once a bibliography has been opened or created. WriteSettings looks at this flag, so
    // a start broken off above leaves the stored list of recent files untouched.
    FStarted = true;
    return true;
}

// Opens the last bibliography, or asks for one. False when none was opened or created.
bool THauptForm::StartBibliography()
{
    if (!RepName.isEmpty()) {
        const QFileInfo info(RepName);
        // isFile and isDir are both false for a missing path, which gives the two different
        // messages below.
        if (info.isFile()) {
            LoadBibFile(RepName);
            FileList.Add(RepName);
            RebuildRecentMenus();
            return true;
        }
        if (info.isDir())
            Prompter().ShowError(tr("%1 is a folder, not a BibTex file.").arg(RepName));
        else
            Prompter().ShowError(tr("File not found: %1").arg(RepName));
        // The open dialog starts next to the missing file; cancelling it leads to the
        // Load/New choice below instead of ending the program.
        if (OpenDialogAndLoad())
            return true;
    }
    const int choice =
        Prompter().Select(Caption(), tr("Load existing BibTex file or create new?"), {tr("Load"), tr("New")});
    // The answer is the index of the chosen button: 0 loads, 1 creates, and anything else counts
    // as giving up, after which FormShow closes the window.
    if (choice == 0)
        return OpenDialogAndLoad();
    if (choice != 1)
        return false;
    TEntryTypes types = entryTypeBit(etArticle);
    if (!EntryTypeDialog->SelectMult(QCursor::pos(), false, tr("Select types"), types))
        return false;
    // The field list and the bibliography get the same entry types, and both before the columns
    // and the new file are set up.
    FieldList.Create(types);
    BibRep->UsedEntryTypes = types;
    SetDefaultColumns();
    StartNewFile();
    return true;
}

bool THauptForm::LoadJournalList()
{
    const QString &file = BibSettings.JournalFile;
    if (!Journals.LoadFromFile(file)) {
        // A failed load leaves an empty list, not a partial one. The index and the pickers are
        // filled again in this case too, as they would otherwise keep positions into the journals
        // just removed.
        Journals.Clear();
        FillJournalLists();
        Prompter().ShowError(tr("Could not load list of journals from file:\r\n%1!").arg(file));
        return false;
    }
    FillJournalLists();
    return true;
}

void THauptForm::FillJournalLists()
{
    // Builds a sorted index beside the list, which keeps its own order. Each pair holds an
    // abbreviation and its position in the list: journals "Z" and "A" give ("A", 1), ("Z", 0). The
    // positions go stale when the list changes, so this has to run again after a change.
    JournalIndex.clear();
    JournalIndex.reserve(size_t(Journals.Count()));
    for (int i = 0; i < Journals.Count(); ++i)
        JournalIndex.emplace_back(Journals.GetJournal(i).Abbrev, i);
    // The sort is stable, so journals with equal abbreviations stay in list order.
    std::stable_sort(JournalIndex.begin(), JournalIndex.end(),
                     [](const auto &a, const auto &b) { return lorvex::CompareText(a.first, b.first) < 0; });
    FillJournalPickers();
}

void THauptForm::btnOptionsClick()
{
    // Taken before the dialog opens, so CheckEntrySaved gets the place of the click and not where
    // the pointer rests after OK.
    const QPoint pos = QCursor::pos();
    if (!BibSettingsDialog->Execute(pos, BibSettings))
        return;
    CheckEntrySaved(pos);
    LoadJournalList();
    RebuildAndReselect();
}

void THauptForm::closeEvent(QCloseEvent *event)
{
    if (FormClose())
        event->accept();
    else
        event->ignore();
}

bool THauptForm::FormClose()
{
    // Once a shutdown has gone through, a further close is accepted at once, without asking again
    // or writing the settings twice.
    if (FShutDown)
        return true;
    // A refusal here keeps the window open, with the tree build still running and no settings
    // written.
    if (!CloseBibFile())
        return false;
    StopTreeBuild();
    // A failure to write is shown to the user but does not stop the window from closing.
    WriteSettings();
    FShutDown = true;
    return true;
}

void THauptForm::WriteSettings()
{
    TIniFile ini(IniName);
    if (SaveRepName)
        ini.WriteString(Config, QStringLiteral("BibRepository"), RepName);
    // For a maximized or full-screen window the size it would return to is stored; otherwise the
    // next start would open a normal window as large as the screen.
    const QRect g = isMaximized() || isFullScreen() ? normalGeometry() : geometry();
    ini.WriteInteger(Config, QStringLiteral("Left"), g.x());
    ini.WriteInteger(Config, QStringLiteral("Top"), g.y());
    ini.WriteInteger(Config, QStringLiteral("Width"), g.width());
    ini.WriteInteger(Config, QStringLiteral("Height"), g.height());
    ini.WriteInteger(Config, QStringLiteral("TreeWidth"), TreeWidth());
    BibSettings.WriteToIni(ini);
    ini.WriteString(Config, QStringLiteral("LastPath"), LastPath);
    ini.WriteString(Config, QStringLiteral("LastJournal"), LastJournal);
    ini.WriteString(Config, QStringLiteral("LastImport"), ImpName);
    ini.WriteInteger(Search, QStringLiteral("Volume"), SearchVolume);
    ini.WriteString(Search, QStringLiteral("Page"), SearchPage);
    WriteFilters(ini);
    WriteConvertSettings(ini);
    NetOptions.WriteToIni(ini);
    if (Loaded)
        WriteColumnSettings(ini, RepName);
    // A start that opened no bibliography writes nothing but the settings above.
    if (FStarted)
        FileList.WriteToIni(ini, BibFiles);
    if (!ini.UpdateFile())
        Prompter().ShowError(tr("Could not write the settings file %1:\r\n%2").arg(IniName, ini.LastError()));
}

void THauptForm::itmHelpDocClick()
{
    const QString manual = lorvex::DataFile(Folders.ProgramDir, QStringLiteral("Lorvex.pdf"));
    // Tested first, so that a missing manual and a manual that no program can open give different
    // messages.
    if (!QFileInfo(manual).isFile()) {
        Prompter().ShowError(tr("File not found: %1").arg(manual));
        return;
    }
    if (!Prompter().OpenDocument(manual))
        Prompter().ShowError(tr("Could not open %1").arg(manual));
}

void THauptForm::btnInfoClick()
{
    Prompter().ShowInfo(Caption() + QStringLiteral(" - ") + ProgVersDate + QStringLiteral("\r\n") +
                        tr("Lorvex, an editor for BibTeX bibliographies, made by the Lorvex developers.\r\n"
                           "Problems and wishes: please report them in the project's issue tracker."));
}

// ---- language

void THauptForm::LoadLanguageNames(const QString &Code)
{
    // The list is a shipped file; the catalogue folder of the chosen language
    // may hold the names in that language.
    const QString &prog = Folders.ProgramDir;
    // The list is looked for in two places, the second one just when the first gives nothing.
    if (!Languages.LoadFromFile(lorvex::DataFile(prog, QStringLiteral("Language.cfg"))))
        Languages.LoadFromFile(lorvex::DataFile(prog, QStringLiteral("locale/Language.cfg")));
    // For the code "de" this is locale/de/LC_MESSAGES/Language.cfg. An empty code has no such
    // folder.
    if (!Code.isEmpty())
        Languages.MergeFile(
            lorvex::DataFile(prog, QStringLiteral("locale/%1/LC_MESSAGES/Language.cfg").arg(Code)));
}

void THauptForm::BuildLanguageMenu()
{
    // An empty choice stands for the system's language. The names are loaded for the language in
    // effect, while the check mark below goes by the choice itself, so "System default" stays
    // marked.
    const QString effective = FLanguageChoice.isEmpty() ? lorvex::SystemLanguage() : FLanguageChoice;
    LoadLanguageNames(effective);
    miLanguage->clear();
    delete FLanguageGroup;
    FLanguageGroup = new QActionGroup(this);
    FLanguageGroup->setExclusive(true);

    struct TItem
    {
        QString Name;
        QString Code;
    };
    std::vector<TItem> items{{tr("&System default"), QString()}};
    for (const auto &l : Languages.Languages())
        items.push_back({l.Name, l.Code});
    // The "&" marks the shortcut letter and must not count in the order: "&System default" is
    // sorted under S.
    const auto plain = [](QString s) { return s.remove(QLatin1Char('&')); };
    std::stable_sort(items.begin(), items.end(), [&](const TItem &a, const TItem &b) {
        return lorvex::CompareText(plain(a.Name), plain(b.Name)) < 0;
    });
    for (const TItem &it : items) {
        QAction *a = miLanguage->addAction(it.Name);
        a->setCheckable(true);
        // The code travels with the action; an empty one lets RetranslateState find the system
        // default item again.
        a->setData(it.Code);
        // A choice whose code is not in the language list leaves the menu without a check mark.
        a->setChecked(it.Code == FLanguageChoice);
        FLanguageGroup->addAction(a);
        const QString code = it.Code;
        connect(a, &QAction::triggered, this, [this, code] { LanguageItemClick(code); });
    }
}

void THauptForm::LanguageItemClick(const QString &Code)
{
    // With a lang option on the command line a choice from the menu holds for this run and is not
    // stored. If storing fails, the language still changes after the message.
    if (!CommandLine.HasLang && !StoreLanguage(LangCfgName, Code))
        Prompter().ShowError(tr("Could not write the settings file %1").arg(LangCfgName));
    FLanguageChoice = Code;
    lorvex::InstallLanguage(Folders.ProgramDir, Code.isEmpty() ? lorvex::SystemLanguage() : Code);
    // The translator posts the change to every window; apply it to this one now, so
    // the menu built below already has the new texts.
    QCoreApplication::sendPostedEvents(this, QEvent::LanguageChange);
    // The menu is built anew, not just renamed, because the language names and their sorted order
    // can differ in the new language. FLanguageChoice is set before this, as the check mark
    // depends on it.
    BuildLanguageMenu();
    ShowEntry();
}

void THauptForm::changeEvent(QEvent *event)
{
    // A language event can arrive while the window is still being made. miFile tells whether the
    // menus exist; without them there is nothing to translate yet.
    if (event->type() == QEvent::LanguageChange && miFile) {
        RetranslateFrame();
        RetranslateState();
        RetranslateJournals();
        RetranslateEdit();
    }
    QMainWindow::changeEvent(event);
}

void THauptForm::RetranslateState()
{
    FCaption = tr("BibTex Editor - Lorvex Version %1").arg(ShortVersion());
    ShowFileName();
    RetranslateComfort();
    // Sorting can put the system default item at any place in the menu, so it is found by its
    // empty code. Its new text does not move it; the order changes when BuildLanguageMenu runs.
    if (FLanguageGroup) {
        for (QAction *a : FLanguageGroup->actions())
            if (a->data().toString().isEmpty())
                a->setText(tr("&System default"));
    }
}
