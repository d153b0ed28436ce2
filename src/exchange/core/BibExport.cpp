/*
 * Writes the selected entries of one bibliography into another BibTeX file, copies their PDF
 * documents and words the reports on both. ExportMarkedEntries lets BuildExportData assemble a
 * second TBibData in memory and then saves it, so Source itself is only read. Where the meta data
 * is not copied as a whole, the macros the entries need are put into the new data before the
 * entries. Counts, macro names and the error text travel in one TExportResult, from which
 * ExportReport makes its text. CopyMarkedPdfs is a separate pass over the same selection with its
 * own result.
 */
#include "exchange/core/BibExport.h"

#include "bibdata/BibData.h"
#include "pdf/core/PluralText.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace {

QString tr(const char *Text)
{
    return QCoreApplication::translate("TBibExport", Text);
}

// The macros of Source the marked entries use, also through other macros, in the order
// Source defines them (a macro must stand before the macros built from it).
std::vector<const TBibString *> usedMacros(const TBibData &Source)
{
    QStringList wanted;
    // Takes a name once, ignoring case, and only when Source defines it. So the look-up in the
    // walk further down cannot come back null, and that walk ends even when macros refer to each
    // other in a circle.
    auto want = [&](const QString &Contents) {
        for (const QString &name : TBibData::MacroNames(Contents)) {
            if (!wanted.contains(name, Qt::CaseInsensitive) && Source.FindBibString(name))
                wanted.append(name);
        }
    };
    for (int i = 0; i < Source.ItemCount(); ++i) {
        const TBibItem *item = Source.ReadItem(i);
        if (!item->Selected)
            continue;
        for (const TBibFieldEntry &f : item->Fields)
            want(f.Value.Contents());
    }
    // Names added while walking are walked too.
    for (qsizetype k = 0; k < wanted.size(); ++k)
        want(Source.FindBibString(wanted[k])->Value.Contents());

    // Going through Source's list instead of wanted gives the defining order: an entry using b,
    // which is built from a, makes wanted b, a, but the result a, b. The pointers lead into
    // Source, whose macros must not change while they are in use.
    std::vector<const TBibString *> used;
    for (const TBibString &s : Source.BibStrings()) {
        if (wanted.contains(s.Name, Qt::CaseInsensitive))
            used.push_back(&s);
    }
    return used;
}

void addUsedMacros(const TBibData &Source, TBibData &Data, TExportResult &Result)
{
    for (const TBibString *s : usedMacros(Source)) {
        const TBibString *own = Data.FindBibString(s->Name);
        // The contents are compared exactly, so a difference in capitals alone already counts as a
        // conflict.
        if (!own) {
            Data.SetBibString(s->Name, s->Value);
            Result.MacrosAdded.append(s->Name);
        } else if (own->Value.Contents() != s->Value.Contents()) {
            Result.MacroConflicts.append(own->Name);
        }
    }
}

} // namespace

std::unique_ptr<TBibData> BuildExportData(const TBibData &Source, const QString &Target,
                                          const TExportOptions &Options, TExportResult &Result)
{
    auto data = std::make_unique<TBibData>(Options.ProgramNote, Source.TexStyle());
    if (Options.Mode == emAppend) {
        if (!data->LoadFromFile(Target)) {
            Result.Error = data->LastError();
            return nullptr;
        }
        addUsedMacros(Source, *data, Result);
    } else {
        data->NewFile(Target);
        if (Options.IncludeMeta) {
            data->AssignMetaData(Source);
            if (Options.AuthorList)
                data->SetJabRefMeta(QStringLiteral("selector_author"), *Options.AuthorList);
            if (Options.KeywordList)
                data->SetJabRefMeta(QStringLiteral("selector_keywords"), *Options.KeywordList);
        } else {
            addUsedMacros(Source, *data, Result);
        }
    }
    for (int i = 0; i < Source.ItemCount(); ++i) {
        const TBibItem *item = Source.ReadItem(i);
        if (!item->Selected)
            continue;
        data->AddItem(TBibItem::CreateFrom(*item, -1));
        // Counted while building, before anything is saved: after a failed save Exported can be
        // above 0 while Written is false.
        ++Result.Exported;
    }
    return data;
}

TExportResult ExportMarkedEntries(const TBibData &Source, const QString &Target,
                                  const TExportOptions &Options)
{
    TExportResult result;
    const std::unique_ptr<TBibData> data = BuildExportData(Source, Target, Options, result);
    if (!data)
        return result;
    // No path is passed: the target was settled by LoadFromFile or NewFile in BuildExportData.
    result.Written = data->SaveToFile();
    if (!result.Written)
        result.Error = data->LastError();
    return result;
}

QString IncludeMetaHint()
{
    return tr("Ticked: a new or replaced file gets the macros, preambles, comments and author and "
              "keyword lists of this file.\nUnticked: only the macros the exported entries use.\n"
              "Appending always adds the macros the entries use that the file lacks.");
}

QString ExportReport(const TExportResult &Result, const QString &Target)
{
    QString text =
        FormatCount(tr("%u entries exported to"), Result.Exported) + QStringLiteral("\r\n") + Target;
    if (!Result.MacroConflicts.isEmpty())
        text +=
            QStringLiteral("\r\n") + tr("Macros the file defines with another value (its own value kept): %1")
                                         .arg(Result.MacroConflicts.join(QStringLiteral(", ")));
    return text;
}

TPdfExportResult CopyMarkedPdfs(const TBibData &Source, const QString &Folder, const TPdfFolders &Folders)
{
    TPdfExportResult result;
    for (int i = 0; i < Source.ItemCount(); ++i) {
        const TBibItem *item = Source.ReadItem(i);
        if (!item->Selected)
            continue;
        // False alone does not end the run: an entry may yield no copy without an error, and the
        // loop goes on. Only a failure recorded in result.Error stops it.
        if (CopyEntryPdf(item->EntryType, item->GetField(QStringLiteral("file")), Folder, Folders,
                         result.Error))
            ++result.Copied;
        if (result.Error.Failed())
            break;
    }
    return result;
}

QString PdfExportReport(unsigned Copied, const QString &Folder)
{
    return QStringLiteral("\r\n") + FormatCount(tr("%u PDF files copied to"), Copied) +
           QStringLiteral("\r\n") + Folder;
}

QString PdfExportStartFolder(const QString &PdfLocal, const QString &ExportFile)
{
    if (!PdfLocal.isEmpty())
        return PdfLocal;
    return QFileInfo(ExportFile).absolutePath();
}
