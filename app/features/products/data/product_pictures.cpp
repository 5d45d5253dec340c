#include "product_pictures.h"

#include "core/app_context.h"
#include "features/products/models/product_model.h"
#include "features/products/services/product_image_storage.h"

namespace tv::product_pictures {

std::optional<QString> known(AppContext& context, const QString& businessId, const QString& productId)
{
    return context.service<ProductImageStorage>().getImage(businessId, productId);
}

QHash<QString, QString> knownOf(AppContext& context, const QString& businessId)
{
    return context.service<ProductImageStorage>().images(businessId);
}

void complete(ProductModel& product, const QHash<QString, QString>& known, QHash<QString, QString>& learned)
{
    const auto found = known.constFind(product.id);
    const QString url = product.imageUrl.value_or(QString());
    if (!url.isEmpty()) {
        if (found == known.cend() || *found != url)
            learned.insert(product.id, url);
    } else if (found != known.cend()) {
        product.imageUrl = *found;
    }
}

void rememberAll(AppContext& context, const QString& businessId, const QHash<QString, QString>& learned)
{
    if (!learned.isEmpty())
        context.service<ProductImageStorage>().rememberImages(businessId, learned);
}

QCoro::Task<> remember(AppContext& context, QString businessId, QString productId, QString url)
{
    co_await context.service<ProductImageStorage>().saveImage(businessId, productId, url);
}

QCoro::Task<> forget(AppContext& context, QString businessId, QString productId, std::optional<QString> shownUrl)
{
    co_await context.service<ProductImageStorage>().removeImage(businessId, productId, std::move(shownUrl));
}

QCoro::Task<> syncWithCloud(AppContext& context, QString businessId)
{
    co_await context.service<ProductImageStorage>().syncWithCloud(businessId);
}

} // namespace tv::product_pictures
