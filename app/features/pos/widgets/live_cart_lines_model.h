#pragma once
// The rows of the live basket pane: one basket line each, its texts made only when the row is
// drawn. A new basket is taken in by the rows it changed (one scan touches one row), so a basket
// of hundreds of lines repaints one card, not all of them.
#include "features/pos/state/cart_state.h"
#include "features/products/models/product_model.h"

#include <QtCore/QAbstractListModel>
#include <QtCore/QHash>

namespace tv {

class ProductNotifier;

class LiveCartLinesModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role { LineKeyRole = Qt::UserRole + 1, PriceLineRole, LineTotalRole };

    using QAbstractListModel::QAbstractListModel;

    void setBasket(const CartState& basket);
    // The products the lines are priced from; every row is priced again.
    void setProducts(QList<ProductModel> products);
    // The basket's own products from the store: taken in after the store changed, or when the
    // basket holds a product the rows were not priced with (a scan that adds a line reprices only
    // its row otherwise).
    void setProductsOf(const CartState& basket, const ProductNotifier& store, bool storeChanged);
    void setCurrencySymbol(const QString& symbol);

    const CartLineItem& lineAt(int row) const { return m_lines.at(row); }
    // The line's product as the catalogue holds it now, or null when it is gone.
    const ProductModel* productOf(const CartLineItem& line) const { return productById(line.productId); }
    const ProductModel* productById(const QString& productId) const;
    const QString& priceTier() const { return m_tier; }
    const QString& symbol() const { return m_symbol; }

    int rowCount(const QModelIndex& parent = {}) const override;
    // Display: the line's name; PriceLineRole: "Rs150 × 2 Pcs"; LineTotalRole: "Rs300".
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    void repriceAll();

    QList<CartLineItem> m_lines;
    QString m_tier = CartState::kRetail;
    QList<ProductModel> m_products;
    QHash<QString, qsizetype> m_productIndex;
    QString m_symbol = QStringLiteral("Rs");
};

} // namespace tv
