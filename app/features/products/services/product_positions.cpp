/*
 * Finds a product by id with a binary search over a sorted vector of hash and position pairs.
 */
#include "product_positions.h"

#include <algorithm>

namespace tv {

ProductPositions ProductPositions::of(const QList<ProductModel>& products)
{
    ProductPositions out;
    out.m_byHash.reserve(std::size_t(products.size()));
    for (qsizetype i = 0; i < products.size(); ++i)
        out.m_byHash.emplace_back(qHash(products.at(i).id, 0), i);
    // Pairs sort by hash, then by position, so find() meets the earliest of duplicate ids first.
    std::sort(out.m_byHash.begin(), out.m_byHash.end());
    return out;
}

qsizetype ProductPositions::find(const QList<ProductModel>& products, const QString& id) const
{
    const size_t hash = qHash(id, 0);
    // -1 sorts below any real position, so this lands on the hash's first entry.
    auto it = std::lower_bound(m_byHash.begin(), m_byHash.end(), std::pair<size_t, qsizetype>(hash, -1));
    // Different ids can share a hash, so the id itself decides.
    for (; it != m_byHash.end() && it->first == hash; ++it)
        if (it->second < products.size() && products.at(it->second).id == id)
            return it->second;
    return -1;
}

} // namespace tv
