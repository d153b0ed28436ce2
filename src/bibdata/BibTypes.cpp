#include "bibdata/BibTypes.h"

#include "bibdata/TextCompare.h"

const std::array<QString, EntryTypeCount> EntryTypeNames = {
    QStringLiteral("article"),       QStringLiteral("book"),        QStringLiteral("booklet"),
    QStringLiteral("conference"),    QStringLiteral("inbook"),      QStringLiteral("incollection"),
    QStringLiteral("inproceedings"), QStringLiteral("manual"),      QStringLiteral("masterthesis"),
    QStringLiteral("misc"),          QStringLiteral("phdthesis"),   QStringLiteral("proceedings"),
    QStringLiteral("techreport"),    QStringLiteral("unpublished"),
};

const std::array<QString, EntryTypeCount> EntryTypeShortNames = {
    QStringLiteral("atcl"), QStringLiteral("book"), QStringLiteral("bklet"), QStringLiteral("conf"),
    QStringLiteral("inbk"), QStringLiteral("inco"), QStringLiteral("inpr"),  QStringLiteral("manu"),
    QStringLiteral("mths"), QStringLiteral("misc"), QStringLiteral("pths"),  QStringLiteral("proc"),
    QStringLiteral("trep"), QStringLiteral("upub"),
};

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
    return etArticle;
}
