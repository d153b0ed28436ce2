/*
 * Turns the fields of one entry into the node texts that lead from its type to its leaf.
 * GetTreeLevels writes the type first and then the levels that suit it, through a TLevelWriter
 * that appends at LevelCount. Articles take their own way, by journal, volume and page, or by key
 * while they are only submitted or accepted. Numbers are padded with zeros so that sorting by text
 * also puts them in numeric order.
 */
#include "entrytree/core/TreeLevels.h"

#include "bibdata/BibItem.h"
#include "bibdata/BibTypes.h"
#include "bibdata/JournalList.h"
#include "bibdata/TextCompare.h"

#include <QCoreApplication>

namespace {

QString trText(const char *text)
{
    return QCoreApplication::translate("TEntryTree", text);
}

bool isAsciiAlnum(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= u'0' && u <= u'9') || (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z');
}

// Appends levels one after the other; an optional level with empty text is left
// out so that the next one takes its place.
class TLevelWriter
{
public:
    TLevelWriter(TTreeLevels &ALevels, const QString &AUntitled) : FLevels(ALevels), FUntitled(AUntitled) {}

    void Add(const QString &Desc, int Image)
    {
        // The array has room for the type and three more levels, which is the longest path that
        // GetTreeLevels makes. A type that needs a deeper path needs a larger array.
        FLevels.Levels[size_t(FLevels.LevelCount)] = TTreeDesc{Image, Desc};
        ++FLevels.LevelCount;
    }
    void AddOptional(const QString &Desc, int Image)
    {
        if (!Desc.isEmpty())
            Add(Desc, Image);
    }
    // The last level of every type but article: a missing text is a provisional leaf.
    void AddLast(const QString &Desc, int Image)
    {
        if (Desc.isEmpty()) {
            Add(FUntitled, Image);
            FLevels.Prov = true;
        } else {
            Add(Desc, Image);
        }
    }

private:
    TTreeLevels &FLevels;
    const QString &FUntitled;
};

// Appends Prefix and the padded number text of Text; false (nothing appended) when
// no number is left. One allocation for the whole node text.
bool appendPadded(QString &Out, const QString &Prefix, const QString &Text, int Width)
{
    // With Width 6 and the prefix "P. ", the pages "123--130" give n = 3 and the text "P. 000123".
    // A number longer than Width is kept whole.
    qsizetype b = 0;
    qsizetype e = Text.size();
    while (b < e && Text.at(b).unicode() <= 32)
        ++b;
    qsizetype n = 0;
    while (b + n < e && isAsciiAlnum(Text.at(b + n)))
        ++n;
    // A text such as "--5" has no letter or digit at its start, so the caller must use its
    // fallback.
    if (n == 0)
        return false;
    Out.reserve(Prefix.size() + std::max<qsizetype>(n, Width));
    Out += Prefix;
    for (qsizetype i = n; i < Width; ++i)
        Out += QLatin1Char('0');
    Out += QStringView(Text).mid(b, n);
    return true;
}

bool isSubmitted(const QString &Journal)
{
    return Journal.startsWith(QLatin1String("\\subm"), Qt::CaseInsensitive) ||
           Journal.startsWith(QLatin1String("\\acc"), Qt::CaseInsensitive);
}

void articleLevels(const TBibItem &Item, const TJournalShortNames *Journals, const TTreeTexts &Texts,
                   TLevelWriter &w, TTreeLevels &Levels)
{
    QString journal = Item.GetJournal();
    const bool submitted = isSubmitted(journal);
    if (submitted) {
        // The marker ends at the first blank: "\submitted Some Journal" leaves "Some Journal", and
        // a marker alone leaves an empty name.
        const qsizetype blank = journal.indexOf(QLatin1Char(' '));
        journal = blank < 0 ? QString() : journal.mid(blank + 1);
    }
    if (Journals) {
        // A name the list does not know stays as written. Long and short spellings of a known
        // journal end up under one node.
        if (std::optional<QString> shortName = Journals->Find(journal))
            journal = *shortName;
    }
    // Added even when empty, so that an article's volume level stays at index 2 and its page level
    // at index 3.
    w.Add(journal, tiJournal);

    const QString year = Item.GetField(QStringLiteral("year"));
    if (!submitted) {
        QString volume;
        // The condition fills volume before it is chosen: "12" becomes "Vol. 0012". Without a
        // usable volume the year takes this level.
        w.Add(appendPadded(volume, Texts.Vol, Item.GetField(QStringLiteral("volume")), 4) ? volume : year,
              tiVolume);
        QString pages;
        w.Add(appendPadded(pages, Texts.Page, Item.GetField(QStringLiteral("pages")), 6) ? pages
                                                                                         : Texts.UnknownPage,
              tiPage);
        return;
    }

    // A submitted article is placed by its key: prefix-year-number.
    const QString &key = Item.Key();
    // For the key "abc-2021-07-x", rest is "2021-07-x", part2 is "2021" and part3 is "07";
    // whatever follows the third dash is ignored.
    const qsizetype first = key.indexOf(QLatin1Char('-'));
    const QString rest = first < 0 ? QString() : key.mid(first + 1);
    // Without a dash, or with nothing after it, the path stops at the year and has no page level.
    if (rest.isEmpty()) {
        w.Add(year, tiVolume);
        Levels.Prov = true;
        return;
    }
    const qsizetype second = rest.indexOf(QLatin1Char('-'));
    const QString part2 = second < 0 ? rest : rest.left(second);
    QString part3;
    if (second >= 0) {
        const QString tail = rest.mid(second + 1);
        const qsizetype third = tail.indexOf(QLatin1Char('-'));
        part3 = third < 0 ? tail : tail.left(third);
    }
    // A key such as "abc--07" has an empty middle part, so the year field fills in while "07"
    // remains the leaf.
    w.Add(part2.isEmpty() ? year : part2, tiVolume);
    w.Add(part3, tiPage);
}

} // namespace

TJournalShortNames::TJournalShortNames(const TJournalList &List)
{
    for (int i = 0; i < List.Count(); ++i) {
        const TJournalItem &journal = List.GetJournal(i);
        Add(journal.Long, journal.Short);
    }
}

void TJournalShortNames::Add(const QString &Long, const QString &Short)
{
    const QString longKey = lorvex::FoldCase(Long);
    // QHash::insert would replace an existing value, so this test is what lets the first journal
    // win.
    if (!FByLong.contains(longKey))
        FByLong.insert(longKey, Short);
    const QString shortKey = lorvex::FoldCase(Short);
    if (!FByShort.contains(shortKey))
        FByShort.insert(shortKey, Short);
}

void TJournalShortNames::Clear()
{
    FByLong.clear();
    FByShort.clear();
}

std::optional<QString> TJournalShortNames::Find(const QString &Name) const
{
    const QString key = lorvex::FoldCase(Name);
    // The key is folded just as Add folds it. A name that is the long form of one journal and the
    // short form of another resolves to the first of these.
    auto it = FByLong.constFind(key);
    if (it != FByLong.cend())
        return *it;
    it = FByShort.constFind(key);
    if (it != FByShort.cend())
        return *it;
    return std::nullopt;
}

QString UntitledText()
{
    return trText("<untitled #%u>");
}

QString PaddedNumberText(const QString &Text, int Width)
{
    QString out;
    // The result can be ignored, since out stays empty when there is no number. "7" with Width 4
    // gives "0007".
    appendPadded(out, QString(), Text, Width);
    return out;
}

TTreeTexts TTreeTexts::Current()
{
    TTreeTexts t;
    t.Vol = trText("Vol. ");
    t.Page = trText("P. ");
    t.UnknownPage = trText("<unknown Page>");
    t.Untitled = UntitledText();
    // The array is indexed by the value of TEntryType, as GetTreeLevels does when it reads the
    // name.
    for (int i = 0; i < EntryTypeCount; ++i)
        t.TypeNames[size_t(i)] = EntryTypeDisplayName(TEntryType(i));
    return t;
}

bool SameTreePath(const TTreeLevels &a, const TTreeLevels &b)
{
    // All four slots are compared, and unused ones hold an empty text. Images, LevelCount and Prov
    // play no part.
    for (size_t i = 0; i < a.Levels.size(); ++i) {
        if (!lorvex::SameText(a.Levels[i].Desc, b.Levels[i].Desc))
            return false;
    }
    return true;
}

void GetTreeLevels(const TBibItem &Item, const TJournalShortNames *Journals, TTreeLevels &Levels,
                   const TTreeTexts *Texts)
{
    // Declared at function level because the writer keeps a reference to the Untitled text. It
    // stays empty when the caller passes Texts, which saves the translations.
    std::optional<TTreeTexts> current;
    if (!Texts)
        Texts = &current.emplace(TTreeTexts::Current());
    // Clears what an earlier call left, since the writer continues from LevelCount.
    Levels = TTreeLevels();
    TLevelWriter w(Levels, Texts->Untitled);
    w.Add(Texts->TypeNames[size_t(Item.EntryType)], tiEntryType);

    auto field = [&Item](const char *name) { return Item.GetField(QLatin1String(name)); };
    switch (Item.EntryType) {
    case etArticle:
        articleLevels(Item, Journals, *Texts, w, Levels);
        break;
    case etConference:
        w.AddOptional(field("booktitle"), tiVolume);
        w.AddLast(Item.GetTitle(), tiPage);
        break;
    case etInBook:
        w.AddOptional(Item.GetTitle(), tiVolume);
        w.AddLast(field("chapter"), tiPage);
        break;
    case etInCollection:
    case etInProceedings:
        // With a book title but no series, the path is type, book title, title, and LevelCount is
        // 3.
        w.AddOptional(field("series"), tiJournal);
        w.AddOptional(field("booktitle"), tiVolume);
        w.AddLast(Item.GetTitle(), tiPage);
        break;
    case etMasterThesis:
    case etPhdThesis:
        w.AddOptional(field("school"), tiSchool);
        w.AddLast(Item.GetTitle(), tiVolume);
        break;
    case etMisc: {
        const QString title = Item.GetTitle();
        // The short author stands in for a missing title; only when both are empty does the leaf
        // become provisional.
        w.AddLast(title.isEmpty() ? Item.ShortAuthor() : title, tiPage);
        break;
    }
    case etUnpublished:
        w.AddLast(Item.GetTitle(), tiPage);
        break;
    case etBook:
    case etBooklet:
    case etManual:
    case etProceedings:
    case etTechReport:
        w.AddLast(Item.GetTitle(), tiVolume);
        break;
    }
}
