#pragma once
// The book of the active business as the ledger engine sees it, read by aggregates: the customers
// and suppliers, and the entries (ledger, cash-book entries that mirror none, expenses) grouped by
// what decides their party, one summed entry per group. A group matches the same parties with the
// same sign as each of its entries, so the engine's balances over the groups are its balances
// over the entries. Throws SqliteError.
#include "features/ledger/services/cash_party_resolver.h"
#include "features/ledger/services/party_ledger.h"

#include <QtCore/QString>

namespace tv {

class SqliteConnection;
class SqliteCells;

namespace ledger_groups {

// The stores' lists of both kinds of party (every record, archived ones too).
struct Parties {
    QList<LedgerParty> customers;
    QList<LedgerParty> suppliers;
    // Each listed party's whole-name key (PartyLedger::nameKey), in list order: worked out once
    // for the resolver, the names the groups are read with and the names tags give.
    QList<QString> customerNames;
    QList<QString> supplierNames;
    CashPartyResolver resolver;
};
// A party's creation date dates only its made-up opening row; figures leave it unread (a date's
// parse is most of a big party list's read).
enum class PartyDates { read, left };
Parties readParties(SqliteConnection& c, const QString& businessId, PartyDates dates = PartyDates::read);

struct Book {
    PartyLedger ledger;
    // Every entry that brought money in, less the money given back to customers (ledger_totals).
    Money totalCashIn;
};
Book read(SqliteConnection& c, const QString& businessId, const Parties& parties);

// What the parties of each kind owe and are owed, exactly as PartyLedger::netBalance over the
// book gives it, without making the engine of every party: the home's figures.
struct Net {
    NetLedgerBalance customers;
    NetLedgerBalance suppliers;
    Money totalCashIn;
};
Net readNet(SqliteConnection& c, const QString& businessId, const Parties& parties);

// What the books' reads share.
std::optional<QString> textOrNone(const SqliteCells& cells, int i);
// A party id as the records read it: a blank one is none.
std::optional<QString> blankIsNone(std::optional<QString> id);
// A tag coded by the tv_party_tag() of the column at i.
std::optional<LinkedPartyInfo> tagAt(const SqliteCells& cells, int i);
// The party tag of a text column, when it may hold one, by the records' own parser.
QByteArray tagOf(const QByteArray& column);
// A cash-book row under the alias e that the cash store lists.
inline constexpr char kCashListed[] = "coalesce(e._sync_status, '') <> 'pending_delete' AND e.direction IN ('cash_in', 'cash_out')";
// A customer's entry and no supplier's.
bool customerOnly(const movement_entries::CashParty& party);

// The party of a ledger row as the combined list fills it in: its own columns, else its tag's id,
// else its cash-book mirror's party.
movement_entries::CashParty ledgerParty(const std::optional<QString>& customerId, const std::optional<QString>& supplierId,
                                        const std::optional<LinkedPartyInfo>& tag, const std::optional<QString>& mirrorType,
                                        const std::optional<QString>& mirrorId);

} // namespace ledger_groups
} // namespace tv
