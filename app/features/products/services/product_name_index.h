#pragma once
// The counter's search over a catalogue: which active products hold a typed text in their name,
// alternative name, barcode, SKU, brand or rack, in list order. The lower-cased texts are kept per
// product and built again only when the list changes, and a query that extends the previous one
// (the next keystroke) looks only among the previous matches.
#include "features/products/models/product_model.h"

#include <QtCore/QList>
#include <QtCore/QString>

namespace tv {

class ProductNameIndex {
public:
    // Builds the texts of the list; the list must stay the one searched until the next rebuild.
    void rebuild(const QList<ProductModel>& products);
    int size() const { return int(m_texts.size()); }

    // Positions in the list of the matching products, at most `limit` of them (all when
    // negative). The query is trimmed and lower-cased; an empty one matches every active product.
    QList<int> search(const QString& query, int limit = -1);

private:
    QList<int> scan(const QString& needle, const QList<int>* among, int limit) const;

    // Per product its searched fields, lower-cased, each closed by a separator no typed text holds.
    QList<QString> m_texts;
    QList<bool> m_active;
    // The last query that was answered in full, and its matches.
    QString m_lastQuery;
    QList<int> m_lastHits;
    bool m_lastValid = false;
};

} // namespace tv
