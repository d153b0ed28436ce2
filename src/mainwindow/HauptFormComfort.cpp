// What a desktop user expects of the window beyond its commands: a title that names the open
// file and shows unsaved changes, a status bar with the counts and what the program is doing,
// a busy cursor while a long step runs, the standard shortcuts, usable settings on a first
// start, and no control that does nothing.

#include "mainwindow/HauptForm.h"

#include "entrylist/EntryList.h"
#include "entrylist/EntryListView.h"
#include "entrytree/EntryTree.h"

#include <QAction>
#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QProgressBar>
#include <QStatusBar>
#include <QTimer>
#include <QToolButton>

void THauptForm::CreateComfort()
{
    // Standard shortcuts beside the program's own ones (F2, Shift+F2 stay first).
    itmNew->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
    itmOpen->setShortcuts({QKeySequence(Qt::SHIFT | Qt::Key_F2), QKeySequence(Qt::CTRL | Qt::Key_O)});
    itmSave->setShortcuts({QKeySequence(Qt::Key_F2), QKeySequence(Qt::CTRL | Qt::Key_S)});
    itmSaveAs->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    itmQuit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    // Delete removes the selected entry only while the list has the focus, so it never
    // takes the key from a text box.
    auto *del = new QAction(EntryList->lvEntries);
    del->setObjectName(QStringLiteral("itmDeleteEntryKey"));
    del->setShortcut(QKeySequence(Qt::Key_Delete));
    del->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    EntryList->lvEntries->addAction(del);
    connect(del, &QAction::triggered, this, [this] { btnDeleteClick(); });

    QStatusBar *bar = statusBar();
    bar->setObjectName(QStringLiteral("sbMain"));
    laActivity = new QLabel(bar);
    laActivity->setObjectName(QStringLiteral("laActivity"));
    pbActivity = new QProgressBar(bar);
    pbActivity->setObjectName(QStringLiteral("pbActivity"));
    pbActivity->setMaximumWidth(160);
    pbActivity->setTextVisible(false);
    pbActivity->hide();
    laEntryCount = new QLabel(bar);
    laEntryCount->setObjectName(QStringLiteral("laEntryCount"));
    laMarkedCount = new QLabel(bar);
    laMarkedCount->setObjectName(QStringLiteral("laMarkedCount"));
    bar->addWidget(laActivity, 1);
    bar->addWidget(pbActivity);
    bar->addPermanentWidget(laEntryCount);
    bar->addPermanentWidget(laMarkedCount);

    // Every change of the entries reaches the title and the counts at once. Marks and the
    // Changed flag are also set directly by commands, so a light timer catches up with those.
    TBibSession *s = Session.get();
    for (auto signal : {&TBibSession::reset, &TBibSession::marksChanged})
        connect(s, signal, this, &THauptForm::UpdateStatus);
    connect(s, &TBibSession::entriesAdded, this, &THauptForm::UpdateStatus);
    connect(s, &TBibSession::entryRemoved, this, &THauptForm::UpdateStatus);
    connect(s, &TBibSession::entriesExchanged, this, &THauptForm::UpdateStatus);
    connect(s, &TBibSession::entryChanged, this, &THauptForm::UpdateStatus);
    connect(EntryTree, &TEntryTree::BuildFinished, this, &THauptForm::UpdateStatus);
    FStatusTimer = new QTimer(this);
    FStatusTimer->setInterval(300);
    connect(FStatusTimer, &QTimer::timeout, this, &THauptForm::UpdateStatus);
    FStatusTimer->start();
}

void THauptForm::RetranslateComfort()
{
    if (laEntryCount)
        UpdateStatus();
}

void THauptForm::UpdateStatus()
{
    // Title: "refs.bib[*] - caption"; Qt shows "*" in place of "[*]" while there are changes.
    QString title = FCaption;
    if (Loaded || !RepName.isEmpty()) {
        const QString name = RepName.isEmpty() ? tr("<New BibTex file>") : QFileInfo(RepName).fileName();
        title = name + QStringLiteral("[*] - ") + FCaption;
    }
    if (windowTitle() != title)
        setWindowTitle(title);
    setWindowModified(Loaded && Changed);
    if (!laEntryCount)
        return;

    const int count = Loaded && BibRep ? BibRep->ItemCount() : 0;
    int marked = 0;
    for (int i = 0; i < count; ++i)
        if (BibRep->ReadItem(i)->Selected)
            ++marked;
    const QLocale locale;
    const QString entries = tr("Entries: %1").arg(locale.toString(count));
    const QString marks = tr("Marked: %1").arg(locale.toString(marked));
    if (laEntryCount->text() != entries)
        laEntryCount->setText(entries);
    if (laMarkedCount->text() != marks)
        laMarkedCount->setText(marks);
    if (FBusyDepth == 0) {
        const QString idle = EntryTree && EntryTree->BuildTree() ? tr("Building tree") : QString();
        if (laActivity->text() != idle)
            laActivity->setText(idle);
    }
}

void THauptForm::SetActivity(const QString &Text)
{
    if (laActivity)
        laActivity->setText(Text);
}

THauptForm::TBusyScope::TBusyScope(THauptForm &Form, const QString &Text) : F(Form)
{
    if (F.FBusyDepth++ == 0) {
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        if (F.pbActivity) {
            F.pbActivity->setRange(0, 0); // running, without a known end
            F.pbActivity->show();
        }
    }
    F.SetActivity(Text);
    // Paint the message before the work blocks the window. User input waits, so nothing can
    // change the bibliography meanwhile.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

THauptForm::TBusyScope::~TBusyScope()
{
    if (--F.FBusyDepth == 0) {
        QGuiApplication::restoreOverrideCursor();
        if (F.pbActivity)
            F.pbActivity->hide();
        F.SetActivity(QString());
    }
    F.UpdateStatus();
}

void THauptForm::ApplyFirstStartDefaults()
{
    BibSettings.FillDefaults();
}

// The single list of controls whose feature is not built yet. A feature that wires its
// controls deletes its line here.
void THauptForm::DisableUnbuiltFeatures() {}
