#include "basket_products.h"

#include "features/products/state/product_notifier.h"

namespace tv {

BasketProducts::BasketProducts(const CartState& basket, const ProductNotifier& store)
{
    for (const CartLineItem& line : basket.lines)
        if (!m_byId.contains(line.productId))
            if (std::optional<ProductModel> product = store.productById(line.productId))
                m_byId.insert(line.productId, std::move(*product));
}

const ProductModel* BasketProducts::find(const QString& id) const
{
    const auto it = m_byId.constFind(id);
    return it == m_byId.cend() ? nullptr : &*it;
}

} // namespace tv
