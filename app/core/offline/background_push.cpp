#include "background_push.h"

#include "core/app_context.h"
#include "core/offline/offline_repository.h"
#include "core/utils/async.h"
#include "core/utils/notice_log.h"

namespace tv {

namespace {

QCoro::Task<> pushNowBounded(AppContext* context, std::weak_ptr<const void> alive, QString table, QString id, QString label,
                             std::function<void(const SyncEngine::Outcome&)> onAnswer)
{
    if (alive.expired() || !context->service<SyncEngine>().canPush())
        co_return;
    // Named first: g++ 12 mishandles a task handed over inside the co_await expression.
    // Bounded on this context's life, not the current one's: a push of one counter started while
    // another is current is not cut off when that other closes.
    QCoro::Task<std::optional<SyncEngine::Outcome>> bounded =
        withTimeout(context->service<SyncEngine>().pushNow(table, id), kBackgroundPushLimit, ContextAlive::of(*context));
    const std::optional<SyncEngine::Outcome> answer = co_await bounded;
    if (alive.expired())
        co_return;
    const SyncEngine::Outcome out = answer.value_or(SyncEngine::Outcome{false, true, QStringLiteral("no answer in time")});
    if (!out.ok)
        notice(label + QStringLiteral(" failed or timed out: "), out.unreachable ? QStringLiteral("no answer within the limit") : out.error);
    if (onAnswer)
        onAnswer(out);
}

} // namespace

void pushInBackground(AppContext& context, QString table, QString id, QString label, std::function<void(const SyncEngine::Outcome&)> onAnswer)
{
    startDetached(pushNowBounded(&context, context.aliveToken(), std::move(table), std::move(id), std::move(label), std::move(onAnswer)));
}

QCoro::Task<bool> deleteRow(AppContext& context, QString table, QString id, QString label, std::function<void()> onRefused)
{
    if (!co_await context.service<OfflineRepository>().deleteLocal(table, id))
        co_return false;
    pushDeleteInBackground(context, std::move(table), std::move(id), std::move(label), std::move(onRefused));
    co_return true;
}

void pushDeleteInBackground(AppContext& context, QString table, QString id, QString label, std::function<void()> onRefused)
{
    const auto alive = context.aliveToken();
    pushInBackground(context, table, id, label, [&context, alive, table, id, onRefused](const SyncEngine::Outcome& out) {
        // Only a delete this session may never make is taken back. Any other failure (a token
        // being renewed, a busy server, a request cut short) leaves it queued to go again: taking
        // it back would bring back a record the user deleted, for good.
        if (!out.forbidden() || alive.expired())
            return;
        // Refused for good, it has already left the queue and its row is the server's again.
        startDetached([](AppContext& c, QString t, QString i, std::function<void()> told) -> QCoro::Task<> {
            co_await c.service<OfflineRepository>().withdrawDelete(t, i);
            if (told)
                told();
        }(context, table, id, onRefused));
    });
}

} // namespace tv
