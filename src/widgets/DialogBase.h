#pragma once

#include <QDialog>
#include <QPoint>

class QHBoxLayout;
class QPushButton;

// The base of the program's own dialogs: the modal loop as a seam that tests replace, texts
// set again after a change of language, an "OK"/"Cancel" row, and placement at a point on the
// screen.
class TDialogBase : public QDialog
{
    Q_OBJECT

public:
    explicit TDialogBase(QWidget *parent = nullptr);

protected:
    // Runs the dialog modally; tests override it to work the controls instead.
    virtual int RunModal() { return exec(); }
    // Sets the dialog's texts; called again after each change of language.
    virtual void Retranslate() {}
    void changeEvent(QEvent *event) override;

    // A row with "OK" (the default button, accepts) and "Cancel" (rejects) at its right end, for
    // the caller's layout; their texts follow the language.
    QHBoxLayout *MakeOkCancelRow(QPushButton *&Ok, QPushButton *&Cancel);
    // Puts the top-left corner at Pos (with AlignBottom the bottom edge), kept on the screen;
    // a negative coordinate centres the dialog.
    void Place(const QPoint &Pos, bool AlignBottom = false);

private:
    void RetranslateOkCancel();

    QPushButton *FOk = nullptr;
    QPushButton *FCancel = nullptr;
};
