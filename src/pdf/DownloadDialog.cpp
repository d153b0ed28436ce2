/*
 * Builds and runs a small modal dialog that shows where a file comes from and lets the user edit
 * the name it goes to. The constructor creates the controls once; Execute refills them through
 * Prepare on each call, runs the dialog and reads the name back through ResultTarget, so one
 * instance can serve many calls.
 */
#include "pdf/DownloadDialog.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TDownloadDialog::TDownloadDialog(QWidget *parent) : TDialogBase(parent)
{
    laUrl = new QLabel(this);
    edUrl = new QLineEdit(this);
    edUrl->setReadOnly(true);
    laUrl->setBuddy(edUrl);
    laFile = new QLabel(this);
    edFile = new QLineEdit(this);
    laFile->setBuddy(edFile);
    const int width = edFile->fontMetrics().horizontalAdvance(QLatin1Char('M')) * 40;
    edUrl->setMinimumWidth(width);
    edFile->setMinimumWidth(width);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(laUrl);
    layout->addWidget(edUrl);
    layout->addWidget(laFile);
    layout->addWidget(edFile);
    layout->addStretch(1);
    layout->addLayout(MakeOkCancelRow(btnOk, btnCancel));
    Retranslate();
}

void TDownloadDialog::Retranslate()
{
    setWindowTitle(tr("Get PDF file"));
    laFile->setText(tr("to file:"));
}

void TDownloadDialog::Prepare(const QString &Prompt, const QString &Source, const QString &Target)
{
    laUrl->setText(Prompt);
    edUrl->setText(Source);
    // Shows a long address from its beginning instead of its end.
    edUrl->setCursorPosition(0);
    edFile->setText(Target);
    edFile->setFocus();
    // Clears an Accepted left over from an earlier run of the same dialog object.
    setResult(QDialog::Rejected);
    Place(QPoint(-1, -1));
}

QString TDownloadDialog::ResultTarget() const
{
    return edFile->text().trimmed();
}

bool TDownloadDialog::Execute(const QString &Prompt, const QString &Source, QString &Target)
{
    Prepare(Prompt, Source, Target);
    // A name made of blanks is trimmed to nothing and refused as well; Target then keeps its old
    // value.
    if (RunModal() != QDialog::Accepted || ResultTarget().isEmpty())
        return false;
    Target = ResultTarget();
    return true;
}
