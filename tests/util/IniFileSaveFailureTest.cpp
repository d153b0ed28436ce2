// The settings file on a disk that refuses the write: the failure is reported and
// the old file keeps every section.

#include "util/IniFile.h"

#include "support/FailingDisk.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

using namespace lorvex::test;

TEST(IniFileSave, FailedWriteIsReportedAndKeepsEverySection)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("lorvex.ini"));
    const QByteArray old = "[Config]\nJournals=/home/u/journals.csv\n[Search]\nLast=optics\n[BibFiles]\n"
                           "File1=/home/u/refs.bib\n";
    ASSERT_TRUE(writeFileBytes(path, old));
    {
        TFileSizeLimit limit(40); // smaller than the file: the write fails part way
        TIniFile ini(path);
        ini.WriteString(QStringLiteral("Config"), QStringLiteral("Owner"), QStringLiteral("me"));
        EXPECT_FALSE(ini.UpdateFile());
        EXPECT_TRUE(ini.LastError().contains(path)) << ini.LastError().toStdString();
        EXPECT_TRUE(ini.LastError().contains(QStringLiteral("File too large")))
            << ini.LastError().toStdString();
        EXPECT_TRUE(ini.Modified());
        EXPECT_EQ(readFileBytes(path), old);
        // The destructor tries again while the limit still holds: the file stays whole.
    }
    EXPECT_EQ(readFileBytes(path), old);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("lorvex.ini")});
}
