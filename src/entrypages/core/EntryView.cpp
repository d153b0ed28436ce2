/*
 * Builds the readable view of an entry as a list of styled text runs, then turns runs into plain
 * text or HTML. EntryViewRuns reads each field through DisplayValue, which resolves macros, and a
 * TRunWriter tracks whether the current line has text so that optional parts leave no stray
 * breaks. The renderers need only the runs, not the entry. DisplayRefText makes a one-line
 * reference, which the two save questions put into their text.
 */
#include "entrypages/core/EntryView.h"

#include "bibdata/BibData.h"
#include "bibdata/BibItem.h"
#include "bibdata/TexText.h"
#include "entrypages/core/RefPanel.h"

#include <QCoreApplication>

namespace {

QString tr(const char *Text)
{
    return QCoreApplication::translate("TEntryView", Text);
}

// Every character up to code 32 counts as blank, so tabs and line breaks do too. A no-break space
// (160) counts as text.
bool trimmedEmpty(const QString &s)
{
    for (const QChar c : s)
        if (c.unicode() > 32)
            return false;
    return true;
}

// The names of an author or editor field joined with ", ". A bare value (a macro)
// is resolved first; LongNames shows any other value as the entry stores it.
QString ViewNames(const TBibItem &Item, const TBibData *Bib, const QString &FieldId)
{
    const QString raw = Item.GetField(FieldId);
    if (Bib && raw.startsWith(QLatin1Char('#')) && !raw.startsWith(QLatin1String("##"))) {
        // The macro is expanded before the names are joined, because the raw value holds only the
        // macro and no " and " to replace.
        QString names = DisplayValue(Bib, raw);
        names.replace(QStringLiteral(" and "), QStringLiteral(", "), Qt::CaseSensitive);
        return names;
    }
    return Item.LongNames(FieldId);
}

// Collects runs and knows whether the current line holds text yet.
class TRunWriter
{
public:
    explicit TRunWriter(std::vector<TViewRun> &Runs) : FRuns(Runs) {}

    void Add(const QString &Text, TRunStyle Style, int Size, bool NewLine)
    {
        FRuns.push_back(TViewRun{Text, Style, Size, NewLine});
        if (!Text.isEmpty())
            FLineHasText = true;
        // Must follow the text test: a run that ends its line leaves the next line empty, whatever
        // it held itself.
        if (NewLine)
            FLineHasText = false;
    }
    // Ends the current line when it holds text.
    void EndLineWithText()
    {
        if (!FLineHasText)
            return;
        // Marks the last run instead of adding an empty one. A run is sure to exist, since the
        // flag is set only after one was added.
        FRuns.back().NewLine = true;
        FLineHasText = false;
    }

private:
    std::vector<TViewRun> &FRuns;
    bool FLineHasText = false;
};

} // namespace

QString DisplayValue(const TBibData *Bib, const QString &Value)
{
    // Without a bibliography there are no macros to look up, so the value comes back unchanged,
    // even one starting with "##".
    if (!Bib || !Value.startsWith(QLatin1Char('#')))
        return Value;
    if (Value.startsWith(QLatin1String("##")))
        return Value.mid(1); // braced text that itself begins with "#"
    return TexToText(Bib->ReplaceString(Value));
}

std::vector<TViewRun> EntryViewRuns(const TBibItem &Item, const TBibData *Bib)
{
    std::vector<TViewRun> runs;
    runs.reserve(16);
    TRunWriter out(runs);
    auto field = [&](const char *Name) { return DisplayValue(Bib, Item.GetField(QLatin1String(Name))); };

    // Author and title are added even when empty, so the first two lines keep their places; the
    // later parts are skipped when blank.
    out.Add(ViewNames(Item, Bib, QStringLiteral("author")), rsRegular, 10, true);
    out.Add(field("title"), rsItalic, 10, true);

    const QString abstract = field("abstract");
    if (!trimmedEmpty(abstract)) {
        out.Add(tr("Abstract:"), rsBold, 9, true);
        out.Add(abstract, rsRegular, 8, true);
    }
    const QString keywords = field("keywords");
    if (!trimmedEmpty(keywords)) {
        out.Add(tr("Keywords:"), rsBold, 9, true);
        out.Add(keywords, rsRegular, 8, true);
    }

    const QString booktitle = field("booktitle");
    const bool hasBooktitle = !trimmedEmpty(booktitle);
    if (hasBooktitle) {
        // The line stays open so that title and publisher share it. With both present it reads
        // "in: Title (Publisher)"; a publisher alone stands without brackets.
        out.Add(tr("in: "), rsRegular, 9, false);
        out.Add(booktitle, rsItalic, 9, false);
    }
    const QString publisher = field("publisher");
    if (!trimmedEmpty(publisher))
        out.Add(hasBooktitle ? QStringLiteral(" (") + publisher + QLatin1Char(')') : publisher, rsRegular, 9,
                false);
    // When neither part was added, the line is still empty and no break is set.
    out.EndLineWithText();

    const QString editors = ViewNames(Item, Bib, QStringLiteral("editor"));
    if (!trimmedEmpty(editors))
        out.Add(editors + tr(" (ed.)"), rsItalic, 9, true);

    QString source;
    if (Item.EntryType == etArticle) {
        // Status words are read before macro text loses its backslashes.
        const QString raw = Item.GetJournal();
        // For a macro the steps are split: expand, read the status words, then convert from TeX.
        // DisplayValue would convert at once and the status words would no longer be recognised.
        const bool bare = Bib && raw.startsWith(QLatin1Char('#')) && !raw.startsWith(QLatin1String("##"));
        source = StatusWordsAsText(bare ? Bib->ReplaceString(raw) : DisplayValue(Bib, raw));
        if (bare)
            source = TexToText(source);
    } else {
        source = field("series");
    }
    // The remaining parts bring their own separators. Journal "Nature", volume 12, pages 3-9 and
    // year 1999 give "Nature, Vol. 12 P. 3-9 (1999)".
    if (!trimmedEmpty(source))
        out.Add(source + QStringLiteral(", "), rsItalic, 9, false);

    const QString volume = field("volume");
    if (!trimmedEmpty(volume))
        out.Add(tr("Vol. ") + volume + QLatin1Char(' '), rsBold, 9, false);
    const QString pages = field("pages");
    if (!trimmedEmpty(pages))
        out.Add(tr("P. ") + pages + QLatin1Char(' '), rsRegular, 9, false);
    const QString isbn = field("isbn");
    if (!trimmedEmpty(isbn)) {
        // The ISBN starts a new line only if source, volume or pages put text on the current one.
        // The year then follows the ISBN on the same line.
        out.EndLineWithText();
        out.Add(tr("ISBN: ") + isbn + QLatin1Char(' '), rsRegular, 9, false);
    }
    const QString year = field("year");
    if (!trimmedEmpty(year))
        out.Add(QLatin1Char('(') + year + QLatin1Char(')'), rsBold, 9, false);
    return runs;
}

QString DisplayRefText(const TBibData &Bib, int Index)
{
    const TBibItem *item = Bib.ReadItem(Index);
    if (item->EntryType != etArticle)
        return Bib.GetRefText(Index);
    // GetArtRef with journal, volume and pages as the user reads them.
    QString ref = DisplayValue(&Bib, item->GetJournal());
    const QString volume = DisplayValue(&Bib, item->GetField(QStringLiteral("volume")));
    if (!volume.isEmpty())
        ref += QStringLiteral(" - Vol. ") + volume;
    const QString pages = DisplayValue(&Bib, item->GetField(QStringLiteral("pages")));
    if (!pages.isEmpty())
        ref += QStringLiteral(", Page ") + pages;
    // The general reference text steps in only when journal, volume and pages are all empty.
    return ref.isEmpty() ? Bib.GetRefText(Index) : ref;
}

QString ViewRunsPlainText(const std::vector<TViewRun> &Runs)
{
    QString text;
    for (const TViewRun &run : Runs) {
        text += run.Text;
        if (run.NewLine)
            text += QLatin1Char('\n');
    }
    return text;
}

QString ViewRunsHtml(const std::vector<TViewRun> &Runs, const QString &FontFamily)
{
    // HTML would otherwise collapse runs of blanks and drop line breaks inside a field's text;
    // pre-wrap keeps both and still wraps long lines.
    QString html = QStringLiteral("<div style=\"white-space:pre-wrap");
    // The family name sits in single quotes inside a double-quoted attribute. Single quotes are
    // therefore removed and the rest escaped, so the name cannot end either one early.
    if (!FontFamily.isEmpty())
        html += QStringLiteral("; font-family:'%1'")
                    .arg(QString(FontFamily).remove(QLatin1Char('\'')).toHtmlEscaped());
    html += QStringLiteral("\">");
    for (const TViewRun &run : Runs) {
        if (!run.Text.isEmpty()) {
            html += QStringLiteral("<span style=\"font-size:%1pt").arg(run.Size);
            if (run.Style == rsBold)
                html += QStringLiteral("; font-weight:bold");
            else if (run.Style == rsItalic)
                html += QStringLiteral("; font-style:italic");
            html += QStringLiteral("\">") + run.Text.toHtmlEscaped() + QStringLiteral("</span>");
        }
        // Tested apart from the text, so an empty run such as a missing title still gives its line
        // break.
        if (run.NewLine)
            html += QStringLiteral("<br>");
    }
    html += QStringLiteral("</div>");
    return html;
}

QString SaveEntryQuestion(const TBibData &Bib, int Index)
{
    // The reference is filled in after translation, so the lookup uses the fixed text with its %1.
    return tr("Save modified entry for \"%1\"?").arg(DisplayRefText(Bib, Index));
}

QString SaveReferencesQuestion(const TBibData &Bib, int Index)
{
    return tr("Save modified references for \"%1\"?").arg(DisplayRefText(Bib, Index));
}
