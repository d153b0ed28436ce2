#pragma once

#include "widgets/DialogBase.h"

class QLabel;
class QListWidget;
class QPushButton;
class TBibData;

// The load-error window: stays on top and leaves the main window usable.
class TLoadErrorDialog : public TDialogBase
{
    Q_OBJECT

public:
    explicit TLoadErrorDialog(QWidget *parent = nullptr);

    // Fills the window from the last load of BibData and shows it.
    void ShowErrors(const TBibData &BibData);
    // The lines of the list for the load errors of BibData.
    static QStringList ErrorLines(const TBibData &BibData);

    QLabel *laFileName;
    QListWidget *lbErrors;
    QLabel *laStatus;
    QPushButton *btnClose;

protected:
    void Retranslate() override;

private:
    int FErrors = 0;
    int FEntries = 0;
};
