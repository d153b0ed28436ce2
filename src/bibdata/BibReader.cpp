// Reading a BibTeX file into a TBibData.
//
// The reader is line oriented and forgiving: it keeps lines it does not
// understand, string macros, preambles and comment blocks, and reports
// repeated keys. Large files are decoded a block of whole lines at a time and
// walked by index, so memory stays close to what the entries themselves need.

#include "bibdata/BibData.h"
#include "bibdata/BibFileText.h"
#include "bibdata/TextCodec.h"
#include "bibdata/TextCompare.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <algorithm>
#include <bit>
#include <cstring>
#include <deque>
#include <optional>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// Bytes read and decoded at a time: large enough that the per-block work
// does not count, small enough that the buffers add little to the peak.
constexpr qsizetype kBlockSize = 256 * 1024;

bool isCtl(QChar c)
{
    return c.unicode() <= 32;
}

QStringView trimmed(QStringView s)
{
    qsizetype b = 0;
    qsizetype e = s.size();
    while (b < e && isCtl(s[b]))
        ++b;
    while (e > b && isCtl(s[e - 1]))
        --e;
    return s.mid(b, e - b);
}

QStringView trimmedLeft(QStringView s)
{
    qsizetype b = 0;
    while (b < s.size() && isCtl(s[b]))
        ++b;
    return s.mid(b);
}

bool startsWithCI(QStringView s, QLatin1StringView prefix)
{
    return s.startsWith(prefix, Qt::CaseInsensitive);
}

// "@word{" or "@word {": the head of an entry, macro, comment or preamble. A
// value or entry that is still open stops before such a line, so one missing
// brace or quote cannot swallow the rest of the file.
bool looksLikeBlockHead(QStringView t)
{
    if (t.size() < 3 || t[0] != QLatin1Char('@'))
        return false;
    qsizetype i = 1;
    while (i < t.size() && t[i].isLetter())
        ++i;
    if (i == 1)
        return false;
    while (i < t.size() && (t[i] == QLatin1Char(' ') || t[i] == QLatin1Char('\t')))
        ++i;
    return i < t.size() && (t[i] == QLatin1Char('{') || t[i] == QLatin1Char('('));
}

// Line ends of a file: CR LF, LF or a lone CR. A save writes the ones the file had.
enum class TEol
{
    None,
    Lf,
    CrLf,
    Cr
};

// Hands out the lines of a file or buffer. The bytes are decoded a block of
// whole lines at a time, as UTF-8 or as Windows-1252. A line ends at CR LF, at
// LF or at a lone CR. A returned line stays valid until the next call of next().
class TLineSource
{
public:
    TLineSource(QIODevice *dev, QByteArrayView data, bool utf8) : FDev(dev), FData(data), FUtf8Mode(utf8)
    {
        if (utf8)
            FUtf8.emplace(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
        // Reading needs no larger buffer than the file: a small file then costs
        // a small buffer, not a block's worth.
        if (dev) {
            const qint64 size = dev->size();
            if (size >= 0 && size < kBlockSize)
                FReadSize = qsizetype(size) + 1;
        }
    }

    bool next(QStringView &line)
    {
        FTrusted = false;
        if (FHasPushed) {
            FHasPushed = false;
            line = FPushedView;
            FTrusted = FPushedTrusted;
            return true;
        }
        if (!FReplay.empty()) {
            FCurrent = std::move(FReplay.front().Text);
            FTrusted = FReplay.front().Trusted && FReplay.front().Generation == FGeneration;
            FReplay.pop_front();
            line = FCurrent;
            return true;
        }
        while (FPos >= FChunk.size()) {
            if (FEnd || !fill())
                return false;
        }
        const qsizetype nl = FChunk.indexOf(QLatin1Char('\n'), FPos);
        qsizetype end = nl < 0 ? FChunk.size() : nl;
        qsizetype after = nl < 0 ? FChunk.size() : nl + 1;
        if (FChunkHasCr) {
            const qsizetype cr = QStringView(FChunk).sliced(FPos, end - FPos).indexOf(QLatin1Char('\r'));
            if (cr >= 0) {
                end = FPos + cr;
                after = end + 1 == nl ? nl + 1 : end + 1;
                noteEol(end + 1 == nl ? TEol::CrLf : TEol::Cr);
            } else if (nl >= 0) {
                noteEol(TEol::Lf);
            }
        } else if (nl >= 0) {
            noteEol(TEol::Lf);
        }
        line = QStringView(FChunk.constData() + FPos, end - FPos);
        FPos = after;
        return true;
    }

    // Gives `line` (the last one returned, or a part of it) back to be read
    // again. A part of the buffers the lines come from is not copied (a line
    // holding many blocks is given back once per block); anything else is.
    void pushBack(QStringView line, bool trusted = false)
    {
        if (!within(line, FChunk) && !within(line, FCurrent) && !within(line, FPushed)) {
            FPushed = line.toString();
            line = FPushed;
        }
        FPushedView = line;
        FPushedTrusted = trusted;
        FHasPushed = true;
    }

    // Whether a block that is open at the line `head` is closed again before
    // the file ends: the braces of `head` and the lines after it are counted
    // from `depth` (the open braces) until it falls to 0, or, with `paren`,
    // until a ")" stands outside braces after that. The lines looked at are
    // read again afterwards, starting with `head`; when the block closes they
    // come marked as trusted: they continue the block even where one starts
    // with "@word{".
    bool closesLater(QStringView head, int depth, bool paren)
    {
        std::deque<TLine> seen;
        seen.push_back({head.toString(), false, FGeneration});
        bool closed = false;
        for (;;) {
            for (const QChar c : QStringView(seen.back().Text)) {
                if (c == QLatin1Char('{')) {
                    ++depth;
                } else if (c == QLatin1Char('}')) {
                    if (--depth == 0 && !paren) {
                        closed = true;
                        break;
                    }
                    depth = qMax(depth, 0);
                } else if (c == QLatin1Char(')') && paren && depth == 0) {
                    closed = true;
                    break;
                }
            }
            QStringView line;
            if (closed || !next(line))
                break;
            seen.push_back({line.toString(), FTrusted, FGeneration});
        }
        for (TLine &l : seen)
            l.Trusted = l.Trusted || closed;
        // What was looked at goes back in front of anything still waiting.
        while (!seen.empty()) {
            FReplay.push_front(std::move(seen.back()));
            seen.pop_back();
        }
        return closed;
    }

    // The first character of the next line that is not a blank or tab, without
    // reading it: 0 for none (an empty line or the end of the input), -1 when
    // finding out would need the next block of the file.
    int peekFirst() const
    {
        QStringView rest;
        if (FHasPushed)
            rest = FPushedView;
        else if (!FReplay.empty())
            rest = FReplay.front().Text;
        else if (FPos < FChunk.size())
            rest = QStringView(FChunk).mid(FPos);
        else
            return FEnd ? 0 : -1;
        for (const QChar c : rest) {
            if (c != QLatin1Char(' ') && c != QLatin1Char('\t'))
                return c == QLatin1Char('\n') || c == QLatin1Char('\r') ? 0 : c.unicode();
        }
        return FHasPushed || !FReplay.empty() ? 0 : -1;
    }

    // Lines read ahead stop being trusted once the block that looked ahead
    // has ended: they only ever continue that block.
    void endOfBlock() { ++FGeneration; }

    // The last line returned lies inside a block that is known to close.
    bool trusted() const { return FTrusted; }

    TEol eol() const { return FEol; }

    bool decodeFailed() const { return FDecodeFailed; }
    bool readFailed() const { return FReadFailed; }
    // NUL bytes met so far: text never holds them, binary files nearly always do.
    qint64 nulCount() const { return FNulCount; }
    qint64 firstNul() const { return FFirstNul; }
    // After a failed UTF-8 decoding: the offset of the first byte that is not
    // UTF-8, and whether UTF-8 letters stood before it.
    qint64 badUtf8At() const { return FBadUtf8At; }
    bool lookedUtf8() const { return FLookedUtf8; }

private:
    bool fill()
    {
        QByteArrayView block;
        if (FDev) {
            // The unread tail moves to the front of the same buffer. (A plain
            // remove() would advance the start, and the next resize() would
            // then take a fresh buffer, whose pages all fault again.)
            const qsizetype keep = FBuf.size() - FConsumed;
            if (FConsumed > 0) {
                std::memmove(FBuf.data(), FBuf.constData() + FConsumed, size_t(keep));
                FBuf.resize(keep);
            }
            FConsumed = 0;
            qsizetype searchFrom = FBuf.size();
            qsizetype nl = -1;
            for (;;) {
                const qsizetype old = FBuf.size();
                FBuf.resize(old + FReadSize);
                const qint64 got = FDev->read(FBuf.data() + old, FReadSize);
                if (got < 0) {
                    FBuf.resize(old);
                    FReadFailed = true;
                    return false;
                }
                FBuf.resize(old + qsizetype(got));
                if (got == 0) {
                    FEnd = true;
                    break;
                }
                nl = lastNewline(FBuf, searchFrom);
                if (nl >= 0)
                    break;
                searchFrom = FBuf.size();
            }
            const qsizetype len = FEnd ? FBuf.size() : nl + 1;
            block = QByteArrayView(FBuf.constData(), len);
            FConsumed = len;
            if (FEnd && len == 0)
                return false;
        } else {
            if (FDataPos >= FData.size()) {
                FEnd = true;
                return false;
            }
            qsizetype end = qMin(FData.size(), FDataPos + kBlockSize);
            if (end < FData.size()) {
                const void *p = std::memchr(FData.data() + end - 1, '\n', size_t(FData.size() - end + 1));
                end = p ? static_cast<const char *>(p) - FData.data() + 1 : FData.size();
            }
            block = FData.sliced(FDataPos, end - FDataPos);
            FDataPos = end;
            if (FDataPos >= FData.size())
                FEnd = true;
        }
        qint64 blockStart = noteBytes(block);
        if (FAtStart) {
            FAtStart = false;
            if (block.startsWith("\xEF\xBB\xBF")) {
                block = block.sliced(3);
                blockStart += 3;
            }
        }
        // Decoded into the same buffer every time: fresh large buffers would
        // cost a page fault per page on every block.
        FChunk.resize(0);
        FPos = 0;
        if (FUtf8Mode) {
            FChunk.resize(block.size());
            QChar *end = FUtf8->appendToBuffer(FChunk.data(), block);
            FChunk.resize(end - FChunk.constData());
            // A sequence cut off by the end of the file is no error to the
            // decoder, which waits for more; it must not vanish silently.
            if (FUtf8->hasError() || (FEnd && lorvex::codec::EndsInsideUtf8Sequence(block))) {
                bool multibyte = false;
                FBadUtf8At = blockStart + lorvex::codec::ValidUtf8Prefix(block, multibyte);
                FLookedUtf8 = FLookedUtf8 || multibyte;
                FDecodeFailed = true;
                return false;
            }
            // Fewer characters than bytes: the block held letters beyond ASCII.
            FLookedUtf8 = FLookedUtf8 || FChunk.size() < block.size();
        } else {
            lorvex::codec::AppendWindows1252(FChunk, block);
        }
        // A block ends after a line feed, so a CR LF is never split between two.
        FChunkHasCr = block.contains('\r');
        return true;
    }

    // Counts the NUL bytes of a block; returns the block's offset in the input.
    qint64 noteBytes(QByteArrayView block)
    {
        const qint64 start = FOffset;
        FOffset += block.size();
        const void *nul = std::memchr(block.data(), 0, size_t(block.size()));
        if (nul) {
            const qsizetype at = static_cast<const char *>(nul) - block.data();
            if (FFirstNul < 0)
                FFirstNul = start + at;
            FNulCount += std::count(block.begin() + at, block.end(), '\0');
        }
        return start;
    }

    static qsizetype lastNewline(const QByteArray &buf, qsizetype from)
    {
        for (qsizetype i = buf.size() - 1; i >= from; --i) {
            if (buf[i] == '\n')
                return i;
        }
        return -1;
    }

    QIODevice *FDev;
    QByteArrayView FData;
    qsizetype FDataPos = 0;
    QByteArray FBuf;
    qsizetype FConsumed = 0;
    bool FUtf8Mode;
    std::optional<QStringDecoder> FUtf8;
    bool FAtStart = true;
    bool FEnd = false;
    bool FDecodeFailed = false;
    bool FReadFailed = false;
    qint64 FOffset = 0;
    qint64 FNulCount = 0;
    qint64 FFirstNul = -1;
    qint64 FBadUtf8At = -1;
    bool FLookedUtf8 = false;
    QString FChunk;
    qsizetype FPos = 0;
    struct TLine
    {
        QString Text;
        bool Trusted;
        quint64 Generation;
    };

    static bool within(QStringView part, const QString &buf)
    {
        const QChar *b = buf.constData();
        return !buf.isEmpty() && part.data() >= b && part.data() + part.size() <= b + buf.size();
    }

    void noteEol(TEol e)
    {
        if (FEol == TEol::None)
            FEol = e;
    }

    qsizetype FReadSize = kBlockSize;
    bool FChunkHasCr = false;
    TEol FEol = TEol::None;
    QString FPushed;
    QStringView FPushedView;
    bool FPushedTrusted = false;
    bool FHasPushed = false;
    // Lines read ahead, to be handed out again in order.
    std::deque<TLine> FReplay;
    QString FCurrent;
    bool FTrusted = false;
    quint64 FGeneration = 0;
};

} // namespace

// The parser proper; a friend of TBibData so it can fill the private lists.
class TBibReader
{
public:
    TBibReader(TBibData &bd, TLineSource &src) : FBd(bd), FSrc(src) {}

    void run()
    {
        QStringView line;
        while (FSrc.next(line)) {
            FSrc.endOfBlock();
            processLine(line);
        }
        FBd.FLineEnd = FSrc.eol() == TEol::CrLf ? QByteArrayLiteral("\r\n")
                       : FSrc.eol() == TEol::Cr ? QByteArrayLiteral("\r")
                                                : QByteArrayLiteral("\n");
        for (size_t i = 0; i < FBd.FItems.size(); ++i)
            FBd.FItems[i]->Index = int(i);
    }

private:
    // How a value ended: at a comma, at a "}" (which closes the entry or macro),
    // or with its text (line or file end).
    enum class TStop
    {
        Comma,
        Brace,
        None
    };

    void processLine(QStringView raw)
    {
        const QStringView t = trimmed(raw);
        if (t.isEmpty())
            return;
        if (t[0] == QLatin1Char('%') && !FNoteSkipped &&
            startsWithCI(t, QLatin1StringView("% This file was last modified with "))) {
            // The note a save puts first; a user's own line of that form further
            // on is kept like any other.
            FNoteSkipped = true;
            return;
        }
        if (t[0] != QLatin1Char('@')) {
            FBd.FAddLines.append(t.toString());
            return;
        }
        // "@word{" or "@word (": the word names the block and must match whole.
        qsizetype w = 1;
        while (w < t.size() && !isCtl(t[w]) && t[w] != QLatin1Char('{') && t[w] != QLatin1Char('('))
            ++w;
        qsizetype d = w;
        while (d < t.size() && isCtl(t[d]))
            ++d;
        if (w == 1 || d == t.size() || (t[d] != QLatin1Char('{') && t[d] != QLatin1Char('('))) {
            // Not a block we can read: keep the line as it is.
            FBd.FAddLines.append(t.toString());
            return;
        }
        const QStringView word = t.mid(1, w - 1);
        if (word.compare(QLatin1StringView("string"), Qt::CaseInsensitive) == 0)
            readMacro(t, d);
        else if (word.compare(QLatin1StringView("comment"), Qt::CaseInsensitive) == 0)
            readComment(trimmedLeft(raw), d);
        else if (word.compare(QLatin1StringView("preamble"), Qt::CaseInsensitive) == 0)
            readPreamble(t, d);
        else
            readEntry(t, word, d);
    }

    // What follows a block's closing delimiter on its line: a further block is
    // read as such; other text is kept, with the entry (`bi`) it follows or
    // else among the foreign lines.
    void continueAfterClose(QStringView rest, TBibItem *bi = nullptr)
    {
        const QStringView t = trimmed(rest);
        if (t.isEmpty())
            return;
        if (t[0] == QLatin1Char('@')) {
            FSrc.pushBack(t);
            return;
        }
        qsizetype at = t.indexOf(QLatin1Char('@'));
        while (at >= 0 && !looksLikeBlockHead(t.mid(at)))
            at = t.indexOf(QLatin1Char('@'), at + 1);
        const QString text = trimmed(at < 0 ? t : t.left(at)).toString();
        if (bi)
            bi->Trailer = text;
        else
            FBd.FAddLines.append(text);
        if (at >= 0)
            FSrc.pushBack(t.mid(at));
    }

    // ---- entries

    void readEntry(QStringView t, QStringView typeText, qsizetype delim)
    {
        auto bi = std::make_unique<TBibItem>(etMisc, FBd.FTexStyle);
        bool canonical = false;
        const TEntryType type = EntryTypeForName(typeText, &canonical);
        bi->EntryType = type;
        if (!canonical)
            bi->ForeignTypeName = typeText.toString();
        FBd.UsedEntryTypes |= entryTypeBit(type);
        FParen = t[delim] == QLatin1Char('(');
        const QChar closer = FParen ? QLatin1Char(')') : QLatin1Char('}');

        // The key goes first into the entry's text; it must be taken before
        // the body moves on to further lines.
        FText.resize(0);
        FPending.clear();
        FPendingIndex.clear();
        const QStringView afterBrace = t.mid(delim + 1);
        // The key ends at the first comma, or at the closer of an entry without fields.
        qsizetype comma = 0;
        while (comma < afterBrace.size() && afterBrace[comma] != QLatin1Char(',') &&
               afterBrace[comma] != closer)
            ++comma;
        if (comma == afterBrace.size() || afterBrace[comma] != QLatin1Char(','))
            comma = -1;
        QStringView current;
        bool closed = false;
        if (comma >= 0) {
            FText.append(afterBrace.left(comma));
            current = afterBrace.mid(comma + 1);
        } else {
            // "@misc{key}" is a whole entry without fields.
            const qsizetype close = afterBrace.indexOf(closer);
            FText.append(close < 0 ? afterBrace : afterBrace.left(close));
            if (close >= 0) {
                closed = true;
                continueAfterClose(afterBrace.mid(close + 1), bi.get());
            }
        }
        const qsizetype keyLen = FText.size();
        if (!closed)
            readBody(current, *bi, closer);
        finishEntry(*bi, keyLen);
        addEntry(std::move(bi));
    }

    void readBody(QStringView current, TBibItem &bi, QChar closer)
    {
        for (;;) {
            current = trimmed(current);
            if (current.isEmpty()) {
                QStringView line;
                if (!FSrc.next(line))
                    break;
                current = line;
                continue;
            }
            if (current[0] == closer) {
                continueAfterClose(current.mid(1), &bi);
                break;
            }
            if (current[0] == QLatin1Char('@') && looksLikeBlockHead(current)) {
                // The entry lacks its closing brace; the next one starts here.
                FSrc.pushBack(current);
                break;
            }
            // A field name is short: a plain loop beats the library's search here.
            qsizetype eq = 0;
            while (eq < current.size() && current[eq] != QLatin1Char('='))
                ++eq;
            if (eq == current.size())
                eq = -1;
            if (eq < 0) {
                current = QStringView();
                continue;
            }
            // Taken before the value: reading a value may move to further lines.
            const TName &name = internName(trimmed(current.left(eq)));
            const QString nameText = name.Text;
            const int fold = name.Fold;
            const qsizetype off = FText.size();
            QStringView rest;
            const TStop stop = readValue(current.mid(eq + 1), rest, closer);
            if (FText.size() > off)
                storeField(nameText, fold, off, FText.size() - off);
            if (stop == TStop::Brace) {
                continueAfterClose(rest.mid(1), &bi);
                break;
            }
            current = rest;
        }
    }

    // A field read so far: its name and where its value stands in FText.
    struct TPending
    {
        QString Name;
        int Fold;
        qsizetype Off;
        qsizetype Len;
    };

    void storeField(const QString &name, int fold, qsizetype off, qsizetype len)
    {
        // An entry of very many fields finds a repeated name through an index,
        // so that reading it stays linear.
        constexpr size_t kIndexFrom = 32;
        if (FPending.size() >= kIndexFrom) {
            if (FPendingIndex.isEmpty()) {
                for (size_t i = 0; i < FPending.size(); ++i)
                    FPendingIndex.insert(lorvex::FoldCase(FPending[i].Name), i);
            }
            const QString folded = lorvex::FoldCase(name);
            const auto it = FPendingIndex.constFind(folded);
            if (it != FPendingIndex.constEnd()) {
                FPending[*it].Off = off;
                FPending[*it].Len = len;
                return;
            }
            FPendingIndex.insert(folded, FPending.size());
            FPending.push_back({name, fold, off, len});
            return;
        }
        for (TPending &f : FPending) {
            const bool same = fold >= 0 && f.Fold >= 0
                                  ? f.Fold == fold
                                  : f.Name.size() == name.size() && lorvex::SameText(f.Name, name);
            if (same) {
                // The earlier text stays behind in FText; finishEntry skips it.
                f.Off = off;
                f.Len = len;
                return;
            }
        }
        FPending.push_back({name, fold, off, len});
    }

    // The key and every value of an entry share one block of memory: a large
    // file holds a million values, and a block of their own would cost each of
    // them an allocation and its overhead. Each string holds a reference to the
    // block, so a copy outlives the entry safely; a change to one gives it a
    // block of its own, as with any shared QString.
    void finishEntry(TBibItem &bi, qsizetype keyLen)
    {
        // The key index needs the key case-folded. Keys are nearly always
        // ASCII, where folding is plain lower-casing: that copy, when it
        // differs from the key, goes into the block too.
        const char16_t *key = reinterpret_cast<const char16_t *>(FText.constData());
        bool ascii = true;
        bool upper = false;
        for (qsizetype i = 0; i < keyLen; ++i) {
            ascii = ascii && key[i] < 0x80;
            upper = upper || (key[i] >= u'A' && key[i] <= u'Z');
        }
        if (ascii && upper) {
            FText.resize(FText.size() + keyLen);
            char16_t *o = reinterpret_cast<char16_t *>(FText.data()) + FText.size() - keyLen;
            key = reinterpret_cast<const char16_t *>(FText.constData());
            for (qsizetype i = 0; i < keyLen; ++i)
                o[i] = (key[i] >= u'A' && key[i] <= u'Z') ? char16_t(key[i] + 32) : key[i];
        }
        const qsizetype foldedOff = FText.size() - keyLen;
        qsizetype total = keyLen + 1 + (ascii && upper ? keyLen + 1 : 0);
        for (const TPending &f : FPending)
            total += f.Len + 1;
        auto block = QTypedArrayData<char16_t>::allocate(total);
        Q_CHECK_PTR(block.first);
        // Holds the block's first reference until every string has its own.
        const QString::DataPointer owner(block);
        char16_t *dst = block.second;
        const char16_t *src = reinterpret_cast<const char16_t *>(FText.constData());
        auto take = [&](qsizetype off, qsizetype len) {
            std::memcpy(dst, src + off, size_t(len) * sizeof(char16_t));
            dst[len] = 0; // callers of utf16() expect a terminated string
            block.first->ref();
            QString s(QString::DataPointer(block.first, dst, len));
            dst += len + 1;
            return s;
        };
        bi.FKey = take(0, keyLen);
        if (!ascii)
            FFoldedKey = lorvex::FoldCase(bi.FKey);
        else if (upper)
            FFoldedKey = take(foldedOff, keyLen);
        else
            FFoldedKey = bi.FKey;
        bi.Fields.reserve(FPending.size());
        for (TPending &f : FPending) {
            bi.Fields.push_back({std::move(f.Name), TBibField()});
            bi.Fields.back().Value.FContents = take(f.Off, f.Len);
        }
        FPending.clear();
        FText.resize(0);
    }

    struct TName
    {
        QString Text;
        // Equal for names that are equal ignoring case.
        int Fold;
    };

    // Field names repeat in every entry; sharing one string per name saves an
    // allocation per field, and the fold numbers make the check for a
    // repeated field in an entry cheap.
    const TName &internName(QStringView name)
    {
        for (const TName &n : FNames) {
            if (n.Text.size() == name.size() && n.Text == name)
                return n;
        }
        int fold = -1;
        if (FNames.size() < 256) {
            fold = FNextFold;
            for (const TName &n : FNames) {
                if (n.Text.size() == name.size() && name.compare(n.Text, Qt::CaseInsensitive) == 0) {
                    fold = n.Fold;
                    break;
                }
            }
            if (fold == FNextFold)
                ++FNextFold;
            FNames.push_back({name.toString(), fold});
            return FNames.back();
        }
        // Past that many names (not a normal file) each one stands alone.
        FOddName = {name.toString(), -1};
        return FOddName;
    }

    void addEntry(std::unique_ptr<TBibItem> bi)
    {
        const int pos = int(FBd.FItems.size());
        const QString folded = std::move(FFoldedKey);
        const auto it = FBd.FKeyIndex.find(folded);
        if (it != FBd.FKeyIndex.end()) {
            FBd.LoadErrors.emplace_back(leDuplicate, it->First, pos);
            ++it->Count;
        } else {
            FBd.FKeyIndex.insert(folded, {pos, 1});
        }
        bi->FOwner = &FBd;
        bi->Index = pos;
        FBd.FItems.push_back(std::move(bi));
    }

    // ---- values

    struct TScan
    {
        int depth = 0;
        bool inQuote = false;
        // Where the depth first fell back to 0: the end of a braced value.
        qsizetype firstClose = -1;
        // What closes the block the value stands in: "}" or ")".
        char16_t closer = u'}';
    };

    // Scans from `i` for the comma or closer that ends a value at the outer
    // level; -1 when the text ends first.
    static qsizetype scanTo(QStringView s, qsizetype i, TScan &st)
    {
        const char16_t *p = s.utf16();
        const qsizetype n = s.size();
        const bool paren = st.closer == u')';
        for (i = paren ? i : nextSpecial(p, i, n); i < n; i = paren ? i + 1 : nextSpecial(p, i + 1, n)) {
            const char16_t c = p[i];
            if (st.depth > 0) {
                if (c == u'{') {
                    ++st.depth;
                } else if (c == u'}') {
                    if (--st.depth == 0 && st.firstClose < 0)
                        st.firstClose = i;
                }
            } else if (st.inQuote) {
                if (c == u'"')
                    st.inQuote = false;
                else if (c == u'{')
                    st.depth = 1;
            } else if (c == u',' || c == st.closer) {
                return i;
            } else if (c == u'{') {
                st.depth = 1;
            } else if (c == u'"') {
                st.inQuote = true;
            }
        }
        return -1;
    }

    // The next comma, double quote or brace from `i` on; `n` when none. Value
    // text is long and holds few of them, so it is searched eight characters
    // at a time.
    static qsizetype nextSpecial(const char16_t *p, qsizetype i, qsizetype n)
    {
#if defined(__SSE2__)
        const __m128i comma = _mm_set1_epi16(',');
        const __m128i quote = _mm_set1_epi16('"');
        const __m128i open = _mm_set1_epi16('{');
        const __m128i close = _mm_set1_epi16('}');
        for (; i + 8 <= n; i += 8) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p + i));
            const __m128i hit =
                _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi16(v, comma), _mm_cmpeq_epi16(v, quote)),
                             _mm_or_si128(_mm_cmpeq_epi16(v, open), _mm_cmpeq_epi16(v, close)));
            const unsigned bits = unsigned(_mm_movemask_epi8(hit));
            if (bits != 0)
                return i + std::countr_zero(bits) / 2;
        }
#endif
        for (; i < n; ++i) {
            const char16_t c = p[i];
            if (c == u',' || c == u'"' || c == u'{' || c == u'}')
                return i;
        }
        return n;
    }

    // Reads one value from `text` (the text after "="), taking further lines
    // while a brace or quote is open, the text ends in a "#", or the next line
    // goes on with a "#". The value, as held, is appended to FText (nothing for
    // an empty one). `rest` is what follows the value: after its comma, or
    // starting with the closer.
    TStop readValue(QStringView text, QStringView &rest, QChar closer)
    {
        text = trimmedLeft(text);
        rest = QStringView();
        if (text.isEmpty())
            return TStop::None;
        TScan st;
        st.closer = closer.unicode();
        qsizetype stop = scanTo(text, 0, st);
        QStringView whole = text;
        // Most values end with their line and the next line does not go on with
        // a "#": then nothing needs copying.
        if (stop < 0 && (needsMore(text, st) || FSrc.peekFirst() == '#' || FSrc.peekFirst() < 0)) {
            // Two buffers in turn: `text` may be the rest of the previous
            // value that ran over several lines.
            QString &acc = FAcc[FAccNext];
            FAccNext ^= 1;
            acc.resize(0);
            acc.append(text);
            qsizetype from = acc.size();
            while (stop < 0) {
                QStringView lt;
                if (needsMore(acc, st)) {
                    if (!nextContinuation(lt, st.depth > 0 ? st.depth + (FParen ? 0 : 1) : 0))
                        break;
                } else if (!nextConcatenation(lt)) {
                    break;
                }
                acc.append(QLatin1Char(' '));
                acc.append(lt);
                stop = scanTo(acc, from, st);
                from = acc.size();
            }
            whole = acc;
        }
        const QStringView expr = trimmed(stop < 0 ? whole : whole.left(stop));
        appendHeld(expr, st.firstClose);
        if (stop < 0)
            return TStop::None;
        if (whole[stop] == closer) {
            rest = whole.mid(stop);
            return TStop::Brace;
        }
        rest = whole.mid(stop + 1);
        return TStop::Comma;
    }

    // The next line, trimmed, when it may continue the block being read;
    // false at the end of the input or at a line that starts a new block,
    // which is left for the next read. `depth` braces are open: at a line that
    // looks like a new block the block goes on when they close again before
    // the end of the file (a note may well hold "@misc{x}"); when they never
    // do, the block was left open, and it ends there.
    bool nextContinuation(QStringView &lt, int depth)
    {
        QStringView line;
        if (!FSrc.next(line))
            return false;
        lt = trimmed(line);
        if (FSrc.trusted() || !looksLikeBlockHead(lt))
            return true;
        if (depth > 0 && FSrc.closesLater(lt, depth, FParen)) {
            FSrc.next(line);
            lt = trimmed(line);
            return true;
        }
        if (depth <= 0)
            FSrc.pushBack(lt);
        return false;
    }

    // The next line when it goes on with a "#" (a concatenation continued
    // on the next line); otherwise it is left for the next read.
    bool nextConcatenation(QStringView &lt)
    {
        QStringView line;
        if (!FSrc.next(line))
            return false;
        lt = trimmed(line);
        if (lt.startsWith(QLatin1Char('#')))
            return true;
        FSrc.pushBack(line, FSrc.trusted());
        return false;
    }

    static bool needsMore(QStringView s, const TScan &st)
    {
        if (st.depth > 0 || st.inQuote)
            return true;
        qsizetype e = s.size();
        while (e > 0 && isCtl(s[e - 1]))
            --e;
        return e > 0 && s[e - 1] == QLatin1Char('#');
    }

    // End of the quoted part that starts `expr`, -1 when it is not closed.
    static qsizetype quoteEnd(QStringView expr)
    {
        int depth = 0;
        for (qsizetype i = 1; i < expr.size(); ++i) {
            const QChar c = expr[i];
            if (c == QLatin1Char('{')) {
                ++depth;
            } else if (c == QLatin1Char('}')) {
                if (depth > 0)
                    --depth;
            } else if (c == QLatin1Char('"') && depth == 0) {
                if (i + 1 < expr.size() && expr[i + 1] == QLatin1Char('"')) {
                    ++i; // a doubled quote stands for one
                    continue;
                }
                return i;
            }
        }
        return -1;
    }

    // Appends the value as held: braced and quoted text as it stands (an extra
    // "#" in front when it begins with "#"), anything else bare with a "#" in
    // front. `braceEnd` is the end of a braced value as the scan found it.
    void appendHeld(QStringView expr, qsizetype braceEnd)
    {
        if (expr.isEmpty()) {
            FText.append(QLatin1Char('#'));
            return;
        }
        const QChar first = expr[0];
        if (first != QLatin1Char('{') && first != QLatin1Char('"')) {
            appendBare(expr);
            return;
        }
        const bool quoted = first == QLatin1Char('"');
        const qsizetype end = quoted ? quoteEnd(expr) : (braceEnd < expr.size() ? braceEnd : -1);
        if (end < 0) {
            // Never closed: a brace takes the rest, a lone quote stays as it is.
            appendLiteral(quoted ? expr : expr.mid(1), false);
            return;
        }
        if (trimmedLeft(expr.mid(end + 1)).startsWith(QLatin1Char('#'))) {
            appendBare(expr);
            return;
        }
        const QStringView inner = expr.mid(1, end - 1);
        if (FExactValues && (inner.isEmpty() || isCtl(inner.front()) || isCtl(inner.back()))) {
            // A macro's value is kept as written, blanks at its ends and
            // emptiness included: it is joined to other text ("ACM" # S).
            appendBare(expr.left(end + 1));
            return;
        }
        appendLiteral(inner, quoted);
    }

    // Braced or quoted text, normalised; a leading "#" gets its mark.
    void appendLiteral(QStringView text, bool foldQuotes)
    {
        const qsizetype off = FText.size();
        FText.resize(off + text.size() + 1);
        QChar *o = FText.data() + off;
        qsizetype len = TBibField::NormalizeTo(text, o, foldQuotes);
        if (len > 0 && o[0] == QLatin1Char('#')) {
            std::memmove(static_cast<void *>(o + 1), o, size_t(len) * sizeof(QChar));
            ++len;
        }
        FText.resize(off + len);
    }

    // `expr` is trimmed, so normalising it after the mark equals normalising the whole.
    void appendBare(QStringView expr)
    {
        const qsizetype mark = expr.startsWith(QLatin1Char('#')) ? 2 : 1;
        const qsizetype off = FText.size();
        FText.resize(off + mark + expr.size());
        QChar *o = FText.data() + off;
        o[0] = QLatin1Char('#');
        if (mark == 2)
            o[1] = QLatin1Char(' ');
        FText.resize(off + mark + TBibField::NormalizeTo(expr, o + mark));
    }

    // ---- macros, preambles, comments

    void readMacro(QStringView t, qsizetype delim)
    {
        FParen = t[delim] == QLatin1Char('(');
        const QChar closer = FParen ? QLatin1Char(')') : QLatin1Char('}');
        QStringView inner = t.mid(delim + 1);
        if (trimmed(inner).isEmpty()) {
            // "@string{" with the definition on the next line.
            QStringView line;
            do {
                if (!FSrc.next(line))
                    return;
            } while (trimmed(line).isEmpty());
            if (looksLikeBlockHead(trimmed(line)) || !line.contains(QLatin1Char('='))) {
                FSrc.pushBack(trimmed(line));
                return;
            }
            inner = line;
        }
        const qsizetype eq = inner.indexOf(QLatin1Char('='));
        if (eq < 0)
            return; // defines nothing and takes in no further lines
        const QString name = trimmed(inner.left(eq)).toString();
        FText.resize(0);
        QStringView rest;
        FExactValues = true;
        const TStop stop = readValue(inner.mid(eq + 1), rest, closer);
        FExactValues = false;
        TBibField field;
        field.FContents = QString(FText.constData(), FText.size()); // exact size; FText keeps its room
        FText.resize(0);
        if (stop == TStop::Brace)
            continueAfterClose(rest.mid(1));
        if (field.Contents().isEmpty() || field.Contents() == QLatin1String("#") || name.isEmpty())
            return;
        for (TBibString &m : FBd.FBibStrings) {
            if (lorvex::SameText(m.Name, name)) {
                m.Value = field;
                return;
            }
        }
        FBd.FBibStrings.push_back({name, field});
    }

    // "@preamble{...}" or "@preamble(...)": the text between the delimiters is
    // kept (lines joined with single blanks) and written back in braces.
    void readPreamble(QStringView t, qsizetype delim)
    {
        FParen = t[delim] == QLatin1Char('(');
        const bool paren = FParen;
        const qsizetype start = delim + 1;
        int depth = paren ? 0 : 1;
        QString acc;
        QStringView whole = t;
        qsizetype from = start;
        qsizetype close = -1;
        for (;;) {
            for (qsizetype k = from; k < whole.size(); ++k) {
                const QChar c = whole[k];
                if (c == QLatin1Char('{')) {
                    ++depth;
                } else if (c == QLatin1Char('}')) {
                    if (depth > 0 && --depth == 0 && !paren) {
                        close = k;
                        break;
                    }
                } else if (c == QLatin1Char(')') && paren && depth == 0) {
                    close = k;
                    break;
                }
            }
            if (close >= 0)
                break;
            if (acc.isEmpty()) {
                acc = whole.toString(); // before next(): `t` lives in the line buffer
                whole = acc;
            }
            QStringView lt;
            if (!nextContinuation(lt, depth))
                break;
            from = acc.size() + 1;
            acc.append(QLatin1Char(' '));
            acc.append(lt);
            whole = acc;
        }
        const QStringView inner = close < 0 ? whole.mid(start) : whole.mid(start, close - start);
        FBd.FPreambles.append(TBibField::Normalize(inner.toString()));
        if (close >= 0) {
            // The rest may hold a further block (copied when given back, as `acc` ends here).
            continueAfterClose(whole.mid(close + 1));
        }
    }

    // "@comment{...}": the text up to the brace that closes the block, its
    // lines kept as they stand.
    void readComment(QStringView lineFromAt, qsizetype delim)
    {
        const bool paren = lineFromAt[delim] == QLatin1Char('(');
        QString text;
        QStringView cur = lineFromAt.mid(delim + 1);
        int depth = 0;
        qsizetype close = -1;
        for (;;) {
            for (qsizetype k = 0; k < cur.size(); ++k) {
                const QChar c = cur[k];
                if (c == QLatin1Char('{')) {
                    ++depth;
                } else if (c == QLatin1Char('}')) {
                    if (depth == 0 && !paren) {
                        close = k;
                        break;
                    }
                    depth = qMax(depth - 1, 0);
                } else if (c == QLatin1Char(')') && paren && depth == 0) {
                    close = k;
                    break;
                }
            }
            if (close >= 0) {
                text.append(cur.left(close));
                break;
            }
            text.append(cur);
            QStringView line;
            if (!FSrc.next(line))
                break;
            const QStringView lt = trimmed(line);
            if (!FSrc.trusted() && looksLikeBlockHead(lt)) {
                FParen = paren;
                if (!FSrc.closesLater(lt, depth + (paren ? 0 : 1), paren))
                    break; // left open: the block ends before the next one
                FSrc.next(line);
            }
            text.append(QLatin1Char('\n'));
            cur = line;
        }
        // A list the program kept was cut into lines of fixed width by earlier
        // versions; its lines belong together without a break.
        if (text.startsWith(QLatin1String("jabref-meta:"), Qt::CaseInsensitive))
            text.remove(QLatin1Char('\n'));
        if (!text.isEmpty())
            FBd.Comments.append(text);
        if (close >= 0) {
            continueAfterClose(cur.mid(close + 1));
        }
    }

    TBibData &FBd;
    TLineSource &FSrc;
    // The key and values of the entry being read, as they will be held.
    QString FText;
    std::vector<TPending> FPending;
    // The key of the entry just finished, case-folded for the key index.
    QString FFoldedKey;
    std::vector<TName> FNames;
    int FNextFold = 0;
    TName FOddName;
    QString FAcc[2];
    int FAccNext = 0;
    // Index of the fields of an entry with very many, by case-folded name.
    QHash<QString, size_t> FPendingIndex;
    // The block being read is delimited by parentheses.
    bool FParen = false;
    // Values are read for a macro: kept as written.
    bool FExactValues = false;
    bool FNoteSkipped = false;
};

namespace {
QString tr(const char *text)
{
    return QCoreApplication::translate("TBibData", text);
}
} // namespace

bool TBibData::LoadFromFile(const QString &Filename)
{
    const QFileInfo fi(Filename);
    if (!fi.exists()) {
        FLastError = tr("File not found: %1").arg(Filename);
        return false;
    }
    QFile f(Filename);
    if (fi.isDir()) {
        FLastError = tr("Cannot read %1: %2").arg(Filename, tr("Is a folder"));
        return false;
    }
    if (!f.open(QIODevice::ReadOnly)) {
        FLastError = tr("Cannot read %1: %2").arg(Filename, f.errorString());
        return false;
    }
    const bool ok = Load(&f, {});
    if (FLoadRefused) {
        FLastError = lorvex::RefusalText(Filename, FLoadFindings);
        return false;
    }
    if (!ok)
        FLastError = tr("Cannot read %1: %2").arg(Filename, f.errorString());
    FBibFilename = Filename;
    return ok;
}

bool TBibData::ReLoad()
{
    return LoadFromFile(FBibFilename);
}

bool TBibData::LoadFromBytes(const QByteArray &data)
{
    return Load(nullptr, data);
}

bool TBibData::Load(QIODevice *dev, QByteArrayView data)
{
    FLoadRefused = false;
    FLoadFindings.clear();
    FLoadWarning.clear();
    // A refused file leaves nothing behind that a save could write over it.
    auto refuse = [this](const QStringList &findings) {
        Clear();
        UsedEntryTypes = 0;
        FLoaded = false;
        FModified = false;
        FLoadRefused = true;
        FLoadFindings = findings;
        FLastError = lorvex::RefusalText(QString(), findings);
        return false;
    };
    // UTF-16 and UTF-32 (known by the byte order mark) are decoded whole here
    // and read as UTF-8.
    const lorvex::TWideInput wide = lorvex::ReadWideInput(dev, data);
    if (!wide.Findings.isEmpty())
        return refuse(wide.Findings);
    if (wide.Wide && !wide.ReadFailed) {
        dev = nullptr;
        data = wide.Utf8;
    }
    // UTF-8 first; a file that turns out not to be valid UTF-8 is read again as
    // Windows-1252, from the start.
    bool readOk = !wide.ReadFailed;
    qint64 nulCount = 0;
    qint64 firstNul = -1;
    qint64 badUtf8At = -1;
    bool lookedUtf8 = false;
    for (const bool utf8 : {true, false}) {
        Clear();
        UsedEntryTypes = 0;
        FKeyIndexValid = true; // the reader fills the index as it goes
        if (!readOk || (dev && !dev->seek(0))) {
            readOk = false;
            break;
        }
        TLineSource src(dev, data, utf8);
        TBibReader reader(*this, src);
        reader.run();
        readOk = !src.readFailed();
        FEncoding = wide.Wide ? wide.Encoding : utf8 ? TBibEncoding::Utf8 : TBibEncoding::Windows1252;
        nulCount = src.nulCount();
        firstNul = src.firstNul();
        if (!src.decodeFailed())
            break;
        badUtf8At = src.badUtf8At();
        lookedUtf8 = src.lookedUtf8();
    }
    if (nulCount > 0)
        return refuse({lorvex::NulFinding(nulCount, firstNul)});
    // Read as Windows-1252 every byte comes back as it was, but the letters
    // written as UTF-8 show as two or three odd characters each.
    if (lookedUtf8 && FEncoding == TBibEncoding::Windows1252)
        FLoadWarning = lorvex::MixedUtf8Warning(badUtf8At);
    FLoaded = true;
    FModified = false;
    if (readOk)
        FLastError.clear();
    return readOk;
}
