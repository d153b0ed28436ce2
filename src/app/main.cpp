#include "mainwindow/AppSetup.h"
#include "mainwindow/HauptForm.h"
#include "util/GettextTranslator.h"

#include <QApplication>
#include <QIcon>

#include <cstdio>
#include <cstring>

namespace {

const char *const HelpText = "usage: lorvex [FILE.bib] [-ini:SETTINGS] [-lang:CODE]\n"
                             "\n"
                             "Lorvex, an editor for BibTeX bibliographies.\n"
                             "\n"
                             "  FILE.bib        the bibliography to open (else the one opened last)\n"
                             "  -ini:SETTINGS   read and write the settings file SETTINGS; a name without\n"
                             "                  folder lies in ~/.config/Lorvex/, \".ini\" is added when it\n"
                             "                  has no extension\n"
                             "  -lang:CODE      the language of this run, a two-letter code (en, de)\n"
                             "  -h, --help      print this help and exit\n"
                             "  --version       print the version and exit\n"
                             "\n"
                             "The options may also be written with \"/\" in place of \"-\", and shortened\n"
                             "(-i:SETTINGS, -l:de). See lorvex(1) and the manual (Help > Manual).\n";

// --help and --version are answered before any window exists, so they work
// without a display. Returns -1 when the program is to start normally.
int AnswerInfoOption(int argc, char **argv)
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::fputs(HelpText, stdout);
            return 0;
        }
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("lorvex %s\n", LORVEX_VERSION);
            return 0;
        }
    }
    return -1;
}

} // namespace

int main(int argc, char **argv)
{
    if (const int rc = AnswerInfoOption(argc, argv); rc >= 0)
        return rc;

    // The browser window's engine shares OpenGL contexts; this must be set before the application.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Lorvex"));
    QCoreApplication::setApplicationName(QStringLiteral("Lorvex"));
    QCoreApplication::setApplicationVersion(QStringLiteral(LORVEX_VERSION));
    // Ties the windows to lorvex.desktop (its icon and name in task bars).
    QGuiApplication::setDesktopFileName(QStringLiteral("lorvex"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/lorvex/lorvex.svg")));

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
