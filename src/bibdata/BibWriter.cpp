// Writing a TBibData in the program's fixed layout.
//
// The text is encoded piece by piece into a byte buffer of about a megabyte,
// which is handed on whenever it fills, so a large bibliography is never held
// twice in memory. Files are replaced through TSafeFile: the old file stays
// intact until the new one is complete, and every write error is reported.

#include "bibdata/BibData.h"
#include "bibdata/BibFileText.h"
#include "bibdata/SafeSave.h"
#include "bibdata/TextCodec.h"

#include <QCoreApplication>

#include <cstring>
#include <memory>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

constexpr qsizetype kFlushSize = 1024 * 1024;
// The buffer starts small (most files are) and grows up to the flush size.
constexpr qsizetype kStartSize = 64 * 1024;

QString tr(const char *text)
{
    return QCoreApplication::translate("TBibData", text);
}

class TOut
{
public:
    TOut(TBibEncoding enc, const QByteArray &eol, const std::function<bool(QByteArrayView)> &sink)
        : FUtf8(enc == TBibEncoding::Utf8), FEol(eol), FSink(sink), FCap(kStartSize),
          FBuf(std::make_unique_for_overwrite<char[]>(size_t(FCap)))
    {
    }

    // Program text: plain ASCII, the same bytes in either encoding.
    void lit(QLatin1StringView s)
    {
        std::memcpy(room(s.size()), s.data(), size_t(s.size()));
        FLen += s.size();
    }
    void lit(char c)
    {
        *room(1) = c;
        ++FLen;
    }

    // Text of the bibliography. Every piece stands between ASCII program text,
    // so encoding piece by piece gives the bytes the whole text would give.
    void text(QStringView s)
    {
        char *o = room(s.size());
        if (!FUtf8) {
            lorvex::codec::WriteAsWindows1252(o, s);
        } else if (!writeAscii(o, s)) {
            const QByteArray bytes = s.toUtf8();
            std::memcpy(room(bytes.size()), bytes.constData(), size_t(bytes.size()));
            FLen += bytes.size();
            return;
        }
        FLen += s.size();
    }

    // A line end as the file had it.
    void lineEnd()
    {
        lit(QLatin1StringView(FEol.constData(), FEol.size()));
        if (FLen >= kFlushSize)
            flush();
    }

    bool flush()
    {
        if (FLen == 0 || !FOk)
            return FOk;
        FOk = FSink(QByteArrayView(FBuf.get(), FLen));
        FLen = 0;
        return FOk;
    }

private:
    // Where `n` more bytes go. The buffer grows only for a piece of text
    // larger than its free room (a value of megabytes).
    char *room(qsizetype n)
    {
        if (FLen + n > FCap) {
            const qsizetype cap = qMax(2 * FCap, FLen + n);
            auto bigger = std::make_unique_for_overwrite<char[]>(size_t(cap));
            std::memcpy(bigger.get(), FBuf.get(), size_t(FLen));
            FBuf = std::move(bigger);
            FCap = cap;
        }
        return FBuf.get() + FLen;
    }

    // Narrows `s` into `out` when it is all ASCII (nearly all BibTeX text is);
    // false, with `out` in any state, when it is not.
    static bool writeAscii(char *out, QStringView s)
    {
        const char16_t *p = s.utf16();
        const qsizetype n = s.size();
        qsizetype i = 0;
#if defined(__SSE2__)
        const __m128i high = _mm_set1_epi16(short(0xFF80));
        const __m128i zero = _mm_setzero_si128();
        for (; i + 8 <= n; i += 8) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p + i));
            if (_mm_movemask_epi8(_mm_cmpeq_epi16(_mm_and_si128(v, high), zero)) != 0xFFFF)
                return false;
            _mm_storel_epi64(reinterpret_cast<__m128i *>(out + i), _mm_packus_epi16(v, v));
        }
#endif
        for (; i < n; ++i) {
            if (p[i] >= 0x80)
                return false;
            out[i] = char(p[i]);
        }
        return true;
    }

    bool FUtf8;
    const QByteArray &FEol;
    const std::function<bool(QByteArrayView)> &FSink;
    qsizetype FCap;
    std::unique_ptr<char[]> FBuf;
    qsizetype FLen = 0;
    bool FOk = true;
};

// A value: bare ("#" dropped) on one line, or braced and folded at blanks so
// that no line runs much past 80 characters. `lead` is the length of what
// stands before the value on its first line.
// Braces a value needs in front and behind so that its braces balance: a "}"
// with no "{" before it, or a "{" never closed (left by an unterminated value of
// a damaged file, or typed so). Written without them, the value would run into
// the rest of the file on the next read and grow with every save.
struct TBraceFix
{
    qsizetype open = 0;
    qsizetype close = 0;
};

TBraceFix braceFix(QStringView text)
{
    TBraceFix fix;
    qsizetype depth = 0;
    for (const QChar c : text) {
        if (c == QLatin1Char('{')) {
            ++depth;
        } else if (c == QLatin1Char('}')) {
            if (depth == 0)
                ++fix.open;
            else
                --depth;
        }
    }
    fix.close = depth;
    return fix;
}

// A bare value reads back bare only when its braces balance and its quoted
// parts (a double quote counts at brace depth 0 only) pair up, with no further
// double quote inside a quoted part.
bool readsBackBare(QStringView text, bool paren)
{
    bool quoted = false;
    qsizetype depth = 0;
    for (const QChar c : text) {
        if (c == QLatin1Char('"') && depth == 0)
            quoted = !quoted;
        else if (c == QLatin1Char('{'))
            ++depth;
        else if (c == QLatin1Char('}') && --depth < 0)
            return false;
        else if (c == QLatin1Char('"') && quoted)
            return false;
        else if (c == QLatin1Char(')') && paren && depth == 0 && !quoted)
            return false; // would close an entry written in parentheses
    }
    return !quoted && depth == 0;
}

void appendValue(TOut &out, const QString &value, qsizetype lead, bool paren = false)
{
    const bool escaped = value.startsWith(QLatin1String("##"));
    const bool bare = value.startsWith(QLatin1Char('#')) && !escaped;
    if (bare && readsBackBare(QStringView(value).mid(1), paren)) {
        out.text(QStringView(value).mid(1));
        return;
    }
    QStringView rest = (escaped || bare) ? QStringView(value).mid(1) : QStringView(value);
    const TBraceFix fix = braceFix(rest);
    out.lit('{');
    for (qsizetype i = 0; i < fix.open; ++i)
        out.lit('{');
    if (rest.isEmpty()) {
        out.lit(QLatin1StringView(" }"));
        return;
    }
    qsizetype limit = 80 - lead;
    for (;;) {
        if (rest.size() <= limit - 1) {
            out.text(rest);
            break;
        }
        // A line starting with "@" could be taken for the head of a new entry
        // on reading, and lines are read trimmed of control characters: the
        // cut puts neither at the start or end of a line.
        qsizetype cut = -1;
        for (qsizetype i = qMin(limit - 1, rest.size() - 2); i >= 1; --i) {
            if (rest[i] == QLatin1Char(' ') && rest[i - 1].unicode() > 32 && rest[i + 1].unicode() > 32 &&
                rest[i + 1] != QLatin1Char('@')) {
                cut = i;
                break;
            }
        }
        if (cut < 0) {
            out.text(rest);
            break;
        }
        out.text(rest.left(cut));
        out.lineEnd();
        out.lit(QLatin1StringView("    "));
        rest = rest.mid(cut + 1);
        limit = 76;
    }
    for (qsizetype i = 0; i < fix.close; ++i)
        out.lit('}');
    out.lit('}');
}

// A comment is written with the lines it had, in braces that balance (a
// block left open in a damaged file gets its closing braces here), so that
// it reads back as written.
void appendComment(TOut &out, const QString &text)
{
    const TBraceFix fix = braceFix(text);
    out.lit(QLatin1StringView("@comment{"));
    for (qsizetype i = 0; i < fix.open; ++i)
        out.lit('{');
    qsizetype pos = 0;
    for (;;) {
        const qsizetype nl = text.indexOf(QLatin1Char('\n'), pos);
        out.text(QStringView(text).mid(pos, nl < 0 ? text.size() - pos : nl - pos));
        if (nl < 0)
            break;
        out.lineEnd();
        pos = nl + 1;
    }
    for (qsizetype i = 0; i < fix.close; ++i)
        out.lit('}');
    out.lit('}');
    out.lineEnd();
}

} // namespace

bool TBibData::FitsEncoding(TBibEncoding enc) const
{
    if (enc != TBibEncoding::Windows1252)
        return true; // every Unicode form holds every character
    using lorvex::codec::FitsWindows1252;
    auto fits = [](const QStringList &l) {
        for (const QString &s : l) {
            if (!FitsWindows1252(s))
                return false;
        }
        return true;
    };
    if (!FitsWindows1252(FProgramNote) || !fits(FAddLines) || !fits(FPreambles) || !fits(Comments))
        return false;
    for (const TBibString &s : FBibStrings) {
        if (!FitsWindows1252(s.Name) || !FitsWindows1252(s.Value.Contents()))
            return false;
    }
    for (const auto &bi : FItems) {
        if (!FitsWindows1252(bi->Key()) || !FitsWindows1252(bi->WrittenTypeName()) ||
            !FitsWindows1252(bi->Trailer))
            return false;
        for (const TBibFieldEntry &f : bi->Fields) {
            if (!FitsWindows1252(f.Name) || !FitsWindows1252(f.Value.Contents()))
                return false;
        }
    }
    return true;
}

bool TBibData::WriteTo(const std::function<bool(QByteArrayView)> &sink, TBibEncoding enc) const
{
    TOut out(enc, FLineEnd, sink);
    out.text(FProgramNote);
    out.lineEnd();
    for (const QString &line : FAddLines) {
        out.text(line);
        out.lineEnd();
    }
    out.lineEnd();
    for (const TBibString &s : FBibStrings) {
        out.lit(QLatin1StringView("@string{"));
        out.text(s.Name);
        out.lit(QLatin1StringView(" = "));
        appendValue(out, s.Value.Contents(), 8 + s.Name.size() + 3);
        out.lit('}');
        out.lineEnd();
        out.lineEnd();
    }
    for (const QString &p : FPreambles) {
        const TBraceFix fix = braceFix(p);
        out.lit(QLatin1StringView("@preamble{"));
        for (qsizetype i = 0; i < fix.open; ++i)
            out.lit('{');
        out.text(p);
        for (qsizetype i = 0; i < fix.close; ++i)
            out.lit('}');
        out.lit('}');
        out.lineEnd();
        out.lineEnd();
    }
    for (const auto &bi : FItems) {
        // A key can hold a "}", and a field name begin with one, only when the
        // entry stood in parentheses: it is written so again, or the "}" would
        // end the entry on reading.
        bool paren = bi->Key().contains(QLatin1Char('}'));
        for (const TBibFieldEntry &f : bi->Fields)
            paren = paren || f.Name.startsWith(QLatin1Char('}'));
        out.lit('@');
        out.text(bi->WrittenTypeName());
        out.lit(paren ? '(' : '{');
        out.text(bi->Key());
        out.lit(',');
        bool first = true;
        bool emptyBare = false;
        for (const TBibFieldEntry &f : bi->Fields) {
            if (f.Value.Contents().isEmpty())
                continue;
            emptyBare = f.Value.Contents() == QLatin1String("#");
            if (!first)
                out.lit(',');
            first = false;
            out.lineEnd();
            out.lit(QLatin1StringView("  "));
            out.text(f.Name);
            out.lit(QLatin1StringView(" = "));
            appendValue(out, f.Value.Contents(), 2 + f.Name.size() + 3, paren);
        }
        // "name = ," holds a bare value of nothing; without its comma the last
        // field would read back as no value at all.
        if (emptyBare)
            out.lit(',');
        out.lineEnd();
        out.lit(paren ? ')' : '}');
        out.text(bi->Trailer);
        out.lineEnd();
        out.lineEnd();
    }
    for (const QString &c : Comments) {
        appendComment(out, c);
        out.lineEnd();
    }
    return out.flush();
}

QByteArray TBibData::SaveToBytes() const
{
    const TBibEncoding enc = FitsEncoding(FEncoding) ? FEncoding : TBibEncoding::Utf8;
    QByteArray result;
    lorvex::TEncodedSink sink(enc, [&result](QByteArrayView bytes) {
        result.append(bytes);
        return true;
    });
    WriteTo(sink.Sink(), sink.WriterEncoding());
    return result;
}

bool TBibData::SaveToFile(const QString &Filename)
{
    // The name follows only a successful save, like after a load.
    const QString old = FBibFilename;
    FBibFilename = Filename;
    if (SaveToFile())
        return true;
    FBibFilename = old;
    return false;
}

bool TBibData::SaveToFile()
{
    if (!FLoaded || FBibFilename.isEmpty()) {
        FLastError = tr("There is no file name to save the bibliography to.");
        return false;
    }
    // A Windows-1252 file that now holds characters 1252 cannot write becomes UTF-8.
    const TBibEncoding enc = FitsEncoding(FEncoding) ? FEncoding : TBibEncoding::Utf8;
    lorvex::TSafeFile f(FBibFilename);
    lorvex::TEncodedSink sink(enc, [&f](QByteArrayView bytes) { return f.Write(bytes); });
    if (!f.Open() || !WriteTo(sink.Sink(), sink.WriterEncoding()) || !f.Commit()) {
        FLastError = f.ErrorString();
        f.Cancel();
        return false;
    }
    FEncoding = enc;
    FModified = false;
    FLastError.clear();
    return true;
}
