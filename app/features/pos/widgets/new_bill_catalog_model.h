#pragma once
// The new bill's catalogue as a list model: the shown products in the store's order.
#include "product_tiles_model.h"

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

class NewBillCatalogModel : public ProductTilesModel {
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

    explicit NewBillCatalogModel(QObject* parent = nullptr);

    // The bill's units per product id and the prices' tier and symbol: the tiles repaint.
    void setBill(QHash<QString, double> onBill, Look look) { setQuantities(std::move(onBill), std::move(look)); }

    QVariant data(const QModelIndex& index, int role) const override;
};

} // namespace tv
