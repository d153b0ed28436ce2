// The window's frame: menus, the bar of buttons, the splitters and the pages.

#include "mainwindow/HauptForm.h"

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QSplitter>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Builds the fixed skeleton of the main window and gives it its texts. CreateFrame runs first: it
// nests the list pane over a lower splitter holding the tree pane and the entry pages, then has
// CreateButtons and CreateMenus add their parts and sets a starting tree width. Widgets, menus and
// actions are created without captions; RetranslateFrame fills these in and can run again after a
// language change, but needs the pointers the creation steps store. The wanted tree width lives in
// FTreeWidth, written by SetTreeWidth and by dragging the splitter handle, and turned into pane
// sizes by ApplyTreeWidth.
QToolButton *MakeButton(QWidget *parent, QHBoxLayout *layout, const char *name, QStyle::StandardPixmap icon)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(QLatin1String(name));
    // SP_CustomBase serves as the mark for "no icon"; such a button must get its picture another
    // way, as bbRecent does with an arrow.
    if (icon != QStyle::SP_CustomBase)
        b->setIcon(parent->style()->standardIcon(icon));
    b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    b->setAutoRaise(false);
    layout->addWidget(b);
    return b;
}

// Adds an empty page with its own vertical layout. The page's tab index follows from the order of
// the calls, and RetranslateFrame addresses the tabs by that index.
QWidget *MakePage(QTabWidget *pc, const char *name)
{
    auto *page = new QWidget(pc);
    page->setObjectName(QLatin1String(name));
    auto *l = new QVBoxLayout(page);
    l->setContentsMargins(4, 4, 4, 4);
    pc->addTab(page, QString());
    return page;
}

} // namespace

void THauptForm::CreateFrame()
{
    auto *central = new QWidget(this);
    auto *outer = new QVBoxLayout(central);
    outer->setContentsMargins(4, 4, 4, 4);
    outer->setSpacing(4);

    splMain = new QSplitter(Qt::Vertical, central);
    splMain->setObjectName(QStringLiteral("splMain"));
    splMain->setChildrenCollapsible(false);

    pnlList = new QWidget(splMain);
    pnlList->setObjectName(QStringLiteral("pnlList"));
    auto *listOuter = new QVBoxLayout(pnlList);
    listOuter->setContentsMargins(0, 0, 0, 0);
    listOuter->setSpacing(2);
    laBibFile = new QLabel(pnlList);
    laBibFile->setObjectName(QStringLiteral("laBibFile"));
    laBibFile->setTextInteractionFlags(Qt::TextSelectableByMouse);
    listOuter->addWidget(laBibFile);
    pnlListArea = new QWidget(pnlList);
    pnlListArea->setObjectName(QStringLiteral("pnlListArea"));
    pnlListLayout = new QVBoxLayout(pnlListArea);
    pnlListLayout->setContentsMargins(0, 0, 0, 0);
    // The stretch of 1 gives the list area all the spare height, so the file label above it keeps
    // to its own.
    listOuter->addWidget(pnlListArea, 1);

    splLower = new QSplitter(Qt::Horizontal, splMain);
    splLower->setObjectName(QStringLiteral("splLower"));
    splLower->setChildrenCollapsible(false);

    pnlTree = new QWidget(splLower);
    pnlTree->setObjectName(QStringLiteral("pnlTree"));
    auto *treeOuter = new QVBoxLayout(pnlTree);
    treeOuter->setContentsMargins(0, 0, 0, 0);
    treeOuter->setSpacing(2);
    auto *refRow = new QHBoxLayout();
    laReference = new QLabel(pnlTree);
    laReference->setObjectName(QStringLiteral("laReference"));
    laSource = new QLabel(pnlTree);
    laSource->setObjectName(QStringLiteral("laSource"));
    // A label without word wrap otherwise asks for the full width of its text, and a long source
    // would then stop the tree pane from being made narrow.
    laSource->setMinimumWidth(20);
    refRow->addWidget(laReference);
    refRow->addWidget(laSource, 1);
    treeOuter->addLayout(refRow);
    pnlTreeArea = new QWidget(pnlTree);
    pnlTreeArea->setObjectName(QStringLiteral("pnlTreeArea"));
    pnlTreeLayout = new QVBoxLayout(pnlTreeArea);
    pnlTreeLayout->setContentsMargins(0, 0, 0, 0);
    treeOuter->addWidget(pnlTreeArea, 1);

    pcEntry = new QTabWidget(splLower);
    pcEntry->setObjectName(QStringLiteral("pcEntry"));
    // With the tab bar hidden the user can't switch pages by tab; the page changes from code.
    pcEntry->tabBar()->hide();
    pcEntry->setDocumentMode(true);
    tsView = MakePage(pcEntry, "tsView");
    tsEdit = MakePage(pcEntry, "tsEdit");
    tsRetrieve = MakePage(pcEntry, "tsRetrieve");
    tsSelect = MakePage(pcEntry, "tsSelect");

    // The order of the panes matters: the tree must be index 0, because the stretch factors, the
    // handler below and ApplyTreeWidth all take the first size as the tree's.
    splLower->addWidget(pnlTree);
    splLower->addWidget(pcEntry);
    // Factor 0 against 1 lets the entry pages absorb a change of window width while the tree keeps
    // its own.
    splLower->setStretchFactor(0, 0);
    splLower->setStretchFactor(1, 1);
    // Dragging the handle stores the new width directly, without calling ApplyTreeWidth, since the
    // splitter already shows it. After a drag to 310, TreeWidth() returns 310. Moves while the
    // splitter is not visible are ignored, so sizes from before the layout can't replace the
    // wanted width.
    connect(splLower, &QSplitter::splitterMoved, this, [this] {
        const QList<int> sizes = splLower->sizes();
        if (!sizes.isEmpty() && splLower->isVisible())
            FTreeWidth = sizes.constFirst();
    });
    splMain->addWidget(pnlList);
    splMain->addWidget(splLower);
    splMain->setStretchFactor(0, 1);
    splMain->setStretchFactor(1, 1);
    outer->addWidget(splMain, 1);

    // This has to come before the next line, which puts the pnlButtons created here below the
    // splitters. The outer layout then makes the bar a child of the central widget.
    CreateButtons();
    outer->addWidget(pnlButtons);
    setCentralWidget(central);
    CreateMenus();
    // Needs both panes in splLower, as it hands the splitter two sizes.
    SetTreeWidth(250);
}

// Fills the bar from left to right in the order of the calls, so moving a call moves its button.
// Icon-only buttons get an empty text later and rely on their tooltip and accessible name.
void THauptForm::CreateButtons()
{
    pnlButtons = new QWidget(this);
    pnlButtons->setObjectName(QStringLiteral("pnlButtons"));
    pnlButtonsLayout = new QHBoxLayout(pnlButtons);
    pnlButtonsLayout->setContentsMargins(0, 0, 0, 0);
    pnlButtonsLayout->setSpacing(3);
    QHBoxLayout *l = pnlButtonsLayout;
    QWidget *p = pnlButtons;

    bbLoad = MakeButton(p, l, "bbLoad", QStyle::SP_DialogOpenButton);
    bbRecent = MakeButton(p, l, "bbRecent", QStyle::SP_CustomBase);
    bbRecent->setArrowType(Qt::DownArrow);
    bbRecent->setToolButtonStyle(Qt::ToolButtonIconOnly);
    // InstantPopup opens the button's menu on press, without a click action of its own.
    bbRecent->setPopupMode(QToolButton::InstantPopup);
    bbSave = MakeButton(p, l, "bbSave", QStyle::SP_DialogSaveButton);
    l->addSpacing(8);
    btnImport = MakeButton(p, l, "btnImport", QStyle::SP_ArrowDown);
    btnExportEntries = MakeButton(p, l, "btnExportEntries", QStyle::SP_ArrowUp);
    l->addSpacing(8);
    btnSearchEntry = MakeButton(p, l, "btnSearchEntry", QStyle::SP_FileDialogContentsView);
    btnPreviousEntry = MakeButton(p, l, "btnPreviousEntry", QStyle::SP_ArrowBack);
    btnPreviousEntry->setToolButtonStyle(Qt::ToolButtonIconOnly);
    btnNextEntry = MakeButton(p, l, "btnNextEntry", QStyle::SP_ArrowForward);
    btnNextEntry->setToolButtonStyle(Qt::ToolButtonIconOnly);
    btnLastSelected = MakeButton(p, l, "btnLastSelected", QStyle::SP_MediaSeekBackward);
    btnLastSelected->setToolButtonStyle(Qt::ToolButtonIconOnly);
    btnNextSelected = MakeButton(p, l, "btnNextSelected", QStyle::SP_MediaSeekForward);
    btnNextSelected->setToolButtonStyle(Qt::ToolButtonIconOnly);
    l->addSpacing(8);
    btUp = MakeButton(p, l, "btUp", QStyle::SP_ArrowUp);
    btUp->setToolButtonStyle(Qt::ToolButtonIconOnly);
    btDown = MakeButton(p, l, "btDown", QStyle::SP_ArrowDown);
    btDown->setToolButtonStyle(Qt::ToolButtonIconOnly);
    l->addSpacing(8);
    btnNew = MakeButton(p, l, "btnNew", QStyle::SP_FileIcon);
    btnNewFromPdf = MakeButton(p, l, "btnNewFromPdf", QStyle::SP_FileDialogNewFolder);
    btnEdit = MakeButton(p, l, "btnEdit", QStyle::SP_FileDialogDetailedView);
    btnDelete = MakeButton(p, l, "btnDelete", QStyle::SP_TrashIcon);
    // The stretch takes up the free width and pushes the exit button to the right edge.
    l->addStretch(1);
    btnExit = MakeButton(p, l, "btnExit", QStyle::SP_DialogCloseButton);
}

// Other steps of the window hang their actions on these menus: the import command is inserted
// before miBibFiles and the journal list before miColumns, so the menus must exist before those
// steps run.
void THauptForm::CreateMenus()
{
    QMenuBar *bar = menuBar();
    miFile = bar->addMenu(QString());
    itmNew = miFile->addAction(QString());
    itmOpen = miFile->addAction(QString());
    itmOpen->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F2));
    itmSave = miFile->addAction(QString());
    itmSave->setShortcut(QKeySequence(Qt::Key_F2));
    itmSaveAs = miFile->addAction(QString());
    miFile->addSeparator();
    miBibFiles = miFile->addMenu(QString());
    miFile->addSeparator();
    itmQuit = miFile->addAction(QString());
    // The explicit role lets macOS move the item to the application menu whatever its translated
    // text is; the preferences and about items get theirs for the same reason.
    itmQuit->setMenuRole(QAction::QuitRole);

    miActions = bar->addMenu(QString());
    miConvert = miActions->addMenu(QString());
    miJournalNames = miActions->addMenu(QString());

    miPreferences = bar->addMenu(QString());
    itmGlobal = miPreferences->addAction(QString());
    itmGlobal->setMenuRole(QAction::PreferencesRole);
    miColumns = miPreferences->addMenu(QString());
    miLanguage = miPreferences->addMenu(QString());

    miHelp = bar->addMenu(QString());
    itmHelpDoc = miHelp->addAction(QString());
    itmInfo = miHelp->addAction(QString());
    itmInfo->setMenuRole(QAction::AboutRole);
}

void THauptForm::RetranslateFrame()
{
    miFile->setTitle(tr("Bib-&File"));
    itmNew->setText(tr("&New .."));
    itmOpen->setText(tr("&Open .."));
    itmSave->setText(tr("&Save"));
    itmSaveAs->setText(tr("&Save as .."));
    miBibFiles->setTitle(tr("Bib files"));
    itmQuit->setText(tr("Quit"));
    miActions->setTitle(tr("&Actions"));
    miConvert->setTitle(tr("&Convert entries to"));
    miJournalNames->setTitle(tr("&Journal names"));
    miPreferences->setTitle(tr("&Preferences"));
    itmGlobal->setText(tr("&Global .."));
    miColumns->setTitle(tr("&Columns"));
    miLanguage->setTitle(tr("&Language"));
    miHelp->setTitle(tr("&Help"));
    itmHelpDoc->setText(tr("&Manual .."));
    itmInfo->setText(tr("&About .."));

    // The hint doubles as the accessible name, so a button without text can still be announced by
    // a screen reader.
    const auto set = [](QToolButton *b, const QString &text, const QString &hint) {
        b->setText(text);
        b->setToolTip(hint);
        b->setAccessibleName(hint);
    };
    set(bbLoad, tr("Load"), tr("Load BibTex file"));
    set(bbRecent, QString(), tr("Recently used files"));
    set(bbSave, tr("Save"), tr("Save BibTex file"));
    set(btnImport, tr("Import"), tr("Import BibTex data"));
    set(btnExportEntries, tr("Export"), tr("Select entries and export"));
    set(btnSearchEntry, tr("Search"), tr("Search for entry"));
    set(btnPreviousEntry, QString(), tr("Search previous entry"));
    set(btnNextEntry, QString(), tr("Search next entry"));
    set(btnLastSelected, QString(), tr("Go back to next marked entry"));
    set(btnNextSelected, QString(), tr("Go forward to next marked entry"));
    set(btUp, QString(), tr("Move entry up"));
    set(btDown, QString(), tr("Move entry down"));
    set(btnNew, tr("New"), tr("Add new entry"));
    set(btnNewFromPdf, tr("From PDF"), tr("Search for PDF file to create new article"));
    set(btnEdit, tr("Edit"), tr("Edit entry"));
    set(btnDelete, tr("Delete"), tr("Remove selected entry"));
    set(btnExit, tr("Quit"), tr("Quit"));

    RetranslateConvert();
    // Does nothing as long as the import action has not been created, so the order of the two is
    // free.
    RetranslateImport();
    RetranslateWeb();
    RetranslatePdf();
    laReference->setText(tr("Reference:"));
    // Indexes 0 to 3 follow the MakePage calls in CreateFrame: view, edit, retrieve, select.
    // Reordering the pages there means changing these too.
    pcEntry->setTabText(0, tr("View entry"));
    pcEntry->setTabText(1, tr("Edit entry"));
    pcEntry->setTabText(2, tr("Search entry"));
    pcEntry->setTabText(3, tr("Selections"));
}

// Returns the wanted width, which can differ from what the splitter shows before it is laid out.
int THauptForm::TreeWidth() const
{
    return FTreeWidth;
}

void THauptForm::SetTreeWidth(int Width)
{
    // Widths below 20, negative ones included, become 20, so a bad value can't make the tree pane
    // vanish.
    FTreeWidth = qMax(20, Width);
    ApplyTreeWidth();
}

// The splitter knows its real sizes only once it is laid out, so the wanted width is
// kept and applied again when the window is shown.
void THauptForm::ApplyTreeWidth()
{
    int total = 0;
    for (int s : splLower->sizes())
        total += s;
    // Before the layout the sum may be 0 or too small to leave room for the pages, so a total is
    // assumed. With a wanted width of 250 and a window 800 wide, the sizes become 250 and 550;
    // with a window 300 wide, the total is 450 and the pages get 200.
    if (total <= FTreeWidth)
        total = qMax(width(), FTreeWidth + 200);
    // If the two sizes don't add up to the splitter's real width, QSplitter spreads the difference
    // over both panes, which is why an assumed total gives the exact tree width only after a later
    // call.
    splLower->setSizes({FTreeWidth, total - FTreeWidth});
}
