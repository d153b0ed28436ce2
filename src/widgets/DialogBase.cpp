/*
 * Gives derived dialogs shared buttons, language updates and placement. On a language change the
 * shared buttons are set first and the derived class's texts after them, so Retranslate has the
 * last word.
 */
#include "widgets/DialogBase.h"

#include "widgets/PlaceDialog.h"

#include <QBoxLayout>
#include <QEvent>
#include <QPushButton>

#include <algorithm>

TDialogBase::TDialogBase(QWidget *parent) : QDialog(parent) {}

void TDialogBase::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        RetranslateOkCancel();
        Retranslate();
    }
    QDialog::changeEvent(event);
}

QHBoxLayout *TDialogBase::MakeOkCancelRow(QPushButton *&Ok, QPushButton *&Cancel)
{
    auto *row = new QHBoxLayout();
    row->addStretch(1);
    Ok = FOk = new QPushButton(this);
    FOk->setDefault(true);
    Cancel = FCancel = new QPushButton(this);
    row->addWidget(FOk);
    row->addWidget(FCancel);
    connect(FOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(FCancel, &QPushButton::clicked, this, &QDialog::reject);
    RetranslateOkCancel();
    return row;
}

void TDialogBase::RetranslateOkCancel()
{
    // Both pointers stay null in a dialog that never made the row.
    if (FOk)
        FOk->setText(tr("OK"));
    if (FCancel)
        FCancel->setText(tr("Cancel"));
}

void TDialogBase::Place(const QPoint &Pos, bool AlignBottom)
{
    // This call also settles the size, so the height used below is final: y 500 and height 200
    // give 300. A negative result becomes 0, because PlaceDialog would take it as a request to
    // centre.
    PlaceDialog(this, Pos);
    // With AlignBottom the window ends at the position instead of starting there.
    if (AlignBottom && Pos.x() >= 0 && Pos.y() >= 0)
        PlaceDialog(this, QPoint(Pos.x(), std::max(0, Pos.y() - frameGeometry().height())));
}
