/*
 * Edits six settings in text boxes and hands them back on OK. The constructor builds the boxes,
 * Execute fills them from the caller's options, and the button handlers change the box texts
 * alone, so the options stay as they were until the dialog is accepted. A chooser starts in the
 * folder its own box names or, failing that, in one taken from a related box or a default folder.
 * A cancelled chooser leaves its box alone.
 */
#include "mainwindow/BibSettingsDialog.h"

#include "widgets/Prompter.h"

#include <QEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

namespace {

// An empty box must give an empty folder, so that FirstSet goes on to the next candidate. A
// relative file name is resolved against the current directory.
QString FolderOf(const QString &File)
{
    return File.isEmpty() ? QString() : QFileInfo(File).absolutePath();
}

// The order of the candidates is their priority. With none set the result is empty and the chooser
// is given no start folder.
QString FirstSet(std::initializer_list<QString> candidates)
{
    for (const QString &c : candidates)
        if (!c.isEmpty())
            return c;
    return QString();
}

} // namespace

TBibSettingsDialog::TBibSettingsDialog(TPrompter *Prompter, const QString &ProgPath, QWidget *parent)
    : TDialogBase(parent), FPrompter(Prompter), FProgPath(ProgPath)
{
    setObjectName(QStringLiteral("BibSettingsDialog"));
    auto *grid = new QGridLayout(this);
    int line = 0;
    int label = 0;
    // A caption line, then the box with its chooser button beside it.
    const auto row = [&](QLineEdit *&ed, bool readOnly, QToolButton **btn) {
        // The label counter moves on with each call, so the order of the row calls fixes which
        // index of FLabels belongs to which box. Retranslate relies on that order, and FLabels has
        // room for six.
        QLabel *caption = FLabels[label++] = new QLabel(this);
        ed = new QLineEdit(this);
        ed->setReadOnly(readOnly);
        ed->setMinimumWidth(380);
        caption->setBuddy(ed);
        grid->addWidget(caption, line++, 0, 1, 2);
        grid->addWidget(ed, line, 0);
        if (btn) {
            *btn = new QToolButton(this);
            (*btn)->setText(QStringLiteral("..."));
            grid->addWidget(*btn, line, 1);
        }
        ++line;
    };
    // Every path can be typed or pasted as well as chosen with "...".
    row(edJournalFile, false, &btnJournalFile);
    row(edPdfRoot, false, &btnPdfRoot);
    row(edPdfDownload, false, &btnPdfDownload);
    btnSamePath = new QPushButton(this);
    grid->addWidget(btnSamePath, line++, 0, Qt::AlignLeft);
    row(edPdfLocal, false, &btnPdfLocal);
    row(edPdfToText, false, &btnPdfToText);
    row(edOwner, false, nullptr);

    grid->addLayout(MakeOkCancelRow(btnOK, btnCancel), line, 0, 1, 2);

    connect(btnJournalFile, &QToolButton::clicked, this, &TBibSettingsDialog::btnJournalFileClick);
    connect(btnPdfRoot, &QToolButton::clicked, this, &TBibSettingsDialog::btnPdfRootClick);
    connect(btnPdfDownload, &QToolButton::clicked, this, &TBibSettingsDialog::btnPdfDownloadClick);
    connect(btnSamePath, &QPushButton::clicked, this, &TBibSettingsDialog::btnSamePathClick);
    connect(btnPdfLocal, &QToolButton::clicked, this, &TBibSettingsDialog::btnPdfLocalClick);
    connect(btnPdfToText, &QToolButton::clicked, this, &TBibSettingsDialog::btnPdfToTextClick);
    // Sets the texts for the first time. It touches the six labels and the buttons made above, so
    // it has to come after them.
    Retranslate();
}

void TBibSettingsDialog::Retranslate()
{
    setWindowTitle(tr("Global settings"));
    FLabels[0]->setText(tr("File with list of journals:"));
    FLabels[1]->setText(tr("PDF repository:"));
    FLabels[2]->setText(tr("PDF download folder"));
    FLabels[3]->setText(tr("PDF local folder:"));
    FLabels[4]->setText(tr("PdfToText Program:"));
    FLabels[5]->setText(tr("Owner for new entries:"));
    btnJournalFile->setToolTip(tr("Select journal link template file"));
    btnPdfRoot->setToolTip(tr("Set PDF root folder"));
    btnPdfDownload->setToolTip(tr("Select PDF download folder"));
    btnSamePath->setText(tr("Use same path as for PDF repository"));
    btnPdfLocal->setToolTip(tr("Select PDF local folder"));
    btnPdfToText->setToolTip(tr("Select Pdf to Text converter"));
}

bool TBibSettingsDialog::Execute(const QPoint &Pos, TUserOptions &Options)
{
    // Kept for the chooser handlers, which run while the dialog is open and have no access to
    // Options.
    FUserDir = Options.UserDir;
    edJournalFile->setText(Options.JournalFile);
    edPdfRoot->setText(Options.PdfRoot);
    edPdfDownload->setText(Options.PdfDownload);
    edPdfLocal->setText(Options.PdfLocal);
    edPdfToText->setText(Options.PdfToText);
    edOwner->setText(Options.Owner);
    // Opens at the given position, kept wholly on the screen.
    Place(Pos);
    if (RunModal() != QDialog::Accepted)
        return false;
    // Blanks around a typed or pasted value are cut off here, on the way out; the boxes themselves
    // keep them.
    Options.JournalFile = edJournalFile->text().trimmed();
    Options.PdfRoot = edPdfRoot->text().trimmed();
    Options.PdfDownload = edPdfDownload->text().trimmed();
    Options.PdfLocal = edPdfLocal->text().trimmed();
    Options.PdfToText = edPdfToText->text().trimmed();
    Options.Owner = edOwner->text().trimmed();
    return true;
}

void TBibSettingsDialog::btnJournalFileClick()
{
    const QString start = FirstSet({FolderOf(edJournalFile->text()), FUserDir});
    const QString f =
        FPrompter->OpenFileName(tr("Load journal list"), tr("Journal list|*.csv|all|*.*"), start);
    if (!f.isEmpty())
        edJournalFile->setText(f);
}

void TBibSettingsDialog::btnPdfRootClick()
{
    const QString d =
        FPrompter->FolderName(tr("Select PDF Root folder"), FirstSet({edPdfRoot->text(), FUserDir}));
    if (!d.isEmpty())
        edPdfRoot->setText(d);
}

void TBibSettingsDialog::btnPdfDownloadClick()
{
    // An unset download folder falls back to the text now in the repository box, even when that
    // has not been confirmed with OK yet.
    const QString d = FPrompter->FolderName(tr("Select PDF Download folder"),
                                            FirstSet({edPdfDownload->text(), edPdfRoot->text(), FUserDir}));
    if (!d.isEmpty())
        edPdfDownload->setText(d);
}

void TBibSettingsDialog::btnSamePathClick()
{
    // Copies the text once; a later change of the repository box does not carry over.
    edPdfDownload->setText(edPdfRoot->text());
}

void TBibSettingsDialog::btnPdfLocalClick()
{
    const QString d = FPrompter->FolderName(
        tr("Select PDF local folder"),
        FirstSet({edPdfLocal->text(), edPdfDownload->text(), edPdfRoot->text(), FUserDir}));
    if (!d.isEmpty())
        edPdfLocal->setText(d);
}

void TBibSettingsDialog::btnPdfToTextClick()
{
    // Programs here carry no extension, so the filter shows every file.
    const QString f = FPrompter->OpenFileName(tr("Search for PdfToText.exe"), tr("Programs|*"),
                                              FirstSet({FolderOf(edPdfToText->text()), FProgPath}));
    if (!f.isEmpty())
        edPdfToText->setText(f);
}
