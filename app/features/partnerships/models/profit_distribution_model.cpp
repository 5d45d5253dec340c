#include "profit_distribution_model.h"

#include "features/partnerships/models/partnership_row_reading.h"

namespace tv {

using namespace partnership_rows;

ProfitDistributionModel ProfitDistributionModel::fromMap(const QVariantMap& row)
{
    ProfitDistributionModel d;
    d.id = text(row, "id");
    d.calculationId = text(row, "calculation_id");
    d.partnershipId = text(row, "partnership_id");
    d.partnerId = text(row, "partner_id");
    d.businessId = text(row, "business_id");
    d.partnerName = text(row, "partner_name");
    d.distributionMethod = text(row, "distribution_method", QStringLiteral("proportional"));
    d.partnerCapital = money(row, "partner_capital");
    d.sharePercentage = number(row, "share_percentage");
    d.allocatedAmount = money(row, "allocated_amount");
    d.retainedAmount = money(row, "retained_amount");
    d.netDistributable = money(row, "net_distributable");
    d.status = text(row, "status", QStringLiteral("distributed"));
    d.distributedDate = dateTime(row, "distributed_date");
    d.createdAt = dateTime(row, "created_at");
    return d;
}

QVariantMap ProfitDistributionModel::toMap() const
{
    return {
        {QStringLiteral("id"), id},
        {QStringLiteral("calculation_id"), calculationId},
        {QStringLiteral("partnership_id"), partnershipId},
        {QStringLiteral("partner_id"), partnerId},
        {QStringLiteral("business_id"), businessId},
        {QStringLiteral("partner_name"), partnerName},
        {QStringLiteral("distribution_method"), distributionMethod},
        {QStringLiteral("partner_capital"), moneyValue(partnerCapital)},
        {QStringLiteral("share_percentage"), sharePercentage},
        {QStringLiteral("allocated_amount"), moneyValue(allocatedAmount)},
        {QStringLiteral("retained_amount"), moneyValue(retainedAmount)},
        {QStringLiteral("net_distributable"), moneyValue(netDistributable)},
        {QStringLiteral("status"), status},
        {QStringLiteral("distributed_date"), isoText(distributedDate)},
        {QStringLiteral("created_at"), isoText(createdAt)},
    };
}

} // namespace tv
