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
    const Money typed = adjustmentOf(discount, isDiscountAmount, itemsTotal);
    if (typed <= itemsTotal)
        return typed;
    // A discount beyond the items takes the total to 0 and no further: it is what the bill gave,
    // so the bill's figures still add up to its total. The tax base is 0 then, so the tax is
    // the amount typed, whatever the discount.
    return std::min(typed, itemsTotal + adjustmentOf(tax, isTaxAmount, Money{}) + otherChargesAmount(itemsTotal));
}

Money BillAdjustments::taxAmount(Money itemsTotal) const
{
    return adjustmentOf(tax, isTaxAmount, percentBase(Kind::tax, itemsTotal));
}

Money BillAdjustments::otherChargesAmount(Money itemsTotal) const
{
    return adjustmentOf(otherCharges, isOtherChargesAmount, itemsTotal);
}

Money BillAdjustments::grandTotal(Money itemsTotal) const
{
    return std::max(Money{}, itemsTotal - discountAmount(itemsTotal) + taxAmount(itemsTotal) + otherChargesAmount(itemsTotal));
}

double BillAdjustments::valueOf(Kind kind) const
{
    switch (kind) {
    case Kind::discount:
        return discount;
    case Kind::tax:
        return tax;
    case Kind::otherCharges:
        return otherCharges;
    }
    return 0;
}

bool BillAdjustments::isAmountOf(Kind kind) const
{
    switch (kind) {
    case Kind::discount:
        return isDiscountAmount;
    case Kind::tax:
        return isTaxAmount;
    case Kind::otherCharges:
        return isOtherChargesAmount;
    }
    return true;
}

void BillAdjustments::set(Kind kind, double value, bool isAmount)
{
    switch (kind) {
    case Kind::discount:
        discount = value;
        isDiscountAmount = isAmount;
        break;
    case Kind::tax:
        tax = value;
        isTaxAmount = isAmount;
        break;
    case Kind::otherCharges:
        otherCharges = value;
        isOtherChargesAmount = isAmount;
        break;
    }
}

Money BillAdjustments::percentBase(Kind kind, Money itemsTotal) const
{
    if (kind != Kind::tax)
        return itemsTotal;
    return std::max(Money{}, itemsTotal - discountAmount(itemsTotal));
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
