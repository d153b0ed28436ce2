/*
 * Keeps the conversion dialog's choices and carries them from the settings to a written file.
 * LoadFromIni fills only the folder and the histories; template and replacement files are read
 * later, by the Ensure, Reload and Choose methods, and Convert needs a loaded template. The top
 * name of a history decides what the reload methods read and where OutputPath points. Choose
 * methods load first and record the name only on success, while Pick methods record it at once and
 * leave the reading to a later call.
 */
#include "exchange/core/Converter.h"

#include "bibdata/SafeSave.h"
#include "util/DataDir.h"
#include "util/IniFile.h"

#include <QDir>
#include <QFileInfo>

void AddToHistory(THistoryList &History, const QString &Name)
{
    // An empty name on top would count as the current choice and leave the reload methods without
    // a file to read.
    if (!Name.isEmpty())
        History.Add(Name);
}

TConverter::TConverter()
    : TemplateHistory{THistoryList(HistoryMax), THistoryList(HistoryMax), THistoryList(HistoryMax)},
      ReplHistory{THistoryList(HistoryMax), THistoryList(HistoryMax), THistoryList(HistoryMax)},
      OutputHistory(HistoryMax)
{
}

QString TConverter::TemplateSection(TConvertFormat F)
{
    switch (F) {
    case cfHtml:
        return QStringLiteral("HtmlTemplates");
    case cfRtf:
        return QStringLiteral("RtfTemplates");
    case cfCsv:
        return QStringLiteral("CsvTemplates");
    }
    return QString();
}

QString TConverter::ReplacementSection(TConvertFormat F)
{
    switch (F) {
    case cfHtml:
        return QStringLiteral("HtmlReplacements");
    case cfRtf:
        return QStringLiteral("RtfReplacements");
    case cfCsv:
        // Spelled this way in every settings file written so far.
        return QStringLiteral("CsvReplacments");
    }
    return QString();
}

QString TConverter::DefaultTemplate(TConvertFormat F)
{
    switch (F) {
    case cfHtml:
        return QStringLiteral("templates/html-references.bct");
    case cfRtf:
        return QStringLiteral("templates/rtf-references.bct");
    case cfCsv:
        return QStringLiteral("templates/csv-table.bct");
    }
    return QString();
}

// Built from the format's extension, so a shipped list has to be named after it, unlike the
// templates, whose names are spelled out.
QString TConverter::DefaultReplacements(TConvertFormat F)
{
    return QStringLiteral("templates/%1-replacements.txt").arg(FormatExtension(F));
}

void TConverter::LoadFromIni(const TIniFile &Ini, const QString &UserDir, const QString &ProgramDir)
{
    Folder = Ini.ReadString(QStringLiteral("Convert"), QStringLiteral("Folder"), UserDir);
    auto orDefault = [&](THistoryList &h, const QString &shipped) {
        if (!h.IsEmpty() || ProgramDir.isEmpty())
            return;
        // Beside the program in the build tree, in share/lorvex/ when installed.
        const QString path =
            QDir::cleanPath(QDir(ProgramDir).absoluteFilePath(lorvex::DataFile(ProgramDir, shipped)));
        if (QFileInfo::exists(path))
            h.Add(QDir::toNativeSeparators(path));
    };
    // The cast needs the formats numbered from 0 without gaps, as the same number indexes the
    // arrays.
    for (int f = 0; f < ConvertFormatCount; ++f) {
        const auto F = TConvertFormat(f);
        TemplateHistory[size_t(f)].ReadFromIni(Ini, TemplateSection(F));
        ReplHistory[size_t(f)].ReadFromIni(Ini, ReplacementSection(F));
        orDefault(TemplateHistory[size_t(f)], DefaultTemplate(F));
        orDefault(ReplHistory[size_t(f)], DefaultReplacements(F));
    }
    OutputHistory.ReadFromIni(Ini, QStringLiteral("ConvertedFiles"));
}

void TConverter::SaveToIni(TIniFile &Ini) const
{
    Ini.WriteString(QStringLiteral("Convert"), QStringLiteral("Folder"), Folder);
    for (int f = 0; f < ConvertFormatCount; ++f) {
        TemplateHistory[size_t(f)].WriteToIni(Ini, TemplateSection(TConvertFormat(f)));
        ReplHistory[size_t(f)].WriteToIni(Ini, ReplacementSection(TConvertFormat(f)));
    }
    OutputHistory.WriteToIni(Ini, QStringLiteral("ConvertedFiles"));
}

bool TConverter::EnsureTemplate(TConvertFormat F)
{
    // The file is read only while Loaded is false, which is how PickTemplate forces a fresh read
    // here.
    return Template(F).Loaded || ReloadTemplate(F);
}

bool TConverter::ReloadTemplate(TConvertFormat F)
{
    return Template(F).Load(CurrentTemplate(F));
}

bool TConverter::ReloadReplacements(TConvertFormat F, QString *Error)
{
    QString error;
    LoadReplacements(CurrentReplacements(F), Template(F).ReplList, &error);
    if (Error)
        *Error = error;
    return error.isEmpty();
}

bool TConverter::ChooseTemplate(TConvertFormat F, const QString &FileName)
{
    if (!Template(F).Load(FileName))
        return false;
    AddToHistory(TemplateHistory[size_t(F)], FileName);
    return true;
}

void TConverter::PickTemplate(TConvertFormat F, const QString &FileName)
{
    AddToHistory(TemplateHistory[size_t(F)], FileName);
    // Cleared even when FileName is empty; the history then stays as it was and the former current
    // template is read again.
    Template(F).Loaded = false;
}

bool TConverter::ChooseReplacements(TConvertFormat F, const QString &FileName, QString *Error)
{
    if (!LoadReplacements(FileName, Template(F).ReplList, Error))
        return false;
    AddToHistory(ReplHistory[size_t(F)], FileName);
    return true;
}

// No flag marks the pairs in memory as outdated, so they stay those of the former list until
// ReloadReplacements is called.
void TConverter::PickReplacements(TConvertFormat F, const QString &FileName)
{
    AddToHistory(ReplHistory[size_t(F)], FileName);
}

void TConverter::RemoveReplacements(TConvertFormat F)
{
    AddToHistory(ReplHistory[size_t(F)], NoReplacements());
}

bool TConverter::SaveReplacementsAs(TConvertFormat F, const QString &FileName, QString *Error)
{
    if (!SaveReplacements(FileName, Template(F).ReplList, Error))
        return false;
    AddToHistory(ReplHistory[size_t(F)], FileName);
    return true;
}

QString TConverter::MakeOutputName(TConvertFormat F, const QString &BibFileName)
{
    // The "::" is needed because the member of the same name hides the free function.
    const QString name = ::MakeOutputName(BibFileName, CurrentTemplate(F), F);
    AddToHistory(OutputHistory, name);
    return name;
}

QString TConverter::OutputPath() const
{
    QString folder = Folder;
    // Either separator at the end is accepted, so none is doubled: "/tmp/out" and "/tmp/out/" both
    // give "/tmp/out/name". An empty folder gets no slash, which would turn the name into a path
    // from the root.
    if (!folder.isEmpty() && !folder.endsWith(QLatin1Char('/')) && !folder.endsWith(QDir::separator()))
        folder += QLatin1Char('/');
    return folder + CurrentOutput();
}

bool TConverter::Convert(TConvertFormat F, const TBibData &Bib, const TConvertOptions &Options, int &Count,
                         QString &Error)
{
    const QByteArray data = ConvertEntriesUtf8(Bib, Template(F), Options, Count);
    // An empty result counts as success and leaves Error alone, so callers must look at Count to
    // know whether a file was written.
    if (Count == 0)
        return true;
    return lorvex::SaveWhole(OutputPath(), data, Error);
}
