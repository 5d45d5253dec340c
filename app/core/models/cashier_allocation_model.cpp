/*
 * Reads a roster entry from JSON, writes it back, and derives from its slot the labels and the
 * test of whether a moment falls inside it. Times stay as the text they were read as;
 * allocationMinutes parses them on each use, and its callers choose what an unreadable time counts
 * as. Reading therefore accepts a malformed time, which shows up only as a fallback in the labels
 * and the matching.
 */
#include "cashier_allocation_model.h"

#include "core/utils/json_row_reader.h"

#include <QtCore/QStringList>
#include <QtCore/QTime>

namespace tv {

namespace {

// Leaves the field unset for a missing key or a null, so absent stays distinct from an empty text.
void optionalText(JsonRowReader& reader, const QJsonObject& json, const char* key, std::optional<QString>& out)
{
    const QJsonValue v = json.value(QLatin1String(key));
    if (v.isUndefined() || v.isNull())
        return;
    QString text;
    reader.anyText(key, text);
    out = text;
}

// A stopped cashier must stay stopped whichever way the flag was written: a boolean, a number
// (0 is off) or the texts "false" and "0"; anything else, a missing key included, is on.
bool activeFlag(const QJsonValue& v)
{
    if (v.isBool())
        return v.toBool();
    if (v.isDouble())
        return v.toDouble() != 0;
    if (v.isString()) {
        const QString text = v.toString().trimmed().toLower();
        return text != QLatin1String("false") && text != QLatin1String("0");
    }
    return true;
}

QJsonValue timeOrNull(const std::optional<QDateTime>& time)
{
    return time ? QJsonValue(time->toString(Qt::ISODateWithMs)) : QJsonValue(QJsonValue::Null);
}

// Minutes since midnight: "08:30" gives 8 * 60 + 30 = 510. Blank text, "24:00" and a time with
// seconds such as "08:30:00" all give the fallback.
int allocationMinutes(const QString& time, int fallback)
{
    const QStringList parts = time.trimmed().split(QLatin1Char(':'));
    if (parts.size() != 2)
        return fallback;
    bool hourOk = false;
    bool minuteOk = false;
    const int hour = parts[0].trimmed().toInt(&hourOk);
    const int minute = parts[1].trimmed().toInt(&minuteOk);
    if (!hourOk || !minuteOk || hour < 0 || hour > 23 || minute < 0 || minute > 59)
        return fallback;
    return hour * 60 + minute;
}

} // namespace

std::optional<CashierAllocationModel> CashierAllocationModel::fromJson(const QJsonObject& json, QString* error)
{
    CashierAllocationModel m;
    JsonRowReader r(json);
    r.anyText("id", m.id);
    r.anyText("business_id", m.businessId);
    r.anyText("cashier_name", m.cashierName);
    r.anyText("counter_name", m.counterName);
    r.anyText("slot_name", m.slotName);
    r.anyText("start_time", m.startTime);
    r.anyText("end_time", m.endTime);
    // Taken from the JSON directly rather than through the reader, so an odd value counts as on
    // instead of failing the entry.
    m.isActive = activeFlag(json.value(QLatin1String("is_active")));
    r.text("phone", m.phone);
    optionalText(r, json, "pin_code", m.pinCode);
    optionalText(r, json, "device_session_id", m.deviceSessionId);
    m.pinGeneratedAt = r.dateTime("pin_generated_at");
    r.text("notes", m.notes);
    // Without a readable time the entry keeps the moment this object was constructed.
    if (const std::optional<QDateTime> created = r.dateTime("created_at"))
        m.createdAt = *created;
    // The reader gives its verdict once, after the last field; on failure the partly filled entry
    // is dropped.
    if (!r.finish(error))
        return std::nullopt;
    return m;
}

QString CashierAllocationModel::deviceSlotLabel() const
{
    const QString slot = slotName.trimmed();
    const QString start = startTime.trimmed();
    const QString end = endTime.trimmed();
    if (slot.isEmpty() || start.isEmpty() || end.isEmpty())
        return {};
    return slot + QStringLiteral(" (") + start + QStringLiteral(" - ") + end + QLatin1Char(')');
}

QString CashierAllocationModel::slotDisplay() const
{
    return slotName + QStringLiteral(" (") + formattedTimeRange() + QLatin1Char(')');
}

QString CashierAllocationModel::formattedTimeRange() const
{
    return format12h(startTime) + QStringLiteral(" - ") + format12h(endTime);
}

QString CashierAllocationModel::format12h(const QString& time)
{
    // "13:05" is 785 minutes, so hour 13 and minute 5, shown as "01:05 PM". Hour 0 shows as 12 AM,
    // and hour 12 stays 12 PM.
    const int m = allocationMinutes(time, 0);
    const int hour24 = (m / 60) % 24;
    const int minute = m % 60;
    const int hour12 = hour24 == 0 ? 12 : (hour24 > 12 ? hour24 - 12 : hour24);
    return QStringLiteral("%1:%2 %3")
        .arg(hour12, 2, 10, QLatin1Char('0'))
        .arg(minute, 2, 10, QLatin1Char('0'))
        .arg(hour24 < 12 ? QStringLiteral("AM") : QStringLiteral("PM"));
}

bool CashierAllocationModel::matchesDateTime(const QDateTime& time) const
{
    if (!isActive)
        return false;
    const QTime clock = time.toLocalTime().time();
    // Seconds are dropped, so the closing minute counts in full: 16:00:59 still matches a slot
    // ending at 16:00.
    const int m = clock.hour() * 60 + clock.minute();
    // An unreadable bound widens the slot to that edge of the day, 0 or 1439 (23:59).
    const int start = allocationMinutes(startTime, 0);
    const int end = allocationMinutes(endTime, 1439);
    // For 22:00 to 06:00 the bounds are 1320 and 360: 23:30 (1410) passes the first test, 05:00
    // (300) the second, and noon (720) neither. Equal bounds take the plain branch below and match
    // that single minute.
    if (end < start)
        return m >= start || m <= end;
    return start <= m && m <= end;
}

// Not a full round trip: an entry read with PIN digits loses them here, so reading the result back
// gives one that compares unequal.
QJsonObject CashierAllocationModel::toJson() const
{
    return {
        {QStringLiteral("id"), id},
        {QStringLiteral("business_id"), businessId},
        {QStringLiteral("cashier_name"), cashierName},
        {QStringLiteral("phone"), jsonOrNull(phone)},
        {QStringLiteral("counter_name"), counterName},
        {QStringLiteral("slot_name"), slotName},
        {QStringLiteral("start_time"), startTime},
        {QStringLiteral("end_time"), endTime},
        {QStringLiteral("is_active"), isActive},
        // Every device of the shop reads the roster: the digits stay with the server.
        {QStringLiteral("pin_code"), QJsonValue(QJsonValue::Null)},
        {QStringLiteral("device_session_id"), jsonOrNull(deviceSessionId)},
        {QStringLiteral("pin_generated_at"), timeOrNull(pinGeneratedAt)},
        {QStringLiteral("notes"), jsonOrNull(notes)},
        {QStringLiteral("created_at"), createdAt.toString(Qt::ISODateWithMs)},
    };
}

} // namespace tv
