#pragma once
// The products a label can be queued for: the search field and the first 40 products that match
// it, each with "+ Add".
#include "features/products/models/product_model.h"

#include <QtWidgets/QWidget>

class QVBoxLayout;

namespace tv {

class LabeledField;

class LabelProductList : public QWidget {
    Q_OBJECT
public:
    explicit LabelProductList(QWidget* parent = nullptr);

    QString query() const;
    // The products listed for the query (the caller has already narrowed them).
    void setProducts(const QList<ProductModel>& shown, const QString& currencySymbol);

signals:
    void queryChanged(const QString& query);
    void addRequested(const ProductModel& product);

private:
    LabeledField* m_search;
    QVBoxLayout* m_cards;
};

} // namespace tv
