#include "admin_merchant.h"

#include "core/utils/clock.h"
#include "operator_json.h"

namespace tv {

AdminMerchant AdminMerchant::fromProfileRow(const QJsonObject& row)
{
    using namespace operator_json;
    AdminMerchant m;
    m.id = text(row, {"id"}).value_or(QString());
    m.name = text(row, {"full_name", "business_name"}).value_or(QStringLiteral("Unknown"));
    m.phone = text(row, {"mobile_number", "phone"}).value_or(QString());
    m.businessType = text(row, {"business_type"}).value_or(QStringLiteral("General"));
    // Only a JSON true blocks; a missing column, a text or a number leaves the merchant "Active".
    m.status = row.value(QLatin1String("is_blocked")).toBool(false) ? QStringLiteral("Blocked") : QStringLiteral("Active");
    const QDateTime created = QDateTime::fromString(text(row, {"created_at"}).value_or(QString()), Qt::ISODateWithMs);
    m.createdAt = created.isValid() ? created : Clock::instance().now();
    const QJsonValue volume = row.value(QLatin1String("total_volume"));
    // The volume may arrive as a number or as text, and each has its own conversion; one that
    // yields no amount counts as zero.
    const std::optional<Money> read = volume.isDouble() ? Money::fromDouble(volume.toDouble()) : Money::fromText(volume.toString());
    m.totalVolume = read.value_or(Money{});
    return m;
}

} // namespace tv
