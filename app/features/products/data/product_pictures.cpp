#include "product_pictures.h"

#include "core/app_context.h"
#include "core/services/product_image_storage.h"

namespace tv::product_pictures {

std::optional<QString> known(AppContext& context, const QString& businessId, const QString& productId)
{
    return context.service<ProductImageStorage>().getImage(businessId, productId);
}

QCoro::Task<> remember(AppContext& context, QString businessId, QString productId, QString url)
{
    co_await context.service<ProductImageStorage>().saveImage(businessId, productId, url);
}

QCoro::Task<> forget(AppContext& context, QString businessId, QString productId)
{
    co_await context.service<ProductImageStorage>().removeImage(businessId, productId);
}

QCoro::Task<> syncWithCloud(AppContext& context, QString businessId)
{
    co_await context.service<ProductImageStorage>().syncWithCloud(businessId);
}

} // namespace tv::product_pictures
