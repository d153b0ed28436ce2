// The BibTeX reader on any bytes: no crash, no hang, and saving is a fixed
// point: load -> save -> load -> save gives the same bytes twice and the same
// entries, macros, comments, preambles and kept lines both times. (A value
// whose braces do not balance gets its missing braces on the first save, so
// for such input the second save must equal the third.)

#include "FuzzSupport.h"

#include "bibdata/BibData.h"

#include <QStringEncoder>
#include <QStringList>

using namespace lorvex::fuzz;

namespace {

QStringList Snapshot(const TBibData &bib)
{
    QStringList rows;
    for (const QString &line : bib.AddLines())
        rows << QStringLiteral("line ") + line;
    for (const TBibString &s : bib.BibStrings())
        rows << QStringLiteral("string ") + s.Name + QStringLiteral(" = ") + s.Value.Contents();
    for (const QString &p : bib.Preambles())
        rows << QStringLiteral("preamble ") + p;
    for (int i = 0; i < bib.ItemCount(); ++i) {
        const TBibItem *item = bib.ReadItem(i);
        rows << QStringLiteral("entry %1 @%2{%3 %4")
                    .arg(i)
                    .arg(item->WrittenTypeName(), item->Key(), item->Trailer);
        for (const TBibFieldEntry &f : item->Fields)
            if (f.Value.Contents() != QLatin1String("#")) // "name = ," holds nothing to keep
                rows << QStringLiteral("  ") + f.Name + QStringLiteral(" = ") + f.Value.Contents();
    }
    for (const QString &c : bib.Comments)
        rows << QStringLiteral("comment ") + c;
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
    for (const QString &c : bib.Comments)
        if (!Balanced(c))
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

void CompareBytes(const QByteArray &first, const QByteArray &second)
{
    if (first == second)
        return;
    qsizetype at = 0;
    while (at < first.size() && at < second.size() && first[at] == second[at])
        ++at;
    Fail("a save of what a save wrote changed the bytes",
         QString::fromLatin1(first.mid(qMax(0, at - 40), 80)),
         QString::fromLatin1(second.mid(qMax(0, at - 40), 80)));
}

// Rows compared as bytes: a Windows-1252 file whose written bytes happen to
// form valid UTF-8 reads back as UTF-8, with the same bytes.
QStringList AsBytes(const QStringList &rows, TBibEncoding enc)
{
    QStringList out;
    QStringEncoder ansi("windows-1252");
    for (const QString &row : rows)
        out << QString::fromLatin1(enc == TBibEncoding::Utf8 ? row.toUtf8() : QByteArray(ansi(row)));
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // The first load goes through a file, as the program's do; the rounds after
    // it stay in memory.
    const QString in = WriteInput(QStringLiteral("in.bib"), reinterpret_cast<const char *>(data), size);
    const QString note = QStringLiteral("% This file was last modified with Lorvex");

    TBibData first(note, true);
    if (!first.LoadFromFile(in)) {
        if (first.LoadRefused()) // binary or undecodable input is refused, never read
            return 0;
        Fail("an existing file must load", in, first.LastError());
    }
    const QByteArray save1 = first.SaveToBytes();

    TBibData second(note, true);
    if (!second.LoadFromBytes(save1))
        Fail("the written file must load", QString(), second.LastError());
    const QByteArray save2 = second.SaveToBytes();

    if (AllBalanced(first)) {
        if (first.Encoding() == second.Encoding())
            CompareSnapshots(Snapshot(first), Snapshot(second));
        else
            CompareSnapshots(AsBytes(Snapshot(first), first.Encoding()),
                             AsBytes(Snapshot(second), second.Encoding()));
        CompareBytes(save1, save2);
        return 0;
    }
    TBibData third(note, true);
    if (!third.LoadFromBytes(save2))
        Fail("the written file must load", QString(), third.LastError());
    CompareSnapshots(AsBytes(Snapshot(second), second.Encoding()),
                     AsBytes(Snapshot(third), third.Encoding()));
    CompareBytes(save2, third.SaveToBytes());
    return 0;
}
