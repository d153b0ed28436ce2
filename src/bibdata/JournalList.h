#pragma once

#include "bibdata/BibData.h"

#include <QString>
#include <QTextStream>

#include <memory>
#include <vector>

// One journal of the journal list.
class TJournalItem
{
public:
    QString Long;        // full name
    QString Short;       // usual abbreviated name
    QString ArtLink;     // address pattern of an article ("%vol%", "%pag%", "%doi%"); empty: none
    QString JournalLink; // home page; empty: none
    QString Abbrev;      // unique 3-4 characters, used in keys and folder names
    qint32 TitLine = 0;  // line of the title in a PDF's first-page text, from 1; 0 or less: not set
    qint32 AutLine = 0;  // line of the authors in that text; 0 or less: not set

    TJournalItem() = default;
    // Parses one line of the journal file; never fails (missing fields are empty, bad numbers 0).
    explicit TJournalItem(const QString &s);

    // The parser behind the constructor, for callers that want a plain function.
    static TJournalItem FromLine(const QString &s);
    // The journal as one line of the file, without the line end.
    QString ToLine() const;
    // Writes ToLine() and CR LF.
    void WriteToFile(QTextStream &Stream) const;

    bool operator==(const TJournalItem &) const = default;
};

// The journal list: journals in file order. Positions outside the list give an empty journal.
class TJournalList
{
public:
    TJournalList() = default;
    TJournalList(const TJournalList &) = delete;
    TJournalList &operator=(const TJournalList &) = delete;

    int Count() const { return int(FItems.size()); }
    // The journal at Index, or the empty journal for any position outside the list (-1 included).
    const TJournalItem &GetJournal(int Index) const;
    // Changeable journal at a valid position; nullptr outside the list.
    TJournalItem *Journal(int Index);

    void Add(const TJournalItem &Item);
    void Insert(int Index, const TJournalItem &Item);
    void Delete(int Index);
    void Clear() { FItems.clear(); }

    // Replaces the content by copies of Source's journals (and takes over its file encoding).
    void Assign(const TJournalList &Source);

    // Replaces the content by the journals of the file, one per line. False when the file is
    // missing or cannot be read; the list is then unchanged.
    bool LoadFromFile(const QString &JListName);
    // Writes all journals, replacing the file safely (temporary file, then rename). False on
    // failure with LastError() set; the old file then stays as it was.
    bool SaveToFile(const QString &JListName);
    QString LastError() const { return FLastError; }
    // The encoding the file was read with; SaveToFile writes the same one where it can.
    TBibEncoding Encoding() const { return FEncoding; }

    // First position whose name equals s ignoring case; -1 when none.
    int FindAbbrev(const QString &s) const;
    int FindLongName(const QString &s) const;
    int FindShortName(const QString &s) const;
    // FindLongName, then FindShortName.
    int Find(const QString &s) const;
    // The journal whose long or short name sounds most like s, rated 0 to 100 (96 and more:
    // the same journal). Index -1 and Rating 0 when s is empty or nothing rates above 0.
    void FindSimilar(const QString &s, int &Index, int &Rating) const;

private:
    std::vector<std::unique_ptr<TJournalItem>> FItems;
    TJournalItem EmptyItem; // what positions outside the list give
    TBibEncoding FEncoding = TBibEncoding::Utf8;
    QString FLastError;
};

// Similarity of two sound codes of length n: the share of equal positions in percent, rounded
// half to even.
int SoundSimilarity(const QString &a, const QString &b, int n);
