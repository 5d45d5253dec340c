#pragma once
// The strict date columns of party rows: absent or null is none, an ISO-8601 text is the date,
// anything else fails the row's read.
#include <QtCore/QDateTime>
#include <QtCore/QJsonObject>

#include <optional>

namespace tv::party_dates {

bool read(const QJsonObject& row, const char* key, std::optional<QDateTime>& out, QString* error);

} // namespace tv::party_dates
