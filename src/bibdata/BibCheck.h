#pragma once

// A look at a bibliography file for what the forgiving reader would read past:
// blocks that are never closed. BibTeX itself would take everything after such a
// block into it, so a checker must name them; the reader keeps going.

#include "bibdata/BibData.h"

#include <QByteArrayView>
#include <QStringList>

namespace lorvex {

struct TOpenBlock
{
    qint64 Line = 0; // of the block's first line, counting from 1
    QString Head;    // "@article{smith2001," (the start of that line, shortened)
};

// The blocks ("@word{" or "@word(" at the start of a line or right after a block
// that closed on it) whose braces or parentheses never close before the text
// ends. `text` is UTF-8 or Windows-1252 (`windows1252`); CR, LF and CR LF end a
// line. At most `limit` are listed; `more` tells whether further ones exist.
std::vector<TOpenBlock> FindOpenBlocks(QByteArrayView text, bool windows1252, int limit, bool &more);

// The same for a file that TBibData has loaded with `encoding`, as texts for a
// report ("line 12: @article{smith2001, is never closed"). False with `error` set
// when the file cannot be read.
bool OpenBlockFindings(const QString &fileName, TBibEncoding encoding, QStringList &findings, QString &error);

} // namespace lorvex
