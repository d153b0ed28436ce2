#pragma once

// A main window built on temporary folders, answering through a scripted prompter,
// with its dialogs replaced by ones that answer without being shown.

#include "entrypages/EntryTypeDialog.h"
#include "mainwindow/BibSettingsDialog.h"
#include "mainwindow/HauptForm.h"
#include "support/ScriptedPrompter.h"
#include "util/IniFile.h"

#include "support/TestSupport.h"

#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QRadioButton>
#include <QTemporaryDir>

#include <functional>
#include <memory>

// The settings dialog: runs Fill on its boxes, then OK (or Cancel when Accept is false).
class TScriptedSettingsDialog : public TBibSettingsDialog
{
public:
    using TBibSettingsDialog::TBibSettingsDialog;
    bool Accept = true;
    int Runs = 0;
    std::function<void(TScriptedSettingsDialog &)> Fill;

protected:
    int RunModal() override
    {
        ++Runs;
        if (Fill)
            Fill(*this);
        return Accept ? QDialog::Accepted : QDialog::Rejected;
    }
};

// The entry-type window: ticks exactly Ticked (several types) or chooses Pick (one type),
// then OK (or Cancel).
class TScriptedTypeDialog : public TEntryTypeDialog
{
public:
    using TEntryTypeDialog::TEntryTypeDialog;
    bool Accept = true;
    int Runs = 0;
    TEntryTypes Ticked = entryTypeBit(etArticle);
    TEntryTypes Preset = 0; // what the window showed ticked
    TEntryType Pick = etArticle;
    int PresetType = -1; // the single choice the window showed, -1 none
    QString Prompt;

protected:
    int RunModal() override
    {
        ++Runs;
        Prompt = windowTitle();
        PresetType = -1;
        for (int i = 0; i < EntryTypeCount; ++i)
            if (Radio(TEntryType(i))->isChecked())
                PresetType = i;
        Radio(Pick)->setChecked(true);
        Preset = 0;
        for (int i = 0; i < EntryTypeCount; ++i) {
            if (Check(TEntryType(i))->isChecked())
                Preset |= entryTypeBit(TEntryType(i));
            Check(TEntryType(i))->setChecked(hasEntryType(Ticked, TEntryType(i)));
        }
        return Accept ? QDialog::Accepted : QDialog::Rejected;
    }
};

inline const QByteArray SmallBib =
    "@article{k1,\r\n  author = {A. Smith},\r\n  journal = {Phys. Rev. Lett.},\r\n"
    "  year = {2001},\r\n}\r\n"
    "@article{k2,\r\n  journal = {\\subm Optics Letters},\r\n  Extra = {x},\r\n}\r\n"
    "@article{k3,\r\n  journal = {Unknown J.},\r\n}\r\n"
    "@book{b1,\r\n  title = {T},\r\n}\r\n";

struct TFormFixture
{
    QTemporaryDir Tmp;
    TAppFolders Folders;
    TScriptedPrompter *Prompter = nullptr; // owned by the form
    TScriptedSettingsDialog *Settings = nullptr;
    TScriptedTypeDialog *Types = nullptr;
    std::unique_ptr<THauptForm> Form;

    TFormFixture()
    {
        Folders.ProgramDir = Tmp.path() + QStringLiteral("/prog/");
        Folders.ProgramName = QStringLiteral("lorvex");
        Folders.AppPath = Tmp.path() + QStringLiteral("/app/");
        Folders.UserPath = Tmp.path() + QStringLiteral("/docs/");
        Folders.ProgPath = QStringLiteral("/usr/bin/");
        for (const QString &d : {Folders.ProgramDir, Folders.AppPath, Folders.UserPath})
            QDir().mkpath(d);
    }

    QString Path(const QString &rel) const { return Tmp.path() + QLatin1Char('/') + rel; }
    QString IniPath() const { return Folders.AppPath + QStringLiteral("lorvex.ini"); }

    QString Write(const QString &rel, const QByteArray &data) const
    {
        const QString p = Path(rel);
        QDir().mkpath(QFileInfo(p).absolutePath());
        lorvex::test::writeFileBytes(p, data);
        return p;
    }

    // A journal list and a PDF folder, so the first showing finds its settings complete.
    QByteArray ValidConfig()
    {
        const QString journals = Write(QStringLiteral("docs/journals.csv"),
                                       "\"Physical Review Letters\";\"Phys. Rev. Lett.\";PRL;;;;\r\n"
                                       "\"Optics Letters\";\"Opt. Lett.\";OL;;;;\r\n");
        QDir().mkpath(Path(QStringLiteral("pdf")));
        return "[Config]\r\nJournals=" + journals.toUtf8() +
               "\r\nPdfRoot=" + Path(QStringLiteral("pdf")).toUtf8() + "\r\n";
    }

    // SmallBib as docs/refs.bib, named in a complete configuration as the last bibliography.
    QString WriteRefsWithConfig()
    {
        const QString bib = Write(QStringLiteral("docs/refs.bib"), SmallBib);
        Write(QStringLiteral("app/lorvex.ini"), ValidConfig() + "BibRepository=" + bib.toUtf8() + "\r\n");
        return bib;
    }

    THauptForm &Make(const QStringList &args = {})
    {
        THauptFormParams p;
        p.Arguments = args;
        p.Folders = Folders;
        auto prompter = std::make_unique<TScriptedPrompter>();
        Prompter = prompter.get();
        p.Prompter = std::move(prompter);
        Form = std::make_unique<THauptForm>(std::move(p));
        delete Form->BibSettingsDialog;
        Form->BibSettingsDialog = Settings =
            new TScriptedSettingsDialog(Prompter, Folders.ProgPath, Form.get());
        delete Form->EntryTypeDialog;
        Form->EntryTypeDialog = Types = new TScriptedTypeDialog(Form.get());
        return *Form;
    }

    QString Ini(const QString &section, const QString &key) const
    {
        return TIniFile(IniPath()).ReadString(section, key, QStringLiteral("<none>"));
    }
};

// A window with refs.bib (SmallBib) loaded, its settings complete, the prompter's record cleared.
struct TLoadedForm : TFormFixture
{
    QString Bib;
    THauptForm *F = nullptr;

    TLoadedForm()
    {
        Bib = WriteRefsWithConfig();
        F = &Make();
        F->FormShow();
        Prompter->Clear();
    }
};
