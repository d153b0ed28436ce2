#pragma once

#include "pdf/core/PdfFiles.h"

#include <QString>

#include <functional>

// What "Search and Download PDF" does for a shown article before anything is fetched: look for
// the PDF in the three folders, ask the user, and decide whether to download, copy or only
// refer to a file found.

// The questions and messages on the way; Ask is Yes/No with Yes preset.
struct TGetPdfHooks
{
    std::function<bool(const QString &Text)> Ask;
    std::function<void(const QString &Text)> Info;
    std::function<void(const QString &Text)> Error;
};

struct TGetPdfInput
{
    QString Reference; // the PDF box ("name:path:PDF"), may be empty
    QString Volume;    // the panel's volume and page, their leading letters and digits
    QString Page;
    QString FileName; // the article's file name from volume and page, with ".pdf"
    QString SubDir;   // the journal's folder below "Journals"
    TPdfFolders Folders;
};

struct TGetPdfPlan
{
    enum TAction
    {
        gaNone,     // nothing to do (declined, or an error was shown); the PDF box stays
        gaShowOnly, // the referenced file exists in the repository: only "View PDF"
        gaRefer,    // a file found (or kept): the PDF box takes Reference
        gaCopy,     // copy CopySource to DownloadName, then refer
        gaDownload  // download into DownloadName, then refer (declined or failed: empty the box)
    };
    TAction Action = gaNone;
    QString DownloadName;
    QString CopySource;
    QString Reference;
};

// The reference a file named FileName in the journal folder SubDir gets: the file name, ":",
// SubDir, a backslash and the file name with every backslash written twice, ":PDF".
QString DownloadReference(const QString &SubDir, const QString &FileName);

// The steps up to the download, with the user's answers through Hooks.
TGetPdfPlan PlanGetPdf(const TGetPdfInput &Input, const TGetPdfHooks &Hooks);
