#pragma once

#include <QStringList>
#include <QTextStream>

// lorvex-cli convert: a bibliography through a conversion template to HTML, RTF or CSV.
// `args` are the arguments after "convert". Returns the exit code (TCliExit).
int RunConvert(const QStringList &args, QTextStream &out, QTextStream &err);
