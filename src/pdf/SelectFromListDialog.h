#pragma once

#include "widgets/DialogBase.h"

#include <QStringList>

class QLabel;
class QListWidget;
class QPushButton;

// A list of lines to read, with a description above and one "OK" button: the report of a task
// that handled many files.
class TSelectFromListDialog : public TDialogBase
{
    Q_OBJECT

public:
    explicit TSelectFromListDialog(QWidget *parent = nullptr);

    QLabel *laDescription = nullptr;
    QListWidget *lbItems = nullptr;
    QPushButton *btnOk = nullptr;

    // Shows Lines under Description, centred on the screen, until "OK".
    void Execute(const QString &Title, const QString &Description, const QStringList &Lines);
    QStringList Lines() const;

protected:
    void Retranslate() override;
};
