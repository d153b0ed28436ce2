#pragma once

#include "widgets/DialogBase.h"

#include <QStringList>

#include <vector>

class QGridLayout;
class QLabel;
class QPushButton;

// The choice window: a word-wrapped prompt, one button per choice and "Cancel",
// three buttons to a row, the first button having the focus.
class TSelectDialog : public TDialogBase
{
    Q_OBJECT

public:
    explicit TSelectDialog(QWidget *parent = nullptr);

    // Shows buttons 0..N with Texts[0..N] (missing texts stay blank). The number of
    // the button pressed, or -1 for "Cancel" or when the window was closed otherwise.
    int Execute(const QString &Caption, const QString &Prompt, int N, const QStringList &Texts);

    // The buttons on show, the choices first and "Cancel" last.
    const std::vector<QPushButton *> &Buttons() const { return FButtons; }
    QString PromptText() const;

protected:
    void Retranslate() override;

private:
    void Fill(int N, const QStringList &Texts);

    QLabel *FPrompt;
    QGridLayout *FGrid;
    std::vector<QPushButton *> FButtons;
};
