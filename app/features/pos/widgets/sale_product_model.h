#pragma once
// The counter's product area as a list model: row 0 is the add entry, then the shown products in
// the store's order. It holds positions into the store's list, not copies, and answers a row's
// texts only when the view paints it, so a catalogue of 100,000 products costs one list of ints.
#include "sale_product_texts.h"

#include "features/products/models/product_model.h"

#include <QtCore/QAbstractListModel>
#include <QtCore/QList>

namespace tv {

class SaleProductModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role {
        isAddEntryRole = Qt::UserRole + 1,
        inBasketRole,
        imageUrlRole,
        tileMarkRole,
        tilePriceRole,
        tileStockRole,
        tileButtonRole,
        rowTitleRole,
        rowSubtitleRole,
    };

    struct Look {
        QString symbol;
        QString tier;
        bool showUrduNames = true;
    };

    explicit SaleProductModel(QObject* parent = nullptr);

    // The store's list and the positions to show; the list is shared, not copied.
    void setProducts(QList<ProductModel> products, QList<int> positions);
    // The basket's quantities per product id and the prices' tier and symbol: the rows repaint.
    void setBasket(QHash<QString, double> inBasket, Look look);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

    // The product of a row, or null for the add entry.
    const ProductModel* productAt(int row) const;
    int productCount() const { return int(m_positions.size()); }

private:
    double inBasket(const ProductModel& product) const { return m_inBasket.value(product.id, 0.0); }

    QList<ProductModel> m_products;
    QList<int> m_positions;
    QHash<QString, double> m_inBasket;
    Look m_look;
};

} // namespace tv
