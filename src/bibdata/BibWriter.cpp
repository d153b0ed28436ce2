// Writing a TBibData in the program's fixed layout.
//
// The text is built in a buffer of about a megabyte, encoded and handed on
// whenever it fills, so a large bibliography is never held twice in memory.
// Files are replaced through QSaveFile: the old file stays intact until the
// new one is complete.

#include "bibdata/BibData.h"
#include "bibdata/TextCodec.h"

#include <QCoreApplication>
#include <QSaveFile>

namespace {

constexpr qsizetype kFlushSize = 1024 * 1024;
const QLatin1StringView kEol("\r\n");

QString tr(const char *text)
{
    return QCoreApplication::translate("TBibData", text);
}

class TOut
{
public:
    TOut(TBibEncoding enc, const std::function<bool(QByteArrayView)> &sink) : FEnc(enc), FSink(sink)
    {
        Buf.reserve(kFlushSize + 64 * 1024);
    }

    QString Buf;

    void lineEnd()
    {
        Buf += kEol;
        if (Buf.size() >= kFlushSize)
            flush();
    }

    bool flush()
    {
        if (Buf.isEmpty() || !FOk)
            return FOk;
        if (FEnc == TBibEncoding::Utf8) {
            FOk = FSink(QStringView(Buf).toUtf8());
        } else {
            FBytes.resize(0);
            lorvex::codec::AppendAsWindows1252(FBytes, Buf);
            FOk = FSink(FBytes);
        }
        Buf.resize(0);
        return FOk;
    }

private:
    TBibEncoding FEnc;
    const std::function<bool(QByteArrayView)> &FSink;
    QByteArray FBytes;
    bool FOk = true;
};

// A value: bare ("#" dropped) on one line, or braced and folded at blanks so
// that no line runs much past 80 characters. `lead` is the length of what
// stands before the value on its first line.
void appendValue(QString &out, const QString &value, qsizetype lead)
{
    const bool escaped = value.startsWith(QLatin1String("##"));
    if (value.startsWith(QLatin1Char('#')) && !escaped) {
        out += QStringView(value).mid(1);
        return;
    }
    QStringView rest = escaped ? QStringView(value).mid(1) : QStringView(value);
    out += QLatin1Char('{');
    if (rest.isEmpty()) {
        out += QLatin1String(" }");
        return;
    }
    qsizetype limit = 80 - lead;
    for (;;) {
        if (rest.size() <= limit - 1) {
            out += rest;
            break;
        }
        qsizetype cut = -1;
        for (qsizetype i = qMin(limit - 1, rest.size() - 1); i >= 1; --i) {
            if (rest[i] == QLatin1Char(' ')) {
                cut = i;
                break;
            }
        }
        if (cut < 0) {
            out += rest;
            break;
        }
        out += rest.left(cut);
        out += kEol;
        out += QLatin1String("    ");
        rest = rest.mid(cut + 1);
        limit = 76;
    }
    out += QLatin1Char('}');
}

// End of the next comment line starting at `pos` with at most `width`
// characters. An inner line must not end with "}" (the reader would end the
// block there), so the cut moves back before such braces, or forward past
// them when the whole piece is braces. -1: everything left belongs to the last line.
qsizetype commentCut(QStringView text, qsizetype pos, qsizetype width)
{
    qsizetype cut = qMin(text.size(), pos + width);
    qsizetype c = cut;
    while (c > pos && text[c - 1] == QLatin1Char('}'))
        --c;
    if (c > pos || cut == pos)
        return c;
    while (c < text.size() && (c == pos || text[c - 1] == QLatin1Char('}')))
        ++c;
    return text[c - 1] == QLatin1Char('}') ? -1 : c;
}

void appendComment(TOut &out, const QString &text)
{
    const QStringView t(text);
    out.Buf += QLatin1String("@comment{");
    qsizetype pos = 0;
    qsizetype cut = commentCut(t, pos, 61);
    if (cut >= 0) {
        out.Buf += t.mid(pos, cut - pos);
        out.lineEnd();
        pos = cut;
        while (t.size() - pos > 70) {
            cut = commentCut(t, pos, 70);
            if (cut < 0)
                break;
            out.Buf += t.mid(pos, cut - pos);
            out.lineEnd();
            pos = cut;
        }
    }
    out.Buf += t.mid(pos);
    out.Buf += QLatin1Char('}');
    out.lineEnd();
}

} // namespace

bool TBibData::FitsEncoding(TBibEncoding enc) const
{
    if (enc == TBibEncoding::Utf8)
        return true;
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
        if (!FitsWindows1252(bi->Key()) || !FitsWindows1252(bi->WrittenTypeName()))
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
    TOut out(enc, sink);
    QString &b = out.Buf;
    b += FProgramNote;
    out.lineEnd();
    for (const QString &line : FAddLines) {
        b += line;
        out.lineEnd();
    }
    out.lineEnd();
    for (const TBibString &s : FBibStrings) {
        b += QLatin1String("@string{");
        b += s.Name;
        b += QLatin1String(" = ");
        appendValue(b, s.Value.Contents(), 8 + s.Name.size() + 3);
        b += QLatin1Char('}');
        out.lineEnd();
        out.lineEnd();
    }
    for (const QString &p : FPreambles) {
        b += QLatin1String("@preamble{");
        b += p;
        b += QLatin1Char('}');
        out.lineEnd();
        out.lineEnd();
    }
    for (const auto &bi : FItems) {
        b += QLatin1Char('@');
        b += bi->WrittenTypeName();
        b += QLatin1Char('{');
        b += bi->Key();
        b += QLatin1Char(',');
        bool first = true;
        for (const TBibFieldEntry &f : bi->Fields) {
            if (f.Value.Contents().isEmpty())
                continue;
            if (!first)
                b += QLatin1Char(',');
            first = false;
            out.lineEnd();
            b += QLatin1String("  ");
            b += f.Name;
            b += QLatin1String(" = ");
            appendValue(b, f.Value.Contents(), 2 + f.Name.size() + 3);
        }
        out.lineEnd();
        b += QLatin1Char('}');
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
    WriteTo(
        [&result](QByteArrayView bytes) {
            result.append(bytes);
            return true;
        },
        enc);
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
    QSaveFile f(FBibFilename);
    if (!f.open(QIODevice::WriteOnly)) {
        FLastError = tr("Cannot write %1: %2").arg(FBibFilename, f.errorString());
        return false;
    }
    const bool written = WriteTo(
        [&f](QByteArrayView bytes) { return f.write(bytes.data(), bytes.size()) == bytes.size(); }, enc);
    if (!written) {
        FLastError = tr("Cannot write %1: %2").arg(FBibFilename, f.errorString());
        f.cancelWriting();
        return false;
    }
    if (!f.commit()) {
        FLastError = tr("Cannot write %1: %2").arg(FBibFilename, f.errorString());
        return false;
    }
    FEncoding = enc;
    FModified = false;
    FLastError.clear();
    return true;
}
