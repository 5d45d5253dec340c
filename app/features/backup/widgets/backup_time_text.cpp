#include "backup_time_text.h"

#include <QtCore/QLocale>

namespace tv {

QString backupTimeText(const QDateTime& time)
{
    return QLocale().toString(time, QStringLiteral("hh:mm AP MMM dd, yyyy"));
}

} // namespace tv
