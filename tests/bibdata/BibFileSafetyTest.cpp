// What the reader must not take in silently: UTF-16 and UTF-32 files (read and
// written back in their own encoding), files it cannot hold without loss (refused,
// so no save can rewrite them), files that fall back to Windows-1252 (a warning),
// and blocks that are never closed (found by the check).

#include "bibdata/BibCheck.h"
#include "bibdata/BibUtils.h"
#include "support/TestSupport.h"

#include <QStringDecoder>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using lorvex::test::readFileBytes;
using lorvex::test::writeFileBytes;

namespace {

// Checks how TBibData decodes bytes, and how FindOpenBlocks scans them, against small tables of
// handmade input. In the tests of TBibData each case is loaded into an object of its own, and then
// the state the load left behind is queried: encoding, warning, findings, error text and entries.
// Where saving matters, the saved bytes are compared with the input or with text that Encode
// produced. Offsets in the expected messages count from the first byte of the input, a byte order
// mark included.
QString S(const char *s)
{
    return QString::fromUtf8(s);
}

// Letters of every width: ASCII, Latin-1, the euro sign, one beyond the 16-bit range.
const char *const kSample = "% A foreign line\r\n"
                            "@string{J = {J. M\xC3\xBCnchen \xE2\x82\xAC}}\r\n"
                            "@article{k1,\r\n  title = {\xF0\x9D\x94\x84lgebra f\xC3\xBCr alle},\r\n"
                            "  journal = J,\r\n  year = 2001\r\n}\r\n";

// The encoder is not asked for a byte order mark, so the one in front comes from bom alone and is
// not doubled. encode() returns a proxy that converts on demand, hence the explicit QByteArray
// before the two are joined.
QByteArray Encode(const QString &text, QStringConverter::Encoding enc, const QByteArray &bom)
{
    QStringEncoder e(enc, QStringEncoder::Flag::Stateless);
    return bom + QByteArray(e.encode(text));
}

// The reference and the wide copies must be given the same note, or their saves would differ in
// the first line.
const QString kNote = QStringLiteral("% This file was last modified with Lorvex (test)");

} // namespace

TEST(BibWideEncodings, ReadAndWriteBackInTheSameEncoding)
{
    const QString text = S(kSample);
    // The marks need explicit lengths because two of them hold zero bytes, which would end a plain
    // C string. The UTF-32LE mark begins with the two bytes of the UTF-16LE mark, so the longer
    // one has to be recognized first.
    const struct
    {
        const char *Name;
        QStringConverter::Encoding Qt;
        QByteArray Bom;
        TBibEncoding Enc;
    } cases[] = {
        {"UTF-16LE", QStringConverter::Utf16LE, QByteArray("\xFF\xFE", 2), TBibEncoding::Utf16LE},
        {"UTF-16BE", QStringConverter::Utf16BE, QByteArray("\xFE\xFF", 2), TBibEncoding::Utf16BE},
        {"UTF-32LE", QStringConverter::Utf32LE, QByteArray("\xFF\xFE\x00\x00", 4), TBibEncoding::Utf32LE},
        {"UTF-32BE", QStringConverter::Utf32BE, QByteArray("\x00\x00\xFE\xFF", 4), TBibEncoding::Utf32BE},
    };
    // The same text is loaded as UTF-8 and saved, and that save, decoded, is the yardstick: a wide
    // save must be this text put through Encode. The encodings are thus compared with each other,
    // not with a layout spelled out here.
    TBibData ref(kNote, false);
    ASSERT_TRUE(ref.LoadFromBytes(QByteArray(kSample)));
    const QString expected = QString::fromUtf8(ref.SaveToBytes());
    QTemporaryDir dir;
    for (const auto &c : cases) {
        const QByteArray bytes = Encode(text, c.Qt, c.Bom);
        TBibData bd(kNote, false);
        ASSERT_TRUE(bd.LoadFromBytes(bytes)) << c.Name << bd.LastError().toStdString();
        EXPECT_EQ(bd.Encoding(), c.Enc) << c.Name;
        ASSERT_EQ(bd.ItemCount(), 1) << c.Name;
        // The first letter, U+1D504, takes two units in UTF-16 and one in UTF-32, so it shows
        // whether surrogate pairs are joined on reading.
        EXPECT_EQ(bd.GetItemField(0, QStringLiteral("title")), S("\xF0\x9D\x94\x84lgebra f\xC3\xBCr alle"));
        EXPECT_EQ(bd.ReplaceString(bd.GetItemField(0, QStringLiteral("journal"))),
                  S("J. M\xC3\xBCnchen \xE2\x82\xAC"));
        // The comparison is exact: a byte order mark left in front of the first line, or the CR of
        // its line end left behind it, would fail here.
        EXPECT_EQ(bd.AddLines(), QStringList{QStringLiteral("% A foreign line")});
        // Written back: the same text as a UTF-8 save, in the file's encoding, with its mark.
        const QByteArray saved = bd.SaveToBytes();
        EXPECT_EQ(saved, Encode(expected, c.Qt, c.Bom)) << c.Name;
        // On disk, and read again: a fixed point.
        const QString path = dir.filePath(QString::fromLatin1(c.Name) + QStringLiteral(".bib"));
        ASSERT_TRUE(writeFileBytes(path, bytes));
        TBibData file(kNote, false);
        ASSERT_TRUE(file.LoadFromFile(path)) << c.Name;
        // Without an argument the save goes to the path the object was loaded from, so the input
        // file itself is overwritten.
        ASSERT_TRUE(file.SaveToFile()) << file.LastError().toStdString();
        EXPECT_EQ(readFileBytes(path), saved) << c.Name;
        TBibData again(kNote, false);
        ASSERT_TRUE(again.LoadFromFile(path));
        EXPECT_EQ(again.Encoding(), c.Enc);
        EXPECT_EQ(again.SaveToBytes(), saved) << c.Name;
    }
}

// Input the bibliography cannot hold without loss: the load is refused, nothing
// stays loaded, and a save cannot write over the file.
TEST(BibRefusedInput, NulBytesAndUndecodableTextAreRefused)
{
    // Offsets point at the start of the bad unit. In the lone surrogate case the mark takes bytes
    // 0-1 and "@" bytes 2-3, so D800 is at 4; in the UTF-32LE case the mark and "@" take four
    // bytes each, so 0x110000 is at 8. The literal with 7F is split because the "E" after it is a
    // hex digit and would be drawn into the escape.
    const struct
    {
        const char *Name;
        QByteArray Bytes;
        const char *Finding;
    } cases[] = {
        {"NUL in UTF-8", QByteArray("@article{k,\n  title = {a\0b}\n}\n", 29), "a NUL byte at offset 24"},
        {"NULs in 8-bit text",
         QByteArray("\x7F"
                    "ELF\x02\x01\x01\0\0\0\0caf\xE9",
                    15),
         "4 NUL bytes, the first at offset 7"},
        {"NUL past the first block", QByteArray(300 * 1024, 'x') + QByteArray(1, '\0'), "at offset 307200"},
        {"UTF-16LE without a BOM", QByteArray("@\0m\0i\0s\0c\0{\0k\0}\0", 16),
         "8 NUL bytes, the first at offset 1"},
        {"UTF-16LE lone surrogate", QByteArray("\xFF\xFE@\0\x00\xD8m\0", 8), "not UTF-16LE at offset 4"},
        {"UTF-16BE cut-off unit", QByteArray("\xFE\xFF\0@\0m\0", 7), "not UTF-16BE at offset 6"},
        {"UTF-16BE NUL character", QByteArray("\xFE\xFF\0@\0\0\0m", 8), "a NUL byte at offset 4"},
        {"UTF-32LE past U+10FFFF", QByteArray("\xFF\xFE\0\0@\0\0\0\0\0\x11\0", 12),
         "not UTF-32LE at offset 8"},
    };
    for (const auto &c : cases) {
        TBibData bd(QStringLiteral("%"), false);
        // An entry is loaded first so that the count of 0 further down proves that a refused load
        // drops the earlier contents, not just that it adds nothing.
        ASSERT_TRUE(bd.LoadFromBytes("@misc{before,\n}\n"));
        EXPECT_FALSE(bd.LoadFromBytes(c.Bytes)) << c.Name;
        EXPECT_TRUE(bd.LoadRefused()) << c.Name;
        // This one is an ASSERT because the following lines index the first finding.
        ASSERT_EQ(bd.LoadFindings().size(), 1) << c.Name;
        EXPECT_TRUE(bd.LoadFindings()[0].contains(S(c.Finding)))
            << c.Name << ": " << bd.LoadFindings()[0].toStdString();
        EXPECT_TRUE(bd.LastError().contains(bd.LoadFindings()[0])) << bd.LastError().toStdString();
        EXPECT_FALSE(bd.Loaded()) << c.Name;
        EXPECT_EQ(bd.ItemCount(), 0) << c.Name;
    }

    // From a file: the message names it, and the file cannot be saved over.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("program.bib"));
    const QByteArray binary("\x7F"
                            "ELF\x02\x01\x01\0\0\0\0@article{k,\n}\n",
                            26);
    ASSERT_TRUE(writeFileBytes(path, binary));
    TBibData bd(QStringLiteral("%"), false);
    EXPECT_FALSE(bd.LoadFromFile(path));
    EXPECT_TRUE(bd.LoadRefused());
    EXPECT_TRUE(bd.LastError().startsWith(path)) << bd.LastError().toStdString();
    // Both ways of saving have to fail, the one that uses the remembered name and the one that is
    // given the path; the bytes on disk are then compared to show that neither touched the file.
    EXPECT_FALSE(bd.SaveToFile());
    EXPECT_FALSE(bd.SaveToFile(path));
    EXPECT_EQ(readFileBytes(path), binary);
    // A readable file afterwards loads as usual.
    ASSERT_TRUE(writeFileBytes(path, "@misc{m,\n}\n"));
    // The same object is used again, so this also shows that the refusal and its findings are
    // cleared by the next successful load.
    EXPECT_TRUE(bd.LoadFromFile(path));
    EXPECT_FALSE(bd.LoadRefused());
    EXPECT_TRUE(bd.LoadFindings().isEmpty());
}

TEST(BibEightBit, FallbackToWindows1252WarnsOnlyWhenTheFileHeldUtf8)
{
    const QByteArray utf8Entry = "@article{u,\n  title = {M\xC3\xBCller}\n}\n";
    // One long "%" line of 300 KiB, which puts the stray byte far behind the valid UTF-8 letters,
    // so the decision for UTF-8 has to be taken back late in the file.
    const QByteArray filler = "% " + QByteArray(300 * 1024, '-') + "\n";
    // WarnAt is the offset of the first byte that is not UTF-8. In "@misc{w,\n  note = {caf" the
    // head line takes 9 bytes, the field up to its brace 10 and "caf" 3, so the stray byte is 22
    // past the filler. The plain Windows-1252 case has no valid multi-byte letter before its stray
    // bytes, so nothing suggests UTF-8 and no warning is due.
    const struct
    {
        const char *Name;
        QByteArray Bytes;
        TBibEncoding Enc;
        qint64 WarnAt; // -1: no warning
    } cases[] = {
        {"UTF-8 letters, a stray byte past the first block",
         utf8Entry + filler + "@misc{w,\n  note = {caf\xE9}\n}\n", TBibEncoding::Windows1252,
         utf8Entry.size() + filler.size() + 22},
        {"UTF-8 letters, a stray byte in the same line", QByteArray("% M\xC3\xBC \xE9\n"),
         TBibEncoding::Windows1252, 6},
        {"plain Windows-1252", QByteArray("@misc{w,\n  note = {caf\xE9 \x80}\n}\n"),
         TBibEncoding::Windows1252, -1},
        {"valid UTF-8", utf8Entry + filler, TBibEncoding::Utf8, -1},
        {"UTF-8 cut inside a letter at the end", utf8Entry + "% M\xC3", TBibEncoding::Windows1252,
         utf8Entry.size() + 3},
    };
    for (const auto &c : cases) {
        TBibData bd(QStringLiteral("%"), false);
        ASSERT_TRUE(bd.LoadFromBytes(c.Bytes)) << c.Name;
        EXPECT_EQ(bd.Encoding(), c.Enc) << c.Name;
        if (c.WarnAt < 0) {
            EXPECT_TRUE(bd.LoadWarning().isEmpty()) << c.Name << bd.LoadWarning().toStdString();
        } else {
            // The blank after the number belongs to the match: without it, offset 6 would also be
            // found in a message that names offset 61.
            EXPECT_TRUE(bd.LoadWarning().contains(QStringLiteral("offset %1 ").arg(c.WarnAt)))
                << c.Name << ": " << bd.LoadWarning().toStdString();
            EXPECT_TRUE(bd.LoadWarning().contains(QStringLiteral("Windows-1252")));
        }
        // Whatever the decision, the bytes of the letters are written back as they were.
        if (c.Bytes.contains("M\xC3\xBC")) {
            EXPECT_TRUE(bd.SaveToBytes().contains("M\xC3\xBC")) << c.Name;
        }
        // The cut letter is a lone C3 at the end of the input. It must come back as that byte,
        // with the line end that the save adds after it.
        if (c.Bytes.endsWith("M\xC3")) {
            EXPECT_TRUE(bd.SaveToBytes().contains("% M\xC3\n")) << c.Name;
        }
    }
    // The next load starts without the warning.
    TBibData bd(QStringLiteral("%"), false);
    // Case 1 is the short one that warns. The ASSERT on the warning matters, since without a
    // warning to begin with the last check would prove nothing.
    ASSERT_TRUE(bd.LoadFromBytes(cases[1].Bytes));
    ASSERT_FALSE(bd.LoadWarning().isEmpty());
    ASSERT_TRUE(bd.LoadFromBytes(utf8Entry));
    EXPECT_TRUE(bd.LoadWarning().isEmpty());
}

// FindOpenBlocks gets the raw bytes and no TBibData is involved. The result is flattened to "line:
// head", so one comparison covers the number of blocks, their order, their line numbers and their
// heads.
TEST(BibCheck, FindsBlocksThatAreNeverClosed)
{
    const struct
    {
        const char *Name;
        const char *Text;
        const char *Expected; // "line: head" per block, joined by " | "
    } cases[] = {
        {"all closed", "@article{a,\n  title = {x}\n}\n@string{s = \"y\"}\n@comment{c}\n", ""},
        {"an @ line inside a braced value", "@misc{a,\n  note = {see\n@misc{b} there}\n}\n", ""},
        {"parentheses, a ) inside quotes", "@article(a,\n  title = \"x) y\"\n)\n", ""},
        {"two blocks on one line", "@misc{a,}@misc{b,\n", "1: @misc{b,"},
        {"entry missing its brace", "@article{a,\n  title = {x}\n\n@book{b,\n  title = {y}\n}\n",
         "1: @article{a,"},
        {"value missing its brace, later ones fine",
         "@article{a,\n  title = {x\n}\n@book{b,\n}\r\n@string{s = {never}\r@misc{c,\n}\n",
         "1: @article{a, | 6: @string{s = {never}"},
        {"unclosed parenthesis", "% head\n@preamble( \"x\" \n", "2: @preamble( \"x\""},
        {"unclosed comment", "@comment{one\ntwo\n", "1: @comment{one"},
    };
    for (const auto &c : cases) {
        // more is an output argument. It starts as false in each case and has to stay so, because
        // these texts have far fewer than 20 open blocks.
        bool more = false;
        const QByteArray text(c.Text);
        QStringList got;
        for (const lorvex::TOpenBlock &b : lorvex::FindOpenBlocks(text, false, 20, more))
            got << QStringLiteral("%1: %2").arg(b.Line).arg(b.Head);
        EXPECT_EQ(got.join(QStringLiteral(" | ")), S(c.Expected)) << c.Name;
        EXPECT_FALSE(more);
    }
    // A file of nothing but unclosed entries stops at the limit and says there are more.
    QByteArray many;
    // With 50 open entries and a limit of 20 the list must hold exactly 20, and more is what tells
    // the caller that the list is incomplete.
    for (int i = 0; i < 50; ++i)
        many += "@misc{k" + QByteArray::number(i) + ",\n";
    bool more = false;
    EXPECT_EQ(lorvex::FindOpenBlocks(many, false, 20, more).size(), 20u);
    EXPECT_TRUE(more);
}
