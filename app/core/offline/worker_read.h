#pragma once
// One read of the local books on the database worker, so a book of hundreds of thousands of rows
// never holds up the screen. A failure comes back as the outcome's error, "<failure>: <why>",
// and is logged under `what`.
#include "core/providers/query_outcome.h"

#include "core/app_context.h"
#include "core/offline/database_worker.h"
#include "core/offline/offline_database.h"
#include "core/offline/sqlite_connection.h"
#include "core/utils/context_alive.h"
#include "core/utils/notice_log.h"

#include <QCoro/QCoroTask>

#include <functional>
#include <memory>

namespace tv {

// Outside an anonymous namespace: g++ warns about coroutine frames of internal templates.
namespace worker_read {

template <typename T>
QCoro::Task<QueryOutcome<T>> onWorker(AppContext& context, QString what, QString failure, std::function<T(SqliteConnection&)> read)
{
    try {
        const ContextAlive alive = ContextAlive::of(context);
        OfflineDatabase& database = context.service<OfflineDatabase>();
        co_await database.database();
        alive.check();
        auto answer = std::make_shared<std::optional<T>>();
        // Named, not a temporary of the co_await: g++ 12 may end those before the await resumes.
        std::function<int(SqliteConnection&)> job = [read = std::move(read), answer](SqliteConnection& c) {
            answer->emplace(read(c));
            return 0;
        };
        QCoro::Task<int> done = DatabaseWorker::run(database, std::move(job));
        co_await done;
        alive.check();
        co_return QueryOutcome<T>{std::move(*answer), {}};
    } catch (const std::exception& e) {
        const QString why = QString::fromUtf8(e.what());
        notice(what + QStringLiteral(" error: "), why);
        co_return QueryOutcome<T>{std::nullopt, failure + QStringLiteral(": ") + why};
    }
}

} // namespace worker_read

} // namespace tv
