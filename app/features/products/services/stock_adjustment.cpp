/*
 * Holds the reason tables of a stock movement and turns the typed quantity and notes into what is
 * booked. The lookups pick a table by direction and return a span over constant data, so nothing
 * is copied and the view stays valid for the whole run. The functions share no state and can be
 * called in any order.
 */
#include "stock_adjustment.h"

#include <cmath>

namespace tv::stock_adjustment {

namespace {
constexpr StockAdjustmentReason kInReasons[] = {
    {StockReason::purchase, u"Purchase"},
    {StockReason::customerReturn, u"Cust. Return"},
    {StockReason::opening, u"Opening Stock"},
    {StockReason::audit, u"Audit Add"},
};
constexpr StockAdjustmentReason kOutReasons[] = {
    {StockReason::damage, u"Damage"},
    {StockReason::expired, u"Expired"},
    {StockReason::theft, u"Theft / Loss"},
    {StockReason::wastage, u"Wastage"},
    {StockReason::audit, u"Audit Less"},
};
// Must keep the codes and order of the full tables above: only the labels differ. The audit code
// stands in both directions, so a code alone does not tell whether stock came in or went out.
constexpr StockAdjustmentReason kQuickInReasons[] = {
    {StockReason::purchase, u"Purchase"},
    {StockReason::customerReturn, u"Return"},
    {StockReason::opening, u"Opening"},
    {StockReason::audit, u"Audit +"},
};
constexpr StockAdjustmentReason kQuickOutReasons[] = {
    {StockReason::damage, u"Damage"},
    {StockReason::expired, u"Expired"},
    {StockReason::theft, u"Theft"},
    {StockReason::wastage, u"Wastage"},
    {StockReason::audit, u"Audit -"},
};
} // namespace

std::span<const StockAdjustmentReason> quickReasonsFor(StockDirection direction)
{
    if (direction == StockDirection::stockIn)
        return kQuickInReasons;
    return kQuickOutReasons;
}

std::span<const StockAdjustmentReason> reasonsFor(StockDirection direction)
{
    if (direction == StockDirection::stockIn)
        return kInReasons;
    return kOutReasons;
}

StockReason defaultReason(StockDirection direction)
{
    // Each default is also the first entry of its direction's tables.
    return direction == StockDirection::stockIn ? StockReason::purchase : StockReason::damage;
}

std::optional<double> readQuantity(const QString& text, bool auditCount)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    if (auditCount ? value < 0 : value <= 0)
        return std::nullopt;
    return value;
}

QString notesFor(const QString& typed, StockReason reason)
{
    const QString notes = typed.trimmed();
    if (!notes.isEmpty())
        return notes;
    return QStringLiteral("Reason: ") + toText(reason);
}

} // namespace tv::stock_adjustment
