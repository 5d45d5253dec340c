#pragma once
// The credit book of one kind of party as its list screens show it: each customer or supplier
// with its balance, kept in the store's order, and the rules that choose the rows shown (archive
// view, search by name or phone, what is owed which way) and word their balances.
#include "core/utils/money.h"
#include "features/ledger/services/party_ledger.h"

#include <QtCore/QList>
#include <QtCore/QString>

#include <optional>

namespace tv {

struct CustomerModel;
struct SupplierModel;

// In the business's terms, for customers and suppliers alike: receivable keeps the parties that
// owe the business, payable those the business owes.
enum class PartyBookFilter { all, receivable, payable };

struct PartyBookRow {
    QString id{};
    QString name{};
    QString phone{};
    QString cnic{};
    std::optional<QString> photoUrl{};
    bool archived = false;
    // In the store's sign (a supplier's positive balance is owed by the business).
    Money balance{};
    // False while the books' balances are not read yet: the balance is unknown, not zero.
    bool balanceRead = true;
    // What the party owes the business; negative when the business owes the party.
    Money owed{};
    // The name in lower case, worked out once for the search.
    QString nameKey{};

    bool operator==(const PartyBookRow&) const = default;
};

struct PartyBookQuery {
    // Matched as typed, without letter case; not trimmed.
    QString search{};
    PartyBookFilter filter = PartyBookFilter::all;
    // Set: only the parties whose archived flag equals it; none: every party.
    std::optional<bool> archived = false;

    bool operator==(const PartyBookQuery&) const = default;
};

enum class PartyStanding { willGet, willGive, settled };

namespace party_book {

// The rows of a store's list, in its order, with each party's balance from the books' figures;
// without them (not read yet) every row's balance is unknown.
QList<PartyBookRow> rowsOf(const QList<CustomerModel>& customers, const PartyLedger* ledger);
QList<PartyBookRow> rowsOf(const QList<SupplierModel>& suppliers, const PartyLedger* ledger);

// Whether the filter decides by balance: such a list cannot be answered before the balances are
// read (an empty "Receivable" list then would say no one owes anything).
bool filtersByBalance(PartyBookFilter filter);

// The positions of the rows that pass, in the rows' order.
QList<int> shown(const QList<PartyBookRow>& rows, const PartyBookQuery& query);
bool passes(const PartyBookRow& row, const PartyBookQuery& query, const QString& lowerSearch);

PartyStanding standing(Money owed);
// "You will get", "You will give" or "Settled".
QString standingText(PartyStanding standing);
// The currency symbol, a blank and the size of the amount in whole units with thousands
// separators: "Rs. 1,234"; zero reads "Rs. 0".
QString amountText(const QString& symbol, Money amount);

} // namespace party_book

} // namespace tv
