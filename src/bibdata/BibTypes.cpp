/*
 * Three parallel constant tables give entry types and standard fields their text, and the
 * functions below turn types into names and names into types. The two type tables are indexed by
 * the ordinal of TEntryType, so their order must follow the enum. There are two ways back from a
 * name: a strict one that knows the fourteen BibTeX names, and a lenient one that tries those
 * first, then a list of aliases, then settles for etMisc.
 */
#include "bibdata/BibTypes.h"

#include "bibdata/TextCompare.h"

const std::array<QString, EntryTypeCount> EntryTypeNames = {
    QStringLiteral("article"),       QStringLiteral("book"),        QStringLiteral("booklet"),
    QStringLiteral("conference"),    QStringLiteral("inbook"),      QStringLiteral("incollection"),
    QStringLiteral("inproceedings"), QStringLiteral("manual"),      QStringLiteral("mastersthesis"),
    QStringLiteral("misc"),          QStringLiteral("phdthesis"),   QStringLiteral("proceedings"),
    QStringLiteral("techreport"),    QStringLiteral("unpublished"),
};

// Same order as EntryTypeNames: ordinal 8 is "mths" here and "mastersthesis" there. An initializer
// with too few names still compiles and leaves empty strings at the end.
const std::array<QString, EntryTypeCount> EntryTypeShortNames = {
    QStringLiteral("atcl"), QStringLiteral("book"), QStringLiteral("bklet"), QStringLiteral("conf"),
    QStringLiteral("inbk"), QStringLiteral("inco"), QStringLiteral("inpr"),  QStringLiteral("manu"),
    QStringLiteral("mths"), QStringLiteral("misc"), QStringLiteral("pths"),  QStringLiteral("proc"),
    QStringLiteral("trep"), QStringLiteral("upub"),
};

// Positions count as much as names: the field masks in FieldList.cpp use them as bit numbers, so a
// change of order here needs the same change there.
const std::array<QString, StandardFieldCount> StandardFields = {
    QStringLiteral("author"),       QStringLiteral("title"),       QStringLiteral("journal"),
    QStringLiteral("volume"),       QStringLiteral("number"),      QStringLiteral("pages"),
    QStringLiteral("howpublished"), QStringLiteral("series"),      QStringLiteral("edition"),
    QStringLiteral("type"),         QStringLiteral("year"),        QStringLiteral("month"),
    QStringLiteral("isbn"),         QStringLiteral("doi"),         QStringLiteral("url"),
    QStringLiteral("file"),         QStringLiteral("editor"),      QStringLiteral("publisher"),
    QStringLiteral("school"),       QStringLiteral("institution"), QStringLiteral("organization"),
    QStringLiteral("address"),      QStringLiteral("booktitle"),   QStringLiteral("chapter"),
    QStringLiteral("note"),         QStringLiteral("abstract"),    QStringLiteral("keywords"),
    QStringLiteral("owner"),        QStringLiteral("timestamp"),
};

QString EntryTypeDisplayName(TEntryType t)
{
    QString s = EntryTypeNames[size_t(t)];
    // Writing through s detaches it from the shared string, so the table keeps its lower-case
    // name. The name must not be empty.
    s[0] = s[0].toUpper();
    return s;
}

TEntryType EntryTypeFromName(const QString &name, bool *ok)
{
    for (int i = 0; i < EntryTypeCount; ++i) {
        if (lorvex::SameText(name, EntryTypeNames[size_t(i)])) {
            if (ok)
                *ok = true;
            return TEntryType(i);
        }
    }
    if (ok)
        *ok = false;
    // An unknown name also gives etArticle, so only `ok` tells it from a real "article".
    return etArticle;
}

namespace {

// Other names a file may use for an entry type: the older spelling of the
// master's thesis and the biblatex types, each to the nearest of the fourteen
// in what it holds (its fields, its place in the tree, its key rules).
struct TTypeAlias
{
    const char16_t *Name;
    TEntryType Type;
};

// Scanned from the top, so the entries need no sorting.
constexpr TTypeAlias kTypeAliases[] = {
    {u"masterthesis", etMasterThesis},
    {u"thesis", etPhdThesis},
    {u"report", etTechReport},
    {u"mvbook", etBook},
    {u"collection", etBook},
    {u"mvcollection", etBook},
    {u"reference", etBook},
    {u"mvreference", etBook},
    {u"bookinbook", etInBook},
    {u"suppbook", etInBook},
    {u"suppcollection", etInCollection},
    {u"inreference", etInCollection},
    {u"mvproceedings", etProceedings},
    {u"periodical", etProceedings},
    {u"suppperiodical", etArticle},
    {u"review", etArticle},
    {u"online", etMisc},
    {u"electronic", etMisc},
    {u"www", etMisc},
    {u"patent", etMisc},
    {u"set", etMisc},
    {u"xdata", etMisc},
    {u"dataset", etMisc},
    {u"software", etMisc},
    {u"standard", etManual},
};

} // namespace

TEntryType EntryTypeForName(QStringView name, bool *canonical)
{
    // Cleared first, so that both the alias path and the fallback leave it false: "Online" gives
    // etMisc with false, "MISC" gives etMisc with true.
    if (canonical)
        *canonical = false;
    for (size_t i = 0; i < EntryTypeNames.size(); ++i) {
        // Comparing lengths first is a cheap way to rule out most names before their letters are
        // looked at.
        if (name.size() == EntryTypeNames[i].size() &&
            name.compare(EntryTypeNames[i], Qt::CaseInsensitive) == 0) {
            if (canonical)
                *canonical = true;
            return TEntryType(i);
        }
    }
    for (const TTypeAlias &a : kTypeAliases) {
        const QStringView alias(a.Name);
        if (name.size() == alias.size() && name.compare(alias, Qt::CaseInsensitive) == 0)
            return a.Type;
    }
    return etMisc;
}
