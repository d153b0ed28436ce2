/*
 * Reports on a long task without blocking it. The task calls Start, then SetText, SetStatus and
 * SetProgress as it goes, and Finish at the end. Cancelling only records the wish in
 * FCancelRequested and emits cancelClicked; the window stays up until Finish hides it.
 */
#include "pdf/StatusWindow.h"

#include <QBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

#include <algorithm>

TStatusWindow::TStatusWindow(QWidget *parent) : TDialogBase(parent)
{
    setObjectName(QStringLiteral("StatusWindow"));
    setModal(false);
    laStatus = new QLabel(this);
    laInfo = new QLabel(this);
    // A long path must not widen the window beyond the screen.
    laInfo->setMinimumWidth(fontMetrics().horizontalAdvance(QLatin1Char('M')) * 30);
    laInfo->setTextFormat(Qt::PlainText);
    laInfo->setWordWrap(true);
    pbProgress = new QProgressBar(this);
    pbProgress->setTextVisible(false);
    btnCancel = new QPushButton(this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(laStatus);
    layout->addWidget(laInfo);
    layout->addWidget(pbProgress);
    auto *row = new QHBoxLayout();
    row->addStretch(1);
    row->addWidget(btnCancel);
    layout->addLayout(row);
    connect(btnCancel, &QPushButton::clicked, this, &TStatusWindow::RequestCancel);
    Retranslate();
}

void TStatusWindow::Retranslate()
{
    btnCancel->setText(tr("Cancel"));
}

void TStatusWindow::Start(const QString &Title, const QString &Status, bool CanCancel)
{
    // Cleared on each start, or a request left from the last task would stop the new one.
    FCancelRequested = false;
    setWindowTitle(Title);
    laStatus->setText(Status);
    laInfo->clear();
    btnCancel->setVisible(CanCancel);
    btnCancel->setEnabled(true);
    SetProgress(0, 0);
    adjustSize();
    Place(QPoint(-1, -1));
    show();
    raise();
}

void TStatusWindow::SetText(const QString &Text)
{
    laInfo->setText(Text);
}

void TStatusWindow::SetStatus(const QString &Status)
{
    laStatus->setText(Status);
}

void TStatusWindow::SetProgress(qint64 Done, qint64 Total)
{
    if (Total <= 0) {
        pbProgress->setRange(0, 0); // running bar
        return;
    }
    // The bar counts in int; large byte counts are scaled to per mille.
    pbProgress->setRange(0, 1000);
    // The product is formed in 64 bits before the cast: 3,000,000,000 of 4,000,000,000 bytes gives
    // 750. The clamp holds the bar at 1000 when Done exceeds Total.
    pbProgress->setValue(int(std::clamp<qint64>(Done * 1000 / Total, 0, 1000)));
}

void TStatusWindow::Finish()
{
    hide();
}

void TStatusWindow::RequestCancel()
{
    // A repeated request is dropped, so cancelClicked is emitted at most once between two calls of
    // Start.
    if (FCancelRequested)
        return;
    FCancelRequested = true;
    btnCancel->setEnabled(false);
    emit cancelClicked();
}

// The base class's reject is not called, since it would close the window while the task still
// runs.
void TStatusWindow::reject()
{
    // Escape or closing the window stops a task that can stop; the window goes when it ends.
    if (btnCancel->isVisible())
        RequestCancel();
}
