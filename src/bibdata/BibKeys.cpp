// Derived texts of entries: author-name forms, generated citation keys and
// one-line references.

#include "bibdata/BibData.h"
#include "bibdata/BibItem.h"
#include "bibdata/TexText.h"
#include "bibdata/TextCompare.h"

#include <QCoreApplication>

namespace {

const QString kAnd = QStringLiteral(" and ");

} // namespace

// --- TBibItem: author names

// The value of a name field as it is shown: TeX letters and "~" resolved when
// the entry is written in TeX style.
static QString displayValue(const TBibItem &item, const QString &FieldId)
{
    const QString value = item.GetField(FieldId);
    return item.TexStyle ? TexToText(value) : value;
}

QString TBibItem::FirstName(const QString &FieldId) const
{
    // Names are written "first last", so the second word of the field is the
    // first author's last name. No parsing beyond that on purpose: keys must
    // come out the same as they always did.
    const QString value = displayValue(*this, FieldId);
    const qsizetype first = value.indexOf(QLatin1Char(' '));
    if (first < 0)
        return {};
    const qsizetype start = first + 1;
    const qsizetype next = value.indexOf(QLatin1Char(' '), start);
    return next < 0 ? value.mid(start) : value.mid(start, next - start);
}

QString TBibItem::LongNames(const QString &FieldId) const
{
    QString value = displayValue(*this, FieldId);
    value.replace(kAnd, QStringLiteral(", "), Qt::CaseSensitive);
    return value;
}

QString TBibItem::ShortAuthor() const
{
    const QString value = displayValue(*this, QStringLiteral("author"));
    const qsizetype pos = value.indexOf(kAnd, 0, Qt::CaseSensitive);
    if (pos < 0)
        return value;
    return value.left(pos) + QStringLiteral(" et al.");
}

QString TBibItem::GetInfo() const
{
    return ShortAuthor() + QStringLiteral(": ") + GetTitle();
}

// --- TBibData: keys and references

// Whether any entry already carries this key, ignoring case. FindKey answers
// from the key index; a bibliography that was never loaded or started has no
// usable index (FindKey reports nothing there), so its few entries are scanned.
static bool keyTaken(const TBibData &data, const QString &key)
{
    if (data.Loaded())
        return data.FindKey(key) >= 0;
    for (int i = 0; i < data.ItemCount(); ++i)
        if (lorvex::SameText(data.ReadItem(i)->Key(), key))
            return true;
    return false;
}

QString TBibData::GenerateKey(const TBibItem *bi, const QString &Default) const
{
    QString name = bi->FirstName(QStringLiteral("author"));
    if (name.isEmpty())
        name = bi->FirstName(QStringLiteral("editor"));
    if (name.isEmpty())
        name = Default;
    const QString base = name + QLatin1Char('-') + bi->GetField(QStringLiteral("year"));
    if (!keyTaken(*this, base))
        return base;
    // Each probe is one hash look-up, so even a long run of taken counters stays cheap.
    for (qint64 counter = 1;; ++counter) {
        const QString key = base + QLatin1Char('-') + QString::number(counter);
        if (!keyTaken(*this, key))
            return key;
    }
}

QString TBibData::GetArtRef(int Index) const
{
    const TBibItem *item = ReadItem(Index);
    QString ref = ReplaceString(item->GetField(QStringLiteral("journal")));
    const QString volume = item->GetField(QStringLiteral("volume"));
    if (!volume.isEmpty())
        ref += QStringLiteral(" - Vol. ") + volume;
    const QString pages = item->GetField(QStringLiteral("pages"));
    if (!pages.isEmpty())
        ref += QStringLiteral(", Page ") + pages;
    return ref;
}

QString TBibData::GetRef(int Index) const
{
    const TBibItem *item = ReadItem(Index);
    if (item->EntryType == etArticle)
        return GetArtRef(Index);
    return item->GetField(QStringLiteral("isbn"));
}

QString TBibData::GetRefText(int Index) const
{
    QString ref = GetRef(Index);
    if (ref.isEmpty())
        ref = ReadItem(Index)->GetTitle();
    if (ref.isEmpty())
        ref = QCoreApplication::translate("TBibData", "<unknown reference>");
    return ref;
}

int TBibData::FindRef(const QString &Ref) const
{
    for (int i = 0; i < ItemCount(); ++i)
        if (lorvex::SameText(GetRef(i), Ref))
            return i;
    return -1;
}
