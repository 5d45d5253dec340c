#pragma once
// The date-times of the expense records as every counter writes and reads them.
#include <QtCore/QDateTime>
#include <QtCore/QJsonObject>
#include <QtCore/QJsonValue>

#include <optional>

namespace tv::expense_dates {

// ISO-8601 as other devices write it: a date alone, "T" or a blank before the time, any fraction,
// a zone or none (a zoned value is kept in UTC). None for a missing value or one that is no date.
std::optional<QDateTime> read(const QJsonObject& json, const char* key);
std::optional<QDateTime> parse(QString text);
// With milliseconds; no zone for a local time, "Z" for UTC.
QJsonValue write(const QDateTime& when);

} // namespace tv::expense_dates
