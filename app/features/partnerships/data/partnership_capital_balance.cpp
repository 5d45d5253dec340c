// A partner's capital balance: the signed sum of the ledger, to the paisa, worked out by the
// database. Credits add, "withdrawal" and "loss_debit" take away, any other type counts nothing.
#include "partnership_repository.h"

#include "core/offline/sqlite_connection.h"
#include "features/partnerships/data/partnership_ledger.h"

namespace tv {

using partnership_ledger::kSignedPaisas;

Money PartnershipRepository::capitalBalanceWithin(SqliteConnection& c, const QString& partnerId)
{
    // Read from the index on (partner_id, transaction_type, amount) alone: every capital entry and
    // payout reads it, so it stays a scan of the partner's index entries.
    Money balance;
    c.eachRow(QByteArray("SELECT ") + kSignedPaisas + " FROM partnership_capital_transactions WHERE partner_id = ?", {partnerId},
              [&](const SqliteCells& cells) { balance = Money::fromPaisas(cells.integer(0)); });
    return balance;
}

QHash<QString, Money> PartnershipRepository::capitalBalancesWithin(SqliteConnection& c, const QString& partnershipId)
{
    // A balance belongs to the partner alone: a row carrying another partnership's id (a mirrored
    // row, an older counter's) still counts, exactly as capitalBalanceWithin counts it. The partners
    // are picked first, then each one's index entries summed, in the one grouped query.
    QHash<QString, Money> balances;
    c.eachRow(QByteArray("SELECT partner_id, ") + kSignedPaisas
                  + " FROM partnership_capital_transactions"
                    " WHERE partner_id IN (SELECT id FROM partners WHERE partnership_id = ?) GROUP BY partner_id",
              {partnershipId}, [&](const SqliteCells& cells) {
                  balances.insert(cells.text(0).value_or(QString()), Money::fromPaisas(cells.integer(1)));
              });
    return balances;
}

} // namespace tv
