#include "mainwindow/HauptForm.h"

#include <QEvent>

THauptForm::THauptForm(QWidget *parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("HauptForm"));
    CreateFrame();
    RetranslateFrame();
    setWindowTitle(tr("BibTex Editor - Lorvex Version %1").arg(QStringLiteral(LORVEX_VERSION)));
    resize(1009, 707);
}

THauptForm::~THauptForm() = default;

void THauptForm::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    ApplyTreeWidth();
}

void THauptForm::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange && miFile)
        RetranslateFrame();
    QMainWindow::changeEvent(event);
}
