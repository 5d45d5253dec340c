#pragma once
// The reading and writing rules the four voucher records share for their dates and optional
// texts, so a row, a mirror document and a record built in code agree on one form.
#include <QtCore/QDateTime>
#include <QtCore/QJsonObject>
#include <QtCore/QJsonValue>
#include <QtCore/QString>

#include <optional>

namespace tv::voucher_rows {

// ISO-8601 with or without time and zone, in local time; none for a missing, null or unreadable
// value.
std::optional<QDateTime> readDate(const QJsonObject& row, const char* key);
// The local date-time without zone, milliseconds included ("2025-03-01T10:00:00.000").
QString dateText(const QDateTime& when);
QJsonValue dateOrNull(const std::optional<QDateTime>& when);
// A change stamp in UTC with its zone ("2025-03-01T05:00:00.000Z"), comparable across devices.
QString utcStampText(const QDateTime& when);
// Any plain value in its text form; none when missing or null. A list or map fails the read
// (ok set false).
std::optional<QString> optionalText(const QJsonObject& row, const char* key, bool& ok);
QJsonValue textOrNull(const std::optional<QString>& text);
// The current time from the application's clock: what a missing date stands for.
QDateTime now();

} // namespace tv::voucher_rows
