#include "bill_search_fill.h"

#include "features/bill_book/data/bill_search.h"

#include "core/app_context.h"
#include "core/offline/database_worker.h"
#include "core/offline/offline_database.h"
#include "core/offline/sqlite_connection.h"
#include "core/utils/context_alive.h"
#include "core/utils/notice_log.h"

#include <functional>
#include <memory>

namespace tv::bill_search_fill {

namespace {

// Touched on the window's thread only.
bool g_running = false;

} // namespace

bool running()
{
    return g_running;
}

QCoro::Task<> run(AppContext& context)
{
    if (g_running)
        co_return;
    g_running = true;
    try {
        const ContextAlive alive = ContextAlive::of(context);
        OfflineDatabase& database = context.service<OfflineDatabase>();
        co_await database.database();
        alive.check();
        for (bool done = false; !done;) {
            auto filled = std::make_shared<bool>(false);
            std::function<int(SqliteConnection&)> job = [filled](SqliteConnection& c) {
                *filled = bill_search::fillBatch(c);
                return 0;
            };
            // Named, not a temporary of the co_await: g++ 12 may end those before the await resumes.
            QCoro::Task<int> batch = DatabaseWorker::run(database, std::move(job));
            co_await batch;
            alive.check();
            done = *filled;
        }
    } catch (const std::exception& e) {
        // The search keeps reading the bills themselves; the next opening of the book goes on.
        notice(QStringLiteral("Bill search fill error: "), QString::fromUtf8(e.what()));
    }
    g_running = false;
}

} // namespace tv::bill_search_fill
