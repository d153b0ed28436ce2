// Clicking through the entries of a 100,000-entry bibliography in the main window: what one
// click costs on the GUI thread for the "View entry" page - the pending-change check of the
// entry left, the active entry set, its controls filled (undo copy, reference panel, formatted
// view laid out, tree node selected). Must stay far below 5 ms.
//
// Run: build/release/bin/bench_entrypage

#include "BibGenerator.h"
#include "GuiBenchMain.h"
#include "bibdata/BibData.h"
#include "entrypages/EntryViewPage.h"
#include "entrypages/core/EntryView.h"
#include "entrypages/core/RefPanel.h"
#include "mainwindow/HauptForm.h"

#include <QAbstractTextDocumentLayout>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QTextEdit>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int kEntries = 100000;

// Answers nothing; a benchmark never asks.
class TSilentPrompter : public TPrompter
{
public:
    void ShowError(const QString &, const QString &) override {}
    void ShowInfo(const QString &, const QString &) override {}
    bool Ask(const QString &, const QString &) override { return false; }
    TAnswer AskYesNoCancel(const QString &, const QString &) override { return anCancel; }
    int Select(const QString &, const QString &, const QStringList &) override { return -1; }
    QString OpenFileName(const QString &, const QString &, const QString &) override { return {}; }
    QString SaveFileName(const QString &, const QString &, const QString &, const QString &, bool) override
    {
        return {};
    }
    QString FolderName(const QString &, const QString &) override { return {}; }
    bool OpenDocument(const QString &) override { return false; }
};

struct TWindow
{
    QTemporaryDir Tmp;
    std::unique_ptr<THauptForm> Form;
};

// A window with the generated file loaded, a journal list holding the file's journals and
// each article tagged with its journal, the tree built.
TWindow &Window()
{
    static TWindow *w = [] {
        auto *made = new TWindow; // lives as long as the benchmark program
        TAppFolders folders;
        folders.ProgramDir = made->Tmp.path() + QStringLiteral("/prog/");
        folders.ProgramName = QStringLiteral("lorvex");
        folders.AppPath = made->Tmp.path() + QStringLiteral("/app/");
        folders.UserPath = made->Tmp.path() + QStringLiteral("/docs/");
        folders.ProgPath = QStringLiteral("/usr/bin/");
        for (const QString &d : {folders.ProgramDir, folders.AppPath, folders.UserPath})
            QDir().mkpath(d);
        const QString bib = folders.UserPath + QStringLiteral("big.bib");
        QFile f(bib);
        if (f.open(QIODevice::WriteOnly))
            f.write(GenerateBib(kEntries, 1));
        f.close();

        THauptFormParams p;
        p.Folders = folders;
        p.Prompter = std::make_unique<TSilentPrompter>();
        made->Form = std::make_unique<THauptForm>(std::move(p));
        THauptForm &form = *made->Form;
        form.LoadBibFile(bib);
        for (const auto &s : form.BibRep->BibStrings()) {
            TJournalItem j;
            j.Long = s.Value.Contents() + QStringLiteral(" (long)");
            j.Short = s.Value.Contents();
            j.Abbrev = s.Name.toUpper();
            form.Journals.Add(j);
        }
        form.FillJournalLists();
        for (int i = 0; i < form.BibRep->ItemCount(); ++i)
            form.Session->TagJournal(*form.BibRep->ReadItem(i));
        form.StartTreeBuild();
        form.show();
        form.WaitForTreeBuild();
        return made;
    }();
    return *w;
}

// Steps through the file with a stride, so successive clicks touch different entries.
int NextIndex(int &i, int count)
{
    i = (i + 7919) % count;
    return i;
}

// One click in the list as the list makes it, the view laid out as for painting.
void BM_ClickFillsViewAndPanel(benchmark::State &state)
{
    THauptForm &form = *Window().Form;
    int i = 0;
    for (auto _ : state) {
        TBibItem *item = form.BibRep->ReadItem(NextIndex(i, form.BibRep->ItemCount()));
        form.CheckEntrySaved(QPoint());
        form.Session->SetActiveEntry(item);
        form.LoadEntryControls(true);
        benchmark::DoNotOptimize(form.EntryView->reEntry->document()->documentLayout()->documentSize());
    }
}
BENCHMARK(BM_ClickFillsViewAndPanel)->Unit(benchmark::kMicrosecond);

// Only the page's widgets: the panel's boxes and the formatted view of one entry.
void BM_PageWidgetsOnly(benchmark::State &state)
{
    THauptForm &form = *Window().Form;
    int i = 0;
    for (auto _ : state) {
        const TBibItem &item = *form.BibRep->ReadItem(NextIndex(i, form.BibRep->ItemCount()));
        form.EntryView->ShowPanel(LoadRefPanel(item, form.Journals));
        form.EntryView->ShowRuns(EntryViewRuns(item, form.BibRep.get()));
        benchmark::DoNotOptimize(form.EntryView->reEntry->document()->documentLayout()->documentSize());
    }
}
BENCHMARK(BM_PageWidgetsOnly)->Unit(benchmark::kMicrosecond);

// The part of a click that belongs to the tree: the active entry's node found and selected.
void BM_TreeSelectsActiveEntry(benchmark::State &state)
{
    THauptForm &form = *Window().Form;
    int i = 0;
    for (auto _ : state) {
        TBibItem *item = form.BibRep->ReadItem(NextIndex(i, form.BibRep->ItemCount()));
        form.Session->SetActiveEntry(item);
        form.SelectEntryInTree();
    }
}
BENCHMARK(BM_TreeSelectsActiveEntry)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    return RunGuiBenchmarks(argc, argv, [] { Window(); });
}
