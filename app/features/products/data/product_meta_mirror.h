#pragma once
// The extended product fields the backend table lacks: one map product id → fields per business,
// kept in the cloud mirror's domain "product_meta" so every device of the business has them.
#include <QCoro/QCoroTask>
#include <QtCore/QHash>
#include <QtCore/QJsonObject>
#include <QtCore/QString>

#include <optional>

namespace tv {

class RetailCloudMirror;

class ProductMetaMirror {
public:
    static inline const QString kDomain = QStringLiteral("product_meta");

    // From memory only.
    static std::optional<QJsonObject> getCachedProductMeta(const RetailCloudMirror& mirror, const QString& businessId,
                                                           const QString& productId);
    // The business's whole cached meta (product id → fields), a cheap shared copy for a worker to read.
    static QJsonObject cachedProductMeta(const RetailCloudMirror& mirror, const QString& businessId);
    static QCoro::Task<QJsonObject> getAllProductMeta(RetailCloudMirror& mirror, QString businessId, bool pullCloud = false);
    // An empty business or product id changes nothing.
    static QCoro::Task<> saveProductMeta(RetailCloudMirror& mirror, QString businessId, QString productId, QJsonObject meta);
    // Many products' fields in one save of the domain (an import), not one save per product.
    static QCoro::Task<> saveProductMetas(RetailCloudMirror& mirror, QString businessId, QHash<QString, QJsonObject> metas);
    // A product without meta saves nothing.
    static QCoro::Task<> deleteProductMeta(RetailCloudMirror& mirror, QString businessId, QString productId);
};

} // namespace tv
