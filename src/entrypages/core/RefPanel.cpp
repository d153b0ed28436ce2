/*
 * Turns a bibliography entry into the contents of an edit panel and back. LoadRefPanel picks the
 * article boxes or the others by entry type, and for articles first finds the journal's list
 * index, because the text shown depends on it. After editing, EntryModified compares the panel
 * with the entry, and WriteRefPanel stores the boxes. Loading and writing share OtherPageLayout,
 * so a box is written to the field it was read from as long as the panel's type is kept. Journal
 * status travels as a word in front of the journal name, split off for display and joined again on
 * writing.
 */
#include "entrypages/core/RefPanel.h"

#include "bibdata/BibItem.h"
#include "bibdata/JournalList.h"
#include "bibdata/TextCompare.h"
#include "pdf/core/PdfNames.h"

#include <QCoreApplication>

#include <algorithm>

namespace {

// Without a trailing blank: splitting matches the bare word as a prefix, and joining puts the
// blank in itself.
const QLatin1StringView kSubm("\\subm");
const QLatin1StringView kAcc("\\acc");

// A journal whose name sounds like this rating or better counts as the same journal.
constexpr int kSameJournalRating = 96;

// The context must match the one in the QT_TRANSLATE_NOOP marks below, otherwise the labels are
// not found in the translations.
QString tr(const char *Text)
{
    return QCoreApplication::translate("TRefPanel", Text);
}

// Blanks, tabs and other characters up to code 32 count as empty, and so does a string of length
// 0. A no-break space (160) counts as text.
bool trimmedEmpty(const QString &s)
{
    for (const QChar c : s)
        if (c.unicode() > 32)
            return false;
    return true;
}

} // namespace

// ---- status words

TJournalStatus SplitJournalStatus(const QString &Journal)
{
    TJournalStatus result;
    // Only the start of the field is tested, so a longer word such as "\submitted" also counts as
    // submitted.
    if (Journal.startsWith(kSubm, Qt::CaseInsensitive))
        result.Status = psSubmitted;
    else if (Journal.startsWith(kAcc, Qt::CaseInsensitive))
        result.Status = psInPrint;
    if (result.Status == psNone) {
        result.Name = Journal;
        return result;
    }
    // In "\subm Phys. Rev." the first blank is at 5, so the name starts at 6: "Phys. Rev.". Just
    // one blank is dropped; a second one would stay in the name.
    const qsizetype blank = Journal.indexOf(QLatin1Char(' '));
    if (blank >= 0)
        result.Name = Journal.mid(blank + 1);
    return result;
}

QString JoinJournalStatus(TPubStatus Status, const QString &Name)
{
    // The word is always written in lower case, so a field "\ACC X" that is split and joined again
    // becomes "\acc X".
    switch (Status) {
    case psSubmitted:
        return kSubm + QLatin1Char(' ') + Name;
    case psInPrint:
        return kAcc + QLatin1Char(' ') + Name;
    case psNone:
        break;
    }
    return Name;
}

QString StatusWordsAsText(const QString &Journal)
{
    // Both status words begin with a backslash, so a field without one needs no replacing.
    if (!Journal.contains(QLatin1Char('\\')))
        return Journal;
    QString text = Journal;
    text.replace(kSubm, tr("Submitted to"), Qt::CaseInsensitive);
    text.replace(kAcc, tr("In print at"), Qt::CaseInsensitive);
    return text;
}

// ---- layout of the other types' page

TOtherPageLayout OtherPageLayout(TEntryType Type)
{
    // The label is translated here, at call time; the literals passed in are only marked for
    // translation.
    auto slot = [](const char *Label, const char *Field) {
        return TPanelSlot{true, tr(Label), QString::fromLatin1(Field)};
    };
    TOtherPageLayout layout;
    switch (Type) {
    case etBook:
        layout.Source = slot(QT_TRANSLATE_NOOP("TRefPanel", "Publisher:"), "publisher");
        layout.IsbnShown = true;
        break;
    case etConference:
    case etInProceedings:
        layout.Source = slot(QT_TRANSLATE_NOOP("TRefPanel", "Book title:"), "booktitle");
        layout.Publisher = slot(QT_TRANSLATE_NOOP("TRefPanel", "Series:"), "series");
        break;
    case etInBook:
        layout.Source = slot(QT_TRANSLATE_NOOP("TRefPanel", "Book title:"), "booktitle");
        layout.Publisher = slot(QT_TRANSLATE_NOOP("TRefPanel", "Publisher:"), "publisher");
        layout.IsbnShown = true;
        break;
    case etInCollection:
        layout.Source = slot(QT_TRANSLATE_NOOP("TRefPanel", "Book title:"), "booktitle");
        layout.Publisher = slot(QT_TRANSLATE_NOOP("TRefPanel", "Publisher:"), "publisher");
        break;
    case etMasterThesis:
    case etPhdThesis:
        layout.Source = slot(QT_TRANSLATE_NOOP("TRefPanel", "School/University:"), "school");
        break;
    case etTechReport:
        layout.Source = slot(QT_TRANSLATE_NOOP("TRefPanel", "Institution:"), "institution");
        break;
    // These types get no source, publisher or ISBN box. Articles have a page of their own; the
    // others keep just the year, DOI and file boxes.
    case etArticle:
    case etBooklet:
    case etManual:
    case etMisc:
    case etProceedings:
    case etUnpublished:
        break;
    }
    return layout;
}

// ---- filling the panel

int JournalBoxIndex(const TBibItem &Item, const TJournalList &Journals)
{
    if (Item.EntryType != etArticle)
        return -1;
    // A known journal wins over any match by name, even if the field's text differs.
    if (Item.Tag >= 0)
        return Item.Tag;
    // The name is matched without its status word: with "\subm " in front no journal
    // of the list would ever sound alike.
    const QString name = SplitJournalStatus(Item.GetJournal()).Name;
    int index = -1;
    int rating = 0;
    Journals.FindSimilar(name, index, rating);
    return rating >= kSameJournalRating ? index : -1;
}

TJournalStatus ShowJournal(const QString &JournalField, int Index, const TJournalList &Journals)
{
    // The status comes from the field even when the name is then replaced by the one from the
    // list.
    TJournalStatus shown = SplitJournalStatus(JournalField);
    if (Index >= 0) {
        const TJournalItem &j = Journals.GetJournal(Index);
        if (!j.Long.isEmpty())
            shown.Name = j.Long;
        else if (!j.Short.isEmpty())
            shown.Name = j.Short;
    }
    return shown;
}

TRefPanel LoadRefPanel(const TBibItem &Item, const TJournalList &Journals)
{
    TRefPanel panel;
    panel.PanelType = Item.EntryType;
    panel.ArticlePage = Item.EntryType == etArticle;
    if (panel.ArticlePage) {
        // The index comes first: ShowJournal needs it to choose between the list's name and the
        // field's text.
        panel.JournalIndex = JournalBoxIndex(Item, Journals);
        const TJournalStatus shown = ShowJournal(Item.GetJournal(), panel.JournalIndex, Journals);
        panel.Journal.Text = shown.Name;
        panel.Status = shown.Status;
        panel.Volume.Text = Item.GetField(QStringLiteral("volume"));
        panel.Page.Text = Item.GetField(QStringLiteral("pages"));
        panel.Year.Text = Item.GetField(QStringLiteral("year"));
        panel.Url.Text = Item.GetField(QStringLiteral("url"));
    } else {
        const TOtherPageLayout layout = OtherPageLayout(Item.EntryType);
        panel.Year1.Text = Item.GetField(QStringLiteral("year"));
        if (layout.Source.Shown)
            panel.Source.Text = Item.GetField(layout.Source.Field);
        if (layout.Publisher.Shown)
            panel.Publisher.Text = Item.GetField(layout.Publisher.Field);
        if (layout.IsbnShown)
            panel.Isbn.Text = Item.GetField(QStringLiteral("isbn"));
    }
    panel.Doi.Text = Item.GetField(QStringLiteral("doi"));
    panel.Pdf.Text = Item.GetField(QStringLiteral("file"));
    return panel;
}

// ---- pending changes

bool EntryModified(const TBibItem &Item, const TRefPanel &Panel, const TEntryFlags &Flags)
{
    if (Flags.KeyMod || Flags.EntryMod || Flags.FieldMod || Panel.Doi.Typed || Panel.Pdf.Typed)
        return true;
    // The index comparison reports a change without any typing: with Tag -1 and a journal matched
    // by name at 7, the entry counts as modified at once.
    if (Item.EntryType == etArticle)
        return Panel.Journal.Typed || Panel.Volume.Typed || Panel.Page.Typed || Panel.Year.Typed ||
               Panel.Url.Typed || Flags.StatChg || Panel.JournalIndex != Item.Tag;
    return Panel.Year1.Typed || Panel.Source.Typed || Panel.Publisher.Typed || Panel.Isbn.Typed;
}

bool CanSearchPdf(const TRefPanel &Panel)
{
    return (Panel.JournalIndex >= 0 && !trimmedEmpty(Panel.Volume.Text) && !trimmedEmpty(Panel.Page.Text)) ||
           !Panel.Url.Text.isEmpty();
}

// ---- PDF sub-folders

QString ArticleSubDir(const QString &Key, const TJournalItem &Journal)
{
    return JournalFolderName(Key, Journal.Abbrev);
}

QString EntrySubDir(const TBibItem &Item, const TJournalList &Journals)
{
    if (Item.EntryType != etArticle)
        return EntryTypeShortNames[size_t(Item.EntryType)];
    // Must come before the journal look-up below, which needs an index from the list.
    if (Item.Tag < 0)
        return QStringLiteral("misc");
    return ArticleSubDir(Item.Key(), Journals.GetJournal(Item.Tag));
}

QString UpdatedSubDir(TEntryType Type, int Tag, const TJournalList &Journals)
{
    if (Type != etArticle)
        return EntryTypeShortNames[size_t(Type)];
    return Journals.GetJournal(Tag).Abbrev;
}

// ---- writing back

void WriteRefPanel(TBibItem &Item, const TRefPanel &Panel, const TJournalList &Journals, bool KeepJournal)
{
    if (Panel.ArticlePage) {
        // A status word is stored only while volume and page are both blank. With status in print
        // and volume "12", the journal is written as a plain name.
        const bool statusOnly =
            Panel.Status != psNone && trimmedEmpty(Panel.Volume.Text) && trimmedEmpty(Panel.Page.Text);
        if (!KeepJournal) {
            Item.Tag = Panel.JournalIndex;
            QString j = Panel.Journal.Text;
            // Text the user typed is stored as it stands; the list's name replaces only text the
            // program had put in the box.
            if (!Panel.Journal.Typed && Panel.JournalIndex >= 0) {
                // The list's short name; a journal of the list without one keeps its long
                // name, and one without names the box text, so the field is never lost.
                const TJournalItem &listed = Journals.GetJournal(Panel.JournalIndex);
                if (!listed.Short.isEmpty())
                    j = listed.Short;
                else if (!listed.Long.isEmpty())
                    j = listed.Long;
            }
            Item.SetField(QStringLiteral("journal"), statusOnly ? JoinJournalStatus(Panel.Status, j) : j);
        }
        // For an article with status only, the volume and pages fields are left untouched.
        if (!statusOnly) {
            Item.SetField(QStringLiteral("volume"), Panel.Volume.Text);
            Item.SetField(QStringLiteral("pages"), Panel.Page.Text);
        }
        Item.SetField(QStringLiteral("year"), Panel.Year.Text);
        Item.SetField(QStringLiteral("url"), Panel.Url.Text);
    } else {
        // Boxes the layout hides are not written, so an "isbn" field on a thesis, for example, is
        // not overwritten with the empty box.
        const TOtherPageLayout layout = OtherPageLayout(Panel.PanelType);
        if (layout.Source.Shown)
            Item.SetField(layout.Source.Field, Panel.Source.Text);
        if (layout.Publisher.Shown)
            Item.SetField(layout.Publisher.Field, Panel.Publisher.Text);
        if (layout.IsbnShown)
            Item.SetField(QStringLiteral("isbn"), Panel.Isbn.Text);
        Item.SetField(QStringLiteral("year"), Panel.Year1.Text);
    }
    Item.SetField(QStringLiteral("doi"), Panel.Doi.Text);
    Item.SetField(QStringLiteral("file"), Panel.Pdf.Text);
}

// ---- key numbers

QString KeyNumberText(const QString &Text, int Width)
{
    const QString run = lorvex::LeadingAlnum(Text);
    // Returns before padding, since an empty text would otherwise become a number made of zeros.
    if (run.isEmpty())
        return {};
    // With Width 4, "12" gives "0012". A text longer than Width is kept whole: "123456" stays as
    // it is.
    return run.rightJustified(Width, QLatin1Char('0'));
}

// ---- journal pickers

std::vector<std::pair<QString, int>> JournalPickerItems(const TJournalList &Journals, bool ShortNames)
{
    std::vector<std::pair<QString, int>> items;
    items.reserve(size_t(Journals.Count()));
    for (int i = 0; i < Journals.Count(); ++i) {
        const TJournalItem &j = Journals.GetJournal(i);
        // The list position is stored with the name because sorting separates the row in the
        // picker from the index in the journal list.
        items.emplace_back(ShortNames ? j.Short : j.Long, i);
    }
    // The stable sort keeps journals with equal names in list order, so the picker's order is the
    // same each time.
    std::stable_sort(items.begin(), items.end(),
                     [](const auto &a, const auto &b) { return lorvex::CompareText(a.first, b.first) < 0; });
    return items;
}
