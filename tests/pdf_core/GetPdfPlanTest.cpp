// The steps of "Search and Download PDF" before the download: where the PDF is looked for,
// what the user is asked, and what is to be done, for files in each of the three folders.

#include "pdf/core/GetPdfPlan.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <deque>

using namespace lorvex::test;
using namespace Qt::StringLiterals;

namespace {

// Runs PlanGetPdf over a table of cases, each on a freshly built folder tree, with scripted
// answers in place of the user. A row puts at most one file on disk, and the hooks log what is
// asked or shown. The returned plan and the log are then compared with the row. The answers have
// to be used up exactly, so a question too few fails just as one too many does. A second test
// covers a call without a volume.
struct TPlanCase
{
    const char *Name;
    // The file reference the entry has before the call. Its last three letters decide which
    // reference the plan must carry afterwards, see keepsOld.
    const char *Reference;
    const char *FileIn; // "root", "download", "local" or "" (no file anywhere)
    bool NoDownloadDir;
    // Taken from the front, one per question; {} stands for a case in which nothing may be asked.
    std::deque<bool> Answers;
    TGetPdfPlan::TAction Action;
    const char *DownloadIn; // folder of DownloadName ("download", "local") or "" for none
    QStringList Said;       // what was asked or shown, "?", "i" or "!" and the text's start
};

struct GetPdfPlanTest : ::testing::Test
{
    QTemporaryDir Tmp;
    TPdfFolders Folders;
    GetPdfPlanTest()
    {
        // These are only paths: the folders are created in the loop of FoldersAndAnswers, so
        // VolumeAndPageNeeded runs with none of them present.
        Folders = {Tmp.filePath(u"root"_s), Tmp.filePath(u"download"_s), Tmp.filePath(u"local"_s)};
    }
    QString Base(const QString &Which) const
    {
        // Any word other than "root" and "download" ends up as the local folder, "" included, so
        // callers test for "" first.
        return Which == u"root"_s ? Folders.Root : Which == u"download"_s ? Folders.Download : Folders.Local;
    }
    QString ArticleFile(const QString &Which) const
    {
        return Base(Which) + u"/Journals/PRL/0012-000123.pdf"_s;
    }
};

} // namespace

TEST_F(GetPdfPlanTest, FoldersAndAnswers)
{
    // Four backslashes in the source are two in the string, so the expected reference has a
    // doubled separator between PRL and the file name.
    const QString ref = u"0012-000123.pdf:PRL\\\\0012-000123.pdf:PDF"_s;
    // The same answer can lead to different actions. With the file in the local folder and a yes,
    // the plan is to copy it to the download folder; when there is no download folder, the same
    // yes means a new download into the local one.
    const TPlanCase cases[] = {
        {"nowhere", "", "", false, {}, TGetPdfPlan::gaDownload, "download", {}},
        {"nowhere, no download folder", "", "", true, {}, TGetPdfPlan::gaDownload, "local", {}},
        {"in the repository",
         "",
         "root",
         false,
         {},
         TGetPdfPlan::gaRefer,
         "",
         {u"i PDF file 0012-000123.pdf found in global"_s}},
        {"download folder, reload",
         "",
         "download",
         false,
         {true},
         TGetPdfPlan::gaDownload,
         "download",
         {u"? PDF file 0012-000123.pdf found in download folder"_s}},
        {"download folder, keep",
         "",
         "download",
         false,
         {false},
         TGetPdfPlan::gaRefer,
         "download",
         {u"? PDF file 0012-000123.pdf found in download folder"_s}},
        {"local folder, copy",
         "",
         "local",
         false,
         {true},
         TGetPdfPlan::gaCopy,
         "download",
         {u"? PDF file 0012-000123.pdf found in local folder"_s}},
        {"local folder, no copy",
         "",
         "local",
         false,
         {false},
         TGetPdfPlan::gaRefer,
         "",
         {u"? PDF file 0012-000123.pdf found in local folder"_s}},
        {"local folder only, reload",
         "",
         "local",
         true,
         {true},
         TGetPdfPlan::gaDownload,
         "local",
         {u"? PDF file 0012-000123.pdf found in local folder"_s}},
        {"reference in the repository",
         "x:PRL\\\\0012-000123.pdf:PDF",
         "root",
         false,
         {},
         TGetPdfPlan::gaShowOnly,
         "",
         {u"i PDf file PRL/0012-000123.pdf found in local repository!"_s}},
        {"reference, download",
         "x:PRL/0012-000123.pdf:PDF",
         "",
         false,
         {true},
         TGetPdfPlan::gaDownload,
         "download",
         {u"? Download PDF file to:\r\n"_s}},
        {"reference, reload declined",
         "x:PRL/0012-000123.pdf:pdf",
         "download",
         false,
         {false},
         TGetPdfPlan::gaNone,
         "",
         {u"? Reload existing PDF file:\r\n"_s}},
        {"other document, declined",
         "notes:PRL/notes.doc:Word",
         "",
         false,
         {false},
         TGetPdfPlan::gaNone,
         "",
         {u"? Change file reference to PDF and download?"_s}},
        {"other document, download",
         "notes:PRL/notes.doc:Word",
         "",
         false,
         {true},
         TGetPdfPlan::gaDownload,
         "download",
         {u"? Change file reference to PDF and download?"_s}},
    };
    for (const TPlanCase &c : cases) {
        SCOPED_TRACE(c.Name);
        // This removes the temporary folder itself as well, so nothing is left from the previous
        // row; the mkpath calls below build it again under the same path.
        QDir(Tmp.path()).removeRecursively();
        QDir().mkpath(Folders.Root);
        QDir().mkpath(Folders.Local);
        if (!c.NoDownloadDir)
            QDir().mkpath(Folders.Download);
        if (*c.FileIn) {
            const QString file = ArticleFile(QString::fromUtf8(c.FileIn));
            // Creates Journals/PRL and every folder above it. A row with NoDownloadDir must
            // therefore not have FileIn "download", or the folder would exist after all.
            QDir().mkpath(QFileInfo(file).absolutePath());
            ASSERT_TRUE(writeFileBytes(file, "%PDF-1.4"));
        }
        std::deque<bool> answers = c.Answers;
        QStringList said;
        TGetPdfHooks hooks;
        hooks.Ask = [&](const QString &Text) {
            said << u"? "_s + Text;
            // An unexpected question gets a no instead of reading the front of an empty deque; the
            // surplus then shows up in the size of said.
            const bool a = !answers.empty() && answers.front();
            if (!answers.empty())
                answers.pop_front();
            return a;
        };
        hooks.Info = [&](const QString &Text) { said << u"i "_s + Text; };
        hooks.Error = [&](const QString &Text) { said << u"! "_s + Text; };
        const TGetPdfPlan plan = PlanGetPdf(
            {QString::fromUtf8(c.Reference), u"12"_s, u"123"_s, u"0012-000123.pdf"_s, u"PRL"_s, Folders},
            hooks);
        EXPECT_EQ(plan.Action, c.Action);
        // DownloadName is not tied to a download: in "download folder, keep" the action is gaRefer
        // and the name is that of the file already there. Rows with "" expect an empty name.
        EXPECT_EQ(plan.DownloadName,
                  *c.DownloadIn ? ArticleFile(QString::fromUtf8(c.DownloadIn)) : QString());
        // Has to stop the test on a mismatch, because the loop below uses the index of said for
        // c.Said too.
        ASSERT_EQ(said.size(), c.Said.size()) << said.join(u" / "_s).toStdString();
        for (qsizetype i = 0; i < said.size(); ++i)
            EXPECT_TRUE(said[i].startsWith(c.Said[i])) << said[i].toStdString();
        EXPECT_TRUE(answers.empty());
        if (plan.Action == TGetPdfPlan::gaCopy) {
            EXPECT_EQ(plan.CopySource, ArticleFile(u"local"_s));
        }
        // A PDF reference that led to the download stays: it still finds the new file.
        const QString reference = QString::fromUtf8(c.Reference);
        // Looks only at the ending, in any letter case: "x:PRL/0012-000123.pdf:pdf" is kept, while
        // an empty reference or one ending in ":Word" is replaced by ref.
        const bool keepsOld = reference.endsWith(u"PDF"_s, Qt::CaseInsensitive);
        if (plan.Action == TGetPdfPlan::gaRefer || plan.Action == TGetPdfPlan::gaCopy ||
            plan.Action == TGetPdfPlan::gaDownload) {
            EXPECT_EQ(plan.Reference, keepsOld ? reference : ref);
        }
    }
}

TEST_F(GetPdfPlanTest, VolumeAndPageNeeded)
{
    QStringList errors;
    TGetPdfHooks hooks{[](const QString &) { return true; }, [](const QString &) {},
                       [&](const QString &Text) { errors << Text; }};
    // The page is given and only the volume is empty, so one missing part is enough to refuse. Ask
    // would say yes to everything, which rules out a declined question as the reason for gaNone.
    EXPECT_EQ(PlanGetPdf({QString(), QString(), u"123"_s, QString(), u"PRL"_s, Folders}, hooks).Action,
              TGetPdfPlan::gaNone);
    EXPECT_EQ(errors, QStringList{u"PDF download needs to specify volume and page!"_s});
}
