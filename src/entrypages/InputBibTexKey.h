#pragma once

#include "util/EditMask.h"

#include "widgets/DialogBase.h"

#include <QDialog>
#include <QPoint>

class QLabel;
class QLineEdit;
class QPushButton;

// The small dialog in which the user edits (or, without Cancel, only sees) a
// citation key through an input mask.
class TInputBibTexKey : public TDialogBase
{
    Q_OBJECT

public:
    explicit TInputBibTexKey(QWidget *parent = nullptr);

    // Shows the dialog modally; on OK stores the field's text (fixed characters
    // and unfilled-place characters included) in AText and returns true.
    bool Execute(const QPoint &Pos, bool ShowCancel, const QString &AType, const QString &ADesc,
                 const QString &Mask, QString &AText);

    // Fills and places the dialog for one call without showing it (Execute's first step).
    void Prepare(const QPoint &Pos, bool ShowCancel, const QString &AType, const QString &ADesc,
                 const QString &Mask, const QString &AText);
    // The text Execute hands back on OK.
    QString ResultText() const;
    // Whether the key is edited through the mask (false: free text, for no mask
    // or a text the mask cannot hold without losing part of it).
    bool IsMasked() const { return FMasked; }

    QLabel *TypeLabel() const { return FType; }
    QLabel *DescLabel() const { return FDesc; }
    QLineEdit *KeyEdit() const { return FEdit; }
    QPushButton *OkButton() const { return FOk; }
    QPushButton *CancelButton() const { return FCancel; }

public Q_SLOTS:
    void reject() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void LoadText(const QString &AText);

    QLabel *FType = nullptr;
    QLabel *FDesc = nullptr;
    QLineEdit *FEdit = nullptr;
    QPushButton *FOk = nullptr;
    QPushButton *FCancel = nullptr;
    TEditMask FMask;
    bool FMasked = false;
};

// Creates the key dialog, runs Execute and releases it again.
bool InputBibTexKey(QWidget *parent, const QPoint &Pos, bool ShowCancel, const QString &AType,
                    const QString &ADesc, const QString &Mask, QString &AText);
