#include "product_meta_mirror.h"

#include "core/documents/report_background.h"
#include "core/services/retail_cloud_mirror.h"
#include "core/utils/release_on_pool.h"

#include <QtCore/QThreadPool>

namespace tv {

std::optional<QJsonObject> ProductMetaMirror::getCachedProductMeta(const RetailCloudMirror& mirror, const QString& businessId,
                                                                   const QString& productId)
{
    const QJsonValue all = mirror.cachedValue(businessId, kDomain);
    if (!all.isObject())
        return std::nullopt;
    const QJsonValue entry = all.toObject().value(productId);
    if (!entry.isObject())
        return std::nullopt;
    return entry.toObject();
}

QJsonObject ProductMetaMirror::cachedProductMeta(const RetailCloudMirror& mirror, const QString& businessId)
{
    return mirror.cachedValue(businessId, kDomain).toObject();
}

QCoro::Task<QJsonObject> ProductMetaMirror::getAllProductMeta(RetailCloudMirror& mirror, QString businessId, bool pullCloud)
{
    const QJsonValue value = co_await mirror.loadDomain(businessId, kDomain, pullCloud);
    co_return value.toObject();
}

QCoro::Task<> ProductMetaMirror::saveProductMeta(RetailCloudMirror& mirror, QString businessId, QString productId, QJsonObject meta)
{
    if (businessId.isEmpty() || productId.isEmpty())
        co_return;
    QJsonObject all = co_await getAllProductMeta(mirror, businessId, false);
    all.insert(productId, meta);
    co_await mirror.saveDomain(businessId, kDomain, all);
}

QCoro::Task<> ProductMetaMirror::saveProductMetas(RetailCloudMirror& mirror, QString businessId, QHash<QString, QJsonObject> metas)
{
    if (businessId.isEmpty() || metas.isEmpty())
        co_return;
    // Thousands of fields merged into a document of thousands take longer than a frame: they are
    // merged on the pool. A save of the document made meanwhile is not lost: the merge runs again
    // over the document that save left (here, after a few tries, where nothing gets in between).
    const auto merged = [metas](QJsonObject all) {
        for (auto it = metas.cbegin(); it != metas.cend(); ++it)
            if (!it.key().isEmpty())
                all.insert(it.key(), it.value());
        return all;
    };
    constexpr int kTriesOnThePool = 3;
    for (int tries = 0;; ++tries) {
        QJsonObject before = co_await getAllProductMeta(mirror, businessId, false);
        QJsonObject all;
        if (tries == kTriesOnThePool) {
            all = merged(before);
        } else {
            QCoro::Task<QJsonObject> merging = runInBackground(QThreadPool::globalInstance(), [before, merged] { return merged(before); });
            all = co_await merging;
            // The same document shares its data, so this is answered without a walk through it.
            if (cachedProductMeta(mirror, businessId) != before) {
                releaseOnPool(std::make_pair(std::move(before), std::move(all)));
                continue;
            }
        }
        QCoro::Task<> saving = mirror.saveDomain(businessId, kDomain, all);
        // The document it replaced ends on the pool, not here.
        releaseOnPool(std::move(before));
        co_await saving;
        co_return;
    }
}

QCoro::Task<> ProductMetaMirror::deleteProductMeta(RetailCloudMirror& mirror, QString businessId, QString productId)
{
    if (businessId.isEmpty() || productId.isEmpty())
        co_return;
    QJsonObject all = co_await getAllProductMeta(mirror, businessId, false);
    const QJsonValue entry = all.value(productId);
    if (entry.isUndefined() || entry.isNull())
        co_return;
    all.remove(productId);
    co_await mirror.saveDomain(businessId, kDomain, all);
}

} // namespace tv
