#pragma once

#include <QString>
#include <QStringList>

namespace lorvex {

// Where the program finds its shipped files (journal list, templates, Language.cfg,
// locale/, the manual). In the build tree they lie beside the program file; an
// installed program has them in ../share/lorvex/ beside its bin/ folder. Every
// look-up of a shipped file goes through here. Nothing is ever written there.

// The folders searched, each with a trailing "/": the program folder first, then the
// installed data folder.
QStringList DataDirs(const QString &ProgramDir);

// The shipped file `Name` (may hold sub-folders, "locale/de/LC_MESSAGES/lorvex.mo"):
// the first folder of DataDirs that holds it. When none does, the path where it
// belongs (the installed data folder when there is one, else the program folder), so a
// "File not found" message names a sensible place.
QString DataFile(const QString &ProgramDir, const QString &Name);

// The same for the running program (its own folder).
QString DataFile(const QString &Name);

} // namespace lorvex
