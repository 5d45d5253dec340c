#pragma once
// Where each product of a list stands, found by its id: a sale looks its product up twice, and a
// walk through 100,000 records takes milliseconds. The table holds the ids' hashes in order, so
// building it copies no text and letting it go frees one block.
#include "features/products/models/product_model.h"

#include <QtCore/QList>
#include <QtCore/QString>

#include <utility>
#include <vector>

namespace tv {

class ProductPositions {
public:
    static ProductPositions of(const QList<ProductModel>& products);
    // The first position of the id in the list the table was made of (or one that differs from
    // it only in stock), -1 when it is not there.
    qsizetype find(const QList<ProductModel>& products, const QString& id) const;
    qsizetype size() const { return qsizetype(m_byHash.size()); }

private:
    std::vector<std::pair<size_t, qsizetype>> m_byHash;
};

} // namespace tv
