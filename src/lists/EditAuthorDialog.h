#pragma once

#include "widgets/DialogBase.h"

#include <QStringList>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class TPrompter;

// "Edit list of authors": the bibliography's author list ("Smith, John"), kept sorted, with
// boxes for last and first name. It edits a copy; only OK hands it back.
class TEditAuthorDialog : public TDialogBase
{
    Q_OBJECT

public:
    explicit TEditAuthorDialog(TPrompter *Prompter, QWidget *parent = nullptr);

    // On OK AuthorList becomes the dialog's list in its sorted order; true then.
    bool Execute(const QPoint &Pos, QStringList &AuthorList);
    void Prepare(const QPoint &Pos, const QStringList &AuthorList);

    // ---- the commands, also for tests
    // "Add author" and Enter in "First name:".
    void btAddAuthorClick();
    void btReplaceAuthorClick();
    void btRemoveAuthorClick();
    void btImportClick();
    void lbAuthorsClick(int Row);

    QStringList Items() const { return FItems; }
    int SelectedRow() const;

    // Where the import dialog starts.
    QString UserPath;

    QListWidget *lbAuthors = nullptr;
    QLabel *laLastName = nullptr;
    QLineEdit *edLastName = nullptr;
    QLabel *laFirstName = nullptr;
    QLineEdit *edFirstName = nullptr;
    QPushButton *btAddAuthor = nullptr;
    QPushButton *btReplaceAuthor = nullptr;
    QPushButton *btRemoveAuthor = nullptr;
    QPushButton *btImport = nullptr;
    QPushButton *btnOK = nullptr;
    QPushButton *btnCancel = nullptr;

protected:
    void Retranslate() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void ShowItems(int Row);
    QString EnteredName() const;

    TPrompter *FPrompter;
    QStringList FItems;
};
