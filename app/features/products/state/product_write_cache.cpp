/*
 * Edits an ordered list of product copies, matched by id in linear scans. The single-product
 * replacements stop at the first match, while the hash overload and removeAll go through the whole
 * list.
 */
#include "product_write_cache.h"

#include <algorithm>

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

void ProductWriteCache::putAt(qsizetype at, const QList<ProductModel>& products)
{
    // With three copies held, a position of 10 becomes 3 and -1 becomes 0.
    at = std::clamp<qsizetype>(at, 0, m_copies.size());
    // Opens the whole gap at once with blank products, which the copy below overwrites in order.
    m_copies.insert(at, products.size(), ProductModel{});
    std::copy(products.cbegin(), products.cend(), m_copies.begin() + at);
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
