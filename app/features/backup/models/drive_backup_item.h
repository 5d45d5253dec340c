#pragma once
// One backup file in the user's Drive, as the listing gives it.
#include <QtCore/QDateTime>
#include <QtCore/QJsonObject>
#include <QtCore/QString>

namespace tv {

struct DriveBackupItem {
    QString id;
    QString name;
    qint64 size = 0;
    QDateTime time;

    // now: the time of a file that states neither when it was changed nor made.
    static DriveBackupItem fromJson(const QJsonObject& file, const QDateTime& now);
    // "512 B", "1.5 KB", "1.0 MB".
    QString formattedSize() const;
};

} // namespace tv
