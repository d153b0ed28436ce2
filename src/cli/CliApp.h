#pragma once

#include <QStringList>
#include <QTextStream>

// Exit codes of lorvex-cli.
enum TCliExit : int
{
    ceOk = 0,
    ceFailure = 1,
    ceUsage = 2
};

// Runs one lorvex-cli call. `args` are the arguments after the program name;
// results go to `out`, errors and usage to `err`. Returns the exit code.
int RunCli(const QStringList &args, QTextStream &out, QTextStream &err);

// The header line the command-line tool writes at the top of a formatted file.
QString CliProgramNote();
