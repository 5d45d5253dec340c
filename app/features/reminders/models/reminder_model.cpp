/*
 * Turns a row's JSON into a reminder and back, and works out how its due day stands against the
 * current day. fromJson checks the two ids, lets a row reader fill the plain fields, then parses
 * the dates itself; a step that fails returns no model at all. isDueToday and isOverdue compare
 * dueDay with the local day taken from Clock, so their answers can change at midnight while the
 * reminder stays the same.
 */
#include "reminder_model.h"

#include "core/utils/clock.h"
#include "core/utils/json_row_reader.h"

#include <QtCore/QJsonValue>

namespace tv {

namespace {

// A stored date: "2025-03-05" is local midnight of that day; a full ISO-8601 text keeps its zone.
std::optional<QDateTime> storedDate(const QJsonValue& value)
{
    if (!value.isString())
        return std::nullopt;
    const QString text = value.toString().trimmed();
    // Ten characters, as in "2025-03-05", mean a bare date. One that is no real day, such as
    // "2025-02-30", is refused here and not tried as a full timestamp.
    if (text.size() == 10) {
        const QDate day = QDate::fromString(text, Qt::ISODate);
        if (!day.isValid())
            return std::nullopt;
        return QDateTime(day, QTime(0, 0));
    }
    QDateTime when = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!when.isValid())
        when = QDateTime::fromString(text, Qt::ISODate);
    if (!when.isValid())
        return std::nullopt;
    return when;
}

QDate today()
{
    return Clock::instance().now().toLocalTime().date();
}

bool fail(QString* error, const QString& why)
{
    if (error)
        *error = why;
    return false;
}

} // namespace

std::optional<ReminderModel> ReminderModel::fromJson(const QJsonObject& json, QString* error)
{
    // A missing, null or non-string id ends the read before any field is filled, with the key
    // itself as the error text.
    for (const char* key : {"id", "business_id"})
        if (!json.value(QLatin1String(key)).isString()) {
            fail(error, QString::fromLatin1(key));
            return std::nullopt;
        }
    JsonRowReader r(json);
    ReminderModel m;
    r.text("id", m.id);
    r.text("business_id", m.businessId);
    r.text("entity_type", m.entityType);
    r.text("entity_id", m.entityId);
    r.text("entity_name", m.entityName);
    r.text("message", m.message);
    r.money("amount", m.amount);
    r.text("channel", m.channel);
    r.text("status", m.status);
    r.text("phone_number", m.phoneNumber);
    if (!r.finish(error))
        return std::nullopt;
    const std::optional<QDateTime> due = storedDate(json.value(QLatin1String("due_date")));
    if (!due) {
        fail(error, QStringLiteral("due_date"));
        return std::nullopt;
    }
    m.dueDate = *due;
    // Only an absent or null created_at falls back to the current time; one that is present but
    // unreadable fails the row. due_date has no such fallback.
    const QJsonValue created = json.value(QLatin1String("created_at"));
    if (created.isUndefined() || created.isNull()) {
        m.createdAt = Clock::instance().now();
    } else if (const std::optional<QDateTime> when = storedDate(created)) {
        m.createdAt = *when;
    } else {
        fail(error, QStringLiteral("created_at"));
        return std::nullopt;
    }
    return m;
}

QJsonObject ReminderModel::toJson() const
{
    return QJsonObject{{"id", id},
                       {"business_id", businessId},
                       {"entity_type", entityType},
                       {"entity_id", entityId},
                       {"entity_name", jsonOrNull(entityName)},
                       {"due_date", dueDate.toString(Qt::ISODateWithMs)},
                       {"message", jsonOrNull(message)},
                       {"amount", jsonOrNull(amount)},
                       {"channel", channel},
                       {"status", status},
                       {"phone_number", jsonOrNull(phoneNumber)},
                       {"created_at", createdAt.toString(Qt::ISODateWithMs)}};
}

ReminderModel ReminderModel::copyWith(const QString& newStatus) const
{
    ReminderModel r = *this;
    r.status = newStatus;
    return r;
}

QDate ReminderModel::dueDay() const
{
    return dueDate.date();
}

bool ReminderModel::isDueToday() const
{
    return dueDay() == today();
}

bool ReminderModel::isOverdue() const
{
    // With today at 6 March, a pending reminder due on the 5th is overdue, while a sent or
    // completed one is not.
    return status == kPending && dueDay() < today();
}

} // namespace tv
