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

// Hands out the lines of a file or buffer. The bytes are decoded a block of
// whole lines at a time, as UTF-8 or as Windows-1252. A returned line stays
// valid until the next call of next().
class TLineSource
{
public:
    TLineSource(QIODevice *dev, QByteArrayView data, bool utf8) : FDev(dev), FData(data), FUtf8Mode(utf8)
    {
        if (utf8)
            FUtf8.emplace(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
    }

    bool next(QStringView &line)
    {
        if (FHasPushed) {
            FHasPushed = false;
            line = FPushed;
            return true;
        }
        while (FPos >= FChunk.size()) {
            if (FEnd || !fill())
                return false;
        }
        const qsizetype nl = FChunk.indexOf(QLatin1Char('\n'), FPos);
        const qsizetype end = nl < 0 ? FChunk.size() : nl;
        line = QStringView(FChunk.constData() + FPos, end - FPos);
        FPos = nl < 0 ? FChunk.size() : nl + 1;
        return true;
    }

    // Gives `line` (the last one returned, or a part of it) back to be read
    // again. It is copied: the caller's buffer may change before then.
    void pushBack(QStringView line)
    {
        FPushed = line.toString();
        FHasPushed = true;
    }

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
                FBuf.resize(old + kBlockSize);
                const qint64 got = FDev->read(FBuf.data() + old, kBlockSize);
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
        // Carriage returns never reach a line: one before a line feed belongs to
        // the line end, and one anywhere else is dropped.
        if (block.contains('\r'))
            FChunk.remove(QLatin1Char('\r'));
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
    QString FPushed;
    bool FHasPushed = false;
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
        while (FSrc.next(line))
            processLine(line);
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
        if (t[0] == QLatin1Char('%') &&
            startsWithCI(t, QLatin1StringView("% This file was last modified with ")))
            return;
        if (t[0] != QLatin1Char('@')) {
            FBd.FAddLines.append(t.toString());
            return;
        }
        if (startsWithCI(t, QLatin1StringView("@string")))
            readMacro(t);
        else if (startsWithCI(t, QLatin1StringView("@comment")))
            readComment(trimmedLeft(raw), t);
        else if (isPreambleHead(t))
            readPreamble(t);
        else
            readEntry(t);
    }

    static bool isPreambleHead(QStringView t)
    {
        if (!startsWithCI(t, QLatin1StringView("@preamble")))
            return false;
        const QStringView rest = trimmedLeft(t.mid(9));
        return rest.startsWith(QLatin1Char('{')) || rest.startsWith(QLatin1Char('('));
    }

    // After a block closed: a further block on the same line is read as well.
    void continueAfterClose(QStringView rest)
    {
        const QStringView t = trimmed(rest);
        if (t.startsWith(QLatin1Char('@')))
            FSrc.pushBack(t);
    }

    // ---- entries

    // The fourteen names, compared without a copy of the type text.
    static TEntryType typeFromName(QStringView name, bool &known)
    {
        for (size_t i = 0; i < EntryTypeNames.size(); ++i) {
            if (name.size() == EntryTypeNames[i].size() &&
                name.compare(EntryTypeNames[i], Qt::CaseInsensitive) == 0) {
                known = true;
                return TEntryType(i);
            }
        }
        known = false;
        return etArticle;
    }

    void readEntry(QStringView t)
    {
        const qsizetype brace = t.indexOf(QLatin1Char('{'));
        if (brace < 0) {
            // Not an entry we can read: keep the line as it is.
            FBd.FAddLines.append(t.toString());
            return;
        }
        const QStringView typeText = trimmed(t.left(brace));
        auto bi = std::make_unique<TBibItem>(etArticle, FBd.FTexStyle);
        bool known = false;
        const TEntryType type = typeFromName(typeText.mid(1), known);
        bi->EntryType = type;
        if (!known)
            bi->ForeignTypeName = typeText.mid(1).toString();
        FBd.UsedEntryTypes |= entryTypeBit(type);

        // The key goes first into the entry's text; it must be taken before
        // the body moves on to further lines.
        FText.resize(0);
        FPending.clear();
        const QStringView afterBrace = t.mid(brace + 1);
        const qsizetype comma = afterBrace.indexOf(QLatin1Char(','));
        QStringView current;
        bool closed = false;
        if (comma >= 0) {
            FText.append(afterBrace.left(comma));
            current = afterBrace.mid(comma + 1);
        } else {
            // "@misc{key}" is a whole entry without fields.
            const qsizetype close = afterBrace.indexOf(QLatin1Char('}'));
            FText.append(close < 0 ? afterBrace : afterBrace.left(close));
            if (close >= 0) {
                closed = true;
                continueAfterClose(afterBrace.mid(close + 1));
            }
        }
        const qsizetype keyLen = FText.size();
        if (!closed)
            readBody(current);
        finishEntry(*bi, keyLen);
        addEntry(std::move(bi));
    }

    void readBody(QStringView current)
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
            if (current[0] == QLatin1Char('}')) {
                continueAfterClose(current.mid(1));
                break;
            }
            if (current[0] == QLatin1Char('@')) {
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
            const TStop stop = readValue(current.mid(eq + 1), rest);
            if (FText.size() > off)
                storeField(nameText, fold, off, FText.size() - off);
            if (stop == TStop::Brace) {
                continueAfterClose(rest.mid(1));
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
    };

    // Scans from `i` for the comma or "}" that ends a value at the outer level;
    // -1 when the text ends first.
    static qsizetype scanTo(QStringView s, qsizetype i, TScan &st)
    {
        const char16_t *p = s.utf16();
        const qsizetype n = s.size();
        for (i = nextSpecial(p, i, n); i < n; i = nextSpecial(p, i + 1, n)) {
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
            } else if (c == u',' || c == u'}') {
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
    // while a brace or quote is open or the text ends in a "#". The value, as
    // held, is appended to FText (nothing for an empty one). `rest` is what
    // follows the value: after its comma, or starting with the closing "}".
    TStop readValue(QStringView text, QStringView &rest)
    {
        text = trimmedLeft(text);
        rest = QStringView();
        if (text.isEmpty())
            return TStop::None;
        TScan st;
        qsizetype stop = scanTo(text, 0, st);
        QStringView whole = text;
        if (stop < 0 && needsMore(text, st)) {
            // Two buffers in turn: `text` may be the rest of the previous
            // value that ran over several lines.
            QString &acc = FAcc[FAccNext];
            FAccNext ^= 1;
            acc.resize(0);
            acc.append(text);
            qsizetype from = acc.size();
            while (stop < 0 && needsMore(acc, st)) {
                QStringView lt;
                if (!nextContinuation(lt))
                    break;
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
        if (whole[stop] == QLatin1Char('}')) {
            rest = whole.mid(stop);
            return TStop::Brace;
        }
        rest = whole.mid(stop + 1);
        return TStop::Comma;
    }

    // The next line, trimmed, when it may continue the value being read; false at the end of
    // the input or at a line that starts a new block, which is left for the next read.
    bool nextContinuation(QStringView &lt)
    {
        QStringView line;
        if (!FSrc.next(line))
            return false;
        lt = trimmed(line);
        if (looksLikeBlockHead(lt)) {
            FSrc.pushBack(lt);
            return false;
        }
        return true;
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
        if (trimmedLeft(expr.mid(end + 1)).startsWith(QLatin1Char('#')))
            appendBare(expr);
        else
            appendLiteral(expr.mid(1, end - 1), quoted);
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

    void readMacro(QStringView t)
    {
        const qsizetype brace = t.indexOf(QLatin1Char('{'));
        if (brace < 0)
            return;
        const QStringView inner = t.mid(brace + 1);
        const qsizetype eq = inner.indexOf(QLatin1Char('='));
        if (eq < 0)
            return; // defines nothing and takes in no further lines
        const QString name = trimmed(inner.left(eq)).toString();
        FText.resize(0);
        QStringView rest;
        const TStop stop = readValue(inner.mid(eq + 1), rest);
        if (stop == TStop::Brace)
            continueAfterClose(rest.mid(1));
        TBibField field;
        field.FContents = QString(FText.constData(), FText.size()); // exact size; FText keeps its room
        FText.resize(0);
        if (field.Contents().isEmpty() || field.Contents() == QLatin1String("#") || name.isEmpty())
            return;
        for (TBibString &s : FBd.FBibStrings) {
            if (lorvex::SameText(s.Name, name)) {
                s.Value = field;
                return;
            }
        }
        FBd.FBibStrings.push_back({name, field});
    }

    // "@preamble{...}" or "@preamble(...)": the text between the delimiters is
    // kept (lines joined with single blanks) and written back in braces.
    void readPreamble(QStringView t)
    {
        qsizetype i = 9;
        while (isCtl(t[i]))
            ++i;
        const bool paren = t[i] == QLatin1Char('(');
        const qsizetype start = i + 1;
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
            if (!nextContinuation(lt))
                break;
            from = acc.size() + 1;
            acc.append(QLatin1Char(' '));
            acc.append(lt);
            whole = acc;
        }
        const QStringView inner = close < 0 ? whole.mid(start) : whole.mid(start, close - start);
        FBd.FPreambles.append(TBibField::Normalize(inner.toString()));
        if (close >= 0) {
            // The rest may hold a further block; keep it in a buffer that outlives `acc`.
            FValueBuf = whole.mid(close + 1).toString();
            continueAfterClose(FValueBuf);
        }
    }

    void readComment(QStringView lineFromAt, QStringView t)
    {
        const qsizetype brace = lineFromAt.indexOf(QLatin1Char('{'));
        if (brace < 0) {
            FBd.FAddLines.append(t.toString());
            return;
        }
        QString text;
        QStringView cur = lineFromAt.mid(brace + 1);
        for (;;) {
            if (!cur.isEmpty()) {
                if (cur.back() == QLatin1Char('}')) {
                    text.append(cur.chopped(1));
                    break;
                }
                text.append(cur);
            }
            if (!FSrc.next(cur))
                break;
        }
        if (!text.isEmpty())
            FBd.Comments.append(text);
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
    QString FValueBuf;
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
