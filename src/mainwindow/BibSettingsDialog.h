#pragma once

#include "mainwindow/UserOptions.h"

#include "widgets/DialogBase.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class TPrompter;

// The global settings dialog ("Global settings").
class TBibSettingsDialog : public TDialogBase
{
    Q_OBJECT

public:
    // Choosers run through Prompter; ProgPath is where the converter chooser starts
    // when no converter is set.
    TBibSettingsDialog(TPrompter *Prompter, const QString &ProgPath, QWidget *parent = nullptr);

    // Shows the dialog at Pos with the values of Options. True on OK, after the six
    // values were copied into Options; Cancel changes nothing.
    bool Execute(const QPoint &Pos, TUserOptions &Options);

    QLineEdit *edJournalFile;
    QLineEdit *edPdfRoot;
    QLineEdit *edPdfDownload;
    QLineEdit *edPdfLocal;
    QLineEdit *edPdfToText;
    QLineEdit *edOwner;
    QToolButton *btnJournalFile;
    QToolButton *btnPdfRoot;
    QToolButton *btnPdfDownload;
    QPushButton *btnSamePath;
    QToolButton *btnPdfLocal;
    QToolButton *btnPdfToText;
    QPushButton *btnOK;
    QPushButton *btnCancel;

    // Chooser handlers, public so that tests can drive them.
    void btnJournalFileClick();
    void btnPdfRootClick();
    void btnPdfDownloadClick();
    void btnSamePathClick();
    void btnPdfLocalClick();
    void btnPdfToTextClick();

protected:
    void Retranslate() override;

private:
    TPrompter *FPrompter;
    QString FProgPath;
    QString FUserDir;
    QLabel *FLabels[6];
};
