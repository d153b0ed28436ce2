/*
 * Reads text files whole into a QString, splits text into lines and writes text as UTF-8. Read
 * tells a missing file from an unreadable one and sets Text only when it returns Ok, so after the
 * other results the caller's text is unchanged.
 */
#include "exchange/core/TextFile.h"

#include "bibdata/SafeSave.h"
#include "bibdata/TextCodec.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

namespace lorvex::textfile {

TReadResult Read(const QString &FileName, QString &Text, QString &Error)
{
    const QFileInfo info(FileName);
    if (FileName.isEmpty() || !info.exists())
        return TReadResult::Missing;
    if (info.isDir()) {
        Error = QStringLiteral("%1 is a folder").arg(FileName);
        return TReadResult::Failed;
    }
    QFile file(FileName);
    if (!file.open(QIODevice::ReadOnly)) {
        Error = file.errorString();
        return TReadResult::Failed;
    }
    const QByteArray data = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        Error = file.errorString();
        return TReadResult::Failed;
    }
    QByteArrayView view(data);
    if (view.startsWith("\xEF\xBB\xBF"))
        view = view.sliced(3);
    // Stateless makes a sequence cut off at the end of the data count as an error. One invalid
    // sequence is enough to have the whole file decoded again as Windows-1252.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(view);
    if (utf8.hasError()) {
        text.clear();
        lorvex::codec::AppendWindows1252(text, view);
    }
    Text = std::move(text);
    return TReadResult::Ok;
}

QStringList SplitLines(const QString &Text)
{
    QStringList lines;
    qsizetype start = 0;
    const qsizetype n = Text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = Text.at(i);
        if (c != QLatin1Char('\n') && c != QLatin1Char('\r'))
            continue;
        // "a\r\n\nb" gives "a", "" and "b": the LF after the CR is skipped, the second LF ends an
        // empty line, and "b" is added after the loop.
        lines << Text.mid(start, i - start);
        if (c == QLatin1Char('\r') && i + 1 < n && Text.at(i + 1) == QLatin1Char('\n'))
            ++i;
        start = i + 1;
    }
    if (start < n)
        lines << Text.mid(start);
    return lines;
}

bool Write(const QString &FileName, const QString &Text, QString &Error)
{
    return lorvex::SaveWhole(FileName, Text.toUtf8(), Error);
}

} // namespace lorvex::textfile
