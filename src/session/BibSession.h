#pragma once

#include "bibdata/BibData.h"
#include "bibdata/FieldList.h"
#include "bibdata/JournalList.h"

#include <QObject>
#include <QStringList>

#include <memory>
#include <utility>
#include <vector>

// Something that reads the entries on a thread of its own (the tree build). The session
// stops or waits for every registered reader before it changes the entries, so no command
// has to remember to do it.
class TEntryReader
{
public:
    virtual ~TEntryReader() = default;
    // Returns once no background read of the entries is running any more.
    virtual void WaitForEntryReads() = 0;
    // The entries are about to be replaced as a whole: stop reading and forget every
    // reference to them.
    virtual void DropEntries() = 0;
};

// The open bibliography and what belongs to it: the entries, the file name, the
// Loaded/Changed state, the field list, the journal list with the journals' tags and the
// author/keyword lists stored in the file. It owns the steps of load, new, save and close
// that need no window and announces each change, so the list, the tree and the pages follow
// the session instead of calling each other.
class TBibSession : public QObject
{
    Q_OBJECT

public:
    explicit TBibSession(QObject *parent = nullptr);
    ~TBibSession() override;

    // ---- state; the main window shows the same names
    std::unique_ptr<TBibData> BibRep;
    QString RepName; // full path of the open bibliography; empty for a new one
    bool Loaded = false;
    bool Changed = false;
    TFieldList FieldList;
    TJournalList Journals;
    // Journal abbreviations in order, each with its journal's position in Journals.
    std::vector<std::pair<QString, int>> JournalIndex;
    // Contents of the author and keyword pickers, stored in the file as meta comments.
    QStringList AuthorList;
    QStringList KeywordList;

    // The entry the pages show and the commands act on; null for none.
    TBibItem *ActiveEntry() const { return FActiveEntry; }
    void SetActiveEntry(TBibItem *Entry);

    // ---- background readers of the entries
    void AddReader(TEntryReader *Reader);
    void RemoveReader(TEntryReader *Reader);
    // Lets every background read finish. Each change below calls it first.
    void WaitForReaders();

    // ---- the whole bibliography
    // Reads a file: readers dropped, entries replaced, the field list made of StoredFields
    // and the fields the entries use, journals tagged, meta lists read. False when the file
    // could not be read (LastError says why; empty for a missing file). Announces reset().
    bool LoadFromFile(const QString &FileName, const QStringList &StoredFields);
    // An empty bibliography without a file name. Announces reset().
    void NewFile();
    // Writes the meta lists into the entries' file and saves to FileName. On success the
    // file becomes RepName and Changed is cleared; else LastError says why.
    bool SaveToFile(const QString &FileName);
    QString LastError() const;
    // Asks every view to show the entries anew (after a change that touched many of them).
    void Reset();

    // ---- changes of entries
    // Appends an entry (its journal tagged, its fields merged into the field list) and
    // returns its index.
    int AddEntry(std::unique_ptr<TBibItem> Item);
    // Appends an entry that keeps the journal tag it carries (AddEntry would look it up by its
    // exact name) and merges its fields into the field list. With Announce false nothing is
    // announced yet: a caller that appends thousands announces them once with EntriesAppended.
    int AppendEntry(std::unique_ptr<TBibItem> Item, bool Announce);
    // Announces Count entries appended quietly from First on (entriesAdded).
    void EntriesAppended(int First, int Count);
    // Sets every field of Source in the entry at Index, in Source's order; the entry keeps its
    // key, its type and the fields Source lacks, and takes JournalTag as its journal tag.
    void ReplaceEntryFields(int Index, const TBibItem &Source, int JournalTag);
    // Swaps two entries of the file (moving an entry up or down).
    void ExchangeEntries(int Index1, int Index2);
    // Deletes one entry; entryAboutToBeRemoved lets the views drop it first.
    void DeleteEntry(int Index);
    // Marks or unmarks every entry.
    void MarkAll(bool Mark);
    // One entry's fields were changed (also moves its journal tag along).
    void EntryChanged(TBibItem *Item);
    // The bibliography has unsaved changes.
    void SetChanged();

    // The journal's tag of an article entry (its position in Journals, -1 for none).
    void TagJournal(TBibItem &Item) const;

signals:
    // A file was read (just before reset): the views go back to the file order.
    void loaded();
    // The entries were replaced or changed as a whole: a load, a new file, a rebuild.
    void reset();
    // The active entry changed (null for none).
    void activeEntryChanged(TBibItem *Entry);
    // Entries appended at the end of the file.
    void entriesAdded(int First, int Count);
    // The entry is still there; afterwards nothing may refer to it.
    void entryAboutToBeRemoved(TBibItem *Item);
    // The entry that had this index is gone; the ones after it moved up by one.
    void entryRemoved(int Index);
    void entriesExchanged(int Index1, int Index2);
    void entryChanged(TBibItem *Item);
    void marksChanged();

private:
    void DropReaders();

    std::vector<TEntryReader *> FReaders;
    TBibItem *FActiveEntry = nullptr;
};
