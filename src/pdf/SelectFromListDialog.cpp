/*
 * Fills and runs a dialog that shows a list of text lines until it is closed. The constructor
 * builds the widgets once; Execute replaces title, description and lines on each call before it
 * enters RunModal, so one instance can serve several reports. Lines reads the texts back from the
 * list widget itself, which is the only place they are kept.
 */
#include "pdf/SelectFromListDialog.h"

#include <QBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

TSelectFromListDialog::TSelectFromListDialog(QWidget *parent) : TDialogBase(parent)
{
    setObjectName(QStringLiteral("SelectFromListDialog"));
    laDescription = new QLabel(this);
    lbItems = new QListWidget(this);
    lbItems->setSelectionMode(QAbstractItemView::SingleSelection);
    lbItems->setEditTriggers(QAbstractItemView::NoEditTriggers);
    laDescription->setBuddy(lbItems);
    btnOk = new QPushButton(this);
    btnOk->setDefault(true);
    connect(btnOk, &QPushButton::clicked, this, &QDialog::accept);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(laDescription);
    layout->addWidget(lbItems, 1);
    auto *row = new QHBoxLayout();
    row->addStretch(1);
    row->addWidget(btnOk);
    layout->addLayout(row);
    const int em = fontMetrics().horizontalAdvance(QLatin1Char('M'));
    resize(em * 48, em * 24);
    Retranslate();
}

void TSelectFromListDialog::Retranslate()
{
    btnOk->setText(tr("OK"));
}

void TSelectFromListDialog::Execute(const QString &Title, const QString &Description,
                                    const QStringList &Lines)
{
    setWindowTitle(Title);
    laDescription->setText(Description);
    lbItems->clear();
    lbItems->addItems(Lines);
    // The first line becomes current so that the arrow keys start there; an empty list has no row
    // 0 to select.
    if (lbItems->count() > 0)
        lbItems->setCurrentRow(0);
    Place(QPoint(-1, -1));
    RunModal();
}

QStringList TSelectFromListDialog::Lines() const
{
    QStringList lines;
    for (int i = 0; i < lbItems->count(); ++i)
        lines << lbItems->item(i)->text();
    return lines;
}
