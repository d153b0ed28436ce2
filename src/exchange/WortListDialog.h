#pragma once

#include "exchange/core/PairListEditor.h"

#include "widgets/DialogBase.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

// The word-pair editor: a replacement list as a table of two columns, two edit fields below
// it and the buttons that insert, replace, delete and move pairs. The editing itself is
// TPairListEditor's; the dialog shows it.
class TWortListDialog : public TDialogBase
{
    Q_OBJECT

public:
    explicit TWortListDialog(QWidget *parent = nullptr);

    // Shows AListe for editing under the caption Title with the column titles ALeft and
    // ARight; the first column takes LeftRatio per cent of the width when that is positive.
    // Words put into a row are converted by CvMode (TPairListEditor::TCvMode). Index names
    // the column a sorted list is keyed by; a replacement list keeps its order, so it has no
    // effect here. On OK AListe gets the edited pairs and the result is true; Cancel leaves
    // it untouched.
    bool Execute(const QString &Title, const QString &ALeft, const QString &ARight, int LeftRatio, int Index,
                 int CvMode, TReplList &AListe);

    // Execute's first step: fills the dialog without showing it.
    void Prepare(const QString &Title, const QString &ALeft, const QString &ARight, int LeftRatio, int CvMode,
                 const TReplList &AListe);

    // ---- the commands of the buttons and the table
    void btnInsertClick();
    void btnReplaceClick();
    void btnDeleteClick();
    void btnUpClick();
    void btnDownClick();
    void GridClick(int Row);

    const TPairListEditor &Editor() const { return FEditor; }
    int LineCount() const { return FEditor.LineCount(); }

    QTableWidget *Grid = nullptr;
    QLineEdit *Wort1Edit = nullptr;
    QLineEdit *Wort2Edit = nullptr;
    QPushButton *btnInsert = nullptr;
    QPushButton *btnReplace = nullptr;
    QPushButton *btnDelete = nullptr;
    QPushButton *btnUp = nullptr;
    QPushButton *btnDown = nullptr;
    QPushButton *btnOk = nullptr;
    QPushButton *btnCancel = nullptr;

protected:
    void Retranslate() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The table and the edit fields after a change of the pairs or the selection.
    void ShowPairs();
    void ShowSelection();
    void ApplyColumnWidths();

    TPairListEditor FEditor;
    int FLeftRatio = 0;
    bool FShowing = false; // set while the table is refilled: its signals are no clicks
};
