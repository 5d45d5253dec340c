#pragma once
// The new bill's catalogue as a list model: the shown products in the store's order, held as
// positions into the store's list (not copies), each tile's texts worked out only when the view
// paints it, so a catalogue of 100,000 products costs one list of ints.
#include "features/products/models/product_model.h"

#include <QtCore/QAbstractListModel>
#include <QtCore/QHash>
#include <QtCore/QList>

namespace tv {

// What a tile says: the bill's units of the product or its variations' count, the price for the
// bill's tier and the stock chip with its colour.
struct NewBillTileTexts {
    enum class StockLevel { empty, low, fine };
    QString mark;  // "x3", "x1.5" while the bill holds the product, else "2 var" or empty
    bool onBill = false;
    QString price; // "Rs 160", "Rs 99.50"
    QString stock; // "Stk 12", "Stk 2.5" or "Service"
    StockLevel level = StockLevel::fine;
};
NewBillTileTexts newBillTileTexts(const ProductModel& product, double onBill, const QString& symbol, const QString& tier);

class NewBillCatalogModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role {
        markRole = Qt::UserRole + 1,
        onBillRole,
        priceRole,
        stockRole,
        stockLevelRole,
        altNameRole,
        barcodeRole,
    };

    struct Look {
        QString symbol;
        QString tier;
        bool showUrduNames = true;
    };

    explicit NewBillCatalogModel(QObject* parent = nullptr);

    void setProducts(QList<ProductModel> products, QList<int> positions);
    // The bill's units per product id and the prices' tier and symbol: the tiles repaint.
    void setBill(QHash<QString, double> onBill, Look look);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

    const ProductModel* productAt(int row) const;

private:
    QList<ProductModel> m_products;
    QList<int> m_positions;
    QHash<QString, double> m_onBill;
    Look m_look;
};

} // namespace tv
