#pragma once
// The sale the preview hands the invoice store when it stores a new bill: every value taken from
// the preview's figures, its party and cashier, and, for a bill from the counter's basket, the
// unit, batch and serial of the matching basket lines and the basket's own charges.
#include "features/bill_book/services/bill_preview_input.h"
#include "features/bill_book/services/bill_preview_people.h"
#include "features/pos/services/sale_input.h"
#include "features/pos/state/cart_state.h"

#include <optional>

namespace tv {

struct BillSaleContext {
    QString partyName, partyPhone;
    BillCashier cashier;
    // The basket when the bill came from it ("isFromPos"), else none.
    std::optional<CartState> basket{};
    // The reference note of the held bill the basket was resumed from.
    std::optional<QString> heldBillNote{};
};

NewSale billSaleOf(const BillPreviewInput& input, const BillPreviewState& state, const BillPreviewFigures& figures,
                   const BillSaleContext& context);

} // namespace tv
