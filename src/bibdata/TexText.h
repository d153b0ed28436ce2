#pragma once

#include <QString>
#include <QStringList>

#include <array>

// One row of the TeX letter table: the letter and its TeX form without the backslash.
struct TUmlaut
{
    QChar Umlaut;
    QString Tex;
};

inline constexpr int UmlautCount = 61;
extern const std::array<TUmlaut, UmlautCount> UmlautTable;

QString TextToTex(const QString &text);
QString TexToText(const QString &text);
QString BibAuthorName(const QString &listName, bool TexStyle);

// Comma text as the keyword lists use it.
QStringList ReadCommaText(const QString &text);
QString WriteCommaText(const QStringList &items);

// The Soundex-style code of `text` with length n.
QString SoundCode(const QString &text, int n);
