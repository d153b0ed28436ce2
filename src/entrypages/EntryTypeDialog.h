#pragma once

#include "bibdata/BibTypes.h"

#include "widgets/DialogBase.h"

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QPushButton;
class QRadioButton;

// The entry-type window: the 14 types by name, as a single choice (Select) or as check
// boxes (SelectMult).
class TEntryTypeDialog : public TDialogBase
{
    Q_OBJECT

public:
    explicit TEntryTypeDialog(QWidget *parent = nullptr);

    // Single choice; Type is preselected and receives the choice. True on OK.
    bool Select(const QPoint &Pos, bool AlignBottom, const QString &Prompt, TEntryType &Type);
    // Several types; Types is ticked beforehand and receives the ticked ones. True on OK.
    bool SelectMult(const QPoint &Pos, bool AlignBottom, const QString &Prompt, TEntryTypes &Types);

    QRadioButton *Radio(TEntryType t) const { return FRadios[t]; }
    QCheckBox *Check(TEntryType t) const { return FChecks[t]; }
    QPushButton *btnOK;
    QPushButton *btnCancel;

private:
    QGroupBox *FSingle;
    QGroupBox *FMulti;
    QButtonGroup *FGroup;
    QRadioButton *FRadios[EntryTypeCount];
    QCheckBox *FChecks[EntryTypeCount];
};
