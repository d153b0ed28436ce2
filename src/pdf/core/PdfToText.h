#pragma once

// The outside converter that gives the text of a PDF's first page (poppler's pdftotext), run
// without a shell while the event loop goes on, with a time limit and a way to stop it.

#include <QObject>
#include <QString>
#include <QStringList>

// How a converter run ended.
enum TPdfToTextStatus
{
    tsOk,       // the converter ended normally; Lines holds its text (maybe none)
    tsNotFound, // no converter program at that path
    tsNoStart,  // the program could not be started
    tsFailed,   // it crashed or ended with an error code
    tsTimedOut, // it was stopped at the time limit; Lines holds what it wrote so far
    tsCancelled // Cancel() stopped it
};

struct TPdfToTextResult
{
    TPdfToTextStatus Status = tsOk;
    QStringList Lines;  // the page's text, line by line
    QString ErrorText;  // what the converter wrote to standard error, trimmed
    QString SystemText; // why it could not be started, in the system's words
    int ExitCode = 0;
};

class TPdfToText : public QObject
{
    Q_OBJECT

public:
    explicit TPdfToText(QObject *parent = nullptr);

    // The converter's full path.
    QString Program;
    // The longest the converter may run.
    int TimeLimitMs = 15000;
    // After this long the converter counts as slow (slow() is sent once).
    int SlowAfterMs = 2000;
    // Output beyond this stops the converter; what came so far is used.
    qint64 MaxOutputBytes = 8 * 1024 * 1024;

    // The arguments for the first page of Pdf as UTF-16 on standard output.
    static QStringList Arguments(const QString &Pdf);

    // Runs the converter on the first page of Pdf, in Pdf's folder, and waits for it while the
    // event loop runs. One run at a time.
    TPdfToTextResult Run(const QString &Pdf);
    bool Running() const { return FRunning; }

public Q_SLOTS:
    // Stops a running converter; Run returns tsCancelled.
    void Cancel();

Q_SIGNALS:
    // The converter is still running after SlowAfterMs: the caller may offer Cancel.
    void slow();
    // The run ended (whatever the outcome).
    void finished();

private:
    bool FRunning = false;
    bool FCancel = false;
    class QEventLoop *FLoop = nullptr;
};
