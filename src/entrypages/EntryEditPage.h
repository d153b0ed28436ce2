#pragma once

// The "Edit entry" page: the field list of the active entry (lvBibEntry), the field editor
// (meField) and the tool strip under it (pcFields). Field edits go into the entry at once
// (fieldModified tells the window); the entry type, the key and writing back are the window's,
// which the page asks for through its signals.

#include "entrypages/core/EntryEditor.h"

#include <QWidget>

#include <utility>
#include <vector>

class QComboBox;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QToolButton;
class QTreeWidget;
class TBibItem;
class TBibSession;
class TPrompter;

class TEntryEditPage : public QWidget
{
    Q_OBJECT

public:
    TEntryEditPage(TBibSession &Session, TPrompter &Prompter, QWidget *parent = nullptr);

    // ---- filling
    // The rows of the field list for the entry (none: names only), the key and type labels;
    // no field in the editor, the first row selected, the general tab shown.
    void ShowEntry(TBibItem *Item, const QStringList &FieldNames);
    // The rows again (after the field list changed); with Load the row with the caption Select
    // (or the first) is selected and loaded into the editor.
    void RebuildRows(const QStringList &FieldNames, const QString &Select, bool Load);
    // Field list, key label and editor emptied.
    void ClearEntry();
    void SetEntryTypeLabel(TEntryType Type);
    void SetKeyLabel(const QString &Key);
    QString KeyLabel() const;
    void SetAuthorItems(const QStringList &Names);
    void SetKeywordItems(const QStringList &Keywords);
    void SetJournalItems(const std::vector<std::pair<QString, int>> &Items);
    // The entry whose fields the rows show (null for none).
    TBibItem *ShownEntry() const { return FEntry; }

    // ---- the field editor
    void EditField(int Row);
    // Writes the editor into the entry; true when the entry changed.
    bool UpdateField();
    // A typed-into editor is offered for saving ("Save changes for field ...?"), then emptied.
    void CheckFieldSaved(const QPoint &Pos);
    bool Typed() const { return FEditor.Typed(); }
    const TFieldEditor &Editor() const { return FEditor; }
    const std::vector<TFieldRow> &Rows() const { return FRows; }
    int SelectedRow() const;
    void SelectRow(int Row);
    // Row of the caption (ignoring case), -1 when none.
    int FindRow(const QString &Caption) const;
    // Puts text into a row from outside (the keyword command of the field-list menu).
    void SetRow(int Row, const QString &Contents, int Position);

    // ---- commands
    void lvBibEntryClick(int Row);
    void lvBibEntryDblClick(int Row);
    void UpBtnClick();
    void DownBtnClick();
    void btUpdateFieldClick();
    void btnUndoClick();
    void btnInsertTextClick();
    void btAddAuthorCloseUp(int Item);
    void btRemAuthorClick();
    void btnRemAllClick();
    void cbKeywordsCloseUp(int Item);
    void btnRemKeywordClick();
    void cbJournalSelectCloseUp(int Item);
    void btSubmClick();
    void btAcceptClick();

    // ---- controls
    QLabel *laEntryType = nullptr;
    QPushButton *btnChangeEntryType = nullptr;
    QLabel *laKey = nullptr;
    QToolButton *btnNewKey = nullptr;
    QTreeWidget *lvBibEntry = nullptr;
    QToolButton *UpBtn = nullptr;
    QToolButton *DownBtn = nullptr;
    QLabel *laField = nullptr;
    QPlainTextEdit *meField = nullptr;
    QPushButton *btUpdateField = nullptr;
    QTabWidget *pcFields = nullptr;
    QWidget *tsAuthor = nullptr;
    QWidget *tsJournal = nullptr;
    QWidget *tsKeywords = nullptr;
    QWidget *tsOther = nullptr;
    QComboBox *cbAuthor = nullptr;
    QPushButton *btRemAuthor = nullptr;
    QPushButton *btnRemAll = nullptr;
    QComboBox *cbJournalSelect = nullptr;
    QPushButton *btSubm = nullptr;
    QPushButton *btAccept = nullptr;
    QComboBox *cbKeywords = nullptr;
    QPushButton *btnRemKeyword = nullptr;
    QPushButton *btnRemAll1 = nullptr;
    QPushButton *btnUndo = nullptr;
    QPushButton *btnInsertText = nullptr;
    QPushButton *btUpdateEditEntry = nullptr;
    QPushButton *btnCancelEditEntry = nullptr;
    QPushButton *btnFromPdf = nullptr; // "Get from PDF"
    QMenu *pmFields = nullptr;

signals:
    // A field was written into the entry (FieldMod).
    void fieldModified();
    // A journal was picked: its index in the journal list.
    void journalPicked(int JournalIndex);
    void changeEntryTypeClicked();
    void newKeyClicked();
    void updateEntryClicked();
    void cancelEditEntryClicked();
    // "Get from PDF": the entry completed from the first page of its PDF.
    void getFromPdfClicked();
    // "New field" / "Edit fields" and "Add / Remove keywords .." of the field-list menu.
    void editFieldsRequested();
    void addKeywordsRequested();

protected:
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void Retranslate();
    void ShowRows();
    void ShowRowText(int Row);
    // The editor shows the state's text (caret at the end) without counting as typed.
    void ShowEditorText();
    // A tool button changed the text: typed into, caret at the end, focus to the editor.
    void ChangeText(const QString &Text);
    void DropEntry();

    TBibSession &FSession;
    TPrompter &FPrompter;
    TBibItem *FEntry = nullptr;
    std::vector<TFieldRow> FRows;
    TFieldEditor FEditor;
    bool FSettingText = false;
    QAction *FNewField = nullptr;
    QAction *FEditFields = nullptr;
    QAction *FAddKeywords = nullptr;
    QAction *FCancelMenu = nullptr;
};
