#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

#include <vector>

// A settings file in the Windows INI layout: "[Section]" lines followed by "Key=Value" lines.
//
// Section and key names are compared ignoring case; values are kept exactly as written (no list,
// quote or escape handling), so a value may hold commas, quotes, "=" and ";". The whole file is
// read once; writes change only the copy in memory, which goes to disk on UpdateFile() or, when
// something changed, in the destructor. The file is replaced atomically, so a crash or a full disk
// leaves the old file intact. Comment lines (";") and the order of sections and keys survive a
// rewrite.
//
// No written name or value can break its line: line breaks are removed from all of them, "]" from
// section names, and "=" (plus a leading "[" or ";") from key names. A value can therefore never
// add or change another setting.
class TIniFile
{
public:
    explicit TIniFile(const QString &FileName);
    ~TIniFile();
    TIniFile(const TIniFile &) = delete;
    TIniFile &operator=(const TIniFile &) = delete;

    const QString &FileName() const { return FFileName; }

    QString ReadString(const QString &Section, const QString &Ident, const QString &Default) const;
    // Decimal, or hexadecimal with "0x" or "$"; Default when missing or not a number.
    int ReadInteger(const QString &Section, const QString &Ident, int Default) const;
    // A number (non-zero is true) or "true"/"false"; Default otherwise.
    bool ReadBool(const QString &Section, const QString &Ident, bool Default) const;

    void WriteString(const QString &Section, const QString &Ident, const QString &Value);
    void WriteInteger(const QString &Section, const QString &Ident, int Value);
    // Written as "1" or "0".
    void WriteBool(const QString &Section, const QString &Ident, bool Value);

    bool SectionExists(const QString &Section) const;
    bool ValueExists(const QString &Section, const QString &Ident) const;
    // Names of all sections in file order.
    QStringList ReadSections() const;
    // Key names of a section in file order.
    QStringList ReadSection(const QString &Section) const;
    // "Key=Value" lines of a section in file order.
    QStringList ReadSectionValues(const QString &Section) const;

    void EraseSection(const QString &Section);
    void DeleteKey(const QString &Section, const QString &Ident);

    // Writes the file now (temporary file, then replace). False on failure, with LastError() set;
    // the old file is then unchanged and the changes stay pending.
    bool UpdateFile();
    bool Modified() const { return FModified; }
    QString LastError() const { return FLastError; }

    // The forms a name takes when written; reads use the same forms so they find what was written.
    static QString CleanSection(const QString &Section);
    static QString CleanIdent(const QString &Ident);
    static QString CleanValue(const QString &Value);

private:
    struct TLine
    {
        QString Ident; // empty for a kept comment or other non-key line
        QString Value; // the value, or the whole kept line
        bool Deleted = false;
    };
    struct TSection
    {
        QString Name;
        bool HasHeader = true; // false for lines before the first section header
        bool Deleted = false;
        std::vector<TLine> Lines;
        QHash<QString, int> Index; // folded key -> position in Lines
    };

    void Load();
    const TSection *FindSection(const QString &CleanName) const;
    TSection *FindSection(const QString &CleanName);
    TSection &AddSection(const QString &CleanName, bool HasHeader);
    QByteArray Render() const;

    QString FFileName;
    QString FLastError;
    bool FModified = false;
    std::vector<TSection> FSections;
    QHash<QString, int> FSectionIndex; // folded section name -> position in FSections
};
