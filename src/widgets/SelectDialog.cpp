/*
 * Shows a prompt above a grid of buttons and returns the number of the one pressed. Execute fills
 * in the texts, rebuilds the buttons through Fill and runs the dialog; each button ends it with
 * its own code, which Execute turns back into a number. The object can be executed repeatedly.
 */
#include "widgets/SelectDialog.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// done() codes: choice n returns n + FirstCode so that 0 (Rejected) stays "closed".
constexpr int FirstCode = 100;
constexpr int ButtonsPerRow = 3;
} // namespace

TSelectDialog::TSelectDialog(QWidget *parent) : TDialogBase(parent)
{
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    auto *layout = new QVBoxLayout(this);
    FPrompt = new QLabel(this);
    FPrompt->setWordWrap(true);
    FPrompt->setMinimumWidth(320);
    layout->addWidget(FPrompt);
    FGrid = new QGridLayout();
    layout->addLayout(FGrid);
}

QString TSelectDialog::PromptText() const
{
    return FPrompt->text();
}

// N is the highest choice number, so N = 2 makes three choices plus Cancel. Cancel is always last
// in FButtons, which Retranslate relies on.
void TSelectDialog::Fill(int N, const QStringList &Texts)
{
    // Deleting a button also takes it out of the grid.
    for (QPushButton *b : FButtons)
        delete b;
    FButtons.clear();
    const int count = N < 0 ? 0 : N + 1;
    for (int i = 0; i <= count; ++i) {
        const bool isCancel = i == count;
        // value() gives an empty text when Texts is shorter than N + 1.
        auto *b = new QPushButton(isCancel ? tr("Cancel") : Texts.value(i), this);
        b->setAutoDefault(false);
        const int code = isCancel ? int(QDialog::Rejected) : FirstCode + i;
        connect(b, &QPushButton::clicked, this, [this, code] { done(code); });
        // With three to a row, button 4 lands in row 1, column 1.
        FGrid->addWidget(b, i / ButtonsPerRow, i % ButtonsPerRow);
        FButtons.push_back(b);
    }
    // Without choices the front button is Cancel itself.
    if (!FButtons.empty()) {
        FButtons.front()->setDefault(true);
        FButtons.front()->setFocus();
    }
}

int TSelectDialog::Execute(const QString &Caption, const QString &Prompt, int N, const QStringList &Texts)
{
    setWindowTitle(Caption);
    // Messages use CR LF between lines; a label wants plain line feeds.
    FPrompt->setText(QString(Prompt).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    Fill(N, Texts);
    adjustSize();
    const int r = RunModal();
    // Code 102 gives 2; Rejected (0) lies below FirstCode and gives -1.
    if (r >= FirstCode && r - FirstCode <= N)
        return r - FirstCode;
    return -1;
}

void TSelectDialog::Retranslate()
{
    // The choice texts come from the caller and stay as they are.
    if (!FButtons.empty())
        FButtons.back()->setText(tr("Cancel"));
}
