/*
 * Turns a bibliography into one document by filling a template's sections with its entries.
 * TakenEntries filters and sorts first and hands on positions only; WriteDocument then walks them,
 * opening and closing groups as the first sort field changes. ConvertEntries and
 * ConvertEntriesUtf8 share both steps and differ in the Flush they pass: one lets the text pile
 * up, the other encodes and empties it piece by piece. When no entry is taken, not even the header
 * is written.
 */
#include "exchange/core/Convert.h"

#include "bibdata/BibData.h"
#include "bibdata/TextCompare.h"

#include <QCollatorSortKey>
#include <QFileInfo>
#include <QStringEncoder>

#include <algorithm>

QString FormatExtension(TConvertFormat Format)
{
    switch (Format) {
    case cfHtml:
        return QStringLiteral("html");
    case cfRtf:
        return QStringLiteral("rtf");
    case cfCsv:
        return QStringLiteral("csv");
    }
    return QString();
}

QString EntrySortKey(const TBibItem &Item, const TSortFields &Keys, const TBibData *Owner)
{
    QString key;
    for (const TSortField &k : Keys) {
        // Padding on the left lines numbers up by their last digit: "7" with a width of 4 becomes
        // three blanks and "7". A longer value is not cut, and width 0 adds nothing.
        const QString v = MeantValue(Owner, Item.GetField(k.Desc));
        if (v.size() < k.Len)
            key += QString(k.Len - v.size(), QLatin1Char(' '));
        key += v;
    }
    return key;
}

int YearNumber(const QString &Value)
{
    // "1998, reprinted" gives 1998. The whole part before the comma must be a number, so "1998a"
    // gives 0.
    const qsizetype comma = Value.indexOf(QLatin1Char(','));
    const QString number = lorvex::TrimCtl(comma < 0 ? Value : Value.left(comma));
    bool ok = false;
    const int year = number.toInt(&ok);
    return ok ? year : 0;
}

std::vector<int> TakenEntries(const TBibData &Bib, const TTemplate &Template, const TConvertOptions &Options)
{
    // Holds the collation key beside the position, so it is made once per entry and not anew in
    // each comparison of the sort.
    struct TTaken
    {
        QCollatorSortKey Key;
        int Index;
    };
    std::vector<TTaken> taken;
    int first = 0;
    int last = Bib.ItemCount();
    if (Options.SelMode >= 0) {
        // An index past the end leaves an empty range: SelMode 5 with 3 entries gives first 5 and
        // last 3, and the loop does not run.
        first = Options.SelMode;
        last = qMin(Options.SelMode + 1, Bib.ItemCount());
    }
    for (int i = first; i < last; ++i) {
        const TBibItem *item = Bib.ReadItem(i);
        if (Options.SelMode == -2 && !item->Selected)
            continue;
        if (Options.UseYear) {
            const int at = item->FieldIndex(QStringLiteral("year"));
            if (at < 0 ||
                YearNumber(MeantValue(&Bib, item->Fields[size_t(at)].Value.Contents())) != Options.Year)
                continue;
        }
        const QString key = EntrySortKey(*item, Template.SortFields, &Bib);
        // A template without sort keys gives an empty key for every entry, so nothing is taken at
        // all.
        if (lorvex::TrimCtl(key).isEmpty())
            continue;
        taken.push_back({lorvex::TextSortKey(key), i});
    }
    // Stable: entries with equal keys are all written, in bibliography order.
    std::stable_sort(taken.begin(), taken.end(),
                     [](const TTaken &a, const TTaken &b) { return a.Key.compare(b.Key) < 0; });
    std::vector<int> order;
    order.reserve(taken.size());
    for (const TTaken &t : taken)
        order.push_back(t.Index);
    return order;
}

namespace {

// Writes the document in pieces: Flush gets the text written so far whenever it grew past a
// piece's size, and once more at the end.
void WriteDocument(const TBibData &Bib, const TTemplate &Template, const TConvertOptions &Options,
                   const std::vector<int> &order, QString &out, const std::function<void(QString &)> &Flush)
{
    constexpr qsizetype piece = 1 << 16;
    const TTemplateExpander expander(Template);
    if (!Options.OnlyEntries)
        Template.WriteSection(out, tsHeader);

    // Groups follow the first sort key; a single key gives no groups.
    const bool grouping =
        !Options.OnlyEntries && !Template.Sections[tsBeginGroup].isEmpty() && Template.SortCount() >= 2;
    const QString groupField = grouping ? Template.SortFields.front().Desc : QString();
    bool groupOpen = false;
    QString lastGroup;
    for (size_t k = 0; k < order.size(); ++k) {
        const TBibItem &item = *Bib.ReadItem(order[k]);
        if (grouping) {
            const QString group = MeantValue(&Bib, item.GetField(groupField));
            // An entry without a group value stays in the group that is open.
            if (!group.isEmpty() && group != lastGroup) {
                // The end section of the old group is filled from the entry that starts the new
                // one. Group values are compared with case, although the sort ignores it.
                if (groupOpen)
                    expander.WriteSection(out, tsEndGroup, item, &Bib);
                expander.WriteSection(out, tsBeginGroup, item, &Bib);
                groupOpen = true;
                lastGroup = group;
            }
        }
        expander.WriteSection(out, tsItem, item, &Bib);
        if (groupOpen && k + 1 == order.size())
            expander.WriteSection(out, tsEndGroup, item, &Bib);
        // Checked only after whole sections, which end in a line break. ExpandLine measures its
        // column back to the last line break in the text, so emptying the text in mid-line would
        // shift the indent of wrapped values.
        if (out.size() > piece)
            Flush(out);
    }

    if (!Options.OnlyEntries)
        Template.WriteSection(out, tsTrailer);
    Flush(out);
}

} // namespace

QString ConvertEntries(const TBibData &Bib, const TTemplate &Template, const TConvertOptions &Options,
                       int &Count)
{
    const std::vector<int> order = TakenEntries(Bib, Template, Options);
    Count = int(order.size());
    QString out;
    if (!order.empty())
        WriteDocument(Bib, Template, Options, order, out, [](QString &) {});
    return out;
}

QByteArray ConvertEntriesUtf8(const TBibData &Bib, const TTemplate &Template, const TConvertOptions &Options,
                              int &Count)
{
    const std::vector<int> order = TakenEntries(Bib, Template, Options);
    Count = int(order.size());
    QByteArray bytes;
    if (order.empty())
        return bytes;
    QString out;
    out.reserve((1 << 16) + 4096);
    // Encoded straight into the result: a temporary per piece would be fresh memory each time.
    QStringEncoder utf8(QStringEncoder::Utf8);
    WriteDocument(Bib, Template, Options, order, out, [&bytes, &utf8](QString &text) {
        const qsizetype used = bytes.size();
        // requiredSpace is an upper bound, so the array is first made large enough and then cut
        // back to where the encoder stopped. Doubling the capacity keeps the number of
        // reallocations small.
        const qsizetype need = used + utf8.requiredSpace(text.size());
        if (need > bytes.capacity())
            bytes.reserve(qMax(need, bytes.capacity() * 2));
        bytes.resize(need);
        char *end = utf8.appendToBuffer(bytes.data() + used, text);
        bytes.truncate(end - bytes.constData());
        // resize(0) keeps the buffer for the next piece, where clear() would give it up.
        text.resize(0);
    });
    return bytes;
}

QString MakeOutputName(const QString &BibFileName, const QString &TemplateFileName, TConvertFormat Format)
{
    // Only the last extension goes: "my.refs.bib" and "list.txt" as HTML give "my.refs-list.html".
    const QString bib = BibFileName.isEmpty() ? QString() : QFileInfo(BibFileName).completeBaseName();
    const QString tpl =
        TemplateFileName.isEmpty() ? QString() : QFileInfo(TemplateFileName).completeBaseName();
    return bib + QLatin1Char('-') + tpl + QLatin1Char('.') + FormatExtension(Format);
}
