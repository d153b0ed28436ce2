/*
 * Changes the open bibliography in a fixed order: first the background readers are made to finish,
 * then BibRep is altered, and only then does a signal tell the views. Loading and starting a new
 * file go further and make the readers drop their references, because the entries they point to
 * are replaced. Entry pointers, FActiveEntry among them, belong to BibRep and are valid only until
 * their entry is deleted or the whole set is replaced. Slots connected directly run inside the
 * emit, so the session's state has to be complete before it.
 */
#include "session/BibSession.h"

#include "bibdata/BibItem.h"

#include <algorithm>

namespace {

const QString SelectorAuthor = QStringLiteral("selector_author");
const QString SelectorKeywords = QStringLiteral("selector_keywords");

// The journal name without a leading "\subm " or "\acc " status word.
QString JournalOfArticle(const QString &Journal)
{
    // With "\ACC Nature" the blank is at 4 and the result is "Nature"; a lone "\subm" has no blank
    // and gives an empty name.
    if (Journal.startsWith(QLatin1String("\\subm"), Qt::CaseInsensitive) ||
        Journal.startsWith(QLatin1String("\\acc"), Qt::CaseInsensitive)) {
        const qsizetype blank = Journal.indexOf(QLatin1Char(' '));
        return blank < 0 ? QString() : Journal.mid(blank + 1);
    }
    return Journal;
}

} // namespace

TBibSession::TBibSession(QObject *parent)
    : QObject(parent), BibRep(std::make_unique<TBibData>(QString(), true))
{
    FieldList.Create(entryTypeBit(etArticle));
}

TBibSession::~TBibSession() = default;

void TBibSession::SetActiveEntry(TBibItem *Entry)
{
    FActiveEntry = Entry;
    emit activeEntryChanged(Entry);
}

void TBibSession::AddReader(TEntryReader *Reader)
{
    // Null and repeated readers are ignored, so each one is asked once. The list does not own its
    // readers: one that goes away first has to be taken out with RemoveReader.
    if (Reader && std::find(FReaders.begin(), FReaders.end(), Reader) == FReaders.end())
        FReaders.push_back(Reader);
}

void TBibSession::RemoveReader(TEntryReader *Reader)
{
    FReaders.erase(std::remove(FReaders.begin(), FReaders.end(), Reader), FReaders.end());
}

void TBibSession::WaitForReaders()
{
    for (TEntryReader *r : FReaders)
        r->WaitForEntryReads();
}

void TBibSession::DropReaders()
{
    for (TEntryReader *r : FReaders)
        r->DropEntries();
    // The pointer leads into the entries about to be replaced. It is cleared without
    // activeEntryChanged; the reset that both callers emit later is what the views get.
    FActiveEntry = nullptr;
}

void TBibSession::TagJournal(TBibItem &Item) const
{
    // Entries of other types keep whatever Tag they have.
    if (Item.EntryType == etArticle)
        Item.Tag = Journals.Find(JournalOfArticle(Item.GetJournal()));
}

bool TBibSession::LoadFromFile(const QString &FileName, const QStringList &StoredFields)
{
    RepName = FileName;
    DropReaders(); // the readers refer to the entries about to be replaced
    // A failed read does not return early: the lists are still rebuilt from what BibRep now holds,
    // and both signals go out, so the views never stay on the dropped entries.
    Loaded = BibRep->LoadFromFile(FileName);

    FieldList.Clear();
    // The stored names go in first, then those the entries use.
    for (const QString &name : StoredFields)
        FieldList.Add(name);
    for (int i = 0; i < BibRep->ItemCount(); ++i) {
        TBibItem *item = BibRep->ReadItem(i);
        QStringList names;
        names.reserve(qsizetype(item->Fields.size()));
        for (const TBibFieldEntry &f : item->Fields)
            names << f.Name;
        FieldList.Merge(names);
        TagJournal(*item);
    }
    // The lists belong to the file: a file without them must not inherit (and on the next save
    // store) the lists of the file opened before.
    AuthorList.clear();
    KeywordList.clear();
    BibRep->GetJabRefMeta(SelectorAuthor, AuthorList, true);
    BibRep->GetJabRefMeta(SelectorKeywords, KeywordList, true);
    FieldList.SetMandatoryFields(BibRep->UsedEntryTypes);

    Changed = false;
    emit loaded();
    emit reset();
    return Loaded;
}

void TBibSession::NewFile()
{
    RepName.clear();
    DropReaders();
    BibRep->NewFile(QString());
    Loaded = true;
    Changed = false;
    emit reset();
}

bool TBibSession::SaveToFile(const QString &FileName)
{
    WaitForReaders();
    // The pickers' lists live in the session, so they must be put into BibRep before it is
    // written, or the file would keep the older ones.
    BibRep->SetJabRefMeta(SelectorAuthor, AuthorList);
    BibRep->SetJabRefMeta(SelectorKeywords, KeywordList);
    if (!BibRep->SaveToFile(FileName))
        return false;
    RepName = FileName;
    Changed = false;
    return true;
}

QString TBibSession::LastError() const
{
    return BibRep->LastError();
}

void TBibSession::Reset()
{
    WaitForReaders();
    emit reset();
}

int TBibSession::AddEntry(std::unique_ptr<TBibItem> Item)
{
    if (!Item)
        return -1;
    // Tagging has to come before the move, after which Item is null.
    TagJournal(*Item);
    return AppendEntry(std::move(Item), true);
}

int TBibSession::AppendEntry(std::unique_ptr<TBibItem> Item, bool Announce)
{
    if (!Item)
        return -1;
    WaitForReaders();
    // The field names are copied out while the entry is still owned here; AddItem takes it over.
    QStringList names;
    names.reserve(qsizetype(Item->Fields.size()));
    for (const TBibFieldEntry &f : Item->Fields)
        names << f.Name;
    FieldList.Merge(names);
    const int index = BibRep->AddItem(std::move(Item));
    Changed = true;
    if (Announce)
        emit entriesAdded(index, 1);
    return index;
}

void TBibSession::EntriesAppended(int First, int Count)
{
    if (Count > 0)
        emit entriesAdded(First, Count);
}

void TBibSession::ReplaceEntryFields(int Index, const TBibItem &Source, int JournalTag)
{
    if (Index < 0 || Index >= BibRep->ItemCount())
        return;
    WaitForReaders();
    // Waiting came first because the fields are rewritten in place, in an entry a reader may be
    // going through.
    TBibItem *item = BibRep->ReadItem(Index);
    for (const TBibFieldEntry &f : Source.Fields)
        item->SetField(f.Name, f.Value.Contents());
    item->Tag = JournalTag;
    Changed = true;
    emit entryChanged(item);
}

void TBibSession::ExchangeEntries(int Index1, int Index2)
{
    const int n = BibRep->ItemCount();
    // Swapping an entry with itself is no change, so it neither sets Changed nor emits.
    if (Index1 < 0 || Index2 < 0 || Index1 >= n || Index2 >= n || Index1 == Index2)
        return;
    WaitForReaders(); // a build must not read the entries while two swap places
    BibRep->ExchangeItems(Index1, Index2);
    Changed = true;
    emit entriesExchanged(Index1, Index2);
}

void TBibSession::DeleteEntry(int Index)
{
    if (Index < 0 || Index >= BibRep->ItemCount())
        return;
    WaitForReaders();
    // The order matters: listeners get the pointer while the entry still exists, the active entry
    // is cleared next, and after DeleteItem only the index is passed on.
    TBibItem *item = BibRep->ReadItem(Index);
    emit entryAboutToBeRemoved(item);
    if (FActiveEntry == item)
        FActiveEntry = nullptr; // freed by the delete below
    BibRep->DeleteItem(Index);
    Changed = true;
    emit entryRemoved(Index);
}

void TBibSession::MarkAll(bool Mark)
{
    // Marks do not count as unsaved work, so Changed is left alone.
    WaitForReaders();
    BibRep->SelectAll(Mark);
    emit marksChanged();
}

void TBibSession::EntryChanged(TBibItem *Item)
{
    if (!Item)
        return;
    WaitForReaders();
    // The journal field may be what changed, so the tag is looked up again before listeners read
    // the entry.
    TagJournal(*Item);
    Changed = true;
    emit entryChanged(Item);
}

void TBibSession::SetChanged()
{
    Changed = true;
}
