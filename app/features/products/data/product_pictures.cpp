#include "product_pictures.h"

#include "core/app_context.h"
#include "core/services/product_image_storage.h"

namespace tv::product_pictures {

// The picture store keeps one map for the device; the business is not part of its keys yet.
std::optional<QString> known(AppContext& context, const QString&, const QString& productId)
{
    const QString url = context.service<ProductImageStorage>().imageUrl(productId);
    if (url.trimmed().isEmpty())
        return std::nullopt;
    return url;
}

QCoro::Task<> remember(AppContext& context, QString, QString productId, QString url)
{
    co_await context.service<ProductImageStorage>().saveImage(productId, url);
}

QCoro::Task<> forget(AppContext& context, QString, QString productId)
{
    // An empty address is what the store answers for a product it knows no picture of.
    co_await context.service<ProductImageStorage>().saveImage(productId, QString());
}

QCoro::Task<> syncWithCloud(AppContext&, QString)
{
    co_return;
}

} // namespace tv::product_pictures
