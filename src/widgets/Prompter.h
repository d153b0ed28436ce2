#pragma once

#include <QPoint>
#include <QString>
#include <QStringList>

class QWidget;

// Every message window, the choice window and every file or folder chooser of the
// program is reached through this interface. The main window owns one; the real
// implementation shows Qt dialogs, tests install a scripted one that answers in order
// and records what was asked.
//
// File filters use the "Name|pattern|Name|pattern" form ("BibTex files|*.bib|all|*.*").
class TPrompter
{
public:
    virtual ~TPrompter() = default;

    // An error message with one OK button. An empty title gives the standard one.
    virtual void ShowError(const QString &Text, const QString &Title = QString()) = 0;
    // An information message with one OK button.
    virtual void ShowInfo(const QString &Text, const QString &Title = QString()) = 0;
    // A question with Yes and No, Yes preset. True for Yes.
    virtual bool Ask(const QString &Text, const QString &Title = QString()) = 0;
    // A question with Yes, No and Cancel, Yes preset; Esc and closing the window answer
    // Cancel, so a question about unsaved work never throws it away by accident.
    enum TAnswer
    {
        anYes,
        anNo,
        anCancel
    };
    virtual TAnswer AskYesNoCancel(const QString &Text, const QString &Title = QString()) = 0;
    // The choice window: one button per text, then "Cancel". The number of the button
    // pressed (0 based), or -1 for Cancel or when the window was closed otherwise.
    virtual int Select(const QString &Caption, const QString &Prompt, const QStringList &Buttons) = 0;

    // File and folder choosers; an empty result means the user cancelled.
    virtual QString OpenFileName(const QString &Title, const QString &Filter, const QString &StartDir) = 0;
    // Asks before replacing an existing file unless ConfirmOverwrite is false (the caller asks
    // its own question); DefaultExt (without ".") is added to a name without one.
    virtual QString SaveFileName(const QString &Title, const QString &Filter, const QString &DefaultExt,
                                 const QString &StartDir, bool ConfirmOverwrite = true) = 0;
    virtual QString FolderName(const QString &Title, const QString &StartDir) = 0;

    // Hands a file to the program the system associates with its type. False when that failed.
    virtual bool OpenDocument(const QString &Path) = 0;

    // Converts a "Name|pattern|..." filter into Qt's "Name (pattern);;..." form.
    static QString QtFilter(const QString &Filter);
};

// The prompter of the running program: Qt message boxes and choosers, on top and centred.
class TQtPrompter : public TPrompter
{
public:
    explicit TQtPrompter(QWidget *Parent = nullptr) : FParent(Parent) {}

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
    QWidget *FParent;
};
