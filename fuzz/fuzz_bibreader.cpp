// The BibTeX reader on any bytes: no crash, no hang, and what it read survives
// a save: reading the written file gives the same entries, macros, comments,
// preambles and kept lines (white space may fold).

#include "FuzzSupport.h"

#include "bibdata/BibData.h"

#include <QStringEncoder>
#include <QStringList>

using namespace lorvex::fuzz;

namespace {

// Characters with codes up to 32 count as white space in a .bib file (lines
// are trimmed of them), and white space may fold to one blank on a save.
QString Folded(const QString &text)
{
    QString out;
    bool blank = false;
    for (const QChar c : text) {
        if (c.unicode() <= 32) {
            blank = true;
            continue;
        }
        if (blank && !out.isEmpty())
            out += QLatin1Char(' ');
        blank = false;
        out += c;
    }
    return out;
}

QStringList Snapshot(const TBibData &bib)
{
    QStringList rows;
    for (const QString &line : bib.AddLines())
        rows << QStringLiteral("line ") + Folded(line);
    for (const TBibString &s : bib.BibStrings())
        rows << QStringLiteral("string ") + s.Name + QStringLiteral(" = ") + Folded(s.Value.Contents());
    for (const QString &p : bib.Preambles())
        rows << QStringLiteral("preamble ") + Folded(p);
    for (int i = 0; i < bib.ItemCount(); ++i) {
        const TBibItem *item = bib.ReadItem(i);
        rows << QStringLiteral("entry %1 @%2{%3").arg(i).arg(item->WrittenTypeName(), item->Key());
        for (const TBibFieldEntry &f : item->Fields)
            if (f.Value.Contents() != QLatin1String("#")) // "name = ," holds nothing to keep
                rows << QStringLiteral("  ") + f.Name + QStringLiteral(" = ") + Folded(f.Value.Contents());
    }
    for (const QString &c : bib.Comments)
        rows << QStringLiteral("comment ") + Folded(c);
    return rows;
}

// BibTeX requires the braces of a value to balance, and the quotes of a bare
// expression (jan # "~1") to pair. A value that breaks this (a brace left open
// at the end of the file, a stray quote) cannot be written so that it reads
// back the same; for such files only the absence of crashes counts.
bool Balanced(const QString &value)
{
    if (value.startsWith(QLatin1Char('#'))) {
        // Each quoted part of a bare expression must balance its braces on its own.
        bool quoted = false;
        int depth = 0;
        for (const QChar c : value) {
            if (c == QLatin1Char('"') && depth == 0)
                quoted = !quoted;
            else if (c == QLatin1Char('{'))
                ++depth;
            else if (c == QLatin1Char('}') && --depth < 0)
                return false;
            else if (c == QLatin1Char('"') && quoted)
                return false;
        }
        if (quoted || depth != 0)
            return false;
    }
    int depth = 0;
    for (const QChar c : value) {
        if (c == QLatin1Char('{'))
            ++depth;
        else if (c == QLatin1Char('}') && --depth < 0)
            return false;
    }
    return depth == 0;
}

bool AllBalanced(const TBibData &bib)
{
    for (const TBibString &s : bib.BibStrings())
        if (!Balanced(s.Value.Contents()))
            return false;
    for (const QString &p : bib.Preambles())
        if (!Balanced(p))
            return false;
    for (int i = 0; i < bib.ItemCount(); ++i)
        for (const TBibFieldEntry &f : bib.ReadItem(i)->Fields)
            if (!Balanced(f.Value.Contents()))
                return false;
    return true;
}

void CompareSnapshots(const QStringList &first, const QStringList &second)
{
    for (qsizetype i = 0; i < std::min(first.size(), second.size()); ++i)
        if (first[i] != second[i])
            Fail("read -> write -> read changed the data", first[i], second[i]);
    if (first.size() != second.size())
        Fail("read -> write -> read changed the number of items",
             first.mid(std::min(first.size(), second.size())).join(QLatin1Char('\n')),
             second.mid(std::min(first.size(), second.size())).join(QLatin1Char('\n')));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString in = WriteInput(QStringLiteral("in.bib"), reinterpret_cast<const char *>(data), size);
    const QString out1 = WorkDir().filePath(QStringLiteral("out1.bib"));
    const QString note = QStringLiteral("% This file was last modified with Lorvex");

    TBibData first(note, true);
    if (!first.LoadFromFile(in)) {
        if (first.LoadRefused()) // binary or undecodable input is refused, never read
            return 0;
        Fail("an existing file must load", in, first.LastError());
    }
    QStringList snap1 = Snapshot(first);
    if (!first.SaveToFile(out1))
        Fail("save must succeed", out1, first.LastError());
    if (!AllBalanced(first))
        return 0;

    TBibData second(note, true);
    if (!second.LoadFromFile(out1))
        Fail("the written file must load", out1, second.LastError());
    QStringList snap2 = Snapshot(second);
    if (first.Encoding() != second.Encoding()) {
        // A Windows-1252 file whose written bytes happen to form valid UTF-8 reads
        // back as UTF-8: the bytes are the same, so compare bytes.
        QStringEncoder ansi("windows-1252");
        for (QString &row : snap1)
            row = QString::fromLatin1(first.Encoding() == TBibEncoding::Utf8 ? row.toUtf8()
                                                                             : QByteArray(ansi(row)));
        for (QString &row : snap2)
            row = QString::fromLatin1(second.Encoding() == TBibEncoding::Utf8 ? row.toUtf8()
                                                                              : QByteArray(ansi(row)));
    }
    CompareSnapshots(snap1, snap2);
    return 0;
}
