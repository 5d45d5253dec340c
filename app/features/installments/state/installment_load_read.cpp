#include "installment_load_read.h"

#include "core/app_context.h"
#include "core/offline/database_worker.h"
#include "core/offline/local_row_read.h"
#include "core/offline/offline_database.h"
#include "features/installments/state/installment_load_steps.h"

#include <QtCore/QJsonObject>

#include <memory>

namespace tv::installment_load {

QCoro::Task<TableRead> readTable(AppContext& context, TableAsk ask)
{
    OfflineDatabase& database = context.service<OfflineDatabase>();
    QCoro::Task<SqliteConnection*> opening = database.database();
    co_await opening;
    // Filled on the worker, read here once the job has ended.
    auto read = std::make_shared<TableRead>();
    std::function<int(SqliteConnection&)> job = [read, ask = std::move(ask)](SqliteConnection& c) {
        const LocalRowsOf rows{QStringLiteral("installments"), ask.businessId, QStringLiteral("created_at"), false};
        eachLocalRow(c, rows, [&](QVariantMap&& row) {
            if (ask.deletedIds.contains(row.value(QStringLiteral("id")).toString()))
                return;
            QString error;
            if (std::optional<InstallmentModel> plan = InstallmentModel::fromJson(QJsonObject::fromVariantMap(row), &error))
                read->plans.append(std::move(*plan));
            else
                read->unreadable.append(error);
        });
        read->plans = joinedWithDeviceCopy(read->plans, ask.device);
        if (ask.rebuildFromLedger)
            read->rebuilt = rebuiltFromLedger(read->plans, installmentReceipts(c, ask.businessId));
        return int(read->plans.size());
    };
    QCoro::Task<int> running = DatabaseWorker::run(database, std::move(job));
    co_await running;
    co_return std::move(*read);
}

} // namespace tv::installment_load
