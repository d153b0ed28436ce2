#pragma once

// Runs lorvex-cli in-process and keeps what it printed.

#include "cli/CliApp.h"

#include <QString>
#include <QStringList>
#include <QTextStream>

struct TRun
{
    int Code = -1;
    QString Out;
    QString Err;
};

inline TRun RunTool(const QStringList &args)
{
    TRun r;
    QTextStream out(&r.Out);
    QTextStream err(&r.Err);
    r.Code = RunCli(args, out, err);
    return r;
}
