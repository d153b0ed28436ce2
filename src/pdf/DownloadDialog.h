#pragma once

#include "widgets/DialogBase.h"

class QLabel;
class QLineEdit;
class QPushButton;

// "Get PDF file": where a PDF comes from (a web address or a local file, read only, under the
// caller's prompt) and the file it is to be written to ("to file:"), which the user may edit.
class TDownloadDialog : public TDialogBase
{
    Q_OBJECT

public:
    explicit TDownloadDialog(QWidget *parent = nullptr);

    // Shows the dialog modally. On OK, Target takes the edited file name (trimmed) and the
    // result is true; an empty file name counts as Cancel.
    bool Execute(const QString &Prompt, const QString &Source, QString &Target);
    // Fills the dialog for one call without showing it (Execute's first step).
    void Prepare(const QString &Prompt, const QString &Source, const QString &Target);
    QString ResultTarget() const;

    QLabel *laUrl = nullptr;
    QLineEdit *edUrl = nullptr;
    QLabel *laFile = nullptr;
    QLineEdit *edFile = nullptr;
    QPushButton *btnOk = nullptr;
    QPushButton *btnCancel = nullptr;

protected:
    void Retranslate() override;
};
