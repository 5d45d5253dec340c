#pragma once
// What one item line of a voucher comes to. Each step is rounded to the paisa once, so a
// voucher's subtotal less its discount plus its tax is its total exactly.
#include "features/vouchers/models/voucher_item_model.h"

#include "core/utils/money.h"

namespace tv {

struct VoucherLineAmounts {
    // Quantity times rate.
    Money gross;
    // The line's discount per cent of the gross.
    Money discount;
    // The line's tax rate per cent of the gross less the discount.
    Money tax;
    Money total() const { return gross - discount + tax; }
};

VoucherLineAmounts voucherLineAmounts(const VoucherItemModel& line);
// The line with its tax and total worked out again from its quantity, rate, discount and tax rate.
VoucherItemModel withLineAmounts(VoucherItemModel line);

} // namespace tv
