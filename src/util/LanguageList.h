#pragma once

#include <QString>

#include <vector>

// The languages offered in the language menu, read from "Language.cfg": one language a
// line as a two-letter code, "=" and its name, optionally followed by "#" and a remark;
// empty lines and lines starting with "#" are ignored.
class TLanguageList
{
public:
    struct TLanguage
    {
        QString Code;
        QString Name;
    };

    // Replaces the list by the languages of the file. False when it cannot be read.
    bool LoadFromFile(const QString &FileName);
    // Names of the file replace those of the same code; unknown codes are ignored.
    bool MergeFile(const QString &FileName);
    void Parse(const QByteArray &Data, bool Merge);

    const std::vector<TLanguage> &Languages() const { return FLanguages; }
    // Sorted by name.
    std::vector<TLanguage> Sorted() const;
    QString NameOf(const QString &Code) const;
    bool Contains(const QString &Code) const;

private:
    std::vector<TLanguage> FLanguages;
};
