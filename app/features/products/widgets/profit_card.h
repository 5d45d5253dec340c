#pragma once
// One product's card of the stock book's profit tab: its avatar and name, what it sold, its
// margin, and under a divider its profit per unit, its prices and the profit held in its stock.
// A card is bound to a product and bound again to another as the list scrolls.
#include "features/products/data/product_sales_rows.h"
#include "features/products/models/product_model.h"

#include <QtWidgets/QFrame>

class QLabel;

namespace tv {

class EntityAvatar;
class OneLineName;

class ProfitCard : public QFrame {
    Q_OBJECT
public:
    explicit ProfitCard(QWidget* parent = nullptr);

    void bind(const ProductModel& product, const QHash<QString, ProductSale>& sold, const QString& symbol);

private:
    EntityAvatar* m_avatar;
    OneLineName* m_name;
    QLabel* m_sold;
    QLabel* m_margin;
    QLabel* m_unit;
    QLabel* m_prices;
    QLabel* m_held;
};

} // namespace tv
