/*
 * Reads one device_sessions row into a typed value and words its last activity. fromRow() starts
 * from the struct's defaults and overwrites a field with a default only when the row holds
 * something usable, so sparse rows still give a complete device. level() then settles the
 * effective permission, and formatLastActive() works apart from the row, on a raw time value and a
 * given current time.
 */
#include "features/devices/models/device_session_row.h"
#include "l10n/translate.h"

#include <QtCore/QLocale>

namespace tv {

DeviceKind DeviceSessionRow::kindOf(const QString& deviceType)
{
    // Matching ignores case, and an unknown or empty type counts as mobile.
    const QString type = deviceType.toLower();
    if (type == QLatin1String("desktop"))
        return DeviceKind::desktop;
    if (type == QLatin1String("tablet"))
        return DeviceKind::tablet;
    return DeviceKind::mobile;
}

DeviceSessionRow DeviceSessionRow::fromRow(const QVariantMap& row)
{
    // Separates a missing key or a null from a real value, so that toBool() or toInt() on nothing
    // cannot replace a default with false or 0.
    auto present = [&row](const char* key) {
        const QVariant v = row.value(QLatin1String(key));
        return v.isValid() && !v.isNull();
    };
    DeviceSessionRow out;
    out.id = row.value(QStringLiteral("id")).toString();
    // A name of spaces only counts as none and leaves "Linked Device" in place.
    if (const QString name = row.value(QStringLiteral("device_name")).toString().trimmed(); !name.isEmpty())
        out.name = name;
    if (present("device_type"))
        out.kind = kindOf(row.value(QStringLiteral("device_type")).toString());
    out.fingerprint = row.value(QStringLiteral("device_fingerprint")).toString();
    out.role = row.value(QStringLiteral("role")).toString().toLower();
    if (present("permission_level")) {
        bool ok = false;
        // Text that is no number, such as "abc", leaves the default of 2. The range is not checked
        // here.
        const int level = row.value(QStringLiteral("permission_level")).toInt(&ok);
        if (ok)
            out.permissionLevel = level;
    }
    if (present("auto_sync"))
        out.autoSync = row.value(QStringLiteral("auto_sync")).toBool();
    if (present("is_active"))
        out.isActive = row.value(QStringLiteral("is_active")).toBool();
    out.lastActiveAt = row.value(QStringLiteral("last_active_at"));
    return out;
}

int DeviceSessionRow::level() const
{
    // The comparison is case-sensitive and relies on fromRow() having lower-cased the role.
    return role == QLatin1String("cashier") ? 5 : permissionLevel;
}

QString formatLastActive(const QVariant& value, const QDateTime& now)
{
    const QString recently = translate(QStringLiteral("Last Active: Recently"));
    if (!value.isValid() || value.isNull())
        return recently;
    // A text time is tried with milliseconds first and then as plain ISO; if neither reads, the
    // answer is the same as for no value.
    QDateTime at = value.metaType().id() == QMetaType::QDateTime ? value.toDateTime()
                                                                 : QDateTime::fromString(value.toString().trimmed(), Qt::ISODateWithMs);
    if (!at.isValid())
        at = QDateTime::fromString(value.toString().trimmed(), Qt::ISODate);
    if (!at.isValid())
        return recently;
    at = at.toLocalTime();
    // A year after 2050 is taken as the mark of a device that is paired but has not logged in, so
    // this check must come before the age is worked out.
    if (at.date().year() > 2050)
        return translate(QStringLiteral("Paired • Pending First Login"));
    // Positive when the activity lies in the past. 119 seconds give 1 minute and read "just now",
    // 120 give "Active 2m ago". A time up to 60 seconds ahead of this clock also counts as now;
    // one further ahead falls through to the full date.
    const qint64 seconds = at.secsTo(now);
    const qint64 minutes = seconds / 60; // cut toward zero
    if (seconds >= -60 && minutes < 2)
        return translate(QStringLiteral("Active just now"));
    if (minutes >= 2 && minutes <= 59)
        return translate(QStringLiteral("Active %1m ago")).arg(minutes);
    // Day and month names in the language the interface speaks.
    const QLocale c;
    const int hour = at.time().hour();
    // Hour 0 and hour 12 both show as 12, and 15 shows as 3.
    const int hour12 = hour % 12 == 0 ? 12 : hour % 12;
    // The year loses its first two digits, 2026 becoming "26", and the minute is padded, 7
    // becoming "07".
    return translate(QStringLiteral("Last Active %1, %2 %3 %4 • %5:%6 %7"))
        .arg(c.dayName(at.date().dayOfWeek(), QLocale::ShortFormat))
        .arg(at.date().day())
        .arg(c.monthName(at.date().month(), QLocale::ShortFormat))
        .arg(QString::number(at.date().year()).mid(2))
        .arg(hour12)
        .arg(at.time().minute(), 2, 10, QLatin1Char('0'))
        .arg(hour < 12 ? QStringLiteral("AM") : QStringLiteral("PM"));
}

} // namespace tv
