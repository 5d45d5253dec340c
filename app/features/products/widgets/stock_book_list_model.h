#pragma once
// The rows of the stock book's item list: one product each, its text made only when the row is
// drawn, and the products held as positions in a list read where it is published (neither copied
// nor shared, so the store may still move a stock in place), so a catalogue of many thousands
// lists at once.
#include "core/utils/positions_in_list.h"
#include "features/products/models/product_model.h"

#include <QtCore/QAbstractListModel>
#include <QtCore/QDateTime>

namespace tv {

class StockBookListModel : public QAbstractListModel {
    Q_OBJECT
public:
    using QAbstractListModel::QAbstractListModel;

    // The list as its publisher holds it now.
    using Source = PositionsInList<ProductModel>::Source;

    void setProducts(QList<ProductModel> products, QString currencySymbol, QDateTime now);
    // The rows are the products at these positions of the source's list, in this order; they are
    // set again whenever that list changes.
    void setRows(Source source, QList<int> rows, QString currencySymbol, QDateTime now);
    // The product of the row, or none when the row or its position is not listed.
    const ProductModel* productAt(int row) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    // Display: name and flag, prices, stock and details; foreground: red when expired or low;
    // user role: the product id.
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    // "Panadol   [EXPIRED]", "Retail Rs250 · WS Rs230 · Cost Rs200", "Stock: 12 Pcs   SKU: A1 • Rice".
    static QString tileText(const ProductModel& product, const QString& currencySymbol, const QDateTime& now);

private:
    // Products set by value are held here, and listed from here.
    QList<ProductModel> m_products;
    PositionsInList<ProductModel> m_rows;
    QString m_symbol;
    QDateTime m_now;
};

} // namespace tv
