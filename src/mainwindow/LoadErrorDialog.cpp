/*
 * Shows the load errors of a bibliography in a list with a status line below it. ShowErrors takes
 * the file name, the lines built by ErrorLines and the two counts from the data, and then calls
 * Retranslate, which puts the stored counts into the status text. The counts must therefore be set
 * before Retranslate runs; the constructor's own call shows them as zero.
 */
#include "mainwindow/LoadErrorDialog.h"

#include "bibdata/BibData.h"

#include <QEvent>
#include <QFont>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

TLoadErrorDialog::TLoadErrorDialog(QWidget *parent) : TDialogBase(parent)
{
    setObjectName(QStringLiteral("LoadErrorDialog"));
    setModal(false);
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    auto *layout = new QVBoxLayout(this);
    laFileName = new QLabel(this);
    laFileName->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(laFileName);
    lbErrors = new QListWidget(this);
    // The numbers are right-aligned in four places, which needs fixed-pitch letters.
    lbErrors->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    lbErrors->setMinimumSize(520, 260);
    layout->addWidget(lbErrors, 1);
    auto *bottom = new QHBoxLayout();
    laStatus = new QLabel(this);
    bottom->addWidget(laStatus, 1);
    btnClose = new QPushButton(this);
    bottom->addWidget(btnClose);
    layout->addLayout(bottom);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::close);
    Retranslate();
}

void TLoadErrorDialog::Retranslate()
{
    setWindowTitle(tr("Load errors"));
    btnClose->setText(tr("Close"));
    laStatus->setText(tr("%1 errors on %2 entries").arg(FErrors).arg(FEntries));
}

QStringList TLoadErrorDialog::ErrorLines(const TBibData &BibData)
{
    QStringList lines;
    const auto entryLine = [&](int index) {
        QString info;
        // An index outside the entries leaves the info text empty, so the line still appears with
        // its number instead of reading past the end.
        if (index >= 0 && index < BibData.ItemCount())
            info = BibData.ReadItem(index)->GetInfo();
        // Indexes count from 0 and the list from 1: index 6 becomes 7, padded with blanks to four
        // places.
        return QStringLiteral("  => %1: ").arg(index + 1, 4) + info;
    };
    for (const TErrorRef &e : BibData.LoadErrors) {
        if (e.Error != leDuplicate)
            continue;
        const QString key =
            e.Index1 >= 0 && e.Index1 < BibData.ItemCount() ? BibData.GetKey(e.Index1) : QString();
        // Each duplicate gives three lines: the key, taken from the first entry, and then one line
        // for each of the two entries.
        lines << tr("Duplicate keys: ") + key << entryLine(e.Index1) << entryLine(e.Index2);
    }
    return lines;
}

void TLoadErrorDialog::ShowErrors(const TBibData &BibData)
{
    laFileName->setText(BibData.BibFilename());
    lbErrors->clear();
    lbErrors->addItems(ErrorLines(BibData));
    FErrors = int(BibData.LoadErrors.size());
    FEntries = BibData.ItemCount();
    Retranslate();
    show();
    raise();
}
