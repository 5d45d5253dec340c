/*
 * Runs one query for a party's entries and turns each row into a record through the shared cell
 * reader.
 */
#include "party_entries.h"

#include "core/offline/sqlite_connection.h"
#include "ledger_entry_cells.h"
#include "ledger_sums.h"

namespace tv::party_entries {

QList<TransactionModel> bookedOn(SqliteConnection& c, const QString& businessId, PartyKind kind, const QString& partyId)
{
    // One of two fixed texts, so nothing from the caller enters the SQL; the ids are bound.
    // Entries of the same date come later stored first, by rowid.
    const QByteArray column = kind == PartyKind::supplier ? "t.supplier_id" : "t.customer_id";
    QList<TransactionModel> out;
    c.eachRow("SELECT " + QByteArray(ledger_entry_cells::kColumns) + " FROM transactions t WHERE t.business_id = ? AND " + column + " = ? AND " +
                  ledger_sums::kListed + " ORDER BY t.transaction_date DESC, t.rowid DESC",
              {businessId, partyId}, [&out](const SqliteCells& cells) {
                  if (std::optional<TransactionModel> t = ledger_entry_cells::read(cells))
                      out.append(std::move(*t));
              });
    return out;
}

} // namespace tv::party_entries
