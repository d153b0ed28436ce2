#pragma once

#include <QStringList>
#include <QTextStream>

// lorvex-cli select: the entries of a file that match a filter, written as a new bibliography.
// `args` are the arguments after "select". Returns the exit code (TCliExit).
int CliSelect(const QStringList &args, QTextStream &out, QTextStream &err);
