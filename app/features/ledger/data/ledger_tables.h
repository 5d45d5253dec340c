#pragma once
// How the ledger's entries travel: the description joined into the backend's notes and taken
// apart again on every pull, the payment method kept on this device, the opening-balance flag.

#include "core/offline/table_description.h"

namespace tv {

class AppContext;
class SqliteConnection;

namespace ledger_tables {

inline const QString kTransactions = QStringLiteral("transactions");

// The payload the backend's `transactions` table takes.
void cleanTransaction(QJsonObject& payload, PayloadPurpose purpose);

// Prepares backend rows of the business for this device: notes and description apart again (by
// the descriptions this device holds), and columns the backend lacks or left empty (payment
// method, a picture kept here) left to the local row; a voucher's entry new here is not taken for
// cash.
TableSpec::RowAdjuster remoteRowAdjuster(AppContext& context, const QString& businessId, const QJsonArray& rows);

// The ids of the business's opening-balance entries written before entries carried their marker.
// Only what this application itself wrote counts: the exact words it wrote as the notes, no
// cash-book copy, the amount of the party's cached opening balance, and made within a minute of
// the party. Words a user typed in another entry never match all of these.
// Read on the connection given: a start reads them on the database worker's, as the ledger's load
// does, since the walk takes the whole book.
QList<QString> unmarkedOpeningBalances(SqliteConnection& c, const QString& businessId);

} // namespace ledger_tables

void registerLedgerTables();

} // namespace tv
