#pragma once
// The products of a basket's lines as the product store knows them, each once, by id: what its
// prices and totals are read with, without a walk over the whole catalogue.
#include "features/pos/state/cart_state.h"
#include "features/products/models/product_model.h"

#include <QtCore/QHash>

namespace tv {

class ProductNotifier;

class BasketProducts {
public:
    // inMemory: only what the store lists or holds (a live screen, which asks the store to hold
    // the rest on the worker); file: a product it does not hold is read by its key.
    enum class Reading { inMemory, file };
    BasketProducts(const CartState& basket, const ProductNotifier& store, Reading reading = Reading::file);
    // The ids of the basket's products, each once.
    static QStringList idsOf(const CartState& basket);

    // The product of the id, or null when the store knows none.
    const ProductModel* find(const QString& id) const;
    CartState::ProductLookup lookup() const
    {
        return [this](const QString& id) { return find(id); };
    }
    QList<ProductModel> products() const { return m_byId.values(); }

private:
    QHash<QString, ProductModel> m_byId;
};

} // namespace tv
