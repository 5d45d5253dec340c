/*
 * Keeps businesses in the local table first and settles them with the backend through queued
 * changes. Saving only touches the local side, pushing waits for the backend's answer within a
 * limit, and removing does both and then checks the result. The list for an owner bypasses the
 * local table and comes straight from the backend. Failed writes come back as false or as an
 * Outcome, while failed reads throw.
 */
#include "business_repository.h"

#include "core/backend/backend_client.h"
#include "core/backend/backend_query.h"
#include "core/offline/offline_repository.h"
#include "core/offline/push_within.h"

#include <stdexcept>

namespace tv {

QCoro::Task<bool> BusinessRepository::save(Business business)
{
    const QVariantMap row = business.toRow();
    // The id is passed on its own because toRow leaves it out of the row.
    co_return co_await OfflineRepository::instance().upsertLocal(kTable, business.id, row);
}

QCoro::Task<SyncEngine::Outcome> BusinessRepository::push(QString id, std::chrono::milliseconds limit)
{
    co_return co_await pushWithin(kTable, id, limit);
}

QCoro::Task<SyncEngine::Outcome> BusinessRepository::remove(QString id, std::chrono::milliseconds limit)
{
    if (!co_await OfflineRepository::instance().deleteLocal(kTable, id))
        co_return SyncEngine::Outcome::refused(QStringLiteral("the business could not be deleted on this PC"));
    SyncEngine::Outcome out = co_await pushWithin(kTable, id, limit);
    // A delete the backend's rules turned into a no-op is still a success to the queue, and the
    // business would come back at the next pull: ask whether it is gone.
    if (out.ok) {
        // This query gets the full limit again, so the caller may wait about twice the limit it
        // gave.
        const auto answer = co_await BackendClient::instance()
                                .from(kTable)
                                .select(QStringLiteral("id"))
                                .eq(QStringLiteral("id"), id)
                                .timeout(limit)
                                .execute();
        // Without an answer the removal is unproven, so even a push that went through is reported
        // as a failure.
        if (!answer.ok())
            out = SyncEngine::Outcome::failure(*answer.error);
        else if (!answer.value.value_or(QJsonArray()).isEmpty())
            out = SyncEngine::Outcome::refused(QStringLiteral("the server kept the business"));
    }
    // Covers all the ways to fail above: the push itself, an unanswered check and a row that is
    // still there.
    if (!out.ok)
        co_await OfflineRepository::instance().withdrawDelete(kTable, id);
    co_return out;
}

QCoro::Task<QList<Business>> BusinessRepository::ownedBy(QString ownerId, std::chrono::milliseconds limit)
{
    const auto answer = co_await BackendClient::instance()
                            .from(kTable)
                            .select()
                            .eq(QStringLiteral("owner_id"), ownerId)
                            .order(QStringLiteral("created_at"))
                            .timeout(limit)
                            .execute();
    if (!answer.ok())
        throw std::runtime_error(answer.errorText().toStdString());
    co_return readAll(answer.value.value_or(QJsonArray()));
}

QList<Business> BusinessRepository::readAll(const QJsonArray& rows)
{
    QList<Business> out;
    for (const QJsonValue& v : rows) {
        QString bad;
        auto b = Business::fromJson(v.toObject(), &bad);
        // Throwing drops the rows already read, so a caller can't take a shortened list for the
        // full one.
        if (!b)
            throw std::runtime_error(("unreadable business row (" + bad + ")").toStdString());
        out.append(std::move(*b));
    }
    return out;
}

} // namespace tv
