#pragma once
// The three bill-level adjustments of a sale: the bill discount, the tax and the other charges.
// Each is a value with a flag: an amount of money, or a percentage. A value of 0 or less is no
// adjustment. The basket and the bill written by hand work them out by this one rule:
// - a percent discount and percent other charges are taken of the items total;
// - a percent tax is taken of the items total less the discount, when that is above 0;
// - each percentage is rounded once, half away from zero to the paisa (Money::percent), and the
//   grand total is the exact sum of the rounded amounts, never below 0. What a screen shows is
//   therefore what is saved.
#include "core/utils/money.h"

#include <QtCore/QString>

#include <optional>

namespace tv {

struct BillAdjustments {
    enum class Kind { discount, tax, otherCharges };

    double discount = 0;
    bool isDiscountAmount = false;
    double tax = 0;
    bool isTaxAmount = true;
    double otherCharges = 0;
    bool isOtherChargesAmount = true;

    // Never more than takes the grand total to 0.
    Money discountAmount(Money itemsTotal) const;
    Money taxAmount(Money itemsTotal) const;
    Money otherChargesAmount(Money itemsTotal) const;
    // Items total less the discount plus tax and other charges; not below 0.
    Money grandTotal(Money itemsTotal) const;

    double valueOf(Kind kind) const;
    bool isAmountOf(Kind kind) const;
    void set(Kind kind, double value, bool isAmount);
    // What a percentage of the kind is taken of: the items total, less the discount for the tax.
    Money percentBase(Kind kind, Money itemsTotal) const;

    // Why a value typed for an adjustment can't be taken, or none when it can: a negative value,
    // a percentage above 100, an amount beyond what Money holds, or what is not a finite number.
    static std::optional<QString> refusal(double value, bool isAmount);

    bool operator==(const BillAdjustments&) const = default;
};

} // namespace tv
