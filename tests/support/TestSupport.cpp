/*
 * Gives tests their fixture paths, whole-file reads and writes, and the HOME folder, which is
 * looked up in the environment on each call.
 */
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>

namespace lorvex::test {

QString fixturePath(const QString &name)
{
    return QDir(QStringLiteral(LORVEX_FIXTURES)).filePath(name);
}

QByteArray readFileBytes(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

bool writeFileBytes(const QString &path, const QByteArray &data)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    // A short write counts as a failure too, not only an error result.
    return f.write(data) == data.size();
}

QString testHome()
{
    return qEnvironmentVariable("HOME");
}

} // namespace lorvex::test
