/*
 * Carries one partner's share of a calculation to and from its database row. Unlike the
 * calculation it belongs to, it derives nothing: the amounts are a record of what was allocated,
 * so they are read and written as they stand. The columns that identify the partner go through
 * shared helpers in both directions, and the rest are handled here.
 */
#include "profit_distribution_model.h"

#include "features/partnerships/models/partnership_row_reading.h"

namespace tv {

using namespace partnership_rows;

ProfitDistributionModel ProfitDistributionModel::fromMap(const QVariantMap& row)
{
    ProfitDistributionModel d;
    // Covers the fields not set below: id, partnership, partner, business and partner name.
    readPartnerKeys(row, d);
    d.calculationId = text(row, "calculation_id");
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
    QVariantMap map = partnerKeys(*this);
    // Inserting a whole map overwrites equal keys, so a column named both here and in partnerKeys
    // would take this value.
    map.insert(QVariantMap{
        {QStringLiteral("calculation_id"), calculationId},
        {QStringLiteral("distribution_method"), distributionMethod},
        {QStringLiteral("partner_capital"), moneyValue(partnerCapital)},
        {QStringLiteral("share_percentage"), sharePercentage},
        {QStringLiteral("allocated_amount"), moneyValue(allocatedAmount)},
        {QStringLiteral("retained_amount"), moneyValue(retainedAmount)},
        {QStringLiteral("net_distributable"), moneyValue(netDistributable)},
        {QStringLiteral("status"), status},
        {QStringLiteral("distributed_date"), isoText(distributedDate)},
        {QStringLiteral("created_at"), isoText(createdAt)},
    });
    return map;
}

} // namespace tv
