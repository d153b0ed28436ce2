// Pictures of the two dialogs for a look at texts and layout: written only when
// LORVEX_SCREENSHOTS names a folder, skipped otherwise.

#include "lists/ConvertJournalsDialog.h"
#include "lists/JournalDialog.h"
#include "lists/core/JournalConvert.h"

#include "bibdata/JournalList.h"
#include "support/ScriptedPrompter.h"

#include <QDir>
#include <QPixmap>

#include <gtest/gtest.h>

namespace {

// Takes a picture in place of the modal loop and answers Cancel, so Execute returns without a
// user. The calls need "this->" because names from a base that depends on the template parameter
// are not found otherwise.
template <class Base> class TPictured : public Base
{
public:
    using Base::Base;
    QString File;

protected:
    int RunModal() override
    {
        this->show();
        this->grab().save(File);
        this->hide();
        return QDialog::Rejected;
    }
};

} // namespace

TEST(DialogLook, Screenshots)
{
    const QString dir = qEnvironmentVariable("LORVEX_SCREENSHOTS");
    if (dir.isEmpty())
        GTEST_SKIP() << "set LORVEX_SCREENSHOTS to a folder to get pictures";
    TJournalList journals;
    ASSERT_TRUE(journals.LoadFromFile(QStringLiteral(LORVEX_FIXTURES "/../../data/journals.csv")));
    TScriptedPrompter prompter;

    TPictured<TJournalDialog> journal(&prompter);
    // Must be set before Execute, because RunModal reads it.
    journal.File = QDir(dir).filePath(QStringLiteral("journal-dialog.png"));
    QString file = QStringLiteral("/home/user/Documents/journals.csv");
    journal.Execute(QPoint(-1, -1), file, journals);

    TPictured<TConvertJournalsDialog> convert(&prompter);
    convert.File = QDir(dir).filePath(QStringLiteral("convert-dialog.png"));
    // Empty new names leave the three candidates for review. The ratings 92, 90 and 60 fall on
    // both sides of the limit for a suggestion: in the convert tests 90 brings one and 84 does
    // not.
    TJournalCandidates c;
    c.push_back({QStringLiteral("Phys Rev Lett"), TJournalHits(0, 92, QString(), QStringLiteral("PRL_"))});
    c.push_back({QStringLiteral("J. Appl. Physics"), TJournalHits(1, 90, QString(), QStringLiteral("JAP_"))});
    c.push_back(
        {QStringLiteral("Proc. Workshop Optics"), TJournalHits(2, 60, QString(), QStringLiteral("OL__"))});
    convert.Execute(true, journals, c);
}
