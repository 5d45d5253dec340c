#pragma once
// The catalogue's text search: which products hold a typed text in their searched fields, in
// list order. The counter looks among active products by name, alternative name, barcode, SKU,
// brand and rack; the stock book among every product, by the category too; the desktop stock view
// by the sub-category as well. The lower-cased texts
// are kept per product and built again only when the list changes, and a query that extends the
// previous one of the same scope (the next keystroke) looks only among the previous matches.
#include "features/products/models/product_model.h"

#include <QtCore/QList>
#include <QtCore/QString>

#include <array>

namespace tv {

class ProductNameIndex {
public:
    enum class Scope {
        counter,   // active products; name, alternative name, barcode, SKU, brand, rack
        stockBook, // every product; those fields and the category
        stockDesk, // every product; those fields, the category and the sub-category
    };

    // Builds the texts of the list; the list must stay the one searched until the next rebuild.
    void rebuild(const QList<ProductModel>& products);
    int size() const { return int(m_texts.size()); }

    // Positions in the list of the matching products, at most `limit` of them (all when
    // negative). The query is trimmed and lower-cased; an empty one matches every product of the
    // scope.
    QList<int> search(const QString& query, int limit = -1, Scope scope = Scope::counter);
    // Whether the product at the position is of the category: filed under it by id, or by name
    // in any letter case, or named with it ("Milk" holds "Milk Pak 1L"). lowered is the category
    // lower-cased, once for the whole list; the products themselves are not read.
    bool ofCategory(int position, const QString& category, QStringView lowered) const;
    // Of the positions, those of the products of the category, in their order.
    QList<int> ofCategory(QList<int> positions, const QString& category) const;

private:
    struct LastQuery {
        QString query;
        QList<int> hits;
        bool valid = false;
    };
    QList<int> scan(const QString& needle, const QList<int>* among, int limit, Scope scope) const;

    // Per product its searched fields, lower-cased, each closed by a separator no typed text
    // holds: the counter's fields first, then the category, then the sub-category.
    QList<QString> m_texts;
    // Per product the length of the counter's part of its text, and of the stock book's.
    QList<int> m_nameLength;
    QList<QString> m_categoryIds;
    QList<int> m_counterLength;
    QList<int> m_bookLength;
    QList<bool> m_active;
    // Per scope the last query that was answered in full, and its matches.
    std::array<LastQuery, 3> m_last{};
};

} // namespace tv
