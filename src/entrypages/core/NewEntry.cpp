/*
 * Fills a new bibliography entry from dialog input and chooses its citation key. The author
 * helpers build the "and"-separated author text, the fill functions store it with the other
 * values, and the key functions read those stored fields back. The order therefore matters:
 * EntryType must be set before filling, the fields and Tag before NewEntryKey, and the chosen key
 * before NewEntryIsbnBox. The functions keep no state of their own; they change only the entry,
 * bibliography or field list passed to them.
 */
#include "entrypages/core/NewEntry.h"

#include "bibdata/BibData.h"
#include "bibdata/BibItem.h"
#include "bibdata/FieldList.h"
#include "bibdata/JournalList.h"
#include "bibdata/TexText.h"
#include "bibdata/TextCompare.h"
#include "entrypages/core/KeyProposal.h"
#include "entrypages/core/RefPanel.h"

#include <QDate>

namespace {

// The blanks belong to the separator: a name that merely contains these letters, such as "Sandor",
// is not split by RemoveLastAuthor.
const QString kAnd = QStringLiteral(" and ");

// An empty side contributes no separator, so the field never starts or ends with a dangling "and"
// through joining.
QString JoinAuthors(const QString &Authors, const QString &More)
{
    if (More.isEmpty())
        return Authors;
    return Authors.isEmpty() ? More : Authors + kAnd + More;
}

} // namespace

QString AppendAuthor(const QString &Authors, const QString &ListName, bool TexStyle)
{
    if (lorvex::TrimCtl(ListName).isEmpty())
        return Authors;
    return JoinAuthors(Authors, BibAuthorName(ListName, TexStyle));
}

// Cuts at the last separator in any letter case: "Smith, J. AND Doe, A." becomes "Smith, J.". A
// single author has no separator and is returned unchanged.
QString RemoveLastAuthor(const QString &Authors)
{
    const qsizetype pos = Authors.lastIndexOf(kAnd, -1, Qt::CaseInsensitive);
    if (pos < 0)
        return Authors;
    return lorvex::TrimCtl(Authors.left(pos));
}

// Every comma separates two names, so "J. Smith, A. Doe" adds "J. Smith and A. Doe", while a
// "Smith, J." form would become two authors. Blank parts are dropped, and a clipboard without
// names leaves Authors as it was.
QString AppendClipboardAuthors(const QString &Authors, const QString &Clipboard, bool TexStyle)
{
    QStringList names;
    for (const QString &part : Clipboard.split(QLatin1Char(','))) {
        // Copied author lines carry blanks and line breaks around the names; an author
        // field must not.
        QString name = lorvex::TrimCtl(part);
        if (name.isEmpty())
            continue;
        // The ties replace the blanks only after the conversion, so TextToTex sees the plain name
        // and not a "~" added here.
        if (TexStyle) {
            name = TextToTex(name);
            name.replace(QLatin1Char(' '), QLatin1Char('~'));
        }
        names << name;
    }
    return JoinAuthors(Authors, names.join(kAnd));
}

// Pairs each input box with the BibTeX field it fills; FillNewOther uses the same table, so what
// is shown and what is stored cannot drift apart. The labels are only marked for translation here
// and must be translated in the "TNewEntryDialog" context when shown.
TSourceBoxes NewEntrySourceBoxes(TEntryType Type)
{
    auto box = [](const char *Label, const char *Field) { return TSourceBox{Label, Field}; };
    TSourceBoxes b;
    switch (Type) {
    case etBook:
    case etBooklet:
        b = {box(QT_TRANSLATE_NOOP("TNewEntryDialog", "Publisher"), "publisher"),
             box(QT_TRANSLATE_NOOP("TNewEntryDialog", "Edition"), "edition"), true};
        break;
    case etConference:
    case etInProceedings:
        b = {box(QT_TRANSLATE_NOOP("TNewEntryDialog", "Book title"), "booktitle"),
             box(QT_TRANSLATE_NOOP("TNewEntryDialog", "Series"), "series"), true};
        break;
    case etInBook:
        b = {box(QT_TRANSLATE_NOOP("TNewEntryDialog", "Chapter"), "chapter"),
             box(QT_TRANSLATE_NOOP("TNewEntryDialog", "Publisher"), "publisher"), true};
        break;
    case etInCollection:
        b = {box(QT_TRANSLATE_NOOP("TNewEntryDialog", "Book title"), "booktitle"),
             box(QT_TRANSLATE_NOOP("TNewEntryDialog", "Publisher"), "publisher"), true};
        break;
    case etManual:
        b = {box(QT_TRANSLATE_NOOP("TNewEntryDialog", "Organization"), "organization"),
             box(QT_TRANSLATE_NOOP("TNewEntryDialog", "Edition"), "edition"), false};
        break;
    case etMasterThesis:
    case etPhdThesis:
        b = {box(QT_TRANSLATE_NOOP("TNewEntryDialog", "School"), "school"),
             box(QT_TRANSLATE_NOOP("TNewEntryDialog", "Type"), "type"), false};
        break;
    case etProceedings:
        b = {box(QT_TRANSLATE_NOOP("TNewEntryDialog", "Series"), "series"),
             box(QT_TRANSLATE_NOOP("TNewEntryDialog", "Organization"), "organization"), true};
        break;
    case etTechReport:
        b = {box(QT_TRANSLATE_NOOP("TNewEntryDialog", "Institution"), "institution"),
             box(QT_TRANSLATE_NOOP("TNewEntryDialog", "Edition"), "edition"), false};
        break;
    // These types keep the value-initialised boxes.
    case etArticle:
    case etMisc:
    case etUnpublished:
        break;
    }
    return b;
}

// Pads to four digits, so 987 gives "0987"; longer numbers are not cut.
QString NewEntryYearText(int Year)
{
    return QString::number(Year).rightJustified(4, QLatin1Char('0'));
}

namespace {

void FillCommon(TBibItem &Item, const TNewEntryInput &Input)
{
    Item.SetField(QStringLiteral("author"), Input.Authors);
    Item.SetField(QStringLiteral("title"), Input.Title);
    Item.SetField(QStringLiteral("year"), NewEntryYearText(Input.Year));
}

} // namespace

// Volume and Page are stored for a published article only; for the other states they are ignored.
// The status is kept as a TeX macro in front of the journal name.
void FillNewArticle(TBibItem &Item, const TNewEntryInput &Input, TNewStatus Status,
                    const TJournalItem &Journal, int JournalIndex, const QString &Volume, const QString &Page)
{
    FillCommon(Item, Input);
    QString journal = Journal.Short;
    if (Status == nsSubmitted)
        journal = QStringLiteral("\\subm ") + journal;
    else if (Status == nsInPrint)
        journal = QStringLiteral("\\acc ") + journal;
    Item.SetField(QStringLiteral("journal"), journal);
    // The key functions look up the journal's abbreviation through this index, not through the
    // journal field.
    Item.Tag = JournalIndex;
    if (Status == nsPublished) {
        Item.SetField(QStringLiteral("volume"), Volume);
        Item.SetField(QStringLiteral("pages"), Page);
    }
}

void FillNewOther(TBibItem &Item, const TNewEntryInput &Input, const QString &Field1, const QString &Field2,
                  const QString &Isbn)
{
    FillCommon(Item, Input);
    const TSourceBoxes boxes = NewEntrySourceBoxes(Item.EntryType);
    auto put = [&Item](const char *Field, const QString &Text) {
        // A null Field means there is no such box. Blank text is skipped, but other text is stored
        // untrimmed.
        if (Field && !lorvex::TrimCtl(Text).isEmpty())
            Item.SetField(QString::fromLatin1(Field), Text);
    };
    put(boxes.First.Field, Field1);
    put(boxes.Second.Field, Field2);
    put(boxes.IsbnShown ? "isbn" : nullptr, Isbn);
}

QString TimeStampText(const QDate &Date)
{
    return Date.toString(QStringLiteral("yyyy.MM.dd"));
}

// Returns true only when the type is new to the bibliography and the field list was extended.
bool AddUsedEntryType(TBibData &Bib, TFieldList &FieldList, TEntryType Type)
{
    if (hasEntryType(Bib.UsedEntryTypes, Type))
        return false;
    // Must precede SetMandatoryFields, which is given the whole set including the new type.
    Bib.UsedEntryTypes |= entryTypeBit(Type);
    FieldList.Merge(TFieldList(entryTypeBit(Type)).Names());
    FieldList.SetMandatoryFields(Bib.UsedEntryTypes);
    return true;
}

void InitNewEntryFields(TBibItem &Item, const TFieldList &FieldList, const QString &Owner, const QDate &Today)
{
    for (const TFieldListItem &f : FieldList.Items())
        Item.InitField(f.Name.toLower());
    // An empty value would remove the field rather than leave it to be filled in.
    if (Owner.isEmpty())
        Item.InitField(QStringLiteral("owner"));
    else
        Item.SetField(QStringLiteral("owner"), Owner);
    Item.SetField(QStringLiteral("timestamp"), TimeStampText(Today));
}

QString NewEntryKeyPrefix(const TBibItem &Item, const TJournalList &Journals)
{
    // EntryTypeShortNames is indexed by the enum's value, so both must keep the same order.
    const QString start = Item.EntryType == etArticle ? Journals.GetJournal(Item.Tag).Abbrev
                                                      : EntryTypeShortNames[size_t(Item.EntryType)];
    return start + QLatin1Char('-');
}

// With Leaf.Prov an article key takes its last two parts from the leaf, otherwise from volume and
// pages, as in "PRL-0012-000345". Unlike ProposeKey, it always reports a new key.
TKeyProposal NewEntryKey(const TBibItem &Item, const TNewLeaf &Leaf, const TJournalList &Journals,
                         const TBibData &Bib)
{
    TKeyProposal result;
    result.NewKey = true;
    if (Item.EntryType == etArticle) {
        const QString abbrev = Journals.GetJournal(Item.Tag).Abbrev;
        if (Leaf.Prov)
            result.Proposed =
                abbrev + QLatin1Char('-') + Leaf.YearLevel + QLatin1Char('-') + Leaf.NumberLevel;
        else
            result.Proposed = abbrev + QLatin1Char('-') +
                              KeyNumberText(Item.GetField(QStringLiteral("volume")), 4) + QLatin1Char('-') +
                              KeyNumberText(Item.GetField(QStringLiteral("pages")), 6);
    } else if (!Leaf.Prov) {
        result.Proposed = IsbnKey(Item.GetField(QStringLiteral("isbn")));
    }
    // Article proposals contain hyphens and are never empty; this serves other types with
    // Leaf.Prov set or without an ISBN. MadeUnique stays false, so KeyDialogText adds no note
    // about a duplicate.
    if (result.Proposed.isEmpty()) {
        // Generated keys carry their own counter.
        result.Key = result.Proposed = Bib.GenerateKey(&Item, NewEntryKeyPrefix(Item, Journals));
        return result;
    }
    // Two entries with one key would make BibTeX reject the file.
    result.Key = MakeKeyUnique(Bib, Item, result.Proposed);
    result.MadeUnique = result.Key != result.Proposed;
    return result;
}

// Returns the ISBN only if the key was built from it, which makes KeyDialogText choose the ISBN
// mask. The prefix test also accepts a numbered key: ISBN 978-3-16-148410-0 matches
// "i-978-3161484100-1".
QString NewEntryIsbnBox(const TBibItem &Item)
{
    const QString isbn = Item.GetField(QStringLiteral("isbn"));
    const QString key = IsbnKey(isbn);
    // The empty test is needed because every key starts with an empty string.
    return !key.isEmpty() && Item.Key().startsWith(key) ? isbn : QString();
}
