#include "product_completion.h"

#include "features/products/data/product_meta_mirror.h"
#include "features/products/data/product_pictures.h"

#include "core/app_context.h"
#include "core/services/retail_cloud_mirror.h"

namespace tv::product_completion {

QCoro::Task<QList<ProductModel>> completed(AppContext& context, QString businessId, QList<ProductModel> rows)
{
    if (rows.isEmpty())
        co_return rows;
    QCoro::Task<QJsonObject> loading = ProductMetaMirror::getAllProductMeta(context.service<RetailCloudMirror>(), businessId, false);
    const QJsonObject meta = co_await loading;
    const QHash<QString, QString> pictures = product_pictures::knownOf(context, businessId);
    QHash<QString, QString> learned;
    for (ProductModel& p : rows) {
        if (const QJsonValue own = meta.value(p.id); own.isObject())
            p = p.mergeExtendedMeta(own.toObject());
        product_pictures::complete(p, pictures, learned);
    }
    co_return rows;
}

} // namespace tv::product_completion
