#include "push_within.h"

#include "core/utils/async.h"

namespace tv {

QCoro::Task<SyncEngine::Outcome> pushWithin(QString table, QString recordId, std::chrono::milliseconds limit)
{
    QCoro::Task<SyncEngine::Outcome> push = SyncEngine::instance().pushNow(table, recordId);
    const std::optional<SyncEngine::Outcome> answer = co_await withTimeout(std::move(push), limit);
    if (answer)
        co_return *answer;
    co_return SyncEngine::Outcome{false, true, QStringLiteral("no answer in time")};
}

} // namespace tv
