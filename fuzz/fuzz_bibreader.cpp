// The BibTeX reader on any bytes: no crash, no hang, and what it read survives
// a save: reading the written file gives the same entries, macros, comments,
// preambles and kept lines, and writing that again gives the same bytes.

#include "FuzzSupport.h"

#include "bibdata/BibData.h"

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
        rows << QStringLiteral("entry %1 @%2{%3").arg(i).arg(item->WrittenTypeName(), item->Key());
        for (const TBibFieldEntry &f : item->Fields)
            rows << QStringLiteral("  ") + f.Name + QStringLiteral(" = ") + f.Value.Contents();
    }
    for (const QString &c : bib.Comments)
        rows << QStringLiteral("comment ") + c;
    return rows;
}

void CompareSnapshots(const QStringList &first, const QStringList &second)
{
    for (qsizetype i = 0; i < std::min(first.size(), second.size()); ++i)
        if (first[i] != second[i])
            Fail("read -> write -> read changed the data", first[i], second[i]);
    if (first.size() != second.size())
        Fail("read -> write -> read changed the number of items", QString::number(first.size()),
             QString::number(second.size()));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString in = WriteInput(QStringLiteral("in.bib"), reinterpret_cast<const char *>(data), size);
    const QString out1 = WorkDir().filePath(QStringLiteral("out1.bib"));
    const QString out2 = WorkDir().filePath(QStringLiteral("out2.bib"));
    const QString note = QStringLiteral("% This file was last modified with Lorvex");

    TBibData first(note, true);
    if (!first.LoadFromFile(in))
        Fail("an existing file must load", in, first.LastError());
    const QStringList snap1 = Snapshot(first);
    if (!first.SaveToFile(out1))
        Fail("save must succeed", out1, first.LastError());

    TBibData second(note, true);
    if (!second.LoadFromFile(out1))
        Fail("the written file must load", out1, second.LastError());
    CompareSnapshots(snap1, Snapshot(second));
    if (!second.SaveToFile(out2))
        Fail("second save must succeed", out2, second.LastError());

    QFile a(out1), b(out2);
    if (!a.open(QIODevice::ReadOnly) || !b.open(QIODevice::ReadOnly))
        Fail("written files must be readable", out1, out2);
    const QByteArray bytes1 = a.readAll(), bytes2 = b.readAll();
    if (bytes1 != bytes2)
        Fail("writing a written file again changed its bytes",
             QString::fromUtf8(bytes1.toPercentEncoding(" \r\n")),
             QString::fromUtf8(bytes2.toPercentEncoding(" \r\n")));
    return 0;
}
