#pragma once
// The six figures of the voucher entry form and the change to give back, worked out from what
// the form holds. A paid amount above the total settles the total: the voucher keeps the total
// as paid, and the rest is change handed back, never cash kept.
#include "features/vouchers/models/voucher_entry_model.h"
#include "features/vouchers/models/voucher_item_model.h"
#include "features/vouchers/models/voucher_type.h"

#include "core/utils/money.h"

#include <QtCore/QList>
#include <QtCore/QString>

namespace tv {

struct VoucherFormInputs {
    VoucherType type = VoucherType::receipt;
    QList<VoucherItemModel> items;
    QList<VoucherEntryModel> entries;
    // The amount card's figure, for the types that take one amount.
    Money amount;
    // The paid field as typed.
    Money paidTyped;
};

struct VoucherFormTotals {
    Money subtotal;
    Money discount;
    Money tax;
    Money total;
    Money paidTyped;
    // What the voucher keeps as paid: the typed amount, between zero and the total.
    Money paid;
    Money remaining;
    Money change;
};

VoucherFormTotals voucherFormTotals(const VoucherFormInputs& inputs);
// An amount field's text: empty or unreadable text counts as zero.
Money amountFromText(const QString& text);

} // namespace tv
