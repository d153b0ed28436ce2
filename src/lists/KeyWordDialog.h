#pragma once

#include "widgets/DialogBase.h"

#include <QStringList>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class TPrompter;

// The keyword dialog: chooses the keywords of one or several entries (AddKeywords) or edits the
// bibliography's keyword list (EditKeywordList). It edits a copy; only OK hands it back.
class TKeyWordDialog : public TDialogBase
{
    Q_OBJECT

public:
    explicit TKeyWordDialog(TPrompter *Prompter, QWidget *parent = nullptr);

    // The keywords (comma text) shown as a list, Choices offered in the input's drop-down list.
    // On OK Keywords becomes the list as comma text; true then.
    bool AddKeywords(const QPoint &Pos, const QString &Title, const QStringList &Choices, QString &Keywords);
    // Edits a copy of KeywordList; RepName (the open bibliography) is where an import starts.
    // On OK KeywordList becomes the list in its order; true then.
    bool EditKeywordList(const QPoint &Pos, const QString &Title, const QString &RepName,
                         QStringList &KeywordList);

    // Fill steps of the two calls without showing the dialog.
    void PrepareAddKeywords(const QPoint &Pos, const QString &Title, const QStringList &Choices,
                            const QString &Keywords);
    void PrepareEditList(const QPoint &Pos, const QString &Title, const QString &RepName,
                         const QStringList &KeywordList);

    // ---- the commands, also for tests
    // "Add keyword" and Enter in the input.
    void btAddKeywordClick();
    void btRemoveKeywordClick();
    void btImportClick();
    // A keyword chosen from the input's drop-down list.
    void cbNewKeywordSelect(int Item);
    // A click on a keyword of the list (list editing only).
    void lbKeywordsClick(int Row);

    // The list as it stands, and as comma text.
    QStringList Items() const { return FItems; }
    QString CommaText() const;
    // The input's text (drop-down or plain field, whichever shows).
    QString InputText() const;
    void SetInputText(const QString &Text);

    // Where the import dialog starts when no bibliography is named.
    QString UserPath;

    QLabel *laKeywords = nullptr;
    QListWidget *lbKeywords = nullptr;
    QLabel *laNewKeyword = nullptr;
    QComboBox *cbNewKeyword = nullptr; // with choices (AddKeywords)
    QLineEdit *edNewKeyword = nullptr; // plain (EditKeywordList)
    QPushButton *btAddKeyword = nullptr;
    QPushButton *btRemoveKeyword = nullptr;
    QPushButton *btImport = nullptr;
    QPushButton *btnOK = nullptr;
    QPushButton *btnCancel = nullptr;

protected:
    void Retranslate() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void ShowItems(int Row);
    QLineEdit *Input() const;

    TPrompter *FPrompter;
    bool FListMode = false;
    QString FRepName;
    QStringList FItems;
};
