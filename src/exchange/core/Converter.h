#pragma once

#include "exchange/core/Convert.h"
#include "util/HistoryList.h"

#include <QString>

#include <array>

class TIniFile;

// Adds Name at the top of a history: an empty name is ignored, a name already there (ignoring
// case) moves up, the oldest falls off a full list.
void AddToHistory(THistoryList &History, const QString &Name);

// What the conversion dialog keeps between openings, without its window: one template and
// one replacement list per format, the seven histories, the destination folder. The first
// name of each history is the current choice.
class TConverter
{
public:
    static constexpr int HistoryMax = 50;
    // The name that stands for "no replacement file": the pairs in memory stay in use.
    static QString NoReplacements() { return QStringLiteral("<none>"); }

    TConverter();

    std::array<TTemplate, ConvertFormatCount> Templates;
    std::array<THistoryList, ConvertFormatCount> TemplateHistory;
    std::array<THistoryList, ConvertFormatCount> ReplHistory;
    THistoryList OutputHistory;
    QString Folder;

    TTemplate &Template(TConvertFormat F) { return Templates[size_t(F)]; }
    QString CurrentTemplate(TConvertFormat F) const { return First(TemplateHistory[size_t(F)]); }
    QString CurrentReplacements(TConvertFormat F) const { return First(ReplHistory[size_t(F)]); }
    QString CurrentOutput() const { return First(OutputHistory); }

    // Reads the folder (default: UserDir) and the histories. A template or replacement history
    // that is empty gets the file shipped for its format (beside the program in ProgramDir, or
    // in the installed data folder), when it is there.
    void LoadFromIni(const TIniFile &Ini, const QString &UserDir, const QString &ProgramDir);
    // Writes the folder and the histories, each history section erased first.
    void SaveToIni(TIniFile &Ini) const;

    // Loads the format's template from its current name unless it is loaded already. True when
    // it is loaded afterwards.
    bool EnsureTemplate(TConvertFormat F);
    // Reads the format's template from its current name again.
    bool ReloadTemplate(TConvertFormat F);
    // Reads the format's replacement list from its current name; a missing file (or "<none>")
    // keeps the pairs in memory. False with Error set only when an existing file cannot be read.
    bool ReloadReplacements(TConvertFormat F, QString *Error = nullptr);

    // A template file chosen by the user: loaded, and on success made current.
    bool ChooseTemplate(TConvertFormat F, const QString &FileName);
    // A name picked from the template history: made current, read again before the next use.
    void PickTemplate(TConvertFormat F, const QString &FileName);
    // A replacement file chosen by the user: loaded, and on success made current.
    bool ChooseReplacements(TConvertFormat F, const QString &FileName, QString *Error = nullptr);
    // A name picked from the replacement history: made current.
    void PickReplacements(TConvertFormat F, const QString &FileName);
    // "No replacements": "<none>" becomes current, the pairs in memory stay in use.
    void RemoveReplacements(TConvertFormat F);
    // The format's pairs saved under FileName, which becomes current.
    bool SaveReplacementsAs(TConvertFormat F, const QString &FileName, QString *Error = nullptr);

    // Proposes the output name for the bibliography file and the format's current template and
    // makes it the current output name.
    QString MakeOutputName(TConvertFormat F, const QString &BibFileName);
    // Folder + output name.
    QString OutputPath() const;

    // Converts with the format's template (which must be loaded) into OutputPath(). Count is the
    // number of entries written; with 0 no file is written. False with Error set when the file
    // could not be written (an existing file then stays as it was).
    bool Convert(TConvertFormat F, const TBibData &Bib, const TConvertOptions &Options, int &Count,
                 QString &Error);

    // Settings sections of the histories.
    static QString TemplateSection(TConvertFormat F);
    static QString ReplacementSection(TConvertFormat F);
    // File names of the shipped defaults, relative to the program folder.
    static QString DefaultTemplate(TConvertFormat F);
    static QString DefaultReplacements(TConvertFormat F);

private:
    static QString First(const THistoryList &H) { return H.IsEmpty() ? QString() : H.Items().first(); }
};
