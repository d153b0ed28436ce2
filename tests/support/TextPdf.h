#pragma once

// PDF documents the tests make themselves: one page with known lines of text, and fake
// converter programs that stand in for pdftotext.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QStandardPaths>
#include <QStringList>

namespace lorvex::test {

// A one-page PDF with Lines from the top down, one line each, well apart so that a converter
// reads them as lines of their own in this order.
inline bool writeTextPdf(const QString &Path, const QStringList &Lines)
{
    QDir().mkpath(QFileInfo(Path).absolutePath());
    QPdfWriter writer(Path);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setResolution(72);
    QPainter painter;
    if (!painter.begin(&writer))
        return false;
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSize(11);
    painter.setFont(font);
    int y = 60;
    for (const QString &line : Lines) {
        painter.drawText(50, y, line);
        y += 30;
    }
    return painter.end();
}

// The real converter, empty when it is not installed.
inline QString realPdfToText()
{
    return QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
}

// UTF-16 big-endian bytes with a byte order mark, as the converter writes them.
inline QByteArray utf16BigEndian(const QString &Text)
{
    QByteArray b("\xFE\xFF", 2);
    for (const QChar c : Text) {
        b.append(char(c.unicode() >> 8));
        b.append(char(c.unicode() & 0xFF));
    }
    return b;
}

// A shell script at Path that runs Body; executable.
inline bool writeScript(const QString &Path, const QByteArray &Body)
{
    QDir().mkpath(QFileInfo(Path).absolutePath());
    QFile f(Path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    f.write("#!/bin/sh\n" + Body + "\n");
    f.close();
    return f.setPermissions(f.permissions() | QFileDevice::ExeOwner | QFileDevice::ExeUser);
}

} // namespace lorvex::test
