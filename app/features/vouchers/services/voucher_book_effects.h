#pragma once
// What an approved voucher does to the single-entry books beside the voucher book, worked out from
// the voucher alone: the entry in its party's ledger, the bank and cash-book movements of its money
// account, and the stock each item line moves. The party's entry follows the ledger's one sign
// rule, so the party's balance moves by what the voucher's own ledger lines say it owes.
#include "core/utils/money.h"

#include <QtCore/QList>
#include <QtCore/QString>

#include <optional>

namespace tv {

struct VoucherModel;

enum class VoucherPartyBook { customer, supplier };

// The party-ledger entry of a voucher: one of the ledger's four entry types, its amount positive.
struct VoucherPartyEntry {
    VoucherPartyBook book;
    QString partyId;
    // "credit_entry", "payment_given", "payment_received" or "debit_entry", with the coarse type
    // the ledger writes beside it ("credit" for the two that raise a balance, else "debit").
    QString subType;
    QString type;
    Money amount;
    // Plus when the entry raises the balance under the sign rule.
    Money signedAmount;
    QString notes;
};

// One movement of money the voucher books in the cash book: into or out of a bank account (the
// bank's balance is its entries), or the cash of a cash sale.
struct VoucherMoneyMove {
    enum class Role { account, contraDestination, cashSale };
    Role role;
    // Plus for money in.
    Money signedAmount;
    QString category;
    QString description;
    // "bank", "customer" or "supplier"; none for a cash sale without a party.
    std::optional<QString> partyType;
    std::optional<QString> partyId;
};

// The stock one item line moves.
struct VoucherStockMove {
    QString productId;
    QString productName;
    // Plus when stock comes in.
    double change = 0;
    QString unit;
    Money rate;
};

namespace voucher_book_effects {

// The book the voucher's party is kept in, by the voucher's party type; none without a party id
// or for any other kind of party (a bank, "other").
std::optional<VoucherPartyBook> partyBookOf(const VoucherModel& v);
// The money that changed hands on a sale or purchase: the paid amount up to the total. What was
// paid above the total was change handed back.
Money settledAmount(const VoucherModel& v);
bool isCashAccount(const QString& accountId);

std::optional<VoucherPartyEntry> partyEntry(const VoucherModel& v);
QList<VoucherMoneyMove> moneyMoves(const VoucherModel& v);
// None for the sales voucher of a POS bill, whose stock its bill has booked already.
QList<VoucherStockMove> stockMoves(const VoucherModel& v);

} // namespace voucher_book_effects
} // namespace tv
