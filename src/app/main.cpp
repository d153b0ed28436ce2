#include "mainwindow/AppSetup.h"
#include "mainwindow/HauptForm.h"
#include "util/GettextTranslator.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Lorvex"));
    QCoreApplication::setApplicationName(QStringLiteral("Lorvex"));
    QCoreApplication::setApplicationVersion(QStringLiteral(LORVEX_VERSION));

    // The translation comes first, so every window is made in the chosen language.
    const TAppFolders folders = TAppFolders::FromSystem();
    QStringList args = QCoreApplication::arguments();
    if (!args.isEmpty())
        args.removeFirst();
    const TCommandLine cmd = TCommandLine::Parse(args);
    lorvex::InstallLanguage(folders.ProgramDir, StartLanguage(MakeLanguageCfgName(folders, cmd), cmd));

    THauptForm form;
    form.show();
    return app.exec();
}
