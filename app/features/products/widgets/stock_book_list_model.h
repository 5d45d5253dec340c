#pragma once
// The rows of the stock book's item list: one product each, its text made only when the row is
// drawn, so a catalogue of many thousands lists at once.
#include "features/products/models/product_model.h"

#include <QtCore/QAbstractListModel>
#include <QtCore/QDateTime>

namespace tv {

class StockBookListModel : public QAbstractListModel {
    Q_OBJECT
public:
    using QAbstractListModel::QAbstractListModel;

    void setProducts(QList<ProductModel> products, QString currencySymbol, QDateTime now);
    const QList<ProductModel>& products() const { return m_products; }

    int rowCount(const QModelIndex& parent = {}) const override;
    // Display: name and flag, prices, stock and details; foreground: red when expired or low;
    // user role: the product id.
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    // "Panadol   [EXPIRED]", "Retail Rs250 · WS Rs230 · Cost Rs200", "Stock: 12 Pcs   SKU: A1 • Rice".
    static QString tileText(const ProductModel& product, const QString& currencySymbol, const QDateTime& now);

private:
    QList<ProductModel> m_products;
    QString m_symbol;
    QDateTime m_now;
};

} // namespace tv
