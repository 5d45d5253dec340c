#include "party_entries_move.h"

#include "core/app_context.h"
#include "core/offline/local_unit_of_work.h"
#include "core/offline/offline_database.h"
#include "core/offline/offline_repository.h"
#include "core/offline/sqlite_connection.h"
#include "core/utils/notice_log.h"
#include "features/cashbook/state/cash_entry_notifier.h"
#include "features/ledger/state/transaction_notifier.h"

namespace tv {

QCoro::Task<bool> movePartyEntries(AppContext& context, PartyKind kind, QString from, QString to)
{
    const QString column = kind == PartyKind::customer ? QStringLiteral("customer_id") : QStringLiteral("supplier_id");
    const QString type = kind == PartyKind::customer ? QStringLiteral("customer") : QStringLiteral("supplier");
    LocalUnitOfWork unit;
    try {
        SqliteConnection& c = context.service<OfflineDatabase>().connection();
        const QByteArray live = " AND coalesce(_sync_status, '') <> 'pending_delete'";
        for (const QVariantMap& row : c.query(("SELECT id FROM transactions WHERE " + column + " = ?").toUtf8() + live, {from}))
            unit.update(QStringLiteral("transactions"), row.value(QStringLiteral("id")).toString(), {{column, to}});
        // A cash-book entry names its party twice: by id and in its note's party tag.
        const QString oldTag = QStringLiteral("[Party:") + type + u':' + from + u':';
        const QString newTag = QStringLiteral("[Party:") + type + u':' + to + u':';
        for (const QVariantMap& row : c.query("SELECT id, description FROM cash_entries WHERE party_id = ?" + live, {from})) {
            QString description = row.value(QStringLiteral("description")).toString();
            description.replace(oldTag, newTag);
            unit.update(QStringLiteral("cash_entries"), row.value(QStringLiteral("id")).toString(),
                        {{QStringLiteral("party_id"), to}, {QStringLiteral("description"), description}});
        }
    } catch (const std::exception& e) {
        notice(QStringLiteral("Error moving party entries: "), QString::fromUtf8(e.what()));
        co_return false;
    }
    if (unit.steps().isEmpty())
        co_return true;
    QCoro::Task<bool> storing = context.service<OfflineRepository>().store(std::move(unit));
    if (!co_await storing) {
        notice(QStringLiteral("Error moving party entries: "), QStringLiteral("the local file refused the change"));
        co_return false;
    }
    QCoro::Task<> ledger = transactionsProvider(context.scope()).loadTransactions();
    co_await ledger;
    QCoro::Task<> cash = cashEntryProvider(context.scope()).loadEntries();
    co_await cash;
    co_return true;
}

} // namespace tv
