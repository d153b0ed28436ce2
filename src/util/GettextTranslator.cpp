/*
 * Reads compiled gettext catalogues into a hash and answers Qt's translation requests from it.
 * InstallLanguage finds the catalogue through DataFile, loads it into a new translator and swaps
 * that for the one in g_translator; Qt's own catalogue follows the same code. The three globals
 * describe what is installed now and are changed only by these install functions. Whatever cannot
 * be found yields a null string, which lets Qt go on to its other translators and finally to the
 * source text.
 */
#include "util/GettextTranslator.h"

#include "util/DataDir.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLibraryInfo>
#include <QLocale>

#include <cstring>

namespace {

quint32 ReadWord(const QByteArray &data, qsizetype pos, bool swap)
{
    // memcpy is used because a word may lie at an unaligned position. With swap the bytes are
    // reversed: 0x11223344 becomes 0x44332211. The caller must make sure that four bytes are
    // there.
    quint32 v;
    std::memcpy(&v, data.constData() + pos, 4);
    if (swap)
        v = ((v & 0xFFu) << 24) | ((v & 0xFF00u) << 8) | ((v >> 8) & 0xFF00u) | (v >> 24);
    return v;
}

} // namespace

TGettextTranslator::TGettextTranslator(QObject *parent) : QTranslator(parent) {}

bool TGettextTranslator::LoadMo(const QString &FileName)
{
    QFile f(FileName);
    if (!f.open(QIODevice::ReadOnly)) {
        FTexts.clear();
        return false;
    }
    return LoadData(f.readAll());
}

bool TGettextTranslator::LoadData(const QByteArray &Data)
{
    // Cleared before any check, so a failed load leaves the translator empty and not with its
    // former texts.
    FTexts.clear();
    // The header takes 28 bytes, so the fixed reads up to position 19 below stay inside the data.
    if (Data.size() < 28)
        return false;
    quint32 magic;
    std::memcpy(&magic, Data.constData(), 4);
    bool swap;
    // The magic number read in this machine's byte order shows whether the file was written in the
    // same order or the opposite one.
    if (magic == 0x950412deu)
        swap = false;
    else if (magic == 0xde120495u)
        swap = true;
    else
        return false;
    const quint32 count = ReadWord(Data, 8, swap);
    const quint32 origTable = ReadWord(Data, 12, swap);
    const quint32 transTable = ReadWord(Data, 16, swap);
    const auto size = quint64(Data.size());
    // Every offset is checked against the file size: a damaged catalogue must not crash.
    if (quint64(origTable) + quint64(count) * 8 > size || quint64(transTable) + quint64(count) * 8 > size)
        return false;
    // Collected aside and moved into FTexts only at the end, so a bad entry halfway leaves no
    // partial catalogue.
    QHash<QByteArray, QString> texts;
    for (quint32 i = 0; i < count; ++i) {
        // Both tables hold 8 bytes per text, the length and then the offset; entry i of one
        // belongs to entry i of the other.
        const quint32 olen = ReadWord(Data, qsizetype(origTable + i * 8), swap);
        const quint32 ooff = ReadWord(Data, qsizetype(origTable + i * 8 + 4), swap);
        const quint32 tlen = ReadWord(Data, qsizetype(transTable + i * 8), swap);
        const quint32 toff = ReadWord(Data, qsizetype(transTable + i * 8 + 4), swap);
        if (quint64(ooff) + olen > size || quint64(toff) + tlen > size)
            return false;
        QByteArray id = Data.mid(ooff, olen);
        if (id.isEmpty() || tlen == 0)
            continue; // the header entry, or an untranslated text
        // A plural entry holds "singular\0plural"; it is found by its singular.
        const qsizetype nul = id.indexOf('\0');
        if (nul >= 0)
            id.truncate(nul);
        // Only the key is cut at the NUL. The translation keeps all its plural forms, which
        // translate() splits.
        texts.insert(id, QString::fromUtf8(Data.mid(toff, tlen)));
    }
    FTexts = std::move(texts);
    return true;
}

QString TGettextTranslator::translate(const char *, const char *sourceText, const char *disambiguation,
                                      int n) const
{
    if (!sourceText || FTexts.isEmpty())
        return QString();
    QHash<QByteArray, QString>::const_iterator it = FTexts.cend();
    // A context entry is stored as context, \x04 and text. When there is none, the plain text is
    // tried next.
    if (disambiguation && *disambiguation)
        it = FTexts.constFind(QByteArray(disambiguation) + '\x04' + sourceText);
    if (it == FTexts.cend())
        it = FTexts.constFind(QByteArray(sourceText));
    if (it == FTexts.cend())
        return QString();
    const QString &t = it.value();
    if (!t.contains(QChar(0)))
        return t;
    const QStringList forms = t.split(QChar(0));
    // A count of 1, or none given (n is -1), takes the first form; 0 or 5 takes the second, or the
    // first if there is no other.
    return forms.value(n == 1 || n < 0 ? 0 : 1, forms.constFirst());
}

namespace lorvex {

namespace {
TGettextTranslator *g_translator = nullptr;
QString g_code;
QTranslator *g_qtTranslator = nullptr;

// Qt's own texts (Yes, No, Cancel, the file dialog) in the same language: the "qtbase"
// catalogue of Qt's translations folder (Debian's qt6-translations-l10n). Without it Qt speaks
// English, as before.
void InstallQtCatalogue(const QString &Code)
{
    if (g_qtTranslator) {
        QCoreApplication::removeTranslator(g_qtTranslator);
        delete g_qtTranslator;
        g_qtTranslator = nullptr;
    }
    // The source texts are English, so removing the former catalogue is enough.
    if (Code.isEmpty() || Code == QLatin1String("en"))
        return;
    auto *next = new QTranslator(QCoreApplication::instance());
    if (next->load(QStringLiteral("qtbase_") + Code, QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        g_qtTranslator = next;
        QCoreApplication::installTranslator(g_qtTranslator);
    } else {
        // A missing Qt catalogue is not reported; InstallLanguage's result speaks only for the
        // program's own texts.
        delete next;
    }
}
} // namespace

QString CatalogueFile(const QString &ProgramDir, const QString &Code)
{
    return DataFile(ProgramDir, QStringLiteral("locale/%1/LC_MESSAGES/lorvex.mo").arg(Code));
}

bool InstallLanguage(const QString &ProgramDir, const QString &Code)
{
    // The new catalogue is read before the old one is removed. For English nothing is loaded, so
    // next stays empty and is deleted below, which leaves the program untranslated.
    auto *next = new TGettextTranslator(QCoreApplication::instance());
    bool ok = true;
    if (!Code.isEmpty() && Code != QLatin1String("en"))
        ok = next->LoadMo(CatalogueFile(ProgramDir, Code));
    if (g_translator) {
        QCoreApplication::removeTranslator(g_translator);
        delete g_translator;
        g_translator = nullptr;
    }
    // Removing and installing a translator both tell every window to retranslate.
    if (next->isEmpty()) {
        delete next;
    } else {
        g_translator = next;
        QCoreApplication::installTranslator(g_translator);
    }
    // After a failed load the code is empty, so Qt's texts fall back to English together with the
    // program's.
    g_code = ok ? Code : QString();
    InstallQtCatalogue(g_code);
    return ok;
}

QString InstalledLanguage()
{
    return g_code;
}

QString SystemLanguage()
{
    // "de-DE" or "de_DE" becomes "de", the form used for the folder names under locale/.
    const QStringList ui = QLocale::system().uiLanguages();
    const QString name = ui.isEmpty() ? QLocale::system().name() : ui.constFirst();
    return name.left(2).toLower();
}

} // namespace lorvex
