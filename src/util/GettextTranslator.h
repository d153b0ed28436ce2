#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QTranslator>

#include <memory>

// A translator that reads a compiled GNU gettext catalogue (.mo). Texts are looked up
// by their English source text; a text given with a disambiguation is first looked up
// as a gettext context entry.
class TGettextTranslator : public QTranslator
{
    Q_OBJECT

public:
    explicit TGettextTranslator(QObject *parent = nullptr);

    // Reads the catalogue. False when the file is missing or not a valid catalogue
    // (the translator is then empty).
    bool LoadMo(const QString &FileName);
    bool LoadData(const QByteArray &Data);

    QString translate(const char *context, const char *sourceText, const char *disambiguation = nullptr,
                      int n = -1) const override;
    bool isEmpty() const override { return FTexts.isEmpty(); }
    int Count() const { return int(FTexts.size()); }

private:
    // msgid (with "context\x04" in front when it has one) -> msgstr; plural forms are
    // separated by NUL characters.
    QHash<QByteArray, QString> FTexts;
};

// The translation of the running program: one catalogue "lorvex.mo" per language in
// locale/<code>/LC_MESSAGES/ of the shipped data (lorvex::DataFile).
namespace lorvex {

// Installs the catalogue of Code (removing the previous one); an empty code or English
// runs untranslated. False when a catalogue was wanted but could not be read.
bool InstallLanguage(const QString &ProgramDir, const QString &Code);
// The code now installed, empty when untranslated.
QString InstalledLanguage();
// The two-letter code of the system's interface language.
QString SystemLanguage();
// The catalogue file for a language.
QString CatalogueFile(const QString &ProgramDir, const QString &Code);

} // namespace lorvex
