/*
 * Runs the converter as a child process and waits for it in a local event loop, gathering both its
 * output streams. The loop ends when the process finishes or fails to start, at the time limit, on
 * Cancel, or when the run turns slow, after which it can be entered once more. The private members
 * link Cancel to the Run in progress. Only after the waiting is over is the outcome chosen and the
 * text split into lines.
 */
#include "pdf/core/PdfToText.h"

#include "pdf/core/PdfText.h"

#include <QEventLoop>
#include <QFileInfo>
#include <QProcess>
#include <QTimer>

using namespace Qt::StringLiterals;

TPdfToText::TPdfToText(QObject *parent) : QObject(parent) {}

QStringList TPdfToText::Arguments(const QString &Pdf)
{
    return {u"-f"_s, u"1"_s, u"-l"_s, u"1"_s, u"-enc"_s, u"UTF-16"_s, Pdf, u"-"_s};
}

TPdfToTextResult TPdfToText::Run(const QString &Pdf)
{
    TPdfToTextResult result;
    const QFileInfo program(Program);
    if (Program.isEmpty() || !program.isFile()) {
        result.Status = tsNotFound;
        return result;
    }
    // The event loop below can bring a second call in while the first waits; it is turned away.
    // Like a missing program, this sends no finished().
    if (FRunning) {
        result.Status = tsNoStart;
        return result;
    }

    QProcess process;
    process.setProgram(program.absoluteFilePath());
    // A full path never starts with "-", so no file name can be taken for an option.
    process.setArguments(Arguments(QFileInfo(Pdf).absoluteFilePath()));
    process.setWorkingDirectory(QFileInfo(Pdf).absolutePath());
    process.setStandardInputFile(QProcess::nullDevice());

    QByteArray output;
    QByteArray errors;
    bool tooLong = false;
    bool timedOut = false;
    // Declared after the process and used as the receiver of every connection, so it dies first
    // and no lambda runs while the process is being destroyed.
    QEventLoop loop;
    QTimer limit;
    limit.setSingleShot(true);
    QTimer slowTimer;
    slowTimer.setSingleShot(true);

    connect(&process, &QProcess::readyReadStandardOutput, &loop, [&] {
        const QByteArray more = process.readAllStandardOutput();
        if (tooLong)
            return; // read only to be dropped
        output += more;
        if (output.size() > MaxOutputBytes) {
            tooLong = true;
            output.truncate(MaxOutputBytes);
            process.kill();
        }
    });
    connect(&process, &QProcess::readyReadStandardError, &loop, [&] {
        // Enough of the converter's complaints to show; the rest is read and dropped.
        const QByteArray more = process.readAllStandardError();
        errors += more.left(qMax<qsizetype>(0, 16384 - errors.size()));
    });
    connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
    connect(&process, &QProcess::errorOccurred, &loop, [&](QProcess::ProcessError Error) {
        if (Error == QProcess::FailedToStart)
            loop.quit();
    });
    connect(&limit, &QTimer::timeout, &loop, [&] {
        timedOut = true;
        process.kill();
        loop.quit();
    });
    bool slowNow = false;
    connect(&slowTimer, &QTimer::timeout, &loop, [&] {
        slowNow = true;
        loop.quit();
    });

    FRunning = true;
    FCancel = false;
    FLoop = &loop;
    process.start(QIODevice::ReadOnly);
    // A start may fail at once, inside start(). The quit() from errorOccurred then came before
    // exec() and had no effect, so entering the loop would wait for nothing.
    if (process.state() != QProcess::NotRunning || process.error() != QProcess::FailedToStart) {
        limit.start(TimeLimitMs);
        slowTimer.start(SlowAfterMs);
        // A quick converter is waited for with the window painted but its input held back, so
        // nothing can change the entries meanwhile. A slow one gets the caller's window with
        // "Cancel" (which keeps the rest of the program still) and the whole event loop.
        loop.exec(QEventLoop::ExcludeUserInputEvents);
        if (slowNow && !FCancel && !timedOut && process.state() != QProcess::NotRunning) {
            emit slow();
            // A slot of slow() may have cancelled, or the process may have ended meanwhile; a new
            // exec() would then miss the signal it waits for.
            if (!FCancel && process.state() != QProcess::NotRunning)
                loop.exec();
        }
    }
    FLoop = nullptr;
    FRunning = false;
    limit.stop();
    slowTimer.stop();

    if (process.error() == QProcess::FailedToStart) {
        result.Status = tsNoStart;
        result.SystemText = process.errorString();
        emit finished();
        return result;
    }
    if (process.state() != QProcess::NotRunning) {
        process.kill();
        process.waitForFinished(2000);
    }
    if (!tooLong)
        output += process.readAllStandardOutput();
    errors += process.readAllStandardError().left(qMax<qsizetype>(0, 16384 - errors.size()));
    result.ErrorText = QString::fromLocal8Bit(errors).trimmed();
    result.ExitCode = process.exitCode();
    // The order counts: a killed process also reports an abnormal exit, so cancel and time limit
    // are asked first. Output cut at MaxOutputBytes is no failure and stays tsOk.
    if (FCancel)
        result.Status = tsCancelled;
    else if (timedOut)
        result.Status = tsTimedOut;
    else if (!tooLong && (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0))
        result.Status = tsFailed;
    if (result.Status == tsOk || result.Status == tsTimedOut)
        result.Lines = PdfTextLines(output);
    emit finished();
    return result;
}

// Only ends the wait; Run then kills the process if it still runs.
void TPdfToText::Cancel()
{
    if (!FRunning || !FLoop)
        return;
    FCancel = true;
    FLoop->quit();
}
