/*
 * Turns the figures of one period into a net result, a reserve and a distributable share, and
 * carries the record to and from a database row. The derivations form a chain: the net result
 * feeds the reserve, and both feed what is left to share, so a change to the net formula reaches
 * each later figure and the row that toMap writes. No derived value is kept in a field, so the
 * figures can be set in any order and the next call reflects them.
 */
#include "profit_calculation_model.h"

#include "features/partnerships/models/partnership_row_reading.h"

#include <algorithm>
#include <cmath>

namespace tv {

using namespace partnership_rows;

ProfitCalculationModel ProfitCalculationModel::fromMap(const QVariantMap& row)
{
    // The four derived columns are not read: they are worked out again from the figures.
    ProfitCalculationModel c;
    c.id = text(row, "id");
    c.partnershipId = text(row, "partnership_id");
    c.businessId = text(row, "business_id");
    c.periodTitle = text(row, "period_title");
    c.startDate = dateTime(row, "start_date");
    c.endDate = dateTime(row, "end_date");
    c.calculationType = text(row, "calculation_type", QStringLiteral("automatic"));
    c.revenue = money(row, "revenue");
    c.cogs = money(row, "cogs");
    c.operatingExpenses = money(row, "operating_expenses");
    c.otherExpenses = money(row, "other_expenses");
    c.taxes = money(row, "taxes");
    c.adjustments = money(row, "adjustments");
    // Kept exactly as stored, even outside 0-100. A row holding 120 therefore goes back out of
    // toMap as 100.
    c.retainedProfitPercent = number(row, "retained_profit_percent");
    c.status = text(row, "status", QStringLiteral("draft"));
    c.notes = optionalText(row, "notes");
    c.createdBy = optionalText(row, "created_by");
    c.createdAt = dateTime(row, "created_at");
    return c;
}

QVariantMap ProfitCalculationModel::toMap() const
{
    return {
        {QStringLiteral("id"), id},
        {QStringLiteral("partnership_id"), partnershipId},
        {QStringLiteral("business_id"), businessId},
        {QStringLiteral("period_title"), periodTitle},
        {QStringLiteral("start_date"), isoText(startDate)},
        {QStringLiteral("end_date"), isoText(endDate)},
        {QStringLiteral("calculation_type"), calculationType},
        {QStringLiteral("revenue"), moneyValue(revenue)},
        {QStringLiteral("cogs"), moneyValue(cogs)},
        {QStringLiteral("operating_expenses"), moneyValue(operatingExpenses)},
        {QStringLiteral("other_expenses"), moneyValue(otherExpenses)},
        {QStringLiteral("taxes"), moneyValue(taxes)},
        {QStringLiteral("adjustments"), moneyValue(adjustments)},
        {QStringLiteral("gross_profit"), moneyValue(grossProfit())},
        {QStringLiteral("net_profit_loss"), moneyValue(netProfitLoss())},
        // The percent as applied, so the stored row agrees with its stored reserve.
        {QStringLiteral("retained_profit_percent"), heldRetainedPercent()},
        {QStringLiteral("retained_profit_amount"), moneyValue(retainedProfitAmount())},
        {QStringLiteral("distributable_profit"), moneyValue(distributableProfit())},
        {QStringLiteral("status"), status},
        {QStringLiteral("notes"), textValue(notes)},
        {QStringLiteral("created_by"), textValue(createdBy)},
        {QStringLiteral("created_at"), isoText(createdAt)},
    };
}

Money ProfitCalculationModel::grossProfit() const
{
    return revenue - cogs;
}

Money ProfitCalculationModel::netProfitLoss() const
{
    // Costs are expected as positive amounts. Revenue 1000, cogs 600, operating 150, other 50,
    // taxes 20 and adjustments -30 give 150.
    return revenue - cogs - operatingExpenses - otherExpenses - taxes + adjustments;
}

double ProfitCalculationModel::heldRetainedPercent() const
{
    // Must come before the clamp, which would let a NaN through because its comparisons are all
    // false. Infinity also ends as 0 here, not as 100.
    if (!std::isfinite(retainedProfitPercent))
        return 0;
    return std::clamp(retainedProfitPercent, 0.0, 100.0);
}

Money ProfitCalculationModel::retainedProfitAmount() const
{
    const Money net = netProfitLoss();
    // A net of 150 at 10 percent keeps 15.
    return net.isPositive() ? net.percent(heldRetainedPercent()) : Money{};
}

Money ProfitCalculationModel::distributableProfit() const
{
    const Money net = netProfitLoss();
    if (!net.isPositive())
        return {};
    // Taken as the remainder, not as a second percentage, so reserve and share add up to the net
    // however percent() rounds: 150 - 15 = 135.
    const Money left = net - retainedProfitAmount();
    return left.isPositive() ? left : Money{};
}

bool ProfitCalculationModel::isProfitable() const
{
    return netProfitLoss().isPositive();
}

} // namespace tv
