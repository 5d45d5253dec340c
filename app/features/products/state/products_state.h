#pragma once
// What the product store publishes: its list, or that the first list is still loading.
#include "features/products/models/product_model.h"

#include <QtCore/QList>

namespace tv {

struct ProductsState {
    bool loading = true;
    QList<ProductModel> products{};
    // Set when the last load could not read the stored list: what is listed then is only what
    // this device wrote meanwhile, not the inventory.
    bool loadFailed = false;

    static ProductsState data(QList<ProductModel> list) { return ProductsState{false, std::move(list), false}; }
    // The list, or empty while loading.
    const QList<ProductModel>& list() const { return products; }
    QList<ProductModel> listOrEmpty() const { return products; }
    bool loaded() const { return !loading; }
};

} // namespace tv
