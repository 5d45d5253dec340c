/*
 * Reads one date column, telling a missing date from an unreadable one.
 */
#include "party_dates.h"

namespace tv::party_dates {

bool read(const QJsonObject& row, const char* key, std::optional<QDateTime>& out, QString* error)
{
    const QJsonValue v = row.value(QLatin1String(key));
    // Succeeds without touching out, which keeps whatever the caller had in it.
    if (v.isUndefined() || v.isNull())
        return true;
    const QDateTime t = v.isString() ? QDateTime::fromString(v.toString(), Qt::ISODateWithMs) : QDateTime();
    if (!t.isValid()) {
        if (error)
            *error = QLatin1String(key);
        return false;
    }
    out = t;
    return true;
}

} // namespace tv::party_dates
