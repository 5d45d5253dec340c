#pragma once
// What the product store publishes: its list, or that the first list is still loading.
#include "features/products/models/product_model.h"

#include <QtCore/QList>

namespace tv {

struct ProductsState {
    bool loading = true;
    QList<ProductModel> products{};

    static ProductsState data(QList<ProductModel> list) { return ProductsState{false, std::move(list)}; }
    // The list, or empty while loading.
    const QList<ProductModel>& list() const { return products; }
    QList<ProductModel> listOrEmpty() const { return products; }
    bool loaded() const { return !loading; }
};

} // namespace tv
