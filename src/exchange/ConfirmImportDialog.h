#pragma once

#include "widgets/DialogBase.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TBibItem;

// "Confirm import": an imported entry (left, editable) beside the entry of the open
// bibliography it resembles (right, read-only). The result is one of the four answers of
// TImportChoice: add (also Enter), replace, skip (also Escape) or cancel (also the window's
// close button).
class TConfirmImportDialog : public TDialogBase
{
    Q_OBJECT

public:
    explicit TConfirmImportDialog(QWidget *parent = nullptr);

    // Shows BrNew against BrOrg as data set Count of Total. For add and replace the edited
    // left-hand values are written into BrNew first.
    int Execute(int Total, int Count, TBibItem &BrNew, const TBibItem &BrOrg);

    // One side's fields: author, title, year, journal, volume, pages.
    struct TSide
    {
        QGroupBox *Group = nullptr;
        QLabel *laType = nullptr;
        QLineEdit *edAuthor = nullptr;
        QLineEdit *edTitle = nullptr;
        QLineEdit *edYear = nullptr;
        QLineEdit *edJournal = nullptr;
        QLineEdit *edVolume = nullptr;
        QLineEdit *edPages = nullptr;
        QLabel *laAuthor = nullptr, *laTitle = nullptr, *laYear = nullptr;
        QLabel *laJournal = nullptr, *laVolume = nullptr, *laPages = nullptr;
    };
    TSide Imported; // left
    TSide Original; // right
    QLabel *laHeading = nullptr;
    QLabel *laStatus = nullptr;
    QPushButton *btnCopyAuthor = nullptr;
    QPushButton *btnCopyTitle = nullptr;
    QPushButton *btnCopyJournal = nullptr;
    QPushButton *btnCopyNumbers = nullptr; // volume, pages and year
    QPushButton *bbtAdd = nullptr;
    QPushButton *bbtReplace = nullptr;
    QPushButton *bbtSkip = nullptr;
    QPushButton *bbtCancel = nullptr;

    // Closing by the window frame cancels the import.
    void reject() override;

protected:
    void Retranslate() override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    TSide MakeSide(bool Editable);
    void Fill(TSide &Side, const TBibItem &Item);
    void WriteBack(TBibItem &Item) const;

    int FOrgPosition = 0;
};
