#include "product_write_cache.h"

namespace tv {

void ProductWriteCache::replaceOrPutFront(const ProductModel& product)
{
    for (ProductModel& copy : m_copies)
        if (copy.id == product.id) {
            copy = product;
            return;
        }
    putFront(product);
}

void ProductWriteCache::replaceWhereCached(const ProductModel& product)
{
    for (ProductModel& copy : m_copies)
        if (copy.id == product.id) {
            copy = product;
            return;
        }
}

void ProductWriteCache::removeAll(const QString& id)
{
    m_copies.removeIf([&id](const ProductModel& p) { return p.id == id; });
}

} // namespace tv
