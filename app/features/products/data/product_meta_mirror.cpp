#include "product_meta_mirror.h"

#include "core/services/retail_cloud_mirror.h"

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
    QJsonObject all = co_await getAllProductMeta(mirror, businessId, false);
    for (auto it = metas.cbegin(); it != metas.cend(); ++it)
        if (!it.key().isEmpty())
            all.insert(it.key(), it.value());
    co_await mirror.saveDomain(businessId, kDomain, all);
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
