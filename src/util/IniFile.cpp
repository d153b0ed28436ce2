/*
 * Holds a settings file in memory as sections of lines, answers reads from there and rewrites the
 * whole file on UpdateFile or, if something changed, on destruction. Load builds the sections, the
 * read and write methods reach them through case-folded indexes, and Render turns them back into
 * text. The indexes hold positions in vectors, so deleting only sets a flag and never moves other
 * lines or sections. Names and values pass through the Clean functions, which keep out characters
 * that would read back differently. Comments and other lines without a key survive a rewrite in
 * their place.
 */
#include "util/IniFile.h"

#include "bibdata/SafeSave.h"
#include "bibdata/TextCompare.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

namespace {

// A line break inside a name or value would split it into two lines in the file.
QString WithoutLineBreaks(QString s)
{
    s.remove(QLatin1Char('\r'));
    s.remove(QLatin1Char('\n'));
    return s;
}

// Settings are written as UTF-8; a file from elsewhere that is not valid UTF-8 is taken as
// Windows-1252, the usual encoding of such files.
QString DecodeText(const QByteArray &data)
{
    QByteArrayView view(data);
    // The byte order mark is not part of the text; in the fallbacks below it would appear as stray
    // characters before the first line.
    if (view.startsWith("\xEF\xBB\xBF"))
        view = view.sliced(3);
    // Stateless makes a sequence cut off at the end count as an error instead of being held back
    // for another call.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(view);
    if (!utf8.hasError())
        return text;
    QStringDecoder ansi("windows-1252");
    if (ansi.isValid())
        return ansi.decode(view);
    // Reached when this Qt has no Windows-1252 decoder. Latin-1 accepts every byte and differs
    // only in 0x80 to 0x9F.
    return QString::fromLatin1(view);
}

// Accepts decimal and hexadecimal: "$1F" and "0x1F" give 31, "-0x10" gives -16. Result is written
// only on success, so a caller can put its default there beforehand.
bool ParseInteger(QString s, int &Result)
{
    s = s.trimmed();
    bool ok = false;
    int value = 0;
    if (s.startsWith(QLatin1Char('$')))
        value = s.mid(1).toInt(&ok, 16);
    else if (s.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        value = s.mid(2).toInt(&ok, 16);
    else if (s.startsWith(QLatin1String("-0x"), Qt::CaseInsensitive))
        value = -s.mid(3).toInt(&ok, 16);
    else
        value = s.toInt(&ok, 10);
    if (ok)
        Result = value;
    return ok;
}

} // namespace

TIniFile::TIniFile(const QString &FileName) : FFileName(FileName)
{
    Load();
}

TIniFile::~TIniFile()
{
    // Nobody is left to report a failure to; the changes are lost only if the disk refuses them.
    if (FModified)
        UpdateFile();
}

// A "]" would end the section name early when the header is read back.
QString TIniFile::CleanSection(const QString &Section)
{
    QString s = WithoutLineBreaks(Section);
    s.remove(QLatin1Char(']'));
    return s.trimmed();
}

QString TIniFile::CleanIdent(const QString &Ident)
{
    // "=" would end the key early, and a line starting with "[" or ";" is a section or a comment.
    QString s = WithoutLineBreaks(Ident);
    s.remove(QLatin1Char('='));
    s = s.trimmed();
    // Blanks are skipped along with the marks, so "[ ;name" becomes "name". The result may be
    // empty, which WriteString refuses.
    qsizetype start = 0;
    while (start < s.size() &&
           (s.at(start) == QLatin1Char('[') || s.at(start) == QLatin1Char(';') || s.at(start).isSpace()))
        ++start;
    return start ? s.mid(start) : s;
}

QString TIniFile::CleanValue(const QString &Value)
{
    // Surrounding blanks are dropped on reading anyway; dropping them here keeps what a reader
    // gets the same before and after the file is written.
    return WithoutLineBreaks(Value).trimmed();
}

void TIniFile::Load()
{
    FSections.clear();
    FSectionIndex.clear();
    FModified = false;
    QFile file(FFileName);
    if (!file.open(QIODevice::ReadOnly))
        return; // missing or unreadable: every read gives its default
    const QString text = DecodeText(file.readAll());

    // Points into FSections, which may move when a section is added; it is therefore set anew from
    // each AddSection result.
    TSection *current = nullptr;
    qsizetype pos = 0;
    while (pos < text.size()) {
        qsizetype end = text.indexOf(QLatin1Char('\n'), pos);
        // The last line need not end in a line break.
        if (end < 0)
            end = text.size();
        const QString line = text.mid(pos, end - pos).trimmed(); // also drops the CR of CR LF
        pos = end + 1;
        if (line.isEmpty())
            continue;
        if (line.startsWith(QLatin1Char('['))) {
            qsizetype close = line.indexOf(QLatin1Char(']'));
            // A header without "]" takes the rest of the line as its name: "[Main" and "[Main]"
            // both give "Main".
            const QString name = (close < 0 ? line.mid(1) : line.mid(1, close - 1)).trimmed();
            current = FindSection(name);
            if (!current) // a repeated section header continues the first section of that name
                current = &AddSection(name, true);
            continue;
        }
        // Text before the first header goes into a section without a header, which Render writes
        // back without one.
        if (!current)
            current = &AddSection(QString(), false);
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        // A "=" at position 0 leaves no key. Only the first "=" divides the line, so a value may
        // contain more of them.
        const QString ident = eq > 0 ? line.left(eq).trimmed() : QString();
        if (!current->HasHeader || line.startsWith(QLatin1Char(';')) || ident.isEmpty()) {
            current->Lines.push_back(TLine{QString(), line, false}); // kept as it stands
            continue;
        }
        const QString key = lorvex::FoldCase(ident);
        if (current->Index.contains(key))
            continue; // only the first of repeated keys is ever read
        // The index gets the position the line is about to take, so it must be set before
        // push_back.
        current->Index.insert(key, int(current->Lines.size()));
        current->Lines.push_back(TLine{ident, line.mid(eq + 1).trimmed(), false});
    }
}

const TIniFile::TSection *TIniFile::FindSection(const QString &CleanName) const
{
    // Deleted sections are found too; callers that read have to check Deleted, and WriteString
    // uses this to bring them back.
    const auto it = FSectionIndex.constFind(lorvex::FoldCase(CleanName));
    return it == FSectionIndex.constEnd() ? nullptr : &FSections[size_t(*it)];
}

TIniFile::TSection *TIniFile::FindSection(const QString &CleanName)
{
    const auto it = FSectionIndex.constFind(lorvex::FoldCase(CleanName));
    return it == FSectionIndex.constEnd() ? nullptr : &FSections[size_t(*it)];
}

// The returned reference holds only until the next call, since push_back may move the sections.
TIniFile::TSection &TIniFile::AddSection(const QString &CleanName, bool HasHeader)
{
    // A section without a header is left out of the index, so no name, not even an empty one,
    // leads to it.
    if (HasHeader)
        FSectionIndex.insert(lorvex::FoldCase(CleanName), int(FSections.size()));
    TSection section;
    section.Name = CleanName;
    section.HasHeader = HasHeader;
    FSections.push_back(std::move(section));
    return FSections.back();
}

QString TIniFile::ReadString(const QString &Section, const QString &Ident, const QString &Default) const
{
    const TSection *section = FindSection(CleanSection(Section));
    if (!section || section->Deleted)
        return Default;
    const auto it = section->Index.constFind(lorvex::FoldCase(CleanIdent(Ident)));
    if (it == section->Index.constEnd())
        return Default;
    const TLine &line = section->Lines[size_t(*it)];
    return line.Deleted ? Default : line.Value;
}

int TIniFile::ReadInteger(const QString &Section, const QString &Ident, int Default) const
{
    int value = Default;
    // An absent key arrives as an empty string, which does not parse, so value keeps Default.
    ParseInteger(ReadString(Section, Ident, QString()), value);
    return value;
}

bool TIniFile::ReadBool(const QString &Section, const QString &Ident, bool Default) const
{
    const QString s = ReadString(Section, Ident, QString()).trimmed();
    if (lorvex::SameText(s, QStringLiteral("true")))
        return true;
    if (lorvex::SameText(s, QStringLiteral("false")))
        return false;
    int value = 0;
    // Any number but 0 is true, which covers the "1" and "0" of WriteBool; "yes" or an empty value
    // gives Default.
    return ParseInteger(s, value) ? value != 0 : Default;
}

void TIniFile::WriteString(const QString &Section, const QString &Ident, const QString &Value)
{
    const QString name = CleanSection(Section);
    const QString ident = CleanIdent(Ident);
    if (ident.isEmpty())
        return; // "=value" would not read back as a key
    const QString value = CleanValue(Value);

    TSection *section = FindSection(name);
    if (!section)
        section = &AddSection(name, true);
    // An erased section takes up its old slot again, with the name as spelled now. Its lines were
    // cleared on erasing, so no former key returns.
    if (section->Deleted) {
        section->Deleted = false;
        section->Name = name;
        FModified = true;
    }
    const QString key = lorvex::FoldCase(ident);
    const auto it = section->Index.constFind(key);
    if (it == section->Index.constEnd()) {
        section->Index.insert(key, int(section->Lines.size()));
        // New keys go to the end of their section.
        section->Lines.push_back(TLine{ident, value, false});
        FModified = true;
        return;
    }
    TLine &line = section->Lines[size_t(*it)];
    // Writing the value already there does not set FModified, so it causes no rewrite of the file.
    // A deleted key comes back at its old position with its first spelling.
    if (line.Deleted || line.Value != value) {
        line.Deleted = false;
        line.Value = value;
        FModified = true;
    }
}

void TIniFile::WriteInteger(const QString &Section, const QString &Ident, int Value)
{
    WriteString(Section, Ident, QString::number(Value));
}

void TIniFile::WriteBool(const QString &Section, const QString &Ident, bool Value)
{
    WriteString(Section, Ident, Value ? QStringLiteral("1") : QStringLiteral("0"));
}

bool TIniFile::SectionExists(const QString &Section) const
{
    const TSection *section = FindSection(CleanSection(Section));
    return section && !section->Deleted;
}

bool TIniFile::ValueExists(const QString &Section, const QString &Ident) const
{
    const TSection *section = FindSection(CleanSection(Section));
    if (!section || section->Deleted)
        return false;
    const auto it = section->Index.constFind(lorvex::FoldCase(CleanIdent(Ident)));
    // A key with an empty value exists; only a missing or deleted one does not.
    return it != section->Index.constEnd() && !section->Lines[size_t(*it)].Deleted;
}

QStringList TIniFile::ReadSections() const
{
    QStringList result;
    for (const TSection &section : FSections)
        if (section.HasHeader && !section.Deleted)
            result.append(section.Name);
    return result;
}

namespace {

// Text(line) for every key line still in the section; none when the section is missing or erased.
template <class TSectionT, class TText> QStringList keyLines(const TSectionT *section, TText Text)
{
    QStringList result;
    if (!section || section->Deleted)
        return result;
    // Comment lines have an empty Ident and are left out.
    for (const auto &line : section->Lines)
        if (!line.Deleted && !line.Ident.isEmpty())
            result.append(Text(line));
    return result;
}

} // namespace

QStringList TIniFile::ReadSection(const QString &Section) const
{
    return keyLines(FindSection(CleanSection(Section)), [](const TLine &line) { return line.Ident; });
}

QStringList TIniFile::ReadSectionValues(const QString &Section) const
{
    return keyLines(FindSection(CleanSection(Section)),
                    [](const TLine &line) { return line.Ident + QLatin1Char('=') + line.Value; });
}

void TIniFile::EraseSection(const QString &Section)
{
    TSection *section = FindSection(CleanSection(Section));
    if (!section || section->Deleted)
        return;
    // The slot stays, so a section that is erased and written again keeps its place in the file.
    section->Deleted = true;
    section->Lines.clear();
    section->Index.clear();
    FModified = true;
}

void TIniFile::DeleteKey(const QString &Section, const QString &Ident)
{
    TSection *section = FindSection(CleanSection(Section));
    if (!section || section->Deleted)
        return;
    const auto it = section->Index.constFind(lorvex::FoldCase(CleanIdent(Ident)));
    if (it == section->Index.constEnd())
        return;
    TLine &line = section->Lines[size_t(*it)];
    if (!line.Deleted) {
        // The line stays in Lines because the index holds positions: removing it would make every
        // later one wrong.
        line.Deleted = true;
        FModified = true;
    }
}

QByteArray TIniFile::Render() const
{
    QString text;
    for (const TSection &section : FSections) {
        if (section.Deleted)
            continue;
        if (section.HasHeader) {
            // Blank lines are dropped on loading, so the one between sections is put in here; the
            // first section gets none.
            if (!text.isEmpty())
                text += QLatin1Char('\n');
            text += QLatin1Char('[') + section.Name + QLatin1String("]\n");
        }
        for (const TLine &line : section.Lines) {
            if (line.Deleted)
                continue;
            // Without a key, Value holds the whole original line, such as a comment.
            if (line.Ident.isEmpty())
                text += line.Value;
            else
                text += line.Ident + QLatin1Char('=') + line.Value;
            text += QLatin1Char('\n');
        }
    }
    return text.toUtf8();
}

bool TIniFile::UpdateFile()
{
    FLastError.clear();
    const QFileInfo info(FFileName);
    // The settings folder may not exist yet on a first run; mkpath also succeeds when it is
    // already there.
    if (!QDir().mkpath(info.absolutePath())) {
        FLastError = QCoreApplication::translate("TIniFile", "Cannot create folder %1")
                         .arg(QDir::toNativeSeparators(info.absolutePath()));
        return false;
    }
    // On failure FModified keeps its state, so pending changes stay marked and the destructor
    // tries once more.
    if (!lorvex::SaveWhole(FFileName, Render(), FLastError))
        return false;
    FModified = false;
    return true;
}
