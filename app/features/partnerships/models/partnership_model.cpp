/*
 * Builds a partnership from a row, writes it back, and makes copies with a changed currency or
 * status. fromMap fills in a default for each missing setting, and toMap then writes those
 * defaults out just like stored values. A sparse row that is read and saved again therefore comes
 * back with its gaps filled.
 */
#include "partnership_model.h"

#include "features/partnerships/models/partnership_row_reading.h"

#include "core/utils/clock.h"

namespace tv {

using namespace partnership_rows;

PartnershipModel PartnershipModel::fromMap(const QVariantMap& row)
{
    PartnershipModel p;
    p.id = text(row, "id");
    p.businessId = text(row, "business_id");
    p.name = text(row, "name");
    p.businessName = text(row, "business_name");
    p.code = text(row, "code");
    p.currency = text(row, "currency", QStringLiteral("PKR"));
    p.startDate = dateTime(row, "start_date");
    // The fallback is the clock's current year as text, "2025" for any day in 2025, and not the
    // year of startDate. It is worked out on each call, even when the row has the column. A
    // default-constructed record has an empty year instead.
    p.financialYear = text(row, "financial_year", QString::number(Clock::instance().now().date().year()));
    // A method text is taken as stored and not checked against the known ones, so code that
    // branches on it has to allow for other values.
    p.profitSharingMethod = text(row, "profit_sharing_method", QStringLiteral("proportional"));
    p.lossSharingMethod = text(row, "loss_sharing_method", QStringLiteral("proportional"));
    p.payoutPolicy = text(row, "payout_policy", QStringLiteral("monthly"));
    p.status = text(row, "status", QStringLiteral("active"));
    p.notes = optionalText(row, "notes");
    p.createdAt = dateTime(row, "created_at");
    p.updatedAt = optionalDateTime(row, "updated_at");
    return p;
}

QVariantMap PartnershipModel::toMap() const
{
    return {
        {QStringLiteral("id"), id},
        {QStringLiteral("business_id"), businessId},
        {QStringLiteral("name"), name},
        {QStringLiteral("business_name"), businessName},
        {QStringLiteral("code"), code},
        {QStringLiteral("currency"), currency},
        {QStringLiteral("start_date"), isoText(startDate)},
        {QStringLiteral("financial_year"), financialYear},
        {QStringLiteral("profit_sharing_method"), profitSharingMethod},
        {QStringLiteral("loss_sharing_method"), lossSharingMethod},
        {QStringLiteral("payout_policy"), payoutPolicy},
        {QStringLiteral("status"), status},
        {QStringLiteral("notes"), textValue(notes)},
        {QStringLiteral("created_at"), isoText(createdAt)},
        {QStringLiteral("updated_at"), isoValue(updatedAt)},
    };
}

PartnershipModel PartnershipModel::copyWith(std::optional<QString> newCurrency, std::optional<QString> newStatus) const
{
    PartnershipModel copy = *this;
    // An empty string counts as given and replaces the currency; only nullopt leaves it alone.
    if (newCurrency)
        copy.currency = *newCurrency;
    if (newStatus)
        copy.status = *newStatus;
    return copy;
}

} // namespace tv
