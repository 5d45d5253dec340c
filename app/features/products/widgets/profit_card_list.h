#pragma once
// The profit tab's list of product cards: only those in sight exist. Its rows are a stretch of a
// stock page (blank while their stretch is read), or products set by value.
#include "features/products/data/product_sales_rows.h"
#include "features/products/models/product_model.h"

#include "core/widgets/pooled_card_list.h"

namespace tv {

class StockBookPageNotifier;

class ProfitCardList : public PooledCardList {
    Q_OBJECT
public:
    explicit ProfitCardList(QWidget* parent = nullptr);

    void setPage(StockBookPageNotifier* page, QHash<QString, ProductSale> sold, QString symbol);
    void setProducts(QList<ProductModel> products, QHash<QString, ProductSale> sold, QString symbol);
    int productCount() const;
    const ProductModel* productAt(int row) const;

protected:
    int rowCount() const override { return productCount(); }
    QString keyAt(int row) const override;
    QWidget* makeCard(QWidget* parent) override;
    void bindCard(QWidget* card, int row) override;

private:
    StockBookPageNotifier* m_page = nullptr;
    QList<ProductModel> m_products;
    QHash<QString, ProductSale> m_sold;
    QString m_symbol;
};

} // namespace tv
