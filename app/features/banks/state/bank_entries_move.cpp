/*
 * Finds on the database worker what names the old account, rewrites those rows in memory, and
 * writes them as one unit of work before the open lists are told. Cash entries name the account in
 * party_id and may carry its tag in the description; ledger entries name it by the tag in their
 * notes.
 */
#include "bank_entries_move.h"

#include "core/app_context.h"
#include "core/offline/local_unit_of_work.h"
#include "core/offline/offline_repository.h"
#include "core/offline/worker_read.h"
#include "core/utils/notice_log.h"
#include "features/cashbook/state/cash_entry_notifier.h"
#include "features/ledger/data/ledger_entry_cells.h"
#include "features/ledger/data/ledger_sums.h"
#include "features/ledger/state/transaction_notifier.h"

namespace tv {

namespace {

// The closing colon ends the id: for b1 the tag starts [Party:bank:b1: and so does not match
// inside [Party:bank:b12:, the tag of another account.
QString tagOf(const QString& id)
{
    return QStringLiteral("[Party:bank:") + id + u':';
}

struct BankEntryRows {
    // Cash-book entries by id with their notes; ledger entries as stored.
    QList<std::pair<QString, QString>> cash;
    QList<TransactionModel> ledger;
};

BankEntryRows rowsNaming(SqliteConnection& c, const QString& from)
{
    BankEntryRows rows;
    c.eachRow("SELECT id, coalesce(description, '') FROM cash_entries WHERE party_type = 'bank' AND party_id = ? AND coalesce(_sync_status, '') <> 'pending_delete'",
              {from}, [&rows](const SqliteCells& cells) { rows.cash.append({cells.text(0).value_or(QString()), cells.text(1).value_or(QString())}); });
    // instr matches the tag literally, so a % or _ in an id has no special meaning, as it would
    // with LIKE.
    c.eachRow("SELECT " + QByteArray(ledger_entry_cells::kColumns) + " FROM transactions t WHERE instr(t.notes, ?) > 0 AND " + ledger_sums::kListed,
              {tagOf(from)}, [&rows](const SqliteCells& cells) {
                  if (std::optional<TransactionModel> entry = ledger_entry_cells::read(cells))
                      rows.ledger.append(std::move(*entry));
              });
    return rows;
}

} // namespace

QCoro::Task<bool> moveBankEntries(AppContext& context, QString from, QString to)
{
    std::function<BankEntryRows(SqliteConnection&)> reading = [from](SqliteConnection& c) { return rowsNaming(c, from); };
    QCoro::Task<QueryOutcome<BankEntryRows>> asking =
        worker_read::onWorker<BankEntryRows>(context, QStringLiteral("Bank entries move"), QStringLiteral("Not read"), std::move(reading));
    QueryOutcome<BankEntryRows> read = co_await asking;
    if (!read.ok())
        co_return false;
    BankEntryRows& rows = *read.value;
    const QString oldTag = tagOf(from), newTag = tagOf(to);
    LocalUnitOfWork unit;
    for (auto& [id, description] : rows.cash) {
        // Just the start of the tag is swapped; what follows the id stays. A description without
        // the tag passes through unchanged, while party_id is set regardless.
        description.replace(oldTag, newTag);
        unit.update(QStringLiteral("cash_entries"), id, {{QStringLiteral("party_id"), to}, {QStringLiteral("description"), description}});
    }
    for (TransactionModel& entry : rows.ledger) {
        entry.notes = entry.notes.value_or(QString()).replace(oldTag, newTag);
        unit.update(QStringLiteral("transactions"), entry.id, {{QStringLiteral("notes"), *entry.notes}});
    }
    // No entry named the old id: that counts as success, with nothing to store.
    if (unit.steps().isEmpty())
        co_return true;
    QCoro::Task<bool> storing = context.service<OfflineRepository>().store(std::move(unit));
    if (!co_await storing) {
        notice(QStringLiteral("Error moving bank entries: "), QStringLiteral("the local file refused the change"));
        co_return false;
    }
    // The ledger list takes the rows already changed above; the cash rows were read as id and text
    // only, so that list is loaded anew.
    transactionsProvider(context.scope()).takeStored(rows.ledger);
    if (!rows.cash.isEmpty()) {
        QCoro::Task<> cash = cashEntryProvider(context.scope()).loadEntries();
        co_await cash;
    }
    co_return true;
}

} // namespace tv
