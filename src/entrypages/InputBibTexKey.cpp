#include "entrypages/InputBibTexKey.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TInputBibTexKey::TInputBibTexKey(QWidget *parent) : TDialogBase(parent)
{
    setWindowTitle(tr("Edit BibTeX key"));

    FType = new QLabel(this);
    QFont bold = FType->font();
    bold.setBold(true);
    FType->setFont(bold);
    FDesc = new QLabel(this);
    FDesc->setWordWrap(true);
    FEdit = new QLineEdit(this);
    FEdit->setMinimumWidth(FEdit->fontMetrics().horizontalAdvance(QLatin1Char('M')) * 24);
    FEdit->installEventFilter(this);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(FType);
    layout->addWidget(FDesc);
    layout->addWidget(FEdit);
    layout->addLayout(MakeOkCancelRow(FOk, FCancel)); // Cancel runs reject() below
}

void TInputBibTexKey::LoadText(const QString &AText)
{
    FEdit->setInputMask(QString());
    FEdit->clear();
    QString display;
    FMasked = !FMask.IsEmpty() && FMask.IsRepresentable() && FMask.Fit(AText, &display);
    if (FMasked) {
        FEdit->setInputMask(FMask.QtInputMask());
        // Fill only the free places one by one: handing the whole text over would
        // let the line edit close up unfilled places.
        const auto &positions = FMask.Positions();
        for (int pos = 0; pos < FMask.Length(); ++pos) {
            if (positions[size_t(pos)].kind == TEditMask::Kind::Literal || display.at(pos) == FMask.Blank())
                continue;
            FEdit->setCursorPosition(pos);
            FEdit->insert(QString(display.at(pos)));
        }
        // Should the line edit disagree with the layout, show the key unmasked
        // rather than risk showing (and returning) a different key.
        if (FEdit->displayText() != display) {
            FMasked = false;
            FEdit->setInputMask(QString());
        }
    }
    if (!FMasked)
        FEdit->setText(AText);
    FEdit->setCursorPosition(0);
}

void TInputBibTexKey::Prepare(const QPoint &Pos, bool ShowCancel, const QString &AType, const QString &ADesc,
                              const QString &Mask, const QString &AText)
{
    FType->setText(AType);
    FDesc->setText(ADesc);
    FMask = TEditMask(Mask);
    LoadText(AText);
    FEdit->setReadOnly(!ShowCancel);
    FCancel->setVisible(ShowCancel);
    FEdit->setFocus();
    setResult(QDialog::Rejected);
    Place(Pos);
}

QString TInputBibTexKey::ResultText() const
{
    return FMasked ? FMask.Result(FEdit->displayText()) : FEdit->text();
}

bool TInputBibTexKey::Execute(const QPoint &Pos, bool ShowCancel, const QString &AType, const QString &ADesc,
                              const QString &Mask, QString &AText)
{
    Prepare(Pos, ShowCancel, AType, ADesc, Mask, AText);
    if (RunModal() != QDialog::Accepted)
        return false;
    AText = ResultText();
    return true;
}

void TInputBibTexKey::reject()
{
    // An unfilled mask must never hold the dialog open.
    FEdit->setInputMask(QString());
    QDialog::reject();
}

bool TInputBibTexKey::eventFilter(QObject *watched, QEvent *event)
{
    // The line edit swallows nothing for an incomplete mask but does not report
    // Enter either; handle both keys here so that they always work, read-only too.
    if (watched == FEdit && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            accept();
            return true;
        }
        if (key == Qt::Key_Escape) {
            reject();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

bool InputBibTexKey(QWidget *parent, const QPoint &Pos, bool ShowCancel, const QString &AType,
                    const QString &ADesc, const QString &Mask, QString &AText)
{
    TInputBibTexKey dialog(parent);
    return dialog.Execute(Pos, ShowCancel, AType, ADesc, Mask, AText);
}
