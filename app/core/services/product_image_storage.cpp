#include "product_image_storage.h"

#include "core/app_context.h"

namespace tv {

ProductImageStorage& ProductImageStorage::instance()
{
    return AppContext::current().service<ProductImageStorage>();
}

QCoro::Task<> ProductImageStorage::init()
{
    // Nothing is cached locally yet; the catalogue brings its pictures with it.
    co_return;
}

QCoro::Task<> ProductImageStorage::saveImage(QString productId, QString url)
{
    m_urls.insert(productId, url);
    co_return;
}

} // namespace tv
