#pragma once
// The reading and writing rules every partnership record shares: a missing or null text takes
// its default, a number is read as a real number (0 when missing), a required date-time that
// does not parse is the moment of reading, an optional one is null; dates are written as local
// ISO-8601 text without a zone, with milliseconds.
#include "core/utils/money.h"

#include <QtCore/QDateTime>
#include <QtCore/QString>
#include <QtCore/QVariant>
#include <QtCore/QVariantMap>

#include <optional>

namespace tv::partnership_rows {

QString text(const QVariantMap& row, const char* key, const QString& fallback = {});
std::optional<QString> optionalText(const QVariantMap& row, const char* key);
double number(const QVariantMap& row, const char* key);
// A stored real number of rupees, to the paisa.
Money money(const QVariantMap& row, const char* key);
QDateTime dateTime(const QVariantMap& row, const char* key);
std::optional<QDateTime> optionalDateTime(const QVariantMap& row, const char* key);

QString isoText(const QDateTime& at);
QVariant isoValue(const std::optional<QDateTime>& at);
QVariant textValue(const std::optional<QString>& text);
// Rupees as the REAL columns and the document hold them.
QVariant moneyValue(Money amount);

// The columns that name the partner a capital movement, a profit share or a payout belongs to.
template <typename Record>
void readPartnerKeys(const QVariantMap& row, Record& record)
{
    record.id = text(row, "id");
    record.partnershipId = text(row, "partnership_id");
    record.partnerId = text(row, "partner_id");
    record.partnerName = text(row, "partner_name");
    record.businessId = text(row, "business_id");
}
template <typename Record>
QVariantMap partnerKeys(const Record& record)
{
    return {
        {QStringLiteral("id"), record.id},
        {QStringLiteral("partnership_id"), record.partnershipId},
        {QStringLiteral("partner_id"), record.partnerId},
        {QStringLiteral("partner_name"), record.partnerName},
        {QStringLiteral("business_id"), record.businessId},
    };
}

} // namespace tv::partnership_rows
