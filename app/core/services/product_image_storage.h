#pragma once
// Pictures of products, cached on this device.
#include <QCoro/QCoroTask>
#include <QtCore/QHash>
#include <QtCore/QString>

namespace tv {

class AppContext;

class ProductImageStorage {
public:
    static ProductImageStorage& instance();
    explicit ProductImageStorage(AppContext& context) : m_context(context) {}
    QCoro::Task<> init();

    // The picture address known for a product, empty when none.
    QString imageUrl(const QString& productId) const { return m_urls.value(productId); }
    QCoro::Task<> saveImage(QString productId, QString url);

private:
    AppContext& m_context;
    QHash<QString, QString> m_urls;
};

} // namespace tv
