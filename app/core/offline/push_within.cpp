#include "push_within.h"

#include "core/utils/async.h"

namespace tv {

QCoro::Task<SyncEngine::Outcome> pushWithin(QString table, QString recordId, std::chrono::milliseconds limit)
{
    // Named first: g++ 12 mishandles a task handed over inside the co_await expression.
    QCoro::Task<std::optional<SyncEngine::Outcome>> bounded = withTimeout(SyncEngine::instance().pushNow(table, recordId), limit);
    const std::optional<SyncEngine::Outcome> answer = co_await bounded;
    if (answer)
        co_return *answer;
    co_return SyncEngine::Outcome{false, true, QStringLiteral("no answer in time")};
}

} // namespace tv
