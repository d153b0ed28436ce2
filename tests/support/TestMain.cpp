// Test main shared by every test program: GUI tests run headless, and nothing
// may touch the real user's folders, so HOME and the XDG folders point at a
// temporary folder that is removed when the run ends.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QStandardPaths>
#include <QTemporaryDir>

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("LORVEX_TEST_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    else
        qputenv("QT_QPA_PLATFORM", qgetenv("LORVEX_TEST_PLATFORM"));
    // Tests and CI run as root, where the browser engine refuses to start with its sandbox;
    // the program itself keeps the sandbox on.
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");

    QTemporaryDir home(QDir::tempPath() + QStringLiteral("/lorvex-test-home-XXXXXX"));
    if (!home.isValid())
        return 3;
    const QByteArray h = QFile::encodeName(home.path());
    qputenv("HOME", h);
    qputenv("XDG_CONFIG_HOME", h + "/.config");
    qputenv("XDG_DATA_HOME", h + "/.local/share");
    qputenv("XDG_CACHE_HOME", h + "/.cache");
    qputenv("XDG_RUNTIME_DIR", h + "/.runtime");
    QDir(home.path()).mkpath(QStringLiteral(".runtime"));
    QFile::setPermissions(home.path() + QStringLiteral("/.runtime"),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QStandardPaths::setTestModeEnabled(true);

    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Lorvex"));
    QCoreApplication::setApplicationName(QStringLiteral("Lorvex"));

    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
