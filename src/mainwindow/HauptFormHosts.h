#pragma once

// The window's side of the seams of the entry list and the entry tree: what each needs of the
// window and of the entry pages, forwarded to the window's own steps.

#include "entrylist/EntryList.h"
#include "entrypages/EntryEditPage.h"
#include "entrytree/EntryTree.h"
#include "mainwindow/HauptForm.h"

#include <QTabWidget>

// What the list needs of the window and the entry pages. Pages that are not there yet have
// placeholders here.
class THauptForm::TListHost : public TEntryListHost
{
public:
    explicit TListHost(THauptForm &Form) : F(Form) {}

    void CheckEntrySaved(QPoint GlobalPos) override { F.CheckEntrySaved(GlobalPos); }
    void ClearEntryControls() override { F.ClearEntryControls(); }
    void LoadEntryControls(bool ShowView) override { F.LoadEntryControls(ShowView); }
    bool SelectionsPageShowing() const override { return F.pcEntry->currentWidget() == F.tsSelect; }
    void ClearEditorFieldList() override { F.EditPage->ClearEntry(); }
    void ShowViewPage() override { F.ShowPage(THauptForm::epView); }
    void UpdateMarkedCount() override { F.UpdateMarkedCount(); }
    void ShowWebBrowser(const QString &Title, const QString &Address) override
    {
        F.ShowWebBrowser(Title, Address);
    }
    QString DoiAddress(const QString &Doi) const override { return F.DoiAddress(Doi); }
    void ViewPdf(TBibItem *Item) override;
    void EditEntry() override { F.btnEditClick(); }
    bool AskYesNo(const QString &Question) override { return F.Prompter().Ask(Question); }
    void ShowError(const QString &Text) override { F.Prompter().ShowError(Text); }
    QString InheritIniName() const override { return F.RdIniName; }

private:
    THauptForm &F;
};

// What the tree needs of the window: a click on a leaf makes its entry active in the list.
class THauptForm::TTreeHost : public TEntryTreeHost
{
public:
    explicit TTreeHost(THauptForm &Form) : F(Form) {}

    void CheckEntrySaved(QPoint GlobalPos) override { F.CheckEntrySaved(GlobalPos); }
    void ActivateEntry(TBibItem *Item) override
    {
        F.SetActiveEntry(Item);
        F.LoadEntryControls(true);
        F.GotoEntry(Item->Index);
    }

private:
    THauptForm &F;
};
