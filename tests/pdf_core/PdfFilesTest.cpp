// PDF folders, file references, the per-entry copy and the file copy with its time.

#include "pdf/core/PdfFiles.h"
#include "bibdata/BibItem.h"
#include "pdf/core/FileCopy.h"
#include "pdf/core/PluralText.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

using namespace lorvex::test;
using namespace Qt::StringLiterals;

// Failures show texts readably.
void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace {

// The three base folders below a temporary folder, and a way to put files into them.
struct TPdfTree
{
    // Deletes the folder with all its content when the tree goes out of scope, so the tests need
    // no cleanup of their own.
    QTemporaryDir Tmp;
    TPdfFolders Folders;

    // The download folder is given with a closing slash and the other two without, so the path
    // comparisons cover both spellings of a base folder.
    TPdfTree()
    {
        Folders = {Tmp.path() + u"/root"_s, Tmp.path() + u"/download/"_s, Tmp.path() + u"/local"_s};
        QDir().mkpath(Folders.Root);
        QDir().mkpath(Folders.Download);
        QDir().mkpath(Folders.Local);
    }

    // Makes the folders in between, writes the data and returns the full path. A failed write is
    // recorded but does not end the test, so the path comes back either way.
    QString Put(const QString &path, const QByteArray &data = "%PDF-1.4 test")
    {
        const QString full = Tmp.path() + QLatin1Char('/') + path;
        QDir().mkpath(QFileInfo(full).absolutePath());
        EXPECT_TRUE(writeFileBytes(full, data));
        return full;
    }
    // Builds a path without touching the disk, which suits expected values and files that must not
    // exist.
    QString Path(const QString &rel) const { return Tmp.path() + QLatin1Char('/') + rel; }
};

} // namespace

TEST(PluralText, NoneOneAndMany)
{
    // The texts for none and one are returned as they are; the third is a format whose %u takes
    // the count.
    const QString none = u"No files"_s, one = u"1 file"_s, many = u"%u files"_s;
    EXPECT_EQ(PluralText(none, one, many, 0), none);
    EXPECT_EQ(PluralText(none, one, many, 1), one);
    EXPECT_EQ(PluralText(none, one, many, 2), u"2 files"_s);
    // The count lies above 2147483647, the largest signed 32-bit value, so it would come out
    // negative if it were formatted as signed.
    EXPECT_EQ(PluralText(none, one, many, 4000000000u), u"4000000000 files"_s);
    // Without a none-text the format takes the 0.
    EXPECT_EQ(PluralText(QString(), one, many, 0), u"0 files"_s);
}

TEST(PdfFolder, KindFolderBelowTheBase)
{
    // A base with or without a closing slash gives exactly one slash before the kind folder, and
    // the result ends in a slash so that a relative path can be appended directly.
    EXPECT_EQ(PdfFolder(u"/data/pdf"_s, false), u"/data/pdf/Journals/"_s);
    EXPECT_EQ(PdfFolder(u"/data/pdf/"_s, true), u"/data/pdf/Other/"_s);
    // An unset folder must not become one at the top of the disk.
    EXPECT_EQ(PdfFolder(QString(), false), QString());
}

// A reference has three parts, name:path:type, and the middle one leads to the document. A
// relative path is tried below the kind folder of the repository, then of the download folder,
// then of the local folder. Where none has the file, the local path is the answer.
TEST(ResolvePdfPath, Table)
{
    TPdfTree t;
    t.Put(u"root/Journals/PRL/0012-000123.pdf"_s);
    t.Put(u"download/Journals/PRL/0012-000200.pdf"_s);
    t.Put(u"local/Journals/OL/0005-000001.pdf"_s);
    t.Put(u"root/Other/book/Manual.pdf"_s);
    // In both the repository and the download folder: the repository wins.
    t.Put(u"root/Journals/PRL/0012-000300.pdf"_s);
    t.Put(u"download/Journals/PRL/0012-000300.pdf"_s);

    struct TCase
    {
        const char *Name;
        QString Reference;
        TEntryType Type;
        QString Expected;
        // Also true for an empty reference, which resolves to an empty path and is thereby told
        // apart from a reference to another document type.
        bool IsPdf;
    };
    // Two backslashes in a literal stand for one in the text, four for two. Traced:
    // "x:OL/0005-000001.pdf:PDF" as an article becomes Journals/OL/0005-000001.pdf, which is
    // missing below root and download and found below local. The leading "x" shows that the first
    // part plays no role in the lookup.
    const TCase cases[] = {
        {"download form, two backslashes, in the repository", u"0012-000123.pdf:PRL\\\\0012-000123.pdf:PDF"_s,
         etArticle, t.Path(u"root/Journals/PRL/0012-000123.pdf"_s), true},
        {"attach form, one backslash, in the download folder", u"0012-000200.pdf:PRL\\0012-000200.pdf:PDF"_s,
         etArticle, t.Path(u"download/Journals/PRL/0012-000200.pdf"_s), true},
        {"slashes, in the local folder", u"x:OL/0005-000001.pdf:PDF"_s, etArticle,
         t.Path(u"local/Journals/OL/0005-000001.pdf"_s), true},
        {"nowhere: below the local folder though missing", u"x:PRL\\\\9999-000001.pdf:PDF"_s, etArticle,
         t.Path(u"local/Journals/PRL/9999-000001.pdf"_s), true},
        {"repository before download", u"x:PRL\\0012-000300.pdf:PDF"_s, etArticle,
         t.Path(u"root/Journals/PRL/0012-000300.pdf"_s), true},
        {"other kinds look in Other", u"Manual.pdf:book\\Manual.pdf:PDF"_s, etBook,
         t.Path(u"root/Other/book/Manual.pdf"_s), true},
        {"the kind folder follows the type", u"Manual.pdf:book\\Manual.pdf:PDF"_s, etArticle,
         t.Path(u"local/Journals/book/Manual.pdf"_s), true},
        {"type written in lower case", u"a.pdf:PRL\\0012-000123.pdf:pdf"_s, etArticle,
         t.Path(u"root/Journals/PRL/0012-000123.pdf"_s), true},
        {"absolute path", u"a.pdf:/srv/papers/a.pdf:PDF"_s, etArticle, u"/srv/papers/a.pdf"_s, true},
        {"absolute written with backslashes", u"a.pdf:\\\\srv\\\\a.pdf:PDF"_s, etMisc, u"/srv/a.pdf"_s, true},
        {"drive letter kept as it is", u"a.pdf:C:\\Papers\\a.pdf:PDF"_s, etArticle, u"C:/Papers/a.pdf"_s,
         true},
        {"no PDF reference: text unchanged", u"paper.doc:paper.doc:Word"_s, etArticle,
         u"paper.doc:paper.doc:Word"_s, false},
        {"no colon at all", u"paper.pdf"_s, etArticle, u"paper.pdf"_s, false},
        {"empty", QString(), etArticle, QString(), true},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Name);
        // Starts as the opposite of the expected value, so a call that leaves the flag untouched
        // fails the check below.
        bool isPdf = !c.IsPdf;
        EXPECT_EQ(ResolvePdfPath(c.Reference, c.Type, t.Folders, &isPdf), c.Expected);
        EXPECT_EQ(isPdf, c.IsPdf);
    }
}

// This overload takes the entry instead of its type: the entry supplies the kind folder and, when
// the reference is empty, the reference too.
TEST(ResolvePdfPath, EmptyReferenceTakesTheEntrysFileField)
{
    TPdfTree t;
    t.Put(u"root/Journals/PRL/0012-000123.pdf"_s);
    TBibItem entry(etArticle, false);
    entry.SetField(u"file"_s, u"0012-000123.pdf:PRL\\\\0012-000123.pdf:PDF"_s);
    EXPECT_EQ(ResolvePdfPath(QString(), entry, t.Folders), t.Path(u"root/Journals/PRL/0012-000123.pdf"_s));
    // A reference given wins over the field.
    EXPECT_EQ(ResolvePdfPath(u"a:/x/y.pdf:PDF"_s, entry, t.Folders), u"/x/y.pdf"_s);
    // With an unset repository the lookup goes on to the other folders, not to "/Journals".
    t.Folders.Root.clear();
    // The document still lies in the repository tree, but with Root empty it is not found there.
    // The download folder lacks it as well, so the result is the local path, although no such file
    // exists.
    EXPECT_EQ(ResolvePdfPath(QString(), entry, t.Folders), t.Path(u"local/Journals/PRL/0012-000123.pdf"_s));
}

TEST(CopyEntryPdf, RelativeKeepsSubFolderAbsoluteTakesTheName)
{
    TPdfTree t;
    t.Put(u"download/Journals/PRL/0012-000123.pdf"_s, "%PDF-1.4 article");
    const QString outside = t.Put(u"elsewhere/deep/report.pdf"_s, "%PDF-1.4 report");
    const QString target = t.Path(u"out"_s);
    // Only the target itself is made here. The PRL folder below it has to come from the copy.
    QDir().mkpath(target);
    ECopyError err;

    // The relative part PRL/0012-000123.pdf is repeated below the target, so the copy keeps its
    // journal folder.
    EXPECT_TRUE(CopyEntryPdf(etArticle, u"x:PRL\\\\0012-000123.pdf:PDF"_s, target, t.Folders, err));
    EXPECT_FALSE(err.Failed());
    EXPECT_EQ(readFileBytes(target + u"/PRL/0012-000123.pdf"_s), "%PDF-1.4 article");

    // An absolute reference has no part relative to a kind folder. Its folders elsewhere/deep are
    // dropped and the file lands directly in the target.
    EXPECT_TRUE(CopyEntryPdf(etArticle, u"report.pdf:"_s + outside + u":PDF"_s, target, t.Folders, err));
    EXPECT_EQ(readFileBytes(target + u"/report.pdf"_s), "%PDF-1.4 report");
}

// A false result without a failure in err means there was nothing to copy. Callers need both
// values to tell this from a copy that went wrong.
TEST(CopyEntryPdf, NothingCopiedWhenThereIsNothingToCopy)
{
    TPdfTree t;
    t.Put(u"root/Journals/PRL/0012-000123.pdf"_s);
    const QString target = t.Path(u"out"_s);
    QDir().mkpath(target);
    struct TCase
    {
        const char *Name;
        TEntryType Type;
        QString Reference;
        QString Target;
    };
    // In the last two cases the copy would be written to root/Journals/PRL/0012-000123.pdf, which
    // is the source itself. The book case finds nothing because its type leads to Other, while the
    // file lies in Journals.
    const TCase cases[] = {
        {"no reference", etArticle, QString(), target},
        {"no PDF reference", etArticle, u"a.doc:PRL\\a.doc:Word"_s, target},
        {"document missing", etArticle, u"x:PRL\\0012-999999.pdf:PDF"_s, target},
        {"absolute document missing", etArticle, u"x:/no/such/file.pdf:PDF"_s, target},
        {"wrong kind folder for the type", etBook, u"x:PRL\\0012-000123.pdf:PDF"_s, target},
        {"target is the kind folder holding it", etArticle, u"x:PRL\\0012-000123.pdf:PDF"_s,
         t.Folders.Root + u"/Journals"_s},
        {"target is that folder written with a delimiter", etArticle, u"x:PRL\\0012-000123.pdf:PDF"_s,
         t.Folders.Root + u"/Journals/"_s},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Name);
        // A new error object for each case, so that a failure in one cannot show up in the next.
        ECopyError err;
        EXPECT_FALSE(CopyEntryPdf(c.Type, c.Reference, c.Target, t.Folders, err));
        EXPECT_FALSE(err.Failed());
    }
    // Counts folders as well as files, so a PRL folder made before the document was found missing
    // would fail here.
    EXPECT_TRUE(QDir(target).isEmpty());
}

TEST(CopyEntryPdf, ReferenceCannotWriteOutsideTheChosenFolder)
{
    TPdfTree t;
    // A document the reference reaches by climbing out of the kind folder and back in: it
    // may be read, but its copy would land beside the chosen folder.
    t.Put(u"root/Journals/PRL/0012-000123.pdf"_s);
    // Lies three levels deep so that a climb by one level ends in a/b, still inside the temporary
    // folder, where the test can look for stray output.
    const QString target = t.Path(u"a/b/out"_s);
    QDir().mkpath(target);
    ECopyError err;
    // For reading, root/Journals/../Journals/PRL leads back to the existing document. For writing,
    // the same relative path would give a/b/out/../Journals/PRL, which is a/b/Journals/PRL and
    // outside the target.
    EXPECT_FALSE(
        CopyEntryPdf(etArticle, u"x:..\\Journals\\PRL\\0012-000123.pdf:PDF"_s, target, t.Folders, err));
    EXPECT_FALSE(err.Failed());
    EXPECT_FALSE(QFileInfo::exists(t.Path(u"a/b/Journals"_s)));
    // The same document named without the climb is copied.
    EXPECT_TRUE(CopyEntryPdf(etArticle, u"x:PRL\\0012-000123.pdf:PDF"_s, target, t.Folders, err));
}

TEST(CopyFileWithTime, CopiesContentTimeAndPermissions)
{
    TPdfTree t;
    QByteArray big(200000, 'x'); // more than three blocks
    // Distinct bytes at both ends make a cut or shifted copy differ from the source, which
    // otherwise consists of one repeated letter.
    big[0] = '%';
    big[199999] = 'e';
    const QString src = t.Put(u"src/a.pdf"_s, big);
    // A month back, so a copy that merely got the current time is clearly wrong. The milliseconds
    // give the time a fraction, which the comparison in whole seconds leaves out.
    const QDateTime when = QDateTime::currentDateTime().addDays(-30).addMSecs(-123);
    {
        // Qt sets a file time on an open file. The inner block closes it again before the copy
        // reads the source.
        QFile f(src);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(when, QFileDevice::FileModificationTime));
    }
    // Comes after the time is set, because a file without write permission could no longer be
    // opened for ReadWrite.
    QFile::setPermissions(src, QFileDevice::ReadOwner | QFileDevice::ReadGroup);

    const QString dst = t.Path(u"dst.pdf"_s);
    ECopyError err;
    ASSERT_TRUE(CopyFileWithTime(src, dst, err)) << err.Text().toStdString();
    EXPECT_EQ(readFileBytes(dst), big);
    EXPECT_EQ(QFileInfo(dst).lastModified().toSecsSinceEpoch(), when.toSecsSinceEpoch());
    // The mask leaves out Qt's three Owner bits, 0x1000 to 0x4000, and compares those for user,
    // group and others.
    EXPECT_EQ(QFile::permissions(dst) & 0x0FFF, QFile::permissions(src) & 0x0FFF);

    // The read-only copy is replaced by the next run.
    const QString src2 = t.Put(u"src/b.pdf"_s, "%PDF-1.5 new");
    ASSERT_TRUE(CopyFileWithTime(src2, dst, err)) << err.Text().toStdString();
    EXPECT_EQ(readFileBytes(dst), "%PDF-1.5 new");
}

TEST(CopyFileWithTime, FutureTimeBecomesNow)
{
    TPdfTree t;
    const QString src = t.Put(u"a.pdf"_s);
    {
        // Sets a time three days ahead, as a wrong clock might leave it.
        QFile f(src);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(
            f.setFileTime(QDateTime::currentDateTime().addDays(3), QFileDevice::FileModificationTime));
    }
    ECopyError err;
    ASSERT_TRUE(CopyFileWithTime(src, t.Path(u"b.pdf"_s), err));
    // Positive when the copy's time lies in the past. A time taken over unchanged would give about
    // -259200 seconds; the range from -5 to 60 leaves room for rounding and a slow run.
    const qint64 diff = QFileInfo(t.Path(u"b.pdf"_s)).lastModified().secsTo(QDateTime::currentDateTime());
    EXPECT_GE(diff, -5);
    EXPECT_LE(diff, 60);
}

TEST(CopyFileWithTime, NothingToDoForMissingSourceOrSameFile)
{
    TPdfTree t;
    const QString src = t.Put(u"dir/a.pdf"_s, "keep");
    ECopyError err;
    // A missing source is no error, and no empty target may be left behind.
    EXPECT_FALSE(CopyFileWithTime(t.Path(u"missing.pdf"_s), t.Path(u"b.pdf"_s), err));
    EXPECT_FALSE(err.Failed());
    EXPECT_FALSE(QFileInfo::exists(t.Path(u"b.pdf"_s)));
    // The same file under another spelling of its path.
    EXPECT_FALSE(CopyFileWithTime(src, t.Path(u"dir/../dir/a.pdf"_s), err));
    EXPECT_FALSE(err.Failed());
    // Opening the target for writing before noticing that it is the source would have emptied the
    // file.
    EXPECT_EQ(readFileBytes(src), "keep");
}

TEST(CopyFileWithTime, FailureNamesTheFileAndKeepsTheOldTarget)
{
    TPdfTree t;
    const QString src = t.Put(u"a.pdf"_s, "new");
    ECopyError err;
    // A target whose folder does not exist cannot be created.
    const QString noFolder = t.Path(u"none/b.pdf"_s);
    EXPECT_FALSE(CopyFileWithTime(src, noFolder, err));
    EXPECT_EQ(err.CopyError, ceCreate);
    // Message names the target that could not be made, while the cause stands apart in Reason, of
    // which only the presence is checked.
    EXPECT_EQ(err.Message, u"Error creating "_s + noFolder);
    EXPECT_FALSE(err.Reason.isEmpty());

    // A folder in the target's place stays as it was.
    const QString dirTarget = t.Path(u"taken"_s);
    QDir().mkpath(dirTarget);
    // Gives the folder some content, so that removing or replacing it to make way for the copy
    // would be noticed.
    t.Put(u"taken/inner.txt"_s, "old");
    EXPECT_FALSE(CopyFileWithTime(src, dirTarget, err));
    EXPECT_TRUE(err.Failed());
    EXPECT_EQ(readFileBytes(t.Path(u"taken/inner.txt"_s)), "old");
}
