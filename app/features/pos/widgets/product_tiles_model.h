#pragma once
// What the counter's product area and the new bill's catalogue share as list models: the shown
// products in the store's order, held as positions into the store's list (not copies), the units
// of each product on the bill or basket, and the prices' symbol and tier. A row's texts are worked
// out only when the view paints it, so a catalogue of 100,000 products costs one list of ints.
#include "features/products/models/product_model.h"

#include <QtCore/QAbstractListModel>
#include <QtCore/QHash>
#include <QtCore/QList>

namespace tv {

class ProductTilesModel : public QAbstractListModel {
    Q_OBJECT
public:
    struct Look {
        QString symbol;
        QString tier;
        bool showUrduNames = true;
    };

    // leadingRows: rows before the first product (the counter's add entry).
    explicit ProductTilesModel(int leadingRows, QObject* parent = nullptr);

    // The store's list and the positions to show; the list is shared, not copied.
    void setProducts(QList<ProductModel> products, QList<int> positions);
    // The units per product id on the bill or basket, and the prices' tier and symbol: the rows repaint.
    void setQuantities(QHash<QString, double> quantities, Look look);

    int rowCount(const QModelIndex& parent = {}) const override;
    // The product of a row, or null for a leading row.
    const ProductModel* productAt(int row) const;
    int productCount() const { return int(m_positions.size()); }

protected:
    double quantityOf(const ProductModel& product) const { return m_quantities.value(product.id, 0.0); }
    const Look& look() const { return m_look; }

private:
    int m_leadingRows;
    QList<ProductModel> m_products;
    QList<int> m_positions;
    QHash<QString, double> m_quantities;
    Look m_look;
};

} // namespace tv
