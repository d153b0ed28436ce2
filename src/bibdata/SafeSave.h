#pragma once

#include <QByteArray>
#include <QString>

namespace lorvex {

// Replaces FileName with Data through QSaveFile: the old file stays whole until the new
// one is complete. On failure returns false with the system's reason in Error.
bool SaveWhole(const QString &FileName, const QByteArray &Data, QString &Error);

} // namespace lorvex
