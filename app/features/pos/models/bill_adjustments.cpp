#include "bill_adjustments.h"

#include <algorithm>
#include <cmath>

namespace tv {

namespace {

// A value typed as an amount; what is not a finite amount counts as none.
Money adjustmentAmountOf(double value)
{
    return Money::fromDouble(value).value_or(Money{});
}

Money adjustmentOf(double value, bool isAmount, Money base)
{
    if (!(value > 0))
        return {};
    if (isAmount)
        return adjustmentAmountOf(value);
    return base.isPositive() ? base.percent(value) : Money{};
}

} // namespace

Money BillAdjustments::discountAmount(Money itemsTotal) const
{
    return adjustmentOf(discount, isDiscountAmount, itemsTotal);
}

Money BillAdjustments::taxAmount(Money itemsTotal) const
{
    return adjustmentOf(tax, isTaxAmount, itemsTotal - discountAmount(itemsTotal));
}

Money BillAdjustments::otherChargesAmount(Money itemsTotal) const
{
    return adjustmentOf(otherCharges, isOtherChargesAmount, itemsTotal);
}

Money BillAdjustments::grandTotal(Money itemsTotal) const
{
    return std::max(Money{}, itemsTotal - discountAmount(itemsTotal) + taxAmount(itemsTotal) + otherChargesAmount(itemsTotal));
}

std::optional<QString> BillAdjustments::refusal(double value, bool isAmount)
{
    if (!std::isfinite(value))
        return QStringLiteral("Enter a number");
    if (value < 0)
        return isAmount ? QStringLiteral("An amount can't be below 0") : QStringLiteral("A percentage can't be below 0");
    if (isAmount && !Money::fromDouble(value))
        return QStringLiteral("That amount is too large");
    if (!isAmount && value > 100)
        return QStringLiteral("A percentage can't be above 100");
    return std::nullopt;
}

} // namespace tv
