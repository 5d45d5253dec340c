/*
 * Reads one entry of a Drive listing into a DriveBackupItem, with a fallback for a missing name,
 * size or time, and words the size for display.
 */
#include "drive_backup_item.h"

#include <cmath>

namespace tv {

namespace {
// Drive sends sizes as decimal text; anything but a whole number counts as unknown.
qint64 sizeOf(const QJsonValue& v)
{
    // A size given as a JSON number is accepted too if it is whole and not negative; 12.5 or -1
    // becomes 0.
    if (v.isDouble()) {
        const double d = v.toDouble();
        return d >= 0 && std::floor(d) == d ? qint64(d) : 0;
    }
    bool ok = false;
    const qint64 n = v.toString().toLongLong(&ok);
    return ok && n >= 0 ? n : 0;
}
} // namespace

DriveBackupItem DriveBackupItem::fromJson(const QJsonObject& file, const QDateTime& now)
{
    DriveBackupItem item;
    item.id = file.value(QStringLiteral("id")).toString();
    item.name = file.value(QStringLiteral("name")).toString();
    if (item.name.isEmpty())
        item.name = QStringLiteral("backup.json");
    item.size = sizeOf(file.value(QStringLiteral("size")));
    // The order is the preference: the creation time is used only when the time of the last change
    // is missing or cannot be read.
    for (const char* key : {"modifiedTime", "createdTime"}) {
        const QDateTime t = QDateTime::fromString(file.value(QLatin1String(key)).toString(), Qt::ISODateWithMs);
        if (t.isValid()) {
            item.time = t;
            break;
        }
    }
    if (!item.time.isValid())
        item.time = now;
    return item;
}

QString DriveBackupItem::formattedSize() const
{
    // 1536 gives "1.5 KB" and 1048576 gives "1.0 MB". One byte less than that is still in KB and
    // rounds to "1024.0 KB".
    if (size < 1024)
        return QString::number(size) + QStringLiteral(" B");
    if (size >= 1048576)
        return QString::number(double(size) / 1048576.0, 'f', 1) + QStringLiteral(" MB");
    return QString::number(double(size) / 1024.0, 'f', 1) + QStringLiteral(" KB");
}

} // namespace tv
