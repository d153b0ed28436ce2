#include "bibdata/SafeSave.h"

#include <QSaveFile>

namespace lorvex {

bool SaveWhole(const QString &FileName, const QByteArray &Data, QString &Error)
{
    QSaveFile file(FileName);
    if (!file.open(QIODevice::WriteOnly)) {
        Error = file.errorString();
        return false;
    }
    if (file.write(Data) != Data.size()) {
        Error = file.errorString();
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) {
        Error = file.errorString();
        return false;
    }
    return true;
}

} // namespace lorvex
