#pragma once
// The counter's product area as a list model: row 0 is the add entry, then the shown products in
// the store's order.
#include "sale_product_texts.h"

#include "product_tiles_model.h"

namespace tv {

class SaleProductModel : public ProductTilesModel {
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

    explicit SaleProductModel(QObject* parent = nullptr);

    // The basket's quantities per product id and the prices' tier and symbol: the rows repaint.
    void setBasket(QHash<QString, double> inBasket, Look look) { setQuantities(std::move(inBasket), std::move(look)); }

    QVariant data(const QModelIndex& index, int role) const override;
};

} // namespace tv
