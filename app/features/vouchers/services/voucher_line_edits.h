#pragma once
// The editing rules of the voucher form's two line editors, apart from their widgets: what a new
// line holds, what picking a product or typing an amount does to a line, and when the journal
// rows balance.
#include "features/vouchers/models/voucher_entry_model.h"
#include "features/vouchers/models/voucher_item_model.h"
#include "features/vouchers/models/voucher_type.h"

#include "core/utils/money.h"

#include <QtCore/QDateTime>
#include <QtCore/QList>
#include <QtCore/QString>

namespace tv {

// What the product field offers: a product of the catalogue with its two prices.
struct VoucherProductChoice {
    QString id;
    QString name;
    Money sellingPrice;
    Money purchasePrice;
};

// A new journal row on cash in hand, with a fresh id (two rows added at once never share one).
VoucherEntryModel newVoucherEntryLine(const QDateTime& now);
// A new item line of one piece, with a fresh id; a stock adjustment's starts as an excess.
VoucherItemModel newVoucherItemLine(VoucherType type);

// A debit above zero clears the credit, and the other way round; zero leaves the other side.
VoucherEntryModel withDebit(VoucherEntryModel line, Money debit);
VoucherEntryModel withCredit(VoucherEntryModel line, Money credit);

// The price a product comes in at on this voucher: selling for sales and their returns, else
// the purchase price.
Money productPrice(const VoucherProductChoice& product, VoucherType type);
// The line on the product, at its price when it has one (else at the rate typed before), with
// its amounts worked out again.
VoucherItemModel withProduct(VoucherItemModel line, const VoucherProductChoice& product, VoucherType type);

struct JournalBalance {
    enum class State { empty, balanced, unbalanced };
    State state = State::empty;
    Money debits;
    Money credits;
    // Debits less credits, always zero or above.
    Money difference;
};
// Balanced only when something is debited and the credits match it to the paisa: rows that
// carry no amount yet say nothing.
JournalBalance journalBalance(const QList<VoucherEntryModel>& lines);

} // namespace tv
