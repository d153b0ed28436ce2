// Reading and writing bibliography files: what is read, the exact written
// layout, and that nothing is lost on the way back.

#include "bibdata/BibUtils.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using lorvex::test::fixturePath;
using lorvex::test::readFileBytes;
using lorvex::test::writeFileBytes;

// Drives TBibData through reading, writing and editing, and compares the results as text or bytes.
// The load helper reads a C string and returns dump's picture of the result, which the reading and
// round-trip tests compare; the writer tests look at the bytes of SaveToBytes instead. The table
// kReadCases serves twice, once for what is read and once for a full round trip, so a case added
// there must also survive saving. A field value that starts with "#" is an expression of macros,
// numbers and quoted parts; "##" stands for plain text that begins with "#".
QString S(const char *s)
{
    return QString::fromUtf8(s);
}

// The opening words matter: the reader drops one leading line that begins like this, so a file
// saved with the note reads back without it, and the round-trip tests can compare dumps directly.
const QString kNote = QStringLiteral("% This file was last modified with Lorvex 0.1.0");

// A compact, comparable picture of everything a bibliography holds.
QString dump(const TBibData &bd)
{
    // The output is grouped by kind, not by place in the file: foreign lines, macros, preambles,
    // entries, comments. That is why a macro written after an entry still comes before it in the
    // expected texts.
    QStringList out;
    for (const QString &l : bd.AddLines())
        out << QStringLiteral("A ") + l;
    // Contents() carries the "#" marker, so the dump tells a bare 2001 ("#2001") from a braced one
    // ("2001").
    for (const TBibString &s : bd.BibStrings())
        out << QStringLiteral("S ") + s.Name + QLatin1Char('=') + s.Value.Contents();
    for (const QString &p : bd.Preambles())
        out << QStringLiteral("P ") + p;
    for (int i = 0; i < bd.ItemCount(); ++i) {
        const TBibItem *bi = bd.ReadItem(i);
        // This uses the name the entry will be written with, not the EntryType value, since
        // several names map to the same type and a lost name would go unnoticed.
        QString e = QStringLiteral("E ") + bi->WrittenTypeName() + QLatin1Char('|') + bi->Key();
        for (const TBibFieldEntry &f : bi->Fields)
            e += QLatin1Char('|') + f.Name + QLatin1Char('=') + f.Value.Contents();
        // Text found behind the closing brace belongs to the entry before it; it is shown only
        // when there is some, so that ordinary cases stay short.
        if (!bi->Trailer.isEmpty())
            e += QStringLiteral("|after:") + bi->Trailer;
        out << e;
    }
    for (const QString &c : bd.Comments)
        out << QStringLiteral("C ") + c;
    // Line breaks inside a comment are not escaped, so one comment may cover several lines of the
    // dump. There is no line break at the end, and the expected texts have none either.
    return out.join(QLatin1Char('\n'));
}

// EXPECT is used because the ASSERT macros return without a value and so can't be used in a
// function that returns one. The text ends at its first zero byte; input with NUL bytes has to go
// to LoadFromBytes directly.
QString load(TBibData &bd, const char *text)
{
    EXPECT_TRUE(bd.LoadFromBytes(QByteArray(text)));
    return dump(bd);
}

// The name only labels a failure. The expected text must match dump's output to the letter,
// prefixes and "|" separators included.
struct ReadCase
{
    const char *name;
    const char *input;
    const char *expected;
};

// How to read the values: {P} gives "P", a bare 2001 gives "#2001", {#1 hit} gives "##1 hit", and
// a concatenation is kept whole behind one "#". Line breaks in a braced or quoted field value,
// with the indent after them, become one blank, while comments keep theirs. A field given twice
// keeps its first place but takes the last value, and so does a macro, whatever the case of its
// name.
const ReadCase kReadCases[] = {
    {"type names ignore case", "@ARTICLE{k1,\n}\n@Article{k2,\n}\n@inproceedings{k3,\n}\n",
     "E article|k1\nE article|k2\nE inproceedings|k3"},
    {"unknown type keeps its name", "@patent{k3,\n  title = {P}\n}\n", "E patent|k3|title=P"},
    {"blank before the brace", "@book {k4,\n}\n", "E book|k4"},
    {"field on the head line", "@article{k5, title = {X},\n  year = 2001\n}\n",
     "E article|k5|title=X|year=#2001"},
    {"braced value over lines", "@article{k,\n  title = {One\n    two {{DNA}}\n three},\n}\n",
     "E article|k|title=One two {{DNA}} three"},
    {"bare value closes the entry", "@article{k,\n  year = 2001}\nforeign\n",
     "A foreign\nE article|k|year=#2001"},
    {"closing brace after a value", "@article{a,\n  title = {X}}\n@article{b,\n}\n",
     "E article|a|title=X\nE article|b"},
    {"comma inside quotes", "@article{k,\n  title = \"a, b\",\n  year = {1}\n}\n",
     "E article|k|title=a, b|year=1"},
    {"quoted value over lines", "@article{k,\n  title = \"First\n  second, third\",\n  year = 1\n}\n",
     "E article|k|title=First second, third|year=#1"},
    {"concatenation kept whole",
     "@article{k,\n  title = \"abc\" # \" def\",\n  month = jan # \"~1\",\n  note = {x} # y\n}\n",
     "E article|k|title=#\"abc\" # \" def\"|month=#jan # \"~1\"|note=#{x} # y"},
    {"concatenation continued on the next line", "@article{k,\n  month = jan #\n    \"~1\"\n}\n",
     "E article|k|month=#jan # \"~1\""},
    {"braced text beginning with #", "@article{k,\n  note = {#1 hit},\n  other = \"#2\"\n}\n",
     "E article|k|note=##1 hit|other=##2"},
    {"empty values are not stored", "@article{k,\n  title = {},\n  note = \"\",\n  x = ,\n  y = 1\n}\n",
     "E article|k|x=#|y=#1"},
    {"repeated field keeps its first place", "@article{k,\n  title = {A},\n  year = 1,\n  Title = {B}\n}\n",
     "E article|k|title=B|year=#1"},
    {"doubled quote inside quotes", "@article{k,\n  title = \"say \"\"hi\"\"\"\n}\n",
     "E article|k|title=say \"hi\""},
    {"quote inside braces inside quotes", "@article{k,\n  title = \"a {\"}b\"\n}\n",
     "E article|k|title=a {\"}b"},
    {"entry without fields on one line", "@misc{key}\n@misc{k2,\n}\n", "E misc|key\nE misc|k2"},
    {"missing closing brace", "@article{a,\n  title = {A},\n@article{b,\n  title = {B}\n}\n",
     "E article|a|title=A\nE article|b|title=B"},
    {"two blocks on one line", "@article{a, title={A}} @string{m = {M}}\n", "S m=M\nE article|a|title=A"},
    {"header skipped, foreign lines kept",
     "% This file was last modified with Other 1.0\n%  own note  \n\njunk\n", "A %  own note\nA junk"},
    {"macros", "@string{JAP = {J. Appl. Phys.}}\n@STRING{ q = \"Q\" }\n@string{jap = {Again}}\n",
     "S JAP=Again\nS q=Q"},
    {"macro values kept whole",
     "@string{acc = {Schr\\\"odinger {and} \\path|x|}}\n@string{qt = \"say {\"}hi\"}\n@string{cat = a # "
     "\"b\"}\n",
     "S acc=Schr\\\"odinger {and} \\path|x|\nS qt=say {\"}hi\nS cat=#a # \"b\""},
    {"macro over lines", "@string{long = {one\n two}}\n", "S long=one two"},
    {"macro without = defines nothing", "@string{broken\nnext line\n", "A next line"},
    {"preamble", "@preamble{ \"\\newcommand{\\noop}[1]{}\" }\n@PREAMBLE (\"x\")\n",
     "P \"\\newcommand{\\noop}[1]{}\"\nP \"x\""},
    {"comment on one line", "@comment{jabref-meta: selector_keywords:laser;optics;}\n",
     "C jabref-meta: selector_keywords:laser;optics;"},
    {"comment ends at its closing brace", "@comment{abc \nde}f\ngh}\n", "A f\nA gh}\nC abc \nde"},
    {"comment without a brace is a foreign line", "@comment nothing here\n", "A @comment nothing here"},
    {"empty comment", "@comment{}\n", ""},
    {"line ends", "@article{k,\r\n  title = {A\rB}\r\n}", "E article|k|title=A B"},
    {"unterminated brace keeps the next entry", "@article{a,\n  title = {open\n@article{b,\n  year = 1\n}\n",
     "E article|a|title=open\nE article|b|year=#1"},
    {"value open at the end of the file", "@article{a,\n  title = {open\n more",
     "E article|a|title=open more"},
    {"empty file", "", ""},
    // Files that lost data on a save before.
    {"a braced line starting like an entry stays in the value",
     "@article{k,\n  note = {use the entry\n@misc{ds2020} from the archive},\n  year = 2020\n}\n",
     "E article|k|note=use the entry @misc{ds2020} from the archive|year=#2020"},
    {"macro values kept as written",
     "@string{S = \" Symposium\"}\n@string{x = \"\"}\n@string{y = {}}\n@string{t = {a }}\n",
     "S S=#\" Symposium\"\nS x=#\"\"\nS y=#{}\nS t=#{a }"},
    {"macro in parentheses and with its name on the next line",
     "@string(P = \"x\")\n@string{\n  N = {n}}\n@string (Q = {q})\n", "S P=x\nS N=n\nS Q=q"},
    {"macro concatenation continued on the next line",
     "@string{aa = \"aa/0065-1036/\"\n  #\"Acta Arithmetica\"}\n",
     "S aa=#\"aa/0065-1036/\" #\"Acta Arithmetica\""},
    {"value concatenation continued on the next line",
     "@article{k,\n  long = {e\\abbrvtag{x}tensible }\n    # markuplang,\n  y = 1\n}\n",
     "E article|k|long=#{e\\abbrvtag{x}tensible } # markuplang|y=#1"},
    {"comment keeps its lines", "@comment{first line\nsecond line}\n", "C first line\nsecond line"},
    {"comment followed by a blank line", "@comment{note} \n\n@article{a,\n}\n@article{b,\n}\n",
     "E article|a\nE article|b\nC note"},
    {"meta comment cut into lines by an older save", "@comment{jabref-meta: x:true;shorttitl\ne;}\n",
     "C jabref-meta: x:true;shorttitle;"},
    {"text after the closing brace", "@article{a,\n  year = 1\n}% checked\n@misc{b}%  Number = {14},\n",
     "E article|a|year=#1|after:% checked\nE misc|b|after:%  Number = {14},"},
    {"only the first note line is the program's",
     "% This file was last modified with X\n% This file was last modified with care\n",
     "A % This file was last modified with care"},
    {"CR line ends", "% header\r@article{k,\r  title = {A\rB}\r}\r", "A % header\nE article|k|title=A B"},
    {"type names kept as read", "@mastersthesis{a,\n}\n@MasterThesis{b,\n}\n@online{c,\n}\n@foo{d,\n}\n",
     "E mastersthesis|a\nE MasterThesis|b\nE online|c\nE foo|d"},
    {"block keywords match whole", "@COMMENTED{erm,\n  x = 1\n}\n@stringent{s,\n}\n",
     "E COMMENTED|erm|x=#1\nE stringent|s"},
    {"parentheses as delimiters", "@article(k, title = {T (1)},\n  year = 2)\n@preamble( \"p\" )\n",
     "P \"p\"\nE article|k|title=T (1)|year=#2"},
    {"entries on one line", "@misc{a, x = 1} @misc{b, y = {2}} junk @misc{c}",
     "E misc|a|x=#1\nE misc|b|y=2|after:junk\nE misc|c"},
};

// Each case has a new object, so nothing carries over from one text to the next. The comparison is
// made on std::string, which the test library prints as readable text when it fails.
TEST(BibReader, Cases)
{
    for (const ReadCase &c : kReadCases) {
        TBibData bd(kNote, false);
        EXPECT_EQ(load(bd, c.input).toStdString(), std::string(c.expected)) << c.name;
    }
}

// EntryType is the nearest type the program knows, for example etTechReport for "report" and
// etMisc for a name it can't place. It is kept apart from the written name, which the cases above
// show to survive unchanged.
TEST(BibReader, EntryTypesMapToTheNearest)
{
    TBibData bd(kNote, false);
    load(bd, "@mastersthesis{a,\n}\n@masterthesis{b,\n}\n@online{c,\n}\n@report{d,\n}\n@thesis{e,\n}\n"
             "@mvbook{f,\n}\n@patent{g,\n}\n@whatever{h,\n}\n@Article{i,\n}\n");
    const TEntryType expected[] = {etMasterThesis, etMasterThesis, etMisc, etTechReport, etPhdThesis,
                                   etBook,         etMisc,         etMisc, etArticle};
    ASSERT_EQ(bd.ItemCount(), 9);
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(bd.ReadItem(i)->EntryType, expected[i]) << i;
    // UsedEntryTypes is filled from the mapped types: the bit for etTechReport is set although the
    // text says "@report".
    EXPECT_FALSE(hasEntryType(bd.UsedEntryTypes, etUnpublished));
    EXPECT_TRUE(hasEntryType(bd.UsedEntryTypes, etTechReport));
    // A new master's thesis is written with the standard name.
    bd.AddItem(std::make_unique<TBibItem>(etMasterThesis, false));
    // The item was made from a type alone and has no name read from a file, so the standard
    // spelling is used; its key is still empty, hence the comma right after the brace.
    EXPECT_TRUE(bd.SaveToBytes().contains("@mastersthesis{,"));
}

TEST(BibReader, LoadState)
{
    // The second argument is the TeX style, which the reader hands on to each entry; the loop
    // below checks that.
    TBibData bd(kNote, true);
    load(bd, "@book{a,\n}\n@article{b,\n}\n@misc{A,\n}\n");
    EXPECT_TRUE(bd.Loaded());
    EXPECT_FALSE(bd.Modified());
    EXPECT_EQ(bd.UsedEntryTypes,
              TEntryTypes(entryTypeBit(etBook) | entryTypeBit(etArticle) | entryTypeBit(etMisc)));
    // Keys are compared without regard to case, so "a" and "A" clash. The clash is reported with
    // the positions of both entries, 0 and 2, but the load still succeeds and neither entry is
    // dropped.
    ASSERT_EQ(bd.LoadErrors.size(), 1u);
    EXPECT_EQ(bd.LoadErrors[0].Error, leDuplicate);
    EXPECT_EQ(bd.LoadErrors[0].Index1, 0);
    EXPECT_EQ(bd.LoadErrors[0].Index2, 2);
    for (int i = 0; i < bd.ItemCount(); ++i) {
        EXPECT_EQ(bd.ReadItem(i)->Index, i);
        EXPECT_TRUE(bd.ReadItem(i)->TexStyle);
    }
    // Of two entries with the same key the lookup finds the first, so the later duplicate can't be
    // reached by its key.
    EXPECT_EQ(bd.FindKey(S("A")), 0);

    // A second load replaces everything.
    load(bd, "@article{z,\n}\n");
    // Entries, load errors, used types and the key lookup all have to start afresh. A lookup that
    // still knew "a" would point into entries that are gone.
    EXPECT_EQ(bd.ItemCount(), 1);
    EXPECT_TRUE(bd.LoadErrors.empty());
    EXPECT_EQ(bd.UsedEntryTypes, entryTypeBit(etArticle));
    EXPECT_EQ(bd.FindKey(S("a")), -1);
}

// A file that can't be opened leaves the loaded bibliography alone, unlike input that was opened
// and then refused, which leaves the object empty.
TEST(BibReader, MissingFileChangesNothing)
{
    TBibData bd(kNote, false);
    load(bd, "@article{k,\n}\n");
    EXPECT_FALSE(bd.LoadFromFile(QDir::temp().filePath(QStringLiteral("lorvex-no-such-file.bib"))));
    EXPECT_EQ(bd.ItemCount(), 1);
    EXPECT_FALSE(bd.LastError().isEmpty());
    EXPECT_FALSE(bd.LoadFromFile(QDir::tempPath())); // a folder
}

TEST(BibReader, BadInputDoesNotBreakTheReader)
{
    QByteArray garbage;
    // 7919 is odd, so its multiples run through all 256 byte values before they repeat, zero
    // included. The largest product, 199999 * 7919, is about 1.58 billion and still fits a 32-bit
    // int.
    for (int i = 0; i < 200000; ++i)
        garbage.append(char((i * 7919) % 256));
    // Together with the head put in front this is an entry whose title never closes and whose
    // value is a single line of 5 MiB.
    QByteArray longLine(5 * 1024 * 1024, 'x');
    longLine.prepend("@article{k,\n  title = {");
    // Without its NUL bytes the garbage is text, however odd, and must be read.
    QByteArray noNul = garbage;
    noNul.replace('\0', '\x01');
    const QByteArray inputs[] = {garbage,
                                 noNul,
                                 longLine,
                                 QByteArray("@"),
                                 QByteArray("@article{"),
                                 QByteArray("@string{a="),
                                 QByteArray("@comment{"),
                                 QByteArray("@preamble{"),
                                 QByteArray("}}}\n{{{\n\"\n")};
    // The pass condition is a clean return and a save that can be read again, not particular
    // contents. A refused input goes through the second half as well, with an object that holds no
    // entries.
    for (const QByteArray &in : inputs) {
        TBibData bd(kNote, false);
        // Binary input (NUL bytes) is refused rather than read into a bibliography.
        EXPECT_EQ(bd.LoadFromBytes(in), !in.contains('\0'));
        TBibData again(kNote, false);
        EXPECT_TRUE(again.LoadFromBytes(bd.SaveToBytes()));
    }
}

// Read, write, read: the second reading must give exactly the first.
TEST(BibRoundTrip, NothingIsLost)
{
    // Two things are compared: the dumps show that no data changed, and the second save, byte for
    // byte, shows that the layout is stable too. The first can hold while the second fails, for
    // example when a fold moves.
    for (const ReadCase &c : kReadCases) {
        TBibData first(kNote, false);
        const QString before = load(first, c.input);
        const QByteArray written = first.SaveToBytes();
        TBibData second(kNote, false);
        ASSERT_TRUE(second.LoadFromBytes(written));
        EXPECT_EQ(dump(second), before) << c.name << "\n" << written.toStdString();
        EXPECT_EQ(second.SaveToBytes(), written) << c.name;
    }
}

TEST(BibRoundTrip, FixtureFile)
{
    // The count guards the comparison below: two empty dumps would be equal as well.
    TBibData bd(kNote, false);
    ASSERT_TRUE(bd.LoadFromFile(fixturePath(QStringLiteral("fidelity.bib"))));
    EXPECT_EQ(bd.ItemCount(), 6);
    const QString before = dump(bd);
    TBibData again(kNote, false);
    ASSERT_TRUE(again.LoadFromBytes(bd.SaveToBytes()));
    EXPECT_EQ(dump(again), before);
}

TEST(BibRoundTrip, CommentsKeepTheirLines)
{
    // The long texts must stay on one line and the others must keep their breaks, blanks at line
    // ends included. Braces within a text are balanced, because a comment ends at the brace that
    // closes it. The last text holds a whole entry, which must come back as comment text and not
    // as an entry.
    const QString texts[] = {
        QString(200, QLatin1Char('a')),
        QString(61, QLatin1Char('b')),
        QString(60, QLatin1Char('c')) + QStringLiteral("{{}}") + QString(80, QLatin1Char('d')),
        QStringLiteral("{") + QString(61, QLatin1Char('x')) + QStringLiteral("}"),
        QStringLiteral("first line\n  second line \n"),
        QStringLiteral("\n@article{x,\n  title = {T}\n}\n"),
    };
    for (const QString &t : texts) {
        TBibData bd(kNote, false);
        // NewFile starts an empty bibliography without a file name; the comment is then appended
        // to the public list directly, past the reader.
        bd.NewFile(QString());
        bd.Comments << t;
        TBibData again(kNote, false);
        ASSERT_TRUE(again.LoadFromBytes(bd.SaveToBytes()));
        EXPECT_EQ(again.Comments, QStringList{t}) << t.toStdString();
    }
}

TEST(BibWriter, Layout)
{
    TBibData bd(S("% header"), false);
    bd.NewFile(QString());
    ASSERT_TRUE(bd.LoadFromBytes("foreign\n@string{JAP = {J. Appl. Phys.}}\n@preamble{\"p\"}\n"));
    auto bi = std::make_unique<TBibItem>(etInProceedings, false);
    bi->SetKey(S("Key1"));
    // "  Title = {" takes 11 columns and the text up to "second" 67, which makes 78. With " line"
    // it would be 83, past the limit of 80, so the fold falls there. The field name is written
    // with its capital, as it was set.
    bi->SetField(S("Title"),
                 S("A rather long title that certainly needs to be folded onto a second line of the file"));
    bi->SetField(S("year"), S("#2001"));
    // A value of blanks alone produces no line in the output.
    bi->SetField(S("note"), S("   "));
    // The value has no blank to fold at, so it is written on one line however long it gets.
    bi->SetField(S("url"), S("http://example.org/") + QString(200, QLatin1Char('x')));
    // The first "#" marks the second as plain text, so the file gets {#1} and not a bare macro.
    bi->SetField(S("hash"), S("##1"));
    // AddItem takes over the entry and bi is empty afterwards, so the fields have to be set before
    // this call.
    bd.AddItem(std::move(bi));
    auto empty = std::make_unique<TBibItem>(etMisc, false);
    empty->SetKey(S("e"));
    // A field that was created but not filled is left out as well, which leaves just the head and
    // the closing brace.
    empty->InitField(S("note"));
    bd.AddItem(std::move(empty));
    bd.Comments << S("short") << QString(61, QLatin1Char('a')) + QString(75, QLatin1Char('b'));

    // The text fixes the order of the blocks and the single blank line after each. The last field
    // written has no comma, although fields left out stood among the others, so the writer has to
    // know which field is the last with a value.
    const QString expected =
        S("% header\n"
          "foreign\n"
          "\n"
          "@string{JAP = {J. Appl. Phys.}}\n"
          "\n"
          "@preamble{\"p\"}\n"
          "\n"
          "@inproceedings{Key1,\n"
          "  Title = {A rather long title that certainly needs to be folded onto a second\n"
          "    line of the file},\n"
          "  year = 2001,\n"
          "  url = {http://example.org/") +
        QString(200, QLatin1Char('x')) +
        S("},\n"
          "  hash = {#1}\n"
          "}\n"
          "\n"
          "@misc{e,\n"
          "}\n"
          "\n"
          "@comment{short}\n"
          "\n"
          "@comment{") +
        QString(61, QLatin1Char('a')) + QString(75, QLatin1Char('b')) + S("}\n\n");
    EXPECT_EQ(QString::fromUtf8(bd.SaveToBytes()), expected);
}

// The value is cut out of the saved text and its folds are undone, so the test shows both where a
// fold falls and that folding loses nothing. An empty expected text means that the value must stay
// on one line, as it does when its only blank comes after a word of 100 letters.
TEST(BibWriter, ValueFolding)
{
    // The limit is 80 minus what precedes the brace on the first line, 76 after.
    const struct
    {
        const char *name;
        QString value;
        const char *expected;
    } cases[] = {
        {"ab", QString(74, QLatin1Char('a')), ""}, // 74 <= 80 - 7 - 1 fits whole
        {"ab", QString(70, QLatin1Char('a')) + S(" bbbb"), "\n    bbbb"},
        {"ab", S("x ") + QString(100, QLatin1Char('y')), "\n    "},
        {"ab", QString(100, QLatin1Char('y')) + S(" z"), ""},
    };
    for (const auto &c : cases) {
        TBibData bd(S("%"), false);
        bd.NewFile(QString());
        auto bi = std::make_unique<TBibItem>(etArticle, false);
        bi->SetKey(S("k"));
        bi->SetField(S(c.name), c.value);
        bd.AddItem(std::move(bi));
        const QString out = QString::fromUtf8(bd.SaveToBytes());
        // The search text "  ab = {" is 8 characters long, hence at + 8 for the start of the
        // value. The value ends before "}" and a line end followed by the "}" of the entry, which
        // works because the field is the only one.
        const qsizetype at = out.indexOf(QStringLiteral("  ab = {"));
        ASSERT_GE(at, 0);
        const QString written = out.mid(at + 8, out.indexOf(QStringLiteral("}\n}"), at) - at - 8);
        // A fold replaces exactly one blank by a line end and four blanks. Turning it back must
        // give the original value; a blank dropped or doubled would show here.
        QString joined = written;
        joined.replace(QStringLiteral("\n    "), QStringLiteral(" "));
        EXPECT_EQ(joined, c.value);
        if (*c.expected)
            EXPECT_TRUE(written.contains(S(c.expected))) << written.toStdString();
        else
            EXPECT_FALSE(written.contains(QStringLiteral("\n")));
    }
}

TEST(BibEncoding, ReadAndWriteBack)
{
    // In Windows-1252, 80 is the euro sign, while 81 has no character of its own; it is read as
    // U+0081 so that it can be written back as the same byte.
    const struct
    {
        const char *name;
        QByteArray bytes;
        const char *title;
        TBibEncoding enc;
    } cases[] = {
        {"utf-8", QByteArray("@article{k,\n  title = {M\xC3\xBCller \xE2\x82\xAC}\n}\n"), "Müller €",
         TBibEncoding::Utf8},
        {"utf-8 with BOM", QByteArray("\xEF\xBB\xBF@article{k,\n  title = {\xC3\xA9}\n}\n"), "é",
         TBibEncoding::Utf8},
        {"windows-1252", QByteArray("@article{k,\n  title = {M\xFCller \x80\x81}\n}\n"), "Müller €\u0081",
         TBibEncoding::Windows1252},
    };
    for (const auto &c : cases) {
        TBibData bd(S("%"), false);
        ASSERT_TRUE(bd.LoadFromBytes(c.bytes));
        ASSERT_EQ(bd.ItemCount(), 1) << c.name;
        EXPECT_EQ(bd.GetItemField(0, S("title")), S(c.title)) << c.name;
        EXPECT_EQ(bd.Encoding(), c.enc) << c.name;
        QByteArray expected = c.bytes;
        // A UTF-8 mark is accepted on reading but not written again, so it is taken off before the
        // comparison. Files in UTF-16 and UTF-32 do keep theirs.
        if (expected.startsWith("\xEF\xBB\xBF"))
            expected.remove(0, 3);
        // The brace of "@article{" is at index 8, so a search from 10 finds the one that opens the
        // title. The slice runs to the first "}" and includes both braces, so the title's bytes
        // are compared in the file's own encoding.
        const QByteArray titleBytes =
            expected.mid(expected.indexOf('{', 10), expected.indexOf('}') - expected.indexOf('{', 10) + 1);
        EXPECT_TRUE(bd.SaveToBytes().contains(QByteArray("  title = ") + titleBytes)) << c.name;
        EXPECT_FALSE(bd.SaveToBytes().startsWith("\xEF\xBB\xBF"));
    }
}

TEST(BibEncoding, Windows1252FileGetsUtf8WhenNeeded)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("w.bib"));
    ASSERT_TRUE(writeFileBytes(path, QByteArray("@article{k,\n  title = {caf\xE9}\n}\n")));
    TBibData bd(S("%"), false);
    ASSERT_TRUE(bd.LoadFromFile(path));
    // The new note has a letter that Windows-1252 lacks. The save must then change the whole file
    // to UTF-8, not just the new field: the old letter, E9 on disk, becomes C3 A9, and Encoding()
    // reports the change.
    bd.SetItemField(0, S("note"), S("Dvořák"));
    ASSERT_TRUE(bd.SaveToFile());
    const QByteArray bytes = readFileBytes(path);
    EXPECT_TRUE(bytes.contains("caf\xC3\xA9"));
    EXPECT_TRUE(bytes.contains("Dvo\xC5\x99\xC3\xA1k"));
    EXPECT_EQ(bd.Encoding(), TBibEncoding::Utf8);
    TBibData again(S("%"), false);
    ASSERT_TRUE(again.LoadFromFile(path));
    EXPECT_EQ(again.GetItemField(0, S("note")), S("Dvořák"));
}

// The line end is taken from the input. Text without one, and a new file, get LF.
TEST(BibWriter, KeepsTheLineEnds)
{
    const struct
    {
        const char *name;
        QByteArray input;
        QByteArray eol;
    } cases[] = {
        {"LF", "@article{k,\n  title = {A}\n}\n", "\n"},
        {"CR LF", "@article{k,\r\n  title = {A}\r\n}\r\n", "\r\n"},
        {"CR", "@article{k,\r  title = {A}\r}\r", "\r"},
        {"none", "@article{k, title = {A}}", "\n"},
    };
    for (const auto &c : cases) {
        TBibData bd(kNote, false);
        ASSERT_TRUE(bd.LoadFromBytes(c.input));
        QByteArray written = bd.SaveToBytes();
        // For CR LF this counts the pairs and the LF bytes; an LF written without its CR would
        // make the second number larger.
        EXPECT_EQ(written.count(c.eol), written.count(c.eol.back())) << c.name; // no other line end
        EXPECT_TRUE(written.contains("  title = {A}" + c.eol + "}" + c.eol)) << c.name;
    }
    TBibData fresh(kNote, false);
    fresh.NewFile(QString());
    EXPECT_EQ(fresh.SaveToBytes(), kNote.toUtf8() + "\n\n");
}

// Setting an empty list must not create a comment where there was none. Where the comment already
// exists it stays with an empty list, as the JabRefLists test shows.
TEST(BibMeta, EmptyListsAddNoComment)
{
    TBibData bd(kNote, false);
    load(bd, "@article{k,\n}\n");
    bd.SetJabRefMeta(S("selector_author"), {});
    bd.SetJabRefMeta(S("selector_keywords"), {});
    EXPECT_TRUE(bd.Comments.isEmpty());
    EXPECT_FALSE(bd.SaveToBytes().contains("jabref-meta"));
    bd.SetJabRefMeta(S("selector_keywords"), {S("laser")});
    EXPECT_EQ(bd.Comments, QStringList{S("jabref-meta: selector_keywords:laser;")});
}

// Saving is a fixed point: what a save wrote reads back to the same data and
// is written again byte for byte, whatever the reader took in first.
TEST(BibRoundTrip, SaveIsAFixedPoint)
{
    // In the first case "  note = {", 60 letters and " see" take 74 columns, and " @misc{ds2020}"
    // would make 88. The fold therefore puts "@misc{" at the start of a line, where a careless
    // reader would see a new entry.
    const struct
    {
        QByteArray input;
        bool balanced; // false: the first save adds the braces a value lacks
    } cases[] = {
        {"@article{k,\n  note = {" + QByteArray(60, 'x') +
             " see @misc{ds2020} and @book{b} too},\n  year = 2020\n}\n",
         true},
        {"@article{a,\n  title = {open\n@article{b,\n  year = 1\n}\n", true},
        {"@comment{open {\n@article{b,\n}\n", false},
        {"@preamble{open {\n@article{b,\n}\n", false},
        {"@article(k, title = {x)}\n", true},
        {"@string{a = {x} # \n@article{b,\n}\n", true},
        {"@comment{a}b}\n@comment(c}d)\n", false},
        // Shapes the fuzz target found.
        {"@misc( ag{x}tb },\n  note = {use\n}\n", false},                        // "}" in the key
        {"@misc{k,\n  a = {x},\n  year =}0\n", true},                            // empty bare value last
        {"@misc{k,\n  t = {" + QByteArray(70, 'a') + " \x01\x01 b}\n}\n", true}, // control character at a cut
        {"@misc(k,\n  n = {v}\n}% x@misc(a, t = {T},\n  y = 2)\n", true}, // field name starting with "}"
        {"@misc{k,\n  n = {x\n@misc{d} y}\n}% c@misc(a, t = {T}, y = 2)\n@misc{z}\n",
         true}, // head inside a value
        {"@misc( k}x,\n  n = {v})\n", true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.input.toStdString());
        TBibData first(kNote, false);
        ASSERT_TRUE(first.LoadFromBytes(c.input));
        const QByteArray save1 = first.SaveToBytes();
        TBibData second(kNote, false);
        ASSERT_TRUE(second.LoadFromBytes(save1));
        const QByteArray save2 = second.SaveToBytes();
        // Where the first save has to add braces, the second reading differs from the first by
        // design, so the first two rounds are compared only for balanced input. The third round is
        // compared in both cases: once repaired, the text must not change again.
        if (c.balanced) {
            EXPECT_EQ(dump(second), dump(first));
            EXPECT_EQ(save2, save1);
        }
        TBibData third(kNote, false);
        ASSERT_TRUE(third.LoadFromBytes(save2));
        EXPECT_EQ(dump(third), dump(second));
        EXPECT_EQ(third.SaveToBytes(), save2) << save1.toStdString();
    }
}

TEST(BibSave, WritesAndReplaces)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("out.bib"));
    ASSERT_TRUE(writeFileBytes(path, "old contents\n"));
    TBibData bd(kNote, false);
    // The object has neither contents nor a name yet, so a save without an argument has nowhere to
    // go and must report failure.
    EXPECT_FALSE(bd.SaveToFile()); // nothing loaded, no name
    bd.NewFile(QString());
    bd.AddItem(std::make_unique<TBibItem>(etBook, false));
    // A successful save under a new name does three things: it replaces the file, makes that name
    // the current one and clears the modified state.
    ASSERT_TRUE(bd.SaveToFile(path)) << bd.LastError().toStdString();
    EXPECT_FALSE(bd.Modified());
    EXPECT_EQ(bd.BibFilename(), path);
    EXPECT_TRUE(readFileBytes(path).startsWith(kNote.toUtf8() + "\n\n@book{,\n}\n"));
}

TEST(BibSave, FailureKeepsState)
{
    QTemporaryDir dir;
    const QString good = dir.filePath(QStringLiteral("good.bib"));
    const QString blocker = dir.filePath(QStringLiteral("plainfile"));
    ASSERT_TRUE(writeFileBytes(good, "@article{k,\n}\n"));
    ASSERT_TRUE(writeFileBytes(blocker, "x"));
    TBibData bd(kNote, false);
    ASSERT_TRUE(bd.LoadFromFile(good));
    // The entry is changed first so that Modified() is true before the failure. Otherwise the
    // checks below couldn't tell whether the failed save had left the state alone.
    bd.SetItemField(0, S("title"), S("changed"));
    ASSERT_TRUE(bd.Modified());

    // The parent of the target is a file, so the save cannot succeed.
    EXPECT_FALSE(bd.SaveToFile(blocker + QStringLiteral("/out.bib")));
    EXPECT_TRUE(bd.Modified());
    EXPECT_FALSE(bd.LastError().isEmpty());
    // The new name may be taken over only after the write has succeeded, or the next plain save
    // would go to a place that can't be written.
    EXPECT_EQ(bd.BibFilename(), good);
    EXPECT_EQ(readFileBytes(good), QByteArray("@article{k,\n}\n"));
    EXPECT_EQ(readFileBytes(blocker), QByteArray("x"));
}

TEST(BibMacros, ReplaceString)
{
    TBibData bd(kNote, false);
    load(bd, "@string{JAP = {J. Appl. Phys.}}\n@string{hs = {#hash}}\n@string{b = 12}\n");
    // A leading "#" makes the value an expression whose parts are joined by " # ". Macro names
    // ignore case, and an unknown name stands for itself: "#jan # {~1}" gives "jan" and "~1",
    // together "jan~1". "##x" is plain text and loses one "#". A macro whose own text begins with
    // "#" gives that text unchanged.
    const struct
    {
        const char *in, *out;
    } cases[] = {
        {"#JAP", "J. Appl. Phys."},
        {"#jap", "J. Appl. Phys."},
        {"#XYZ", "XYZ"},
        {"plain", "plain"},
        {"##x", "#x"},
        {"#hs", "#hash"},
        {"#b", "12"},
        {"#JAP # \", 12\"", "J. Appl. Phys., 12"},
        {"#jan # {~1}", "jan~1"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(bd.ReplaceString(S(c.in)), S(c.out)) << c.in;
}

// Blanks at the edge of a macro's value count, since the value is meant to be joined to other
// text: "ACM" and " Symposium" give "ACM Symposium" without a blank of their own in the
// expression. Macros used inside other macros are resolved too, and an empty one adds nothing.
TEST(BibMacros, ValuesAsWrittenResolve)
{
    TBibData bd(kNote, false);
    load(bd, "@string{S = \" Symposium\"}\n@string{e = \"\"}\n@string{c = \"A\" # S}\n");
    EXPECT_EQ(bd.ReplaceString(S("#\"ACM\" # S")), S("ACM Symposium"));
    EXPECT_EQ(bd.ReplaceString(S("#S")), S(" Symposium"));
    EXPECT_EQ(bd.ReplaceString(S("#e # \"x\"")), S("x"));
    EXPECT_EQ(bd.ReplaceString(S("#c")), S("A Symposium"));
    // The quotes must still be there after a save. The value is kept as it was written, so its
    // leading blank and the empty value are not lost on the next reading.
    const QByteArray written = bd.SaveToBytes();
    EXPECT_TRUE(written.contains("@string{S = \" Symposium\"}")) << written.toStdString();
    EXPECT_TRUE(written.contains("@string{e = \"\"}")) << written.toStdString();
}

TEST(BibMacros, ProcessFields)
{
    // Macros of the file are resolved and whole-value quotes dropped; the TeX of every value
    // (braces, backslashes, accents, math, dashes) stays as written.
    TBibData bd(kNote, false);
    load(bd, "@string{JAP = {J. Appl. Phys.}}\n"
             "@article{k,\n  journal = JAP,\n  title = {{DNA} and \\emph{RNA}},\n  pages = {1---3},\n"
             "  file = {:C\\:/x{y}.pdf:PDF},\n  q = {\"quoted\"},\n  r = {\"quoted\" rest},\n  h = {#1},\n"
             "  author = {{\\\"U}ber, A. and Schr\\\"odinger, E.},\n  note = {{$O(n)$} time},\n"
             "  month = jan,\n  series = JAP # \" Series\",\n  year = 2001\n}\n");
    // This changes the stored fields in place, so they are read afterwards. A number loses its "#"
    // marker here, whereas a macro the file doesn't define keeps it and so remains a macro.
    bd.ProcessFields();
    const TBibItem *bi = bd.ReadItem(0);
    // Quotes go only when they enclose the entire value: q loses them, r keeps them because more
    // text follows. The value of h keeps its doubled "#", since a single one would turn the text
    // into a macro.
    const std::pair<const char *, const char *> expected[] = {
        {"journal", "J. Appl. Phys."},
        {"title", "{DNA} and \\emph{RNA}"},
        {"pages", "1---3"},
        {"file", ":C\\:/x{y}.pdf:PDF"},
        {"q", "quoted"},
        {"r", "\"quoted\" rest"},
        {"h", "##1"},
        {"author", "{\\\"U}ber, A. and Schr\\\"odinger, E."},
        {"note", "{$O(n)$} time"},
        {"month", "#jan"}, // defined nowhere in the file: stays a bare macro
        {"series", "J. Appl. Phys. Series"},
        {"year", "2001"},
    };
    for (const auto &[field, value] : expected)
        EXPECT_EQ(bi->GetField(QString::fromUtf8(field)), QString::fromUtf8(value)) << field;
}

TEST(BibMeta, JabRefLists)
{
    TBibData bd(kNote, false);
    load(bd, "@comment{jabref-meta: selector_keywords:quantum dots;laser;}\n"
             "@comment{jabref-meta: selector_author:John Smith;Ann Lee;}\n");
    // The list has an entry beforehand to show that reading replaces it and doesn't append to it.
    QStringList kw{S("old")};
    bd.GetJabRefMeta(S("selector_keywords"), kw, true);
    EXPECT_EQ(kw, (QStringList{S("quantum dots"), S("laser")}));
    QStringList au;
    // The list name is found whatever its case. The names of people stand first name first in the
    // comment and are turned round to "Last, First" for the caller.
    bd.GetJabRefMeta(S("SELECTOR_AUTHOR"), au, false);
    EXPECT_EQ(au, (QStringList{S("Smith, John"), S("Lee, Ann")}));
    // When the file has no such list the caller's own is left as it was, so defaults can be set
    // before the call.
    QStringList untouched{S("keep")};
    bd.GetJabRefMeta(S("selector_other"), untouched, true);
    EXPECT_EQ(untouched, QStringList{S("keep")});

    // In TeX style the names are written with "~" for the blank and with TeX accents. Reading them
    // back must undo both, so the caller gets the very list that was set.
    TBibData tex(kNote, true);
    tex.NewFile(QString());
    tex.SetJabRefMeta(S("selector_author"), {S("Smith, John"), S("Müller, Jörg")});
    EXPECT_EQ(tex.Comments, QStringList{S("jabref-meta: selector_author:John~Smith;J\\\"org~M\\\"uller;")});
    QStringList back;
    tex.GetJabRefMeta(S("selector_author"), back, true);
    EXPECT_EQ(back, (QStringList{S("Smith, John"), S("Müller, Jörg")}));
    tex.SetJabRefMeta(S("selector_author"), {});
    EXPECT_EQ(tex.Comments, QStringList{S("jabref-meta: selector_author:")});
}

TEST(BibMeta, AssignMetaData)
{
    TBibData src(kNote, false);
    load(src, "@string{a = {A}}\n@preamble{p}\n@comment{c}\n");
    TBibData dst(kNote, false);
    load(dst, "@string{b = {B}}\n@article{k,\n}\n");
    // Macros, preambles and comments are replaced, not merged: the macro b is gone afterwards. The
    // entries of the target stay as they are.
    dst.AssignMetaData(src);
    EXPECT_EQ(dump(dst), S("S a=A\nP p\nE article|k\nC c"));
}

// The key and values of a read entry share their memory. Each must still act
// as a string of its own: copies outlive the entry, and a change to one
// (in the entry or in a copy) leaves every other untouched.
TEST(BibReader, ReadValuesActAsOwnStrings)
{
    TBibData bd(kNote, false);
    load(bd, "@article{Key1,\n  author = {Ann Lee},\n  title = {A title},\n  year = 2001\n}\n"
             "@article{Key2,\n  title = {Other}\n}\n@misc{Müller,\n}\n@misc{low,\n}\n");
    // The lookup ignores case beyond ASCII as well, as the key with the umlaut shows.
    EXPECT_EQ(bd.FindKey(S("KEY1")), 0);
    EXPECT_EQ(bd.FindKey(S("key2")), 1);
    EXPECT_EQ(bd.FindKey(S("mÜLLER")), 2);
    EXPECT_EQ(bd.FindKey(S("LOW")), 3);
    TBibItem *bi = bd.ReadItem(0);
    const QString author = bi->GetField(S("author"));
    QString title = bi->GetField(S("title"));
    const QString key = bi->Key();
    // A value may lie in the middle of a larger block, so the character after it could belong to
    // its neighbour. Code that takes the pointer from utf16() relies on a zero there.
    for (const QString *v : std::initializer_list<const QString *>{&author, &title, &key})
        EXPECT_EQ(v->utf16()[v->size()], 0) << v->toStdString(); // terminated like any QString

    // One change is made in the entry and one in a copy. Writing through to the shared memory
    // would alter the copy of author or the entry's own title, and growing a value in place would
    // run into its neighbours, here the year.
    bi->SetField(S("author"), S("Someone Else"));
    title.append(S(" and more"));
    EXPECT_EQ(bi->GetField(S("title")), S("A title"));
    EXPECT_EQ(bi->GetField(S("year")), S("#2001"));
    EXPECT_EQ(author, S("Ann Lee"));

    // The copy is taken before Clear() and used after it, when the entry itself is gone. The
    // pointer bi must not be used from there on; the strings copied from it still may.
    QString last = bd.ReadItem(1)->GetField(S("title"));
    bd.Clear();
    EXPECT_EQ(author, S("Ann Lee"));
    EXPECT_EQ(title, S("A title and more"));
    EXPECT_EQ(key, S("Key1"));
    // The only holder left may grow in place.
    last.append(QString(300, QLatin1Char('x')));
    last.prepend(S(">"));
    // One character in front, the five of "Other" and the 300 appended; a string that took in its
    // former neighbours would be longer.
    EXPECT_EQ(last.size(), 1 + 5 + 300);
    EXPECT_TRUE(last.startsWith(S(">Other")));
}

} // namespace

// Damaged input (a brace never closed, a stray quote in a bare value, a value
// typed with unbalanced braces) is saved so that it reads back as saved: the
// first save adds the braces the value lacks, and later saves change nothing,
// so the value can no longer swallow the rest of the entry or grow each time.
TEST(BibWriter, UnbalancedValuesReadBackAsSaved)
{
    const struct
    {
        const char *name;
        const char *input;
        const char *field;
        // For the first case the value "Open {brace" lacks one brace. The save adds it at the end,
        // so it reads back as "Open {brace}" and the entry's own brace still closes the entry.
        const char *firstSave; // the value after one save and read; null: not checked
    } cases[] = {
        {"brace never closed", "@article{a,\n  title = {Open {brace\n", "title", "Open {brace}"},
        // The open quote takes in the lines up to the end of the file on reading;
        // saving must at least not make it worse each time.
        {"stray quote in bare value", "@article{a,\n  note = x # \"y,\n  year = 2001\n}\n", "note", nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TBibData first(kNote, false);
        load(first, c.input);
        TBibData second(kNote, false);
        ASSERT_TRUE(second.LoadFromBytes(first.SaveToBytes()));
        ASSERT_EQ(second.ItemCount(), 1);
        if (c.firstSave) {
            EXPECT_EQ(second.ReadItem(0)->GetField(S(c.field)), S(c.firstSave));
        }
        // The comparison starts with the second reading, because the first save is allowed to
        // change damaged text. From then on data and bytes must stay the same.
        TBibData third(kNote, false);
        ASSERT_TRUE(third.LoadFromBytes(second.SaveToBytes()));
        EXPECT_EQ(dump(third), dump(second));
        EXPECT_EQ(third.SaveToBytes(), second.SaveToBytes());
    }

    const struct
    {
        const char *typed;
        // A missing brace is added on the side where it is lacking: "a}b" gets one in front, "{x"
        // one at the end. An expression with an open quote or brace can't be written bare, so it
        // is saved as braced text and comes back without its "#". The last two are balanced and
        // stay expressions.
        const char *readBack;
    } typed[] = {
        {"a}b", "{a}b"},
        {"{x", "{x}"},
        {"#jan # \"x", "jan # \"x"},
        {"#a{b", "a{b}"},
        {"#jan # \"~1\"", "#jan # \"~1\""},
        {"#x{\\\"U}y", "#x{\\\"U}y"}, // a quote inside braces doesn't count
    };
    for (const auto &t : typed) {
        SCOPED_TRACE(t.typed);
        TBibData bd(kNote, false);
        bd.NewFile(QString());
        auto bi = std::make_unique<TBibItem>(etArticle, false);
        bi->SetKey(S("k"));
        bi->SetField(S("note"), S(t.typed));
        // The year follows the damaged note on purpose: if the note were written unbalanced, it
        // would take in this line, and the check on the year would fail. Set without "#", it is
        // text and reads back as "2001", not "#2001".
        bi->SetField(S("year"), S("2001"));
        bd.AddItem(std::move(bi));
        TBibData back(kNote, false);
        ASSERT_TRUE(back.LoadFromBytes(bd.SaveToBytes()));
        ASSERT_EQ(back.ItemCount(), 1);
        EXPECT_EQ(back.ReadItem(0)->GetField(S("note")), S(t.readBack));
        EXPECT_EQ(back.ReadItem(0)->GetField(S("year")), S("2001"));
    }
}
