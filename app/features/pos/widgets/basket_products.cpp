/*
 * Reads the products behind a basket's lines out of the store and keeps its own copies in a hash,
 * so that prices and totals find them by id. A line without an id, or one whose product the store
 * does not find, gets no entry, and find() then answers null.
 */
#include "basket_products.h"

#include "features/products/state/product_notifier.h"

namespace tv {

BasketProducts::BasketProducts(const CartState& basket, const ProductNotifier& store, Reading reading)
{
    for (const CartLineItem& line : basket.lines)
        if (!line.productId.isEmpty() && !m_byId.contains(line.productId)) {
            std::optional<ProductModel> product =
                reading == Reading::inMemory ? store.productInMemory(line.productId) : store.productById(line.productId);
            if (product)
                m_byId.insert(line.productId, std::move(*product));
        }
}

QStringList BasketProducts::idsOf(const CartState& basket)
{
    QStringList ids;
    for (const CartLineItem& line : basket.lines)
        if (!line.productId.isEmpty() && !ids.contains(line.productId))
            ids.append(line.productId);
    return ids;
}

const ProductModel* BasketProducts::find(const QString& id) const
{
    // The pointer leads into the hash, so it must not outlive this object; the function lookup()
    // returns captures this and is bound the same way.
    const auto it = m_byId.constFind(id);
    return it == m_byId.cend() ? nullptr : &*it;
}

} // namespace tv
