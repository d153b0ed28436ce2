#pragma once

#include "widgets/DialogBase.h"

class QLabel;
class QProgressBar;
class QPushButton;

// A small window that stays open beside the main window while a long task runs: a status line
// ("File:"), a second line the task fills as it goes, a running bar or a bar of progress, and
// "Cancel" for a task that can stop. It does not block: the task goes on while it shows, and
// asks cancelRequested() when convenient.
class TStatusWindow : public TDialogBase
{
    Q_OBJECT

public:
    explicit TStatusWindow(QWidget *parent = nullptr);

    QLabel *laStatus = nullptr;
    QLabel *laInfo = nullptr;
    QProgressBar *pbProgress = nullptr;
    QPushButton *btnCancel = nullptr;

    // Shows the window centred on the screen with a running bar; CanCancel shows "Cancel".
    void Start(const QString &Title, const QString &Status, bool CanCancel);
    // The second line: what the task is working on now.
    void SetText(const QString &Text);
    void SetStatus(const QString &Status);
    // Done of Total; a Total of 0 or less shows a running bar.
    void SetProgress(qint64 Done, qint64 Total);
    // Hides the window.
    void Finish();
    // Whether "Cancel" was pressed (or the window closed) since Start.
    bool cancelRequested() const { return FCancelRequested; }
    // What "Cancel" does.
    void RequestCancel();
    // Escape or closing the window: a stop request where the task can stop, else nothing.
    void reject() override;

signals:
    void cancelClicked();

protected:
    void Retranslate() override;

private:
    bool FCancelRequested = false;
};
