#pragma once
// The products this application context wrote since it started (or since the last reset), as it
// wrote them. A load laid over them keeps showing a write the load did not see yet; it outlives a
// disposed product store and belongs to one context, so two devices in one process never share it.
#include "features/products/models/product_model.h"

#include <QtCore/QHash>
#include <QtCore/QList>

namespace tv {

class AppContext;

class ProductWriteCache {
public:
    ProductWriteCache() = default;

    const QList<ProductModel>& copies() const { return m_copies; }
    bool isEmpty() const { return m_copies.isEmpty(); }
    void putFront(const ProductModel& product) { m_copies.prepend(product); }
    // The products put at that position (the end when past it), in their order.
    void putAt(qsizetype at, const QList<ProductModel>& products);
    // The copy of that id replaced, or the product put in front when it has none.
    void replaceOrPutFront(const ProductModel& product);
    // The copy of that id replaced; nothing when it has none.
    void replaceWhereCached(const ProductModel& product);
    // The same for many, in one pass over the copies (an import).
    void replaceWhereCached(const QHash<QString, ProductModel>& products);
    void removeAll(const QString& id);
    void clear() { m_copies.clear(); }

private:
    QList<ProductModel> m_copies;
};

} // namespace tv
