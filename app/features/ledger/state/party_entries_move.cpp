#include "party_entries_move.h"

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

// What the move changes: the party's live ledger entries by id with their records as stored
// (none for a row that does not read: it moves all the same), and its cash-book entries by id
// with their notes.
struct MovedPartyRows {
    QList<std::pair<QString, std::optional<TransactionModel>>> entries;
    QList<std::pair<QString, QString>> cash;
};

MovedPartyRows partyRows(SqliteConnection& c, PartyKind kind, const QString& from)
{
    MovedPartyRows rows;
    const QByteArray column = kind == PartyKind::customer ? "t.customer_id" : "t.supplier_id";
    c.eachRow("SELECT " + QByteArray(ledger_entry_cells::kColumns) + " FROM transactions t WHERE " + column + " = ? AND " + ledger_sums::kListed,
              {from}, [&rows](const SqliteCells& cells) {
                  rows.entries.append({cells.text(0).value_or(QString()), ledger_entry_cells::read(cells)});
              });
    c.eachRow("SELECT id, description FROM cash_entries WHERE party_id = ? AND coalesce(_sync_status, '') <> 'pending_delete'", {from},
              [&rows](const SqliteCells& cells) { rows.cash.append({cells.text(0).value_or(QString()), cells.text(1).value_or(QString())}); });
    return rows;
}

} // namespace

QCoro::Task<bool> movePartyEntries(AppContext& context, PartyKind kind, QString from, QString to)
{
    const QString column = kind == PartyKind::customer ? QStringLiteral("customer_id") : QStringLiteral("supplier_id");
    const QString type = kind == PartyKind::customer ? QStringLiteral("customer") : QStringLiteral("supplier");
    std::function<MovedPartyRows(SqliteConnection&)> reading = [kind, from](SqliteConnection& c) { return partyRows(c, kind, from); };
    QCoro::Task<QueryOutcome<MovedPartyRows>> asking =
        worker_read::onWorker<MovedPartyRows>(context, QStringLiteral("Party entries move"), QStringLiteral("Not read"), std::move(reading));
    QueryOutcome<MovedPartyRows> read = co_await asking;
    if (!read.ok())
        co_return false;
    MovedPartyRows& rows = *read.value;
    LocalUnitOfWork unit;
    QList<TransactionModel> moved;
    for (auto& [id, entry] : rows.entries) {
        unit.update(QStringLiteral("transactions"), id, {{column, to}});
        if (entry) {
            (kind == PartyKind::customer ? entry->customerId : entry->supplierId) = to;
            moved.append(std::move(*entry));
        }
    }
    // A cash-book entry names its party twice: by id and in its note's party tag.
    const QString oldTag = QStringLiteral("[Party:") + type + u':' + from + u':';
    const QString newTag = QStringLiteral("[Party:") + type + u':' + to + u':';
    for (auto& [id, description] : rows.cash) {
        description.replace(oldTag, newTag);
        unit.update(QStringLiteral("cash_entries"), id, {{QStringLiteral("party_id"), to}, {QStringLiteral("description"), description}});
    }
    if (unit.steps().isEmpty())
        co_return true;
    const bool cashMoved = !rows.cash.isEmpty();
    QCoro::Task<bool> storing = context.service<OfflineRepository>().store(std::move(unit));
    if (!co_await storing) {
        notice(QStringLiteral("Error moving party entries: "), QStringLiteral("the local file refused the change"));
        co_return false;
    }
    // The ledger takes its moved entries as stored; the cash book keeps its whole list, read again.
    transactionsProvider(context.scope()).takeStored(moved);
    if (cashMoved) {
        QCoro::Task<> cash = cashEntryProvider(context.scope()).loadEntries();
        co_await cash;
    }
    co_return true;
}

} // namespace tv
