#include "mainwindow/HauptForm.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Lorvex"));
    QCoreApplication::setApplicationName(QStringLiteral("Lorvex"));
    QCoreApplication::setApplicationVersion(QStringLiteral(LORVEX_VERSION));

    THauptForm form;
    form.show();
    return app.exec();
}
