// Importing 10,000 entries that have no counterpart into a 100,000-entry bibliography: the merge
// alone (counterpart search by key, reference text and sound-alike author and title, each entry
// appended), and the whole command on the window with its dialogs scripted (file read, macros
// resolved, every entry ticked, journal names reviewed and left, merge, views rebuilt).
//
// Run: build/release/bin/bench_import

#include "BibGenerator.h"
#include "GuiBenchMain.h"
#include "bibdata/BibData.h"
#include "exchange/BibImportDialog.h"
#include "exchange/ConfirmImportDialog.h"
#include "exchange/core/BibImport.h"
#include "lists/ConvertJournalsDialog.h"
#include "mainwindow/HauptForm.h"
#include "session/BibSession.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int kOpen = 100000;
constexpr int kImported = 10000;

// Generated entries made unlike those of the open file: own keys, own journal references and
// ISBNs. Authors and titles stay generated; should both sound like the same open entry, the
// confirmation counts it ("asked").
const QByteArray &ImportText()
{
    static const QByteArray text = [] {
        TBibData imp(QStringLiteral("% This file was last modified with Lorvex"), true);
        imp.LoadFromBytes(GenerateBib(kImported, 7));
        for (int i = 0; i < imp.ItemCount(); ++i) {
            TBibItem *e = imp.ReadItem(i);
            e->SetKey(QStringLiteral("imported%1").arg(i));
            e->SetField(QStringLiteral("journal"), QStringLiteral("Imported Journal"));
            e->SetField(QStringLiteral("volume"), QStringLiteral("%1").arg(900000 + i));
            e->SetField(QStringLiteral("isbn"), QStringLiteral("imp-%1").arg(i));
        }
        return imp.SaveToBytes();
    }();
    return text;
}

const QByteArray &OpenText()
{
    static const QByteArray text = GenerateBib(kOpen, 42);
    return text;
}

void BM_MergeImport(benchmark::State &state)
{
    int asked = 0;
    for (auto _ : state) {
        state.PauseTiming();
        TBibSession session;
        session.BibRep->LoadFromBytes(OpenText());
        TBibData imp(QString(), true);
        imp.LoadFromBytes(ImportText());
        imp.ProcessFields();
        imp.SelectAll(true);
        asked = 0;
        state.ResumeTiming();
        const TImportOutcome out =
            MergeImport(session, imp, [&](int, int, TBibItem &, const TBibItem &, int) {
                ++asked;
                return int(icSkip);
            });
        benchmark::DoNotOptimize(out.Added);
    }
    state.counters["asked"] = asked;
    state.SetItemsProcessed(state.iterations() * kImported);
}
BENCHMARK(BM_MergeImport)->Unit(benchmark::kMillisecond)->Iterations(3);

// ---- the command on the window

class TImportPrompter : public TPrompter
{
public:
    QString File;
    void ShowError(const QString &, const QString &) override {}
    void ShowInfo(const QString &, const QString &) override {}
    bool Ask(const QString &, const QString &) override { return false; }
    TAnswer AskYesNoCancel(const QString &, const QString &) override { return anNo; }
    int Select(const QString &, const QString &, const QStringList &) override { return -1; }
    QString OpenFileName(const QString &, const QString &, const QString &) override { return File; }
    QString SaveFileName(const QString &, const QString &, const QString &, const QString &, bool) override
    {
        return {};
    }
    QString FolderName(const QString &, const QString &) override { return {}; }
    bool OpenDocument(const QString &) override { return false; }
};

class TTickAll : public TBibImportDialog
{
public:
    using TBibImportDialog::TBibImportDialog;

protected:
    int RunModal() override
    {
        setResult(QDialog::Rejected);
        btnMarkAllClick();
        btnImportClick();
        return result();
    }
};

class TSkip : public TConfirmImportDialog
{
public:
    using TConfirmImportDialog::TConfirmImportDialog;
    int Asked = 0;

protected:
    int RunModal() override
    {
        ++Asked;
        return icSkip;
    }
};

// The review of unknown journal names, confirmed without a change.
class TKeepNames : public TConvertJournalsDialog
{
public:
    using TConvertJournalsDialog::TConvertJournalsDialog;

protected:
    int RunModal() override { return QDialog::Accepted; }
};

void BM_ImportClick(benchmark::State &state)
{
    QTemporaryDir tmp;
    TAppFolders folders;
    folders.ProgramDir = tmp.path() + QStringLiteral("/prog/");
    folders.ProgramName = QStringLiteral("lorvex");
    folders.AppPath = tmp.path() + QStringLiteral("/app/");
    folders.UserPath = tmp.path() + QStringLiteral("/docs/");
    folders.ProgPath = QStringLiteral("/usr/bin/");
    for (const QString &d : {folders.ProgramDir, folders.AppPath, folders.UserPath})
        QDir().mkpath(d);
    const auto write = [](const QString &path, const QByteArray &data) {
        QFile f(path);
        if (f.open(QIODevice::WriteOnly))
            f.write(data);
    };
    const QString open = folders.UserPath + QStringLiteral("big.bib");
    const QString imported = folders.UserPath + QStringLiteral("imported.bib");
    write(open, OpenText());
    write(imported, ImportText());

    THauptFormParams p;
    p.Folders = folders;
    auto prompter = std::make_unique<TImportPrompter>();
    prompter->File = imported;
    TPrompter *raw = prompter.get();
    p.Prompter = std::move(prompter);
    THauptForm form(std::move(p));
    delete form.BibImportDialog;
    form.BibImportDialog = new TTickAll(raw, &form);
    delete form.ConfirmImportDialog;
    auto *confirm = new TSkip(&form);
    form.ConfirmImportDialog = confirm;
    delete form.ConvertJournalsDialog;
    form.ConvertJournalsDialog = new TKeepNames(raw, &form);
    // Not shown: the first showing would check the settings with a dialog of its own.

    for (auto _ : state) {
        state.PauseTiming();
        form.Changed = false;
        form.LoadBibFile(open);
        form.WaitForTreeBuild();
        confirm->Asked = 0;
        state.ResumeTiming();
        form.miImportClick();
        state.PauseTiming();
        form.WaitForTreeBuild(); // the rebuild the import started runs in the background
        state.ResumeTiming();
    }
    state.counters["entries"] = form.BibRep->ItemCount();
    state.counters["asked"] = confirm->Asked;
    state.SetItemsProcessed(state.iterations() * kImported);
}
BENCHMARK(BM_ImportClick)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    return RunGuiBenchmarks(argc, argv);
}
