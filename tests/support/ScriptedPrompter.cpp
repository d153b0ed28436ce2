/*
 * Stands in for real dialogs with a log and a queue. Each override first appends its call to
 * FCalls; those that ask something then take one value through Next and convert it to their return
 * type. One queue serves all kinds of question, so answers must be queued in the order in which
 * the code under test asks. Texts and Titles filter the log afterwards.
 */
#include "support/ScriptedPrompter.h"

// Hands out answers first in, first out. The value's type is not checked here; each caller
// converts it.
QVariant TScriptedPrompter::Next(const QVariant &Fallback)
{
    if (FAnswers.empty())
        return Fallback;
    QVariant v = FAnswers.front();
    FAnswers.pop_front();
    return v;
}

namespace {

using TCall = TScriptedPrompter::TCall;

// One part (text or title) of every recorded call of one kind, in order.
QStringList collect(const std::vector<TCall> &Calls, TScriptedPrompter::TKind Kind, QString TCall::*Part)
{
    QStringList out;
    for (const TCall &c : Calls)
        if (c.Kind == Kind)
            out << c.*Part;
    return out;
}

} // namespace

QStringList TScriptedPrompter::Texts(TKind Kind) const
{
    return collect(FCalls, Kind, &TCall::Text);
}

QStringList TScriptedPrompter::Titles(TKind Kind) const
{
    return collect(FCalls, Kind, &TCall::Title);
}

void TScriptedPrompter::ShowError(const QString &Text, const QString &Title)
{
    FCalls.push_back({pkError, Title, Text, {}});
}

void TScriptedPrompter::ShowInfo(const QString &Text, const QString &Title)
{
    FCalls.push_back({pkInfo, Title, Text, {}});
}

bool TScriptedPrompter::Ask(const QString &Text, const QString &Title)
{
    FCalls.push_back({pkAsk, Title, Text, {}});
    return Next(false).toBool();
}

TPrompter::TAnswer TScriptedPrompter::AskYesNoCancel(const QString &Text, const QString &Title)
{
    FCalls.push_back({pkAskCancel, Title, Text, {}});
    // Nothing queued is the cancelling answer, as for every other question.
    const QVariant v = Next(int(anCancel));
    // The bool test must come first: toInt would turn true into 1 and false into 0, which would
    // then be compared as TAnswer numbers.
    if (v.typeId() == QMetaType::Bool)
        return v.toBool() ? anYes : anNo;
    const int a = v.toInt();
    return (a == anYes || a == anNo) ? TAnswer(a) : anCancel;
}

int TScriptedPrompter::Select(const QString &Caption, const QString &Prompt, const QStringList &Buttons)
{
    FCalls.push_back({pkSelect, Caption, Prompt, Buttons});
    // Only an empty queue gives -1; a queued value that is no number converts to 0.
    return Next(-1).toInt();
}

QString TScriptedPrompter::OpenFileName(const QString &Title, const QString &Filter, const QString &StartDir)
{
    FCalls.push_back({pkOpenFile, Title, Filter, {StartDir}});
    return Next(QString()).toString();
}

QString TScriptedPrompter::SaveFileName(const QString &Title, const QString &Filter,
                                        const QString &DefaultExt, const QString &StartDir,
                                        bool ConfirmOverwrite)
{
    // Both entries are stored even when empty, so the overwrite mark, if present, is at index 2.
    QStringList extra{StartDir, DefaultExt};
    if (!ConfirmOverwrite)
        extra.append(QStringLiteral("no overwrite question"));
    FCalls.push_back({pkSaveFile, Title, Filter, extra});
    return Next(QString()).toString();
}

QString TScriptedPrompter::FolderName(const QString &Title, const QString &StartDir)
{
    FCalls.push_back({pkFolder, Title, QString(), {StartDir}});
    return Next(QString()).toString();
}

bool TScriptedPrompter::OpenDocument(const QString &Path)
{
    // Takes nothing from the queue, so no answer may be queued for it.
    FCalls.push_back({pkOpenDocument, QString(), Path, {}});
    return true;
}
