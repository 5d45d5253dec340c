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
    co_return co_await OfflineRepository::instance().upsertLocal(kTable, business.id, row);
}

QCoro::Task<SyncEngine::Outcome> BusinessRepository::push(QString id, std::chrono::milliseconds limit)
{
    co_return co_await pushWithin(kTable, id, limit);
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
        if (!b)
            throw std::runtime_error(("unreadable business row (" + bad + ")").toStdString());
        out.append(std::move(*b));
    }
    return out;
}

} // namespace tv
