#pragma once

#include "exchange/core/Converter.h"

#include "widgets/DialogBase.h"

#include <array>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QStackedWidget;
class QToolButton;
class TBibData;
class TIniFile;
class TPrompter;
class TWortListDialog;

// The conversion dialog: the entries of the open bibliography to HTML, RTF or CSV through the
// format's template and replacement list. Its state between openings (templates, pairs,
// histories, destination folder) is the TConverter; the dialog shows it and runs its steps.
class TConvertDialog : public TDialogBase
{
    Q_OBJECT

public:
    // Every message and chooser goes through Prompter, which must outlive the dialog.
    explicit TConvertDialog(TPrompter *Prompter, QWidget *parent = nullptr);
    ~TConvertDialog() override;

    TConverter Converter;
    // The word-pair editor of "Edit"; a test may replace it (the dialog deletes it).
    TWortListDialog *WortListDialog = nullptr;

    // Reads the destination folder (default UserDir) and the seven histories; an empty
    // template or replacement history starts with the file shipped in ProgramDir.
    void LoadFromIni(const TIniFile &Ini, const QString &UserDir, const QString &ProgramDir);
    // Writes them back, each history section erased first. Nothing before LoadFromIni, so a
    // start that never read them cannot wipe them.
    void SaveToIni(TIniFile &Ini) const;

    // Prepares the dialog for a format and a selection (SelectMode: -1 all, -2 the marked
    // entries, 0 or more that entry only) of the bibliography ABibRep, whose file is
    // ABibFileName in the folder APath, and shows it modally.
    void ConvertData(TConvertFormat AMode, int SelectMode, bool OnlyEntry, const QString &APath,
                     const TBibData *ABibRep, const QString &ABibFileName);
    // ConvertData's steps before the dialog is shown.
    void Prepare(TConvertFormat AMode, int SelectMode, bool OnlyEntry, const QString &APath,
                 const TBibData *ABibRep, const QString &ABibFileName);

    // ---- commands
    void btConvertClick();
    void btCopyClick();
    void btDestDFolderClick();
    void btCopNameClick();
    // The template and replacement buttons of the format on show.
    void btSelectTemplateClick();
    void btSelectReplacementsClick();
    void btRemoveReplacementsClick();
    void btEditReplacementsClick();
    // Names picked from the drop-down lists of the format on show and of the output name.
    void TemplatePicked(const QString &Name);
    void ReplacementsPicked(const QString &Name);
    void OutputPicked(const QString &Name);
    void rbAllClick();
    void rbSelectedClick();
    void cbYearClick();

    TConvertFormat Format() const { return FFormat; }
    int SelMode() const { return FSelMode; }
    const QString &Path() const { return FPath; }
    QString StatusText() const;

    // ---- controls. Each format has a page with its template and replacement choice.
    struct TFormatPage
    {
        QWidget *Page = nullptr;
        QLabel *laTemplate = nullptr;
        QComboBox *cbTemplates = nullptr;
        QToolButton *btTemplate = nullptr;
        QLabel *laReplacements = nullptr;
        QComboBox *cbReplacements = nullptr;
        QToolButton *btReplacements = nullptr;
        QPushButton *btRemove = nullptr;
        QPushButton *btEdit = nullptr;
    };
    std::array<TFormatPage, ConvertFormatCount> Pages;
    QStackedWidget *pcFormats = nullptr;
    QLabel *laDestFolder = nullptr;
    QLineEdit *edDestFolder = nullptr;
    QToolButton *btDestDFolder = nullptr;
    QLabel *laOutput = nullptr;
    QComboBox *cbOutput = nullptr;
    QToolButton *btCopName = nullptr;
    QGroupBox *gbConvert = nullptr;
    QRadioButton *rbAll = nullptr;
    QRadioButton *rbSelected = nullptr;
    QCheckBox *cbYear = nullptr;
    QSpinBox *seYear = nullptr;
    QCheckBox *cbOnlyEntries = nullptr;
    QWidget *pnlSingle = nullptr;
    QLabel *laSingle = nullptr;
    QLabel *laSingleEntry = nullptr;
    QLabel *laStatus = nullptr;
    QPushButton *btConvert = nullptr;
    QPushButton *btCopy = nullptr;
    QPushButton *btClose = nullptr;

protected:
    void Retranslate() override;

private:
    TFormatPage &Page() { return Pages[size_t(FFormat)]; }
    void BuildPage(TConvertFormat F);
    // The combo boxes after a change of the histories.
    void ShowHistories();
    void ShowTemplateState();
    // The destination folder and output name typed into the dialog, taken over.
    void TakeOverFields();
    void SetStatus(const QString &Text);
    void ShowError(const QString &Text);
    void MakeOutputName();

    TPrompter *FPrompter;
    const TBibData *FBibRep = nullptr;
    QString FBibFileName;
    QString FPath;
    TConvertFormat FFormat = cfHtml;
    int FSelMode = -1;
    bool FIniRead = false;
    bool FShowingHistories = false;
};
