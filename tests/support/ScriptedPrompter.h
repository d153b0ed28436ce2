#pragma once

#include "widgets/Prompter.h"

#include <QVariant>

#include <deque>
#include <vector>

// A prompter for tests: answers come from a queue filled beforehand, and every call is
// recorded with its kind, title and text. When the queue is empty the answer is the
// cancelling one (No, -1, no file), so a forgotten answer can never block a test.
class TScriptedPrompter : public TPrompter
{
public:
    enum TKind
    {
        pkError,
        pkInfo,
        pkAsk,
        pkAskCancel,
        pkSelect,
        pkOpenFile,
        pkSaveFile,
        pkFolder,
        pkOpenDocument
    };

    struct TCall
    {
        TKind Kind;
        QString Title;
        QString Text;      // message, prompt, or for choosers the filter
        QStringList Extra; // choice buttons, or the start folder (and default extension, then
                           // "no overwrite question" when a save dialog was to ask none)
    };

    // Queue the next answers: bool for Ask, int for Select, QString for choosers; for
    // AskYesNoCancel a TAnswer (a bool stands for Yes or No).
    TScriptedPrompter &Answer(const QVariant &Value)
    {
        FAnswers.push_back(Value);
        return *this;
    }

    const std::vector<TCall> &Calls() const { return FCalls; }
    // Texts of all calls of one kind, in order.
    QStringList Texts(TKind Kind) const;
    // Titles of all calls of one kind, in order.
    QStringList Titles(TKind Kind) const;
    // Answers that were queued but never asked for.
    int PendingAnswers() const { return int(FAnswers.size()); }
    void Clear()
    {
        FCalls.clear();
        FAnswers.clear();
    }

    void ShowError(const QString &Text, const QString &Title = QString()) override;
    void ShowInfo(const QString &Text, const QString &Title = QString()) override;
    bool Ask(const QString &Text, const QString &Title = QString()) override;
    TAnswer AskYesNoCancel(const QString &Text, const QString &Title = QString()) override;
    int Select(const QString &Caption, const QString &Prompt, const QStringList &Buttons) override;
    QString OpenFileName(const QString &Title, const QString &Filter, const QString &StartDir) override;
    QString SaveFileName(const QString &Title, const QString &Filter, const QString &DefaultExt,
                         const QString &StartDir, bool ConfirmOverwrite = true) override;
    QString FolderName(const QString &Title, const QString &StartDir) override;
    bool OpenDocument(const QString &Path) override;

private:
    QVariant Next(const QVariant &Fallback);

    std::deque<QVariant> FAnswers;
    std::vector<TCall> FCalls;
};
