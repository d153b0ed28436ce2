#include "bibdata/BibCheck.h"

#include "bibdata/BibFileText.h"
#include "bibdata/TextCodec.h"

#include <QCoreApplication>
#include <QFile>

namespace lorvex {

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("TBibData", text);
}

bool isLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isLineEnd(char c)
{
    return c == '\n' || c == '\r';
}

// Position after the line end at `i` (CR LF counts as one).
qsizetype afterLineEnd(const char *p, qsizetype i, qsizetype n)
{
    if (p[i] == '\r' && i + 1 < n && p[i + 1] == '\n')
        return i + 2;
    return i + 1;
}

// Position of the "{" or "(" of a block head starting at `at` ("@" word, blanks,
// delimiter), or -1 when the text there is no block head.
qsizetype headDelimiter(const char *p, qsizetype at, qsizetype n)
{
    qsizetype i = at + 1;
    while (i < n && isLetter(p[i]))
        ++i;
    if (i == at + 1)
        return -1;
    while (i < n && (p[i] == ' ' || p[i] == '\t'))
        ++i;
    return i < n && (p[i] == '{' || p[i] == '(') ? i : -1;
}

// Scans the block whose delimiter stands at `d`; the position of its closing
// "}" or ")", or -1 at the end of the text. `line` follows the line ends passed.
qsizetype blockEnd(const char *p, qsizetype d, qsizetype n, qint64 &line)
{
    const bool paren = p[d] == '(';
    int depth = paren ? 0 : 1;
    bool quoted = false;
    for (qsizetype i = d + 1; i < n; ++i) {
        const char c = p[i];
        if (c == '{') {
            ++depth;
        } else if (c == '}') {
            if (depth > 0 && --depth == 0 && !paren)
                return i;
        } else if (paren && depth == 0 && c == '"') {
            quoted = !quoted;
        } else if (paren && depth == 0 && !quoted && c == ')') {
            return i;
        } else if (c == '\n' || (c == '\r' && (i + 1 >= n || p[i + 1] != '\n'))) {
            ++line;
        }
    }
    return -1;
}

QString headText(const char *p, qsizetype at, qsizetype n, bool windows1252)
{
    qsizetype e = at;
    while (e < n && !isLineEnd(p[e]) && p[e] != ',' && e - at < 60)
        ++e;
    if (e < n && p[e] == ',')
        ++e;
    const QByteArrayView bytes(p + at, e - at);
    QString s;
    if (windows1252)
        codec::AppendWindows1252(s, bytes);
    else
        s = QString::fromUtf8(bytes);
    return s.trimmed();
}

} // namespace

std::vector<TOpenBlock> FindOpenBlocks(QByteArrayView text, bool windows1252, int limit, bool &more)
{
    std::vector<TOpenBlock> found;
    more = false;
    const char *p = text.data();
    const qsizetype n = text.size();
    qsizetype pos = 0;
    qint64 line = 1;
    while (pos < n) {
        // `pos` stands at the start of a line, or right after a block that closed on it.
        qsizetype t = pos;
        while (t < n && !isLineEnd(p[t]) && static_cast<unsigned char>(p[t]) <= 32)
            ++t;
        const qsizetype d = t < n && p[t] == '@' ? headDelimiter(p, t, n) : -1;
        if (d >= 0) {
            qint64 endLine = line;
            const qsizetype close = blockEnd(p, d, n, endLine);
            if (close >= 0) {
                pos = close + 1;
                line = endLine;
                continue;
            }
            if (int(found.size()) == limit) {
                more = true;
                break;
            }
            found.push_back({line, headText(p, t, n, windows1252)});
            // What follows the head is read again: it may hold blocks of its own.
        }
        while (t < n && !isLineEnd(p[t]))
            ++t;
        if (t >= n)
            break;
        pos = afterLineEnd(p, t, n);
        ++line;
    }
    return found;
}

bool OpenBlockFindings(const QString &fileName, TBibEncoding encoding, QStringList &findings, QString &error)
{
    QFile f(fileName);
    if (!f.open(QIODevice::ReadOnly)) {
        error = tr("Cannot read %1: %2").arg(fileName, f.errorString());
        return false;
    }
    QByteArray bytes = f.readAll();
    if (f.error() != QFileDevice::NoError) {
        error = tr("Cannot read %1: %2").arg(fileName, f.errorString());
        return false;
    }
    if (WideFormOf(encoding) != codec::TWideForm::None)
        bytes = ReadWideInput(nullptr, bytes).Utf8;
    bool more = false;
    const std::vector<TOpenBlock> open =
        FindOpenBlocks(bytes, encoding == TBibEncoding::Windows1252, 20, more);
    for (const TOpenBlock &b : open)
        findings << tr("line %1: %2 is never closed").arg(b.Line).arg(b.Head);
    if (more)
        findings << tr("further blocks that are never closed");
    return true;
}

} // namespace lorvex
