// Export of marked entries: the data written in each mode, the safe write, the PDF copies and
// the report.

#include "exchange/core/BibExport.h"

#include "bibdata/BibData.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

using namespace lorvex::test;
using namespace Qt::StringLiterals;

void PrintTo(const QString &s, std::ostream *os);

namespace {

const QString Note = u"% This file was last modified with Lorvex (Version 1.0)"_s;

// An open bibliography: macros (one built from another, one unused), a preamble, a comment and
// a meta list; entries a..d, of which the tests mark some.
const QByteArray Source = "@string{prl = {Phys. Rev. Lett.}}\r\n"
                          "@string{aps = {American Physical Society}}\r\n"
                          "@string{apsx = aps # { Extra}}\r\n"
                          "@string{unused = {Nobody}}\r\n"
                          "@preamble{\\newcommand{\\x}{y}}\r\n"
                          "@comment{a plain comment}\r\n"
                          "@comment{jabref-meta: selector_keywords:optics;}\r\n"
                          "@article{a,\r\n  journal = prl,\r\n  year = 2001,\r\n}\r\n"
                          "@book{b,\r\n  publisher = apsx,\r\n}\r\n"
                          "@article{c,\r\n  title = {Third},\r\n  month = jan # {~1},\r\n}\r\n"
                          "@misc{d,\r\n  title = {Fourth},\r\n}\r\n";

struct TExportFixture : ::testing::Test
{
    QTemporaryDir Tmp;
    TBibData Bib{QString(), true};

    void SetUp() override { ASSERT_TRUE(Bib.LoadFromBytes(Source)); }

    void Mark(const QStringList &keys)
    {
        for (int i = 0; i < Bib.ItemCount(); ++i)
            Bib.ReadItem(i)->Selected = keys.contains(Bib.GetKey(i));
    }
    QString Path(const QString &name) const { return Tmp.path() + QLatin1Char('/') + name; }

    static TExportOptions Options(TExportMode mode, bool meta = true)
    {
        TExportOptions o;
        o.Mode = mode;
        o.IncludeMeta = meta;
        o.ProgramNote = Note;
        return o;
    }

    // The file read back.
    std::unique_ptr<TBibData> Read(const QString &path)
    {
        auto bib = std::make_unique<TBibData>(QString(), true);
        EXPECT_TRUE(bib->LoadFromFile(path));
        return bib;
    }
    static QStringList Keys(const TBibData &bib)
    {
        QStringList keys;
        for (int i = 0; i < bib.ItemCount(); ++i)
            keys.append(bib.GetKey(i));
        return keys;
    }
    static QStringList MacroNames(const TBibData &bib)
    {
        QStringList names;
        for (const TBibString &s : bib.BibStrings())
            names.append(s.Name);
        return names;
    }
};

} // namespace

TEST_F(TExportFixture, ReplaceWithNothingMarkedWritesNoteMacrosAndCommentsOnly)
{
    Mark({});
    const QString target = Path(u"out.bib"_s);
    const TExportResult r = ExportMarkedEntries(Bib, target, Options(emReplace));
    ASSERT_TRUE(r.Written) << r.Error.toStdString();
    EXPECT_EQ(r.Exported, 0u);
    EXPECT_EQ(ExportReport(r, target), u"0 entries exported to\r\n"_s + target);

    const QByteArray bytes = readFileBytes(target);
    EXPECT_EQ(bytes.left(bytes.indexOf('\n')).trimmed(), Note.toUtf8()); // the first line
    const auto out = Read(target);
    EXPECT_EQ(out->ItemCount(), 0);
    EXPECT_EQ(MacroNames(*out), (QStringList{u"prl"_s, u"aps"_s, u"apsx"_s, u"unused"_s}));
    EXPECT_EQ(out->Preambles(), Bib.Preambles());
    EXPECT_EQ(out->Comments, Bib.Comments);
}

TEST_F(TExportFixture, ReplaceOverwritesAnExistingFileAndKeepsKeysAndValues)
{
    Mark({u"a"_s, u"c"_s});
    const QString target = Path(u"out.bib"_s);
    ASSERT_TRUE(writeFileBytes(target, "@misc{old,\r\n}\r\n"));
    const TExportResult r = ExportMarkedEntries(Bib, target, Options(emReplace));
    ASSERT_TRUE(r.Written);
    EXPECT_EQ(r.Exported, 2u);
    const auto out = Read(target);
    EXPECT_EQ(Keys(*out), (QStringList{u"a"_s, u"c"_s}));
    EXPECT_EQ(out->GetItemField(0, u"journal"_s), u"#prl"_s);
    EXPECT_EQ(out->ReplaceString(out->GetItemField(0, u"journal"_s)), u"Phys. Rev. Lett."_s);
    // The open bibliography is untouched: marks and modified state stay.
    EXPECT_TRUE(Bib.ReadItem(0)->Selected);
    EXPECT_EQ(Bib.ItemCount(), 4);
}

TEST_F(TExportFixture, WithoutMetaInfosOnlyTheUsedMacrosGoAlong)
{
    Mark({u"b"_s, u"c"_s}); // b uses apsx, which is built from aps; c uses the month jan only
    const QString target = Path(u"out.bib"_s);
    const TExportResult r = ExportMarkedEntries(Bib, target, Options(emReplace, false));
    ASSERT_TRUE(r.Written);
    const auto out = Read(target);
    EXPECT_EQ(MacroNames(*out), (QStringList{u"aps"_s, u"apsx"_s})); // in the source's order
    EXPECT_EQ(out->FindBibString(u"apsx"_s)->Value.Contents(), u"#aps # { Extra}"_s);
    EXPECT_TRUE(out->Preambles().isEmpty());
    EXPECT_TRUE(out->Comments.isEmpty());
}

TEST_F(TExportFixture, MetaListsAreTheCurrentOnes)
{
    Mark({u"a"_s});
    TExportOptions o = Options(emReplace);
    const QStringList authors{u"Smith, John"_s};
    const QStringList keywords{u"optics"_s, u"lasers"_s};
    o.AuthorList = &authors;
    o.KeywordList = &keywords;
    const QString target = Path(u"out.bib"_s);
    ASSERT_TRUE(ExportMarkedEntries(Bib, target, o).Written);
    const auto out = Read(target);
    QStringList got;
    out->GetJabRefMeta(u"selector_keywords"_s, got, true);
    EXPECT_EQ(got, keywords);
    out->GetJabRefMeta(u"selector_author"_s, got, true);
    EXPECT_EQ(got, authors);
    EXPECT_TRUE(out->Comments.contains(u"a plain comment"_s));
}

TEST_F(TExportFixture, AppendKeepsTheFileAndAddsEntriesAfterItsOwnInFileOrder)
{
    const QString target = Path(u"old.bib"_s);
    ASSERT_TRUE(writeFileBytes(target, "@string{own = {Own}}\r\n@comment{own comment}\r\n"
                                       "@misc{c,\r\n  title = {Old c},\r\n}\r\n"
                                       "@misc{z,\r\n  title = own,\r\n}\r\n"));
    Mark({u"d"_s, u"c"_s}); // marked in the other order than the file's
    const TExportResult r = ExportMarkedEntries(Bib, target, Options(emAppend));
    ASSERT_TRUE(r.Written) << r.Error.toStdString();
    EXPECT_EQ(r.Exported, 2u);
    const auto out = Read(target);
    // Both entries with the key c are there, the old one first; no key was changed.
    EXPECT_EQ(Keys(*out), (QStringList{u"c"_s, u"z"_s, u"c"_s, u"d"_s}));
    EXPECT_EQ(out->GetItemField(0, u"title"_s), u"Old c"_s);
    EXPECT_EQ(out->GetItemField(2, u"title"_s), u"Third"_s);
    // Its own macro and comment stay; none of the open file's comments or unused macros come.
    EXPECT_EQ(MacroNames(*out), QStringList{u"own"_s});
    EXPECT_EQ(out->Comments, QStringList{u"own comment"_s});
    EXPECT_TRUE(out->Preambles().isEmpty());
    EXPECT_TRUE(readFileBytes(target).startsWith(Note.toUtf8()));
}

TEST_F(TExportFixture, AppendAddsMissingMacrosAndKeepsTheFilesOwnValues)
{
    const QString target = Path(u"old.bib"_s);
    // The file defines prl otherwise and aps the same way (written in another letter case).
    ASSERT_TRUE(writeFileBytes(target, "@string{PRL = {Physical Review Letters}}\r\n"
                                       "@string{APS = {American Physical Society}}\r\n"
                                       "@misc{x,\r\n}\r\n"));
    Mark({u"a"_s, u"b"_s});
    for (bool meta : {true, false}) {
        SCOPED_TRACE(meta ? "meta infos ticked" : "meta infos unticked");
        const QByteArray before = readFileBytes(target);
        const TExportResult r = ExportMarkedEntries(Bib, target, Options(emAppend, meta));
        ASSERT_TRUE(r.Written);
        EXPECT_EQ(r.MacrosAdded, QStringList{u"apsx"_s});
        EXPECT_EQ(r.MacroConflicts, QStringList{u"PRL"_s});
        const auto out = Read(target);
        EXPECT_EQ(MacroNames(*out), (QStringList{u"PRL"_s, u"APS"_s, u"apsx"_s}));
        EXPECT_EQ(out->FindBibString(u"apsx"_s)->Value.Contents(),
                  Bib.FindBibString(u"apsx"_s)->Value.Contents());
        EXPECT_EQ(out->ReplaceString(out->GetItemField(1, u"journal"_s)), u"Physical Review Letters"_s);
        EXPECT_EQ(ExportReport(r, target),
                  u"2 entries exported to\r\n"_s + target +
                      u"\r\nMacros the file defines with another value (its own value kept): PRL"_s);
        ASSERT_TRUE(writeFileBytes(target, before)); // the same start for the second round
    }
}

TEST_F(TExportFixture, UnreadableOrUnwritableTargetStaysAsItWas)
{
    Mark({u"a"_s});
    // A file the reader refuses (a NUL byte: it cannot be held without loss) is not rewritten.
    const QString binary = Path(u"binary.bib"_s);
    const QByteArray bytes("@misc{x,\r\n  title = {a\0b},\r\n}\r\n", 30);
    ASSERT_TRUE(writeFileBytes(binary, bytes));
    TExportResult r = ExportMarkedEntries(Bib, binary, Options(emAppend));
    EXPECT_FALSE(r.Written);
    EXPECT_TRUE(r.Error.contains(binary)) << r.Error.toStdString();
    EXPECT_EQ(readFileBytes(binary), bytes);

    // A folder cannot be read as a file in append mode, nor replaced.
    const QString folder = Path(u"folder.bib"_s);
    QDir().mkpath(folder);
    for (TExportMode mode : {emAppend, emReplace}) {
        r = ExportMarkedEntries(Bib, folder, Options(mode));
        EXPECT_FALSE(r.Written);
        EXPECT_FALSE(r.Error.isEmpty());
        EXPECT_TRUE(QFileInfo(folder).isDir());
    }

    // A file in a folder that does not exist cannot be written.
    r = ExportMarkedEntries(Bib, Path(u"none/out.bib"_s), Options(emReplace));
    EXPECT_FALSE(r.Written);
    EXPECT_TRUE(r.Error.contains(u"none"_s)) << r.Error.toStdString();
}

TEST_F(TExportFixture, PdfCountCountsOnlyCopiedDocuments)
{
    const QString root = Path(u"pdf"_s);
    const QString target = Path(u"copies"_s);
    QDir().mkpath(target);
    QDir().mkpath(root + u"/Journals/PRL"_s);
    ASSERT_TRUE(writeFileBytes(root + u"/Journals/PRL/0012-000123.pdf"_s, "%PDF-1.4 a"));
    QDir().mkpath(root + u"/Other/misc"_s);
    ASSERT_TRUE(writeFileBytes(root + u"/Other/misc/d.pdf"_s, "%PDF-1.4 d"));
    // a: document present; b: no file field; c: document missing; d: present but not marked.
    Bib.SetItemField(0, u"file"_s, u"0012-000123.pdf:PRL\\\\0012-000123.pdf:PDF"_s);
    Bib.SetItemField(2, u"file"_s, u"0012-000999.pdf:PRL\\\\0012-000999.pdf:PDF"_s);
    Bib.SetItemField(3, u"file"_s, u"d.pdf:misc\\d.pdf:PDF"_s);
    Mark({u"a"_s, u"b"_s, u"c"_s});
    const TPdfExportResult r = CopyMarkedPdfs(Bib, target, {root, QString(), QString()});
    EXPECT_FALSE(r.Error.Failed());
    EXPECT_EQ(r.Copied, 1u);
    EXPECT_EQ(readFileBytes(target + u"/PRL/0012-000123.pdf"_s), "%PDF-1.4 a");
    EXPECT_FALSE(QFileInfo::exists(target + u"/misc/d.pdf"_s));
    EXPECT_EQ(PdfExportReport(r.Copied, target), u"\r\n1 PDF files copied to\r\n"_s + target);
}

TEST(PdfExportStartFolder, LocalFolderElseTheExportFilesFolder)
{
    EXPECT_EQ(PdfExportStartFolder(u"/data/local"_s, u"/home/u/out/x.bib"_s), u"/data/local"_s);
    EXPECT_EQ(PdfExportStartFolder(QString(), u"/home/u/out/x.bib"_s), u"/home/u/out"_s);
}

TEST(MacroNames, NamesOfBareValuesAndConcatenations)
{
    EXPECT_EQ(TBibData::MacroNames(u"#prl"_s), QStringList{u"prl"_s});
    EXPECT_EQ(TBibData::MacroNames(u"#jan # {~1} # \"x\" # Feb # jan"_s), (QStringList{u"jan"_s, u"Feb"_s}));
    EXPECT_TRUE(TBibData::MacroNames(u"#2001"_s).isEmpty());
    EXPECT_TRUE(TBibData::MacroNames(u"Phys. Rev."_s).isEmpty()); // braced text
    EXPECT_TRUE(TBibData::MacroNames(u"##hash"_s).isEmpty());     // braced text beginning with "#"
}
