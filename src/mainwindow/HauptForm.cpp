#include "mainwindow/HauptForm.h"

THauptForm::THauptForm(QWidget *parent)
    : QMainWindow(parent)
{
    setWindowTitle(tr("BibTex Editor - Lorvex Version %1").arg(QStringLiteral(LORVEX_VERSION)));
    resize(1000, 700);
}

THauptForm::~THauptForm() = default;
