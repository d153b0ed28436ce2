/*
 * Builds one modal window that holds the same entry types twice, as radio buttons and as check
 * boxes, and shows one of the two groups per call. Both calls preset their controls from the
 * caller's variable, place the window and run it. The variable is written after OK alone, so a
 * cancelled window leaves it unchanged.
 */
#include "entrypages/EntryTypeDialog.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>

#include <QVBoxLayout>
#include <algorithm>

namespace {
constexpr int Rows = 7; // two columns of seven types
}

TEntryTypeDialog::TEntryTypeDialog(QWidget *parent) : TDialogBase(parent)
{
    setObjectName(QStringLiteral("EntryTypeDialog"));
    auto *layout = new QVBoxLayout(this);
    FSingle = new QGroupBox(this);
    FMulti = new QGroupBox(this);
    auto *gs = new QGridLayout(FSingle);
    auto *gm = new QGridLayout(FMulti);
    FGroup = new QButtonGroup(this);
    for (int i = 0; i < EntryTypeCount; ++i) {
        const auto t = TEntryType(i);
        FRadios[i] = new QRadioButton(EntryTypeDisplayName(t), FSingle);
        // The button id is the type's number, which Select casts straight back to TEntryType.
        FGroup->addButton(FRadios[i], i);
        // Fills column by column: type 9 goes to row 9 % 7 = 2, column 9 / 7 = 1.
        gs->addWidget(FRadios[i], i % Rows, i / Rows);
        FChecks[i] = new QCheckBox(EntryTypeDisplayName(t), FMulti);
        gm->addWidget(FChecks[i], i % Rows, i / Rows);
    }
    layout->addWidget(FSingle);
    layout->addWidget(FMulti);
    layout->addLayout(MakeOkCancelRow(btnOK, btnCancel));
}

bool TEntryTypeDialog::Select(const QPoint &Pos, bool AlignBottom, const QString &Prompt, TEntryType &Type)
{
    setWindowTitle(Prompt);
    FSingle->show();
    FMulti->hide();
    // A type outside the range falls back to the first button, which keeps the array index valid.
    QRadioButton *preset = FRadios[int(Type) >= 0 && int(Type) < EntryTypeCount ? int(Type) : 0];
    preset->setChecked(true);
    // The arrow keys move the choice from the preset type, Enter takes it.
    preset->setFocus();
    adjustSize();
    Place(Pos, AlignBottom);
    // checkedId is -1 when no button is checked; that counts as no choice.
    if (RunModal() != QDialog::Accepted || FGroup->checkedId() < 0)
        return false;
    Type = TEntryType(FGroup->checkedId());
    return true;
}

bool TEntryTypeDialog::SelectMult(const QPoint &Pos, bool AlignBottom, const QString &Prompt,
                                  TEntryTypes &Types)
{
    setWindowTitle(Prompt);
    FSingle->hide();
    FMulti->show();
    for (int i = 0; i < EntryTypeCount; ++i)
        FChecks[i]->setChecked(hasEntryType(Types, TEntryType(i)));
    Place(Pos, AlignBottom);
    if (RunModal() != QDialog::Accepted)
        return false;
    // Collected from zero, so types that were unticked drop out of the set.
    TEntryTypes out = 0;
    for (int i = 0; i < EntryTypeCount; ++i)
        if (FChecks[i]->isChecked())
            out |= entryTypeBit(TEntryType(i));
    Types = out;
    return true;
}
