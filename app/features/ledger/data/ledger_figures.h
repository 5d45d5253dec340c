#pragma once
// The ledger's figures for one business, read from the local books by aggregates on one
// connection (the database worker's): each is what the home computed from the whole lists
// (ledger_totals::dashboard over the combined list, PartyLedger's balances), without them.
// Every function throws SqliteError.
#include "features/ledger/services/ledger_totals.h"
#include "features/ledger/services/party_ledger.h"

#include <QtCore/QDate>
#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QStringList>

namespace tv {

class SqliteConnection;

namespace ledger_figures {

// What the parties owe and are owed, per kind (PartyLedger::netBalance).
struct PartyTotals {
    NetLedgerBalance customers;
    NetLedgerBalance suppliers;
    // The home's receivable and payable: both kinds together.
    Money toGet() const { return customers.toGet + suppliers.toGet; }
    Money toGive() const { return customers.toGive + suppliers.toGive; }
    bool operator==(const PartyTotals&) const = default;
};
PartyTotals partyTotals(SqliteConnection& c, const QString& businessId);

// The balance of each listed party of the kind (PartyLedger::balanceOf), keyed by id.
QHash<QString, Money> balancesOf(SqliteConnection& c, const QString& businessId, PartyKind kind, const QStringList& ids);

// What came into the till and the banks on the local day as the cash book lists it, less the
// money given back to customers out of them that day (DashboardStats::todayReceived).
Money cashReceivedOn(SqliteConnection& c, const QString& businessId, const QDate& day);
// Every entry that brought money in, of any date, less the money given back to customers
// (DashboardStats::totalCashIn).
Money cashInAll(SqliteConnection& c, const QString& businessId);
// The debit entries of the local day, cash-book payments that are no customer's included
// (DashboardStats::todayDebit).
Money debitsOn(SqliteConnection& c, const QString& businessId, const QDate& day);

// The count newest ledger entries, newest first; entries of one moment keep the ledger's order.
QList<TransactionModel> newestEntries(SqliteConnection& c, const QString& businessId, int count);

// Every figure of DashboardStats at once, for the day of now.
DashboardStats dashboard(SqliteConnection& c, const QString& businessId, const QDateTime& now);

} // namespace ledger_figures
} // namespace tv
