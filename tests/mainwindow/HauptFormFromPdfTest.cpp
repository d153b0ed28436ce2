// Article data from a PDF's first page in the window, with PDFs the tests make and the real
// pdftotext: "Get from PDF" completes the active entry, "Create new article from PDF" adds a new
// article with its key, fields and filed PDF, replaces or shows a registered one, and leaves a
// local PDF in place when the user does not want it renamed.

#include "FormFixture.h"

#include "entrylist/EntryList.h"
#include "entrylist/EntryListModel.h"
#include "entrylist/EntryListView.h"
#include "entrypages/EntryEditPage.h"
#include "entrypages/InputBibTexKey.h"
#include "entrytree/EntryTree.h"
#include "pdf/AddFromPdfDialog.h"
#include "pdf/SearchEntryPage.h"
#include "pdf/core/PdfToText.h"
#include "support/TextPdf.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QDate>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <functional>
#include <ostream>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

static void PrintTo(const QString &Text, std::ostream *Out)
{
    *Out << '"' << Text.toStdString() << '"';
}

namespace {

// The dialog's modal part: Steps (none: OK), counted.
class TFromPdfScript : public TAddFromPdfDialog
{
public:
    using TAddFromPdfDialog::TAddFromPdfDialog;
    std::function<void(TFromPdfScript &)> Steps;
    int Runs = 0;

protected:
    int RunModal() override
    {
        ++Runs;
        if (Steps)
            Steps(*this);
        else
            btnOk->click();
        return result();
    }
};

// The key dialog: OK with what it was given, which it records.
class TKeyScript : public TInputBibTexKey
{
public:
    using TInputBibTexKey::TInputBibTexKey;
    QString Shown;
    int Runs = 0;

protected:
    int RunModal() override
    {
        ++Runs;
        Shown = KeyEdit()->displayText();
        return QDialog::Accepted;
    }
};

// The lines of the test's first page; the journal prints the title on line 2, the authors on 3.
const QStringList kLines{u"Physical Review Letters 2005"_s, u"A Study of Made Pages"_s,
                         u"J. SMITH, P. MÜLLER and K. LEE"_s, u"Vol. 12, pp. 123-130"_s,
                         u"doi: 10.1000/xyz123"_s};

struct TFromPdfForm : TLoadedForm
{
    TFromPdfScript *Dialog = nullptr;
    TKeyScript *Keys = nullptr;
    QString Converter;

    TFromPdfForm()
    {
        Converter = lorvex::test::realPdfToText();
        delete F->AddFromPdfDialog;
        F->AddFromPdfDialog = Dialog = new TFromPdfScript(*Prompter, F);
        delete F->KeyDialog;
        F->KeyDialog = Keys = new TKeyScript(F);
        TJournalItem *prl = F->Journals.Journal(0);
        prl->TitLine = 2;
        prl->AutLine = 3;
        F->BibSettings.PdfToText = Converter;
        F->BibSettings.PdfRoot = Path(u"pdf"_s);
        F->BibSettings.PdfDownload = Path(u"download"_s);
        F->BibSettings.PdfLocal = Path(u"local"_s);
        QDir().mkpath(Path(u"download"_s));
        F->show();
        F->WaitForTreeBuild();
        F->EntryTree->TreeBuildDone();
        Prompter->Clear();
    }

    QString MakePdf(const QString &Rel) const
    {
        const QString path = Path(Rel);
        EXPECT_TRUE(lorvex::test::writeTextPdf(path, kLines));
        return path;
    }
    TBibItem *Entry(const QString &Key) const
    {
        const int i = F->BibRep->FindKey(Key);
        return i < 0 ? nullptr : F->BibRep->ReadItem(i);
    }
    void Click(const TBibItem *Item) const
    {
        TEntryList &list = *F->EntryList;
        const QPoint at =
            list.lvEntries->visualRect(list.Model->index(F->FindEntryRow(Item->Index), 1)).center();
        QTest::mouseClick(list.lvEntries->viewport(), Qt::LeftButton, {}, at);
    }
    // "Create new article from PDF" for the first journal (PRL).
    THauptForm::TFromPdfPage Create(const QString &Pdf, const QString &NewKey, bool Other) const
    {
        F->SelectedJournal = 0;
        F->NewBibKey = NewKey;
        F->OtherPdf = Other;
        THauptForm::TFromPdfPage page{Pdf, u"12"_s, u"123"_s};
        F->NewArticleFromPdf(page);
        return page;
    }
};

#define SKIP_WITHOUT_PDFTOTEXT(fx)                                                                           \
    if ((fx).Converter.isEmpty())                                                                            \
    GTEST_SKIP() << "pdftotext is not installed"

} // namespace

TEST(HauptFormFromPdf, GetFromPdfFillsOnlyEmptyFields)
{
    TFromPdfForm fx;
    SKIP_WITHOUT_PDFTOTEXT(fx);
    THauptForm &form = *fx.F;
    TBibItem *k1 = fx.Entry(u"k1"_s);
    const QString pdf = fx.MakePdf(u"papers/k1.pdf"_s);
    k1->SetField(u"file"_s, u"k1.pdf:"_s + pdf + u":PDF"_s);
    fx.Click(k1);
    form.btnEditClick();
    const int yearRow = fx.F->EditPage->FindRow(u"year"_s);
    form.EditPage->lvBibEntryClick(yearRow);
    ASSERT_TRUE(form.EditPage->btnFromPdf->isVisible());
    EXPECT_EQ(form.EditPage->btnFromPdf->text(), u"Get from PDF"_s);

    form.EditPage->btnFromPdf->click();
    EXPECT_EQ(fx.Dialog->Runs, 1);
    EXPECT_TRUE(fx.Prompter->Calls().empty());
    EXPECT_EQ(fx.Keys->Runs, 0); // the entry has its key
    EXPECT_EQ(k1->Key(), u"k1"_s);
    EXPECT_EQ(k1->GetField(u"author"_s), u"A. Smith"_s); // filled fields stay
    EXPECT_EQ(k1->GetField(u"year"_s), u"2001"_s);
    EXPECT_EQ(k1->GetField(u"title"_s), u"A Study of Made Pages"_s);
    EXPECT_EQ(k1->GetField(u"volume"_s), u"12"_s);
    EXPECT_EQ(k1->GetField(u"pages"_s), u"123"_s);
    EXPECT_EQ(k1->GetField(u"doi"_s), u"10.1000/xyz123"_s);
    EXPECT_TRUE(form.Changed);
    EXPECT_EQ(form.CurrentPage(), THauptForm::epEdit);
    EXPECT_EQ(form.EditPage->SelectedRow(), yearRow);
    EXPECT_FALSE(form.EntryModified());

    // A field emptied in the dialog goes from the entry too; Cancel changes nothing.
    fx.Dialog->Steps = [](TFromPdfScript &D) {
        D.edDoi->clear();
        D.btnOk->click();
    };
    form.EditPage->btnFromPdf->click();
    EXPECT_EQ(k1->FieldIndex(u"doi"_s), -1);
    fx.Dialog->Steps = [](TFromPdfScript &D) {
        D.edTitle->setText(u"Other"_s);
        D.btnCancel->click();
    };
    form.EditPage->btnFromPdf->click();
    EXPECT_EQ(k1->GetField(u"title"_s), u"A Study of Made Pages"_s);

    // No PDF: said so, no dialog.
    k1->SetField(u"file"_s, u"gone.pdf:"_s + fx.Path(u"gone.pdf"_s) + u":PDF"_s);
    fx.Prompter->Clear();
    form.EditPage->btnFromPdf->click();
    EXPECT_EQ(fx.Prompter->Texts(TScriptedPrompter::pkError),
              QStringList{u"PDF file not found:\r\n"_s + fx.Path(u"gone.pdf"_s)});
    EXPECT_EQ(fx.Dialog->Runs, 3);
}

TEST(HauptFormFromPdf, NewArticleFromAJournalSearch)
{
    TFromPdfForm fx;
    SKIP_WITHOUT_PDFTOTEXT(fx);
    THauptForm &form = *fx.F;
    const int count = form.BibRep->ItemCount();
    form.BibSettings.Owner = u"me"_s;
    const QString pdf = fx.MakePdf(u"download/Journals/PRL/0012-000123.pdf"_s);
    const THauptForm::TFromPdfPage page = fx.Create(pdf, u"PRL_-0012-000123"_s, false);

    EXPECT_TRUE(fx.Prompter->Calls().empty());
    ASSERT_EQ(form.BibRep->ItemCount(), count + 1);
    TBibItem *e = fx.Entry(u"PRL_-0012-000123"_s);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->Key(), u"PRL_-0012-000123"_s);
    EXPECT_EQ(e->EntryType, etArticle);
    EXPECT_EQ(e->Tag, 0);
    EXPECT_EQ(e->GetField(u"journal"_s), u"Phys. Rev. Lett."_s);
    EXPECT_EQ(e->GetField(u"volume"_s), u"12"_s);
    EXPECT_EQ(e->GetField(u"pages"_s), u"123"_s);
    EXPECT_EQ(e->GetField(u"year"_s), u"2005"_s);
    EXPECT_EQ(e->GetField(u"title"_s), u"A Study of Made Pages"_s);
    EXPECT_EQ(e->GetField(u"author"_s), u"J. Smith and P. Müller and K. Lee"_s);
    EXPECT_EQ(e->GetField(u"doi"_s), u"10.1000/xyz123"_s);
    EXPECT_EQ(e->GetField(u"owner"_s), u"me"_s);
    EXPECT_EQ(e->GetField(u"timestamp"_s), QDate::currentDate().toString(u"yyyy.MM.dd"_s));
    // The PDF lies in the download folder's journal folder already: referred to where it is.
    EXPECT_EQ(e->GetField(u"file"_s), u"0012-000123.pdf:PRL\\0012-000123.pdf:PDF"_s);
    EXPECT_EQ(page.PdfPath, pdf);
    EXPECT_EQ(ResolvePdfPath(QString(), *e, form.PdfFolders()), pdf);
    EXPECT_EQ(form.Session->ActiveEntry(), e);
    EXPECT_EQ(form.FindEntryRow(e->Index), form.BibRep->ItemCount() - 1);
    EXPECT_EQ(form.CurrentPage(), THauptForm::epView);
    EXPECT_TRUE(form.Changed);
    EXPECT_EQ(form.LastJournal, u"Physical Review Letters"_s);

    // A PDF outside every PDF folder is filed first (here: the answer No keeps its full path).
    const QString elsewhere = fx.MakePdf(u"elsewhere/paper.pdf"_s);
    fx.Prompter->Answer(false);
    fx.Create(elsewhere, u"PRL_-0012-000124"_s, false);
    TBibItem *e2 = fx.Entry(u"PRL_-0012-000124"_s);
    ASSERT_NE(e2, nullptr);
    EXPECT_EQ(fx.Prompter->Texts(TScriptedPrompter::pkAsk),
              QStringList{u"Rename Pdf file to 0012-000124.pdf\r\nand copy to download folder\r\n"_s +
                          fx.Path(u"download/Journals/PRL/"_s) + u"?"_s});
    EXPECT_EQ(e2->GetField(u"file"_s), u"paper.pdf:"_s + elsewhere + u":PDF"_s);
}

TEST(HauptFormFromPdf, RegisteredKeyReplaceOrView)
{
    TFromPdfForm fx;
    SKIP_WITHOUT_PDFTOTEXT(fx);
    THauptForm &form = *fx.F;
    const int count = form.BibRep->ItemCount();
    TBibItem *k1 = fx.Entry(u"k1"_s);
    k1->SetField(u"note"_s, u"mine"_s);
    const QString pdf = fx.MakePdf(u"download/Journals/PRL/0012-000123.pdf"_s);

    // "View": the registered entry (the first of the file, key in other letter case) is shown.
    fx.Click(fx.Entry(u"k3"_s));
    fx.Prompter->Answer(1);
    fx.Create(pdf, u"K1"_s, false);
    EXPECT_EQ(fx.Prompter->Texts(TScriptedPrompter::pkSelect),
              QStringList{u"The article with key \"K1\" is already registered in data base!"_s});
    EXPECT_EQ(fx.Prompter->Calls()[0].Title, u"Retrieve article data from PDF"_s);
    EXPECT_EQ(fx.Prompter->Calls()[0].Extra, (QStringList{u"Replace"_s, u"View"_s}));
    EXPECT_EQ(fx.Dialog->Runs, 0);
    EXPECT_EQ(form.Session->ActiveEntry(), k1);
    EXPECT_EQ(form.CurrentPage(), THauptForm::epView);
    EXPECT_FALSE(form.Changed);

    // Cancel: nothing at all.
    fx.Prompter->Clear();
    fx.Prompter->Answer(-1);
    fx.Create(pdf, u"k1"_s, false);
    EXPECT_EQ(fx.Dialog->Runs, 0);
    EXPECT_FALSE(form.Changed);

    // "Replace": the dialog edits a copy of the registered entry, which takes the result.
    fx.Prompter->Clear();
    fx.Prompter->Answer(0);
    fx.Create(pdf, u"k1"_s, false);
    EXPECT_EQ(fx.Dialog->Runs, 1);
    EXPECT_EQ(form.BibRep->ItemCount(), count);
    EXPECT_EQ(k1->Key(), u"k1"_s);
    EXPECT_EQ(k1->GetField(u"author"_s), u"A. Smith"_s);
    EXPECT_EQ(k1->GetField(u"title"_s), u"A Study of Made Pages"_s);
    EXPECT_EQ(k1->GetField(u"doi"_s), u"10.1000/xyz123"_s);
    EXPECT_EQ(k1->GetField(u"note"_s), u"mine"_s);
    EXPECT_EQ(form.Session->ActiveEntry(), k1);
    EXPECT_TRUE(form.Changed);
}

TEST(HauptFormFromPdf, LocalPdfFiledOnlyWhenTheUserAgrees)
{
    TFromPdfForm fx;
    SKIP_WITHOUT_PDFTOTEXT(fx);
    THauptForm &form = *fx.F;
    const QString filed = fx.Path(u"download/Journals/PRL/0012-000123.pdf"_s);
    for (const bool yes : {false, true}) {
        SCOPED_TRACE(yes ? "Yes" : "No");
        const QString pdf = fx.MakePdf(u"mine/the paper.pdf"_s);
        if (TBibItem *old = fx.Entry(u"PRL_-0012-000123"_s))
            form.DeleteEntry(old->Index);
        fx.Prompter->Clear();
        fx.Prompter->Answer(yes);
        const THauptForm::TFromPdfPage page = fx.Create(pdf, QString(), true);

        // No key yet: OK asked for one, proposed from journal, volume and page.
        EXPECT_EQ(fx.Keys->Shown, u"PRL_-0012-000123"_s);
        EXPECT_EQ(form.NewBibKey, u"PRL_-0012-000123"_s);
        TBibItem *e = fx.Entry(u"PRL_-0012-000123"_s);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(fx.Prompter->Texts(TScriptedPrompter::pkAsk).size(), 1);
        EXPECT_TRUE(QFile::exists(pdf)); // a copy is filed, the user's file stays
        if (yes) {
            EXPECT_TRUE(QFile::exists(filed));
            EXPECT_EQ(page.PdfPath, filed);
            EXPECT_EQ(e->GetField(u"file"_s), u"0012-000123.pdf:PRL\\0012-000123.pdf:PDF"_s);
        } else {
            EXPECT_FALSE(QFile::exists(filed));
            EXPECT_EQ(page.PdfPath, pdf);
            EXPECT_EQ(e->FieldIndex(u"file"_s), -1);
        }
        EXPECT_EQ(e->GetField(u"title"_s), u"A Study of Made Pages"_s);
        EXPECT_EQ(form.Session->ActiveEntry(), e);
    }

    // The key the dialog gave is registered now: "Replace" keeps the entry's own fields that the
    // new article leaves empty, among them its file reference.
    TBibItem *e = fx.Entry(u"PRL_-0012-000123"_s);
    e->SetField(u"note"_s, u"keep"_s);
    const int count = form.BibRep->ItemCount();
    fx.Prompter->Clear();
    fx.Prompter->Answer(0); // Replace
    fx.Create(fx.MakePdf(u"mine/again.pdf"_s), QString(), true);
    EXPECT_EQ(form.BibRep->ItemCount(), count);
    EXPECT_EQ(e->GetField(u"note"_s), u"keep"_s);
    EXPECT_EQ(e->GetField(u"file"_s), u"0012-000123.pdf:PRL\\0012-000123.pdf:PDF"_s);
    EXPECT_EQ(fx.Prompter->Texts(TScriptedPrompter::pkAsk).size(), 0); // nothing filed
}

TEST(HauptFormFromPdf, ConverterFailureAndMissingJournal)
{
    TFromPdfForm fx;
    THauptForm &form = *fx.F;
    const int count = form.BibRep->ItemCount();
    lorvex::test::writeScript(fx.Path(u"bin/pdftotext"_s),
                              "echo 'I/O Error: Couldn'\\''t open file' >&2\nexit 1");
    form.BibSettings.PdfToText = fx.Path(u"bin/pdftotext"_s);
    lorvex::test::writeFileBytes(fx.Path(u"download/x.pdf"_s), "%PDF-1.4");
    fx.Create(fx.Path(u"download/x.pdf"_s), QString(), true);
    EXPECT_EQ(fx.Prompter->Texts(TScriptedPrompter::pkError),
              QStringList{u"Execution of pdftotext failed!\r\nI/O Error: Couldn't open file"_s});
    EXPECT_EQ(fx.Dialog->Runs, 0);
    EXPECT_EQ(form.BibRep->ItemCount(), count);
    EXPECT_FALSE(form.Changed);

    fx.Prompter->Clear();
    form.SelectedJournal = -1;
    THauptForm::TFromPdfPage page{fx.Path(u"download/x.pdf"_s), u"12"_s, u"123"_s};
    form.NewArticleFromPdf(page);
    EXPECT_TRUE(page.JournalMissing);
    EXPECT_EQ(fx.Prompter->Texts(TScriptedPrompter::pkError),
              QStringList{u"Please select the journal from list!"_s});

    // Neither a key nor a PDF of the user's own: nothing happens.
    fx.Prompter->Clear();
    fx.Create(fx.Path(u"download/x.pdf"_s), QString(), false);
    EXPECT_TRUE(fx.Prompter->Calls().empty());
    EXPECT_EQ(fx.Dialog->Runs, 0);
}

TEST(HauptFormFromPdf, CreateButtonOfTheSearchPage)
{
    TFromPdfForm fx;
    SKIP_WITHOUT_PDFTOTEXT(fx);
    THauptForm &form = *fx.F;
    TSearchEntryPage &p = *form.SearchEntryPage;
    const QString pdf = fx.MakePdf(u"mine/chosen.pdf"_s);
    form.ShowPage(THauptForm::epRetrieve);
    form.SelectedJournal = 0;
    form.NewBibKey.clear();
    form.OtherPdf = true;
    p.SetPdfPath(pdf);
    p.btnBibEntryFromPdf->setEnabled(true);
    fx.Prompter->Answer(true); // file it under the key's name
    p.btnBibEntryFromPdf->click();

    TBibItem *e = fx.Entry(u"PRL_-0012-000123"_s);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->GetField(u"file"_s), u"0012-000123.pdf:PRL\\0012-000123.pdf:PDF"_s);
    EXPECT_EQ(p.PdfPath(), fx.Path(u"download/Journals/PRL/0012-000123.pdf"_s)); // the page follows
    EXPECT_EQ(form.Session->ActiveEntry(), e);

    // Without a journal the page's journal selector opens.
    fx.Prompter->Clear();
    form.ShowPage(THauptForm::epRetrieve);
    form.SelectedJournal = -1;
    p.btnBibEntryFromPdf->click();
    EXPECT_EQ(fx.Prompter->Texts(TScriptedPrompter::pkError),
              QStringList{u"Please select the journal from list!"_s});
    EXPECT_TRUE(p.cbSearchJournals->view()->isVisible());
    p.cbSearchJournals->hidePopup();
}
