// The INI reader on any file, then one write of fuzzed names and value: no
// crash or hang; the written value reads back as written, and no other
// setting of the file changes.

#include "FuzzSupport.h"

#include "util/IniFile.h"

#include <QHash>

#include <algorithm>

using namespace lorvex::fuzz;

namespace {

// Every (section, key) -> value that the reader offers, keyed in folded case.
QHash<QString, QString> Settings(const TIniFile &ini)
{
    QHash<QString, QString> all;
    for (const QString &section : ini.ReadSections())
        for (const QString &key : ini.ReadSection(section)) {
            const QString id = section.toCaseFolded() + QLatin1Char('\x01') + key.toCaseFolded();
            if (!all.contains(id))
                all.insert(id, ini.ReadString(section, key, QString()));
        }
    return all;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // The input is the file, then after the last NUL byte three lines: section, key and value.
    const QByteArray all(reinterpret_cast<const char *>(data), qsizetype(size));
    const qsizetype cut = all.lastIndexOf('\0');
    const QByteArray file = cut < 0 ? all : all.left(cut);
    const QStringList parts =
        cut < 0 ? QStringList() : QString::fromUtf8(all.mid(cut + 1)).split(QLatin1Char('\n'));
    const QString path = WriteInput(QStringLiteral("settings.ini"), file.constData(), size_t(file.size()));

    QHash<QString, QString> before;
    {
        TIniFile ini(path);
        before = Settings(ini);
        for (const QString &section : ini.ReadSections())
            (void)ini.ReadSectionValues(section);
        (void)ini.ReadInteger(QStringLiteral("Config"), QStringLiteral("Width"), 0);
        (void)ini.ReadBool(QStringLiteral("Config"), QStringLiteral("Maximized"), false);
        if (parts.size() < 3)
            return 0;
        ini.WriteString(parts[0], parts[1], parts[2]);
        if (!ini.UpdateFile())
            Fail("the settings file must be written", path, ini.LastError());
    }

    const QString section = TIniFile::CleanSection(parts[0]);
    const QString key = TIniFile::CleanIdent(parts[1]);
    const QString value = TIniFile::CleanValue(parts[2]);
    TIniFile again(path);
    if (!section.isEmpty() && !key.isEmpty()) {
        const QString read = again.ReadString(parts[0], parts[1], QStringLiteral("<missing>"));
        if (read != value)
            Fail("a written value must read back", value, read);
    }
    const QString written = section.toCaseFolded() + QLatin1Char('\x01') + key.toCaseFolded();
    const QHash<QString, QString> after = Settings(again);
    for (auto it = before.cbegin(); it != before.cend(); ++it) {
        // Names with control characters come only from hand-made files; the writer
        // never produces them, and its cleaning may map a written name onto them.
        if (it.key() == written || std::any_of(it.key().cbegin(), it.key().cend(), [](QChar c) {
                return c.unicode() < 32 && c != QLatin1Char('\x01');
            }))
            continue;
        if (after.value(it.key(), QStringLiteral("<missing>")) != it.value())
            Fail("a write changed another setting", it.key() + QStringLiteral(" = ") + it.value(),
                 after.value(it.key(), QStringLiteral("<missing>")));
    }
    return 0;
}
