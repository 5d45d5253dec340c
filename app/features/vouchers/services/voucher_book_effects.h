#pragma once
// What an approved voucher does to the single-entry books beside the voucher book, read from its own
// ledger lines: a line on a cash account moves the till, one on its bank account moves the bank, one
// on its party's account is an entry in the party's ledger; and each item line moves stock. The books
// therefore agree with the voucher book by construction: the till is the cash account, a party's
// ledger balance is its account.
#include "core/utils/money.h"
#include "features/vouchers/models/voucher_entry_model.h"

#include <QtCore/QList>
#include <QtCore/QString>

#include <optional>

namespace tv {

struct VoucherModel;

enum class VoucherPartyBook { customer, supplier };

// Which of the voucher's posted rows a row is; its id is made from the voucher's id and this, so a
// cancel finds the rows on any counter from the voucher alone. A sale or purchase keeps two party
// entries apart: the goods (party) and the money paid on the bill at once (partyMoney).
enum class PostingRole { party, partyMoney, account, contraDestination, cash };

// The party-ledger entry of a voucher: one of the ledger's four entry types, its amount positive.
struct VoucherPartyEntry {
    PostingRole role;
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
    // Money handed over, rather than goods or credit.
    bool money = false;
};

// One movement of money the voucher books in the cash book: into or out of a bank account (the
// bank's balance is its entries), or the cash of a cash sale.
struct VoucherMoneyMove {
    PostingRole role;
    // The party entry this is the money of: the row shares that entry's id, so the cash book and
    // the party's ledger show the money once.
    std::optional<PostingRole> mirrors;
    // Plus for money in.
    Money signedAmount;
    QString category;
    QString description;
    // "bank", "customer" or "supplier"; none for cash without a party.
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

// The voucher's ledger lines: its own, or for a header alone those its type generates.
QList<VoucherEntryModel> linesOf(const VoucherModel& v);
// A reason the voucher cannot be posted as it stands, in the user's words.
std::optional<QString> refusalOf(const VoucherModel& v);

// What the voucher's lines post into the party ledgers and the cash book, worked out once; none
// for the voucher of a typed entry, whose own rows are its posting.
struct Postings {
    QList<VoucherPartyEntry> parties;
    QList<VoucherMoneyMove> moves;
};
Postings postingsOf(const VoucherModel& v);
// None for the sales voucher of a POS bill, whose stock its bill has booked already, and for the
// voucher of a typed entry, whose goods the entry moved.
QList<VoucherStockMove> stockMoves(const VoucherModel& v);

} // namespace voucher_book_effects
} // namespace tv
