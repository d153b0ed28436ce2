// Article data from a PDF's first page in the main window: "Get from PDF" completes the active
// entry, "Create new article from PDF" adds the article of the search page's PDF, files the PDF
// under the name its key implies and writes the entry's file reference. The text rules and the
// filing plan are in pdf/core/PdfText.h; the dialog is pdf/AddFromPdfDialog.h.

#include "mainwindow/HauptForm.h"

#include "bibdata/FieldList.h"
#include "entrylist/EntryList.h"
#include "entrypages/EntryEditPage.h"
#include "entrypages/InputBibTexKey.h"
#include "entrypages/core/NewEntry.h"
#include "entrytree/EntryTree.h"
#include "pdf/AddFromPdfDialog.h"
#include "pdf/SearchEntryPage.h"
#include "pdf/StatusWindow.h"
#include "pdf/core/FileCopy.h"
#include "pdf/core/PdfText.h"

#include <QCursor>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QPushButton>

namespace {

const QString kLineBreak = QStringLiteral("\r\n");

} // namespace

void THauptForm::CreateFromPdfCommands()
{
    AddFromPdfDialog = new TAddFromPdfDialog(*FPrompter, this);
    AddFromPdfDialog->LoadFromIni(IniName, QStringLiteral("RetrievePdf"));
    connect(EditPage, &TEntryEditPage::getFromPdfClicked, this, &THauptForm::btnFromPdfClick);
    connect(SearchEntryPage, &TSearchEntryPage::createArticleClicked, this,
            &THauptForm::btnBibEntryFromPdfClick);
}

int THauptForm::AskRegisteredKey(const QString &Key, int &Index)
{
    Index = BibRep ? BibRep->FindKey(Key) : -1;
    if (Index < 0)
        return 0;
    const int choice =
        Prompter().Select(tr("Retrieve article data from PDF"),
                          tr("The article with key \"%1\" is already registered in data base!").arg(Key),
                          {tr("Replace"), tr("View")});
    return choice < 0 ? -1 : choice + 1;
}

namespace {

// The window's dialogs and prompter for one run of the PDF-data dialog (a test may have
// replaced any of them since the last run).
void HandOver(TAddFromPdfDialog &Dialog, TPrompter &Prompter, TInputBibTexKey *Keys, TStatusWindow *Status)
{
    Dialog.SetPrompter(Prompter);
    Dialog.KeyDialog = Keys;
    Dialog.StatusWindow = Status;
}

// Source's fields go into Target. The fields of the PDF-data dialog that Source lacks were
// emptied there by the user and go from Target too; with OnlyFilled, empty fields of Source
// are no change (a new article's empty fields must not wipe a registered entry's).
void TakeFields(TBibItem &Target, const TBibItem &Source, bool OnlyFilled)
{
    for (const TBibFieldEntry &f : Source.Fields)
        if (!OnlyFilled || !f.Value.Contents().isEmpty())
            Target.SetField(f.Name, f.Value.Contents());
    if (OnlyFilled)
        return;
    for (const QString &name : PdfDialogFieldNames())
        if (Source.FieldIndex(name) < 0)
            Target.SetField(name, QString());
}

} // namespace

void THauptForm::btnFromPdfClick()
{
    TBibItem *active = Session->ActiveEntry();
    if (!active)
        return;
    // A field typed into the editor belongs to the entry the PDF completes.
    EditPage->CheckFieldSaved(QCursor::pos());
    const int row = EditPage->SelectedRow();

    bool isPdfReference = true;
    const QString path = ResolvePdfPath(QString(), *active, PdfFolders(), &isPdfReference);
    if (!isPdfReference)
        Prompter().ShowError(tr("No PDF file specified:") + kLineBreak + path);
    if (path.isEmpty() || !QFileInfo(path).isFile()) {
        Prompter().ShowError(tr("PDF file not found:") + kLineBreak + path);
        return;
    }

    std::unique_ptr<TBibItem> copy = TBibItem::CreateFrom(*active, active->Tag);
    HandOver(*AddFromPdfDialog, Prompter(), KeyDialog, StatusWindow);
    if (!AddFromPdfDialog->Execute(path, PdfToTextProgram(BibSettings.PdfToText, Folders.ProgramDir), *copy,
                                   active->Tag, Journals))
        return;
    // Nothing can take the entry away while the dialog runs; still, never write into another.
    if (Session->ActiveEntry() != active)
        return;

    Session->WaitForReaders();
    TakeFields(*active, *copy, false); // the key stays the entry's own
    Session->EntryChanged(active);
    MoveEntryNode();
    EntryList->RepaintVisibleRows();

    EntryFlags = TEntryFlags();
    LoadEntryControls(false);
    if (row >= 0) {
        EditPage->SelectRow(row);
        EditPage->EditField(row);
    }
}

void THauptForm::btnBibEntryFromPdfClick()
{
    TFromPdfPage page{SearchEntryPage->PdfPath(), SearchEntryPage->VolumeText(),
                      SearchEntryPage->StartPageText()};
    NewArticleFromPdf(page);
    if (page.JournalMissing)
        SearchEntryPage->OpenJournalSelector();
    // A filed copy is the page's PDF from now on.
    if (page.PdfPath != SearchEntryPage->PdfPath())
        SearchEntryPage->SetPdfPath(page.PdfPath);
}

void THauptForm::NewArticleFromPdf(TFromPdfPage &Page)
{
    Page.JournalMissing = false;
    if (SelectedJournal < 0 || SelectedJournal >= Journals.Count()) {
        Prompter().ShowError(tr("Please select the journal from list!"));
        Page.JournalMissing = true;
        return;
    }
    // Pending edits of the active entry are settled before another entry becomes active.
    CheckEntrySaved(QCursor::pos());

    int registered = -1;
    int choice = 0;
    if (!NewBibKey.isEmpty()) {
        choice = AskRegisteredKey(NewBibKey, registered);
        if (choice < 0)
            return;
    } else if (!OtherPdf) {
        return;
    }
    auto showRegistered = [this](int Index) {
        TBibItem *item = BibRep->ReadItem(Index);
        GotoEntry(Index);
        SetActiveEntry(item);
        EntryFlags = TEntryFlags();
        LoadEntryControls(true);
    };
    if (choice == 2) {
        showRegistered(registered);
        return;
    }

    const TJournalItem &journal = Journals.GetJournal(SelectedJournal);
    TBibItem *replaced = nullptr;
    std::unique_ptr<TBibItem> entry;
    if (choice == 1) {
        replaced = BibRep->ReadItem(registered);
        GotoEntry(registered);
        SetActiveEntry(replaced);
        entry = TBibItem::CreateFrom(*replaced, replaced->Tag);
    } else {
        LastJournal = journal.Long;
        entry = std::make_unique<TBibItem>(etArticle, BibRep->TexStyle());
        entry->SetKey(NewBibKey);
        entry->Tag = SelectedJournal;
        TFieldList articleFields;
        articleFields.Create(entryTypeBit(etArticle));
        InitNewEntryFields(*entry, articleFields, BibSettings.Owner, QDate::currentDate());
        if (!NewBibKey.isEmpty()) {
            entry->SetField(QStringLiteral("volume"), Page.Volume);
            entry->SetField(QStringLiteral("pages"), Page.StartPage);
        }
        entry->SetField(QStringLiteral("journal"), journal.Short);
    }

    HandOver(*AddFromPdfDialog, Prompter(), KeyDialog, StatusWindow);
    if (!AddFromPdfDialog->Execute(Page.PdfPath, PdfToTextProgram(BibSettings.PdfToText, Folders.ProgramDir),
                                   *entry, SelectedJournal, Journals))
        return;

    // The registered entry takes over the key and fields of Source and stays the active one.
    auto takeOver = [this](TBibItem &Target, const TBibItem &Source, bool OnlyFilled) {
        GotoEntry(Target.Index);
        SetActiveEntry(&Target);
        Session->WaitForReaders();
        TakeFields(Target, Source, OnlyFilled);
        if (Source.Key() != Target.Key())
            Target.SetKey(Source.Key());
        Session->EntryChanged(&Target);
        MoveEntryNode();
        EntryList->RepaintVisibleRows();
    };

    // Files the PDF in the journal's folder under the name the key implies. False when it
    // stays where it is; Base is the folder its reference is relative to.
    auto filePdf = [this, &journal, &Page](const TBibItem &Item, QString &Base) {
        const TPdfFilingPlan plan = PlanPdfFiling(Page.PdfPath, Item.Key(), journal.Abbrev, PdfFolders());
        if (plan.Base.isEmpty()) {
            Prompter().ShowError(tr("No directory for PDF specified!"));
            return false;
        }
        const QString word = plan.FolderWord == QLatin1String("download") ? tr("download") : tr("local");
        if (!plan.SameName && !Prompter().Ask(tr("Rename Pdf file to %1\r\nand copy to %2 folder\r\n%3?")
                                                  .arg(plan.Name, word, plan.Folder)))
            return false;
        if (!QDir().mkpath(plan.Folder)) {
            Prompter().ShowError(tr("Could not create directory:") + kLineBreak + plan.Folder);
            return false;
        }
        ECopyError error;
        {
            const TBusyScope busy(*this, tr("Copying %1 ...").arg(QFileInfo(Page.PdfPath).fileName()));
            CopyFileWithTime(Page.PdfPath, plan.Target(), error);
        }
        if (error.Failed()) {
            Prompter().ShowError(error.Text());
            return false;
        }
        Page.PdfPath = plan.Target();
        Base = plan.Base;
        return true;
    };

    // Appends the new article and shows it in the list, the tree and the pages.
    auto add = [this](std::unique_ptr<TBibItem> Item) {
        TBibItem *e = Item.get();
        AddUsedEntryType(*BibRep, FieldList, etArticle);
        const int index = Session->AppendEntry(std::move(Item), true);
        SetActiveEntry(e);
        // The list goes back to file order, where the new entry is the last row.
        SortEntries(0);
        GotoEntry(index);
        AddEntryToTree(e);
        SelectEntryInTree();
    };

    if (replaced) {
        // "Replace" was chosen for the page's key: the dialog edited a copy of that entry.
        Session->SetChanged();
        takeOver(*replaced, *entry, false);
    } else if (OtherPdf) {
        NewBibKey = entry->Key();
        choice = AskRegisteredKey(NewBibKey, registered);
        if (choice < 0)
            return;
        if (choice == 2) {
            showRegistered(registered);
            return;
        }
        Session->SetChanged();
        if (choice == 1) {
            takeOver(*BibRep->ReadItem(registered), *entry, true);
        } else {
            QString base;
            // Not filed: the PDF stays where the user has it, and the entry gets no reference.
            if (filePdf(*entry, base))
                entry->SetField(QStringLiteral("file"), PdfFileReference(Page.PdfPath, base));
            add(std::move(entry));
        }
    } else {
        Session->SetChanged();
        QString base = PdfBaseOf(Page.PdfPath, PdfFolders());
        if (base.isEmpty())
            filePdf(*entry, base);
        entry->SetField(QStringLiteral("file"), PdfFileReference(Page.PdfPath, base));
        add(std::move(entry));
    }

    EntryFlags = TEntryFlags();
    LoadEntryControls(true);
}
