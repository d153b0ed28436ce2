/*
 * Builds a gettext catalogue in memory: the header, a table for the msgids, a table for the
 * translations, then the strings both tables point into.
 */
#pragma once

#include <QByteArray>
#include <QtEndian>

#include <utility>
#include <vector>

namespace lorvex::test {

// A compiled gettext catalogue (little-endian, as msgfmt writes it) with these
// msgid/msgstr pairs.
inline QByteArray MakeMo(const std::vector<std::pair<QByteArray, QByteArray>> &entries)
{
    const quint32 n = quint32(entries.size());
    const quint32 origTable = 28;
    // Each table row is two 32-bit words, length and offset. Two entries put the tables at 28 and
    // 44 and the strings at 60.
    const quint32 transTable = origTable + 8 * n;
    const quint32 data = transTable + 8 * n;
    QByteArray head, orig, trans, strings;
    const auto word = [](QByteArray &out, quint32 v) {
        const quint32 le = qToLittleEndian(v);
        out.append(reinterpret_cast<const char *>(&le), 4);
    };
    for (quint32 v : {0x950412deu, 0u, n, origTable, transTable, 0u, 0u})
        word(head, v);
    for (const auto &e : entries) {
        word(orig, quint32(e.first.size()));
        // The offset is taken before the string is appended; the length leaves out the closing
        // zero byte.
        word(orig, data + quint32(strings.size()));
        strings += e.first + '\0';
    }
    for (const auto &e : entries) {
        word(trans, quint32(e.second.size()));
        word(trans, data + quint32(strings.size()));
        strings += e.second + '\0';
    }
    return head + orig + trans + strings;
}

} // namespace lorvex::test
