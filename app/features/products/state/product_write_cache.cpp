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

void ProductWriteCache::replaceWhereCached(const QHash<QString, ProductModel>& products)
{
    if (products.isEmpty())
        return;
    for (ProductModel& copy : m_copies)
        if (const auto it = products.constFind(copy.id); it != products.cend())
            copy = it.value();
}

void ProductWriteCache::removeAll(const QString& id)
{
    m_copies.removeIf([&id](const ProductModel& p) { return p.id == id; });
}

} // namespace tv
