#pragma once
// The rows of the stock book's item list: one product each, its text made only when the row is
// drawn. The rows are those of a stock page (one per passing product; a row whose stretch is not
// read yet is blank until it is), or products set by value.
#include "features/products/models/product_model.h"

#include <QtCore/QAbstractListModel>
#include <QtCore/QDateTime>

namespace tv {

class StockBookPageNotifier;

class StockBookListModel : public QAbstractListModel {
    Q_OBJECT
public:
    using QAbstractListModel::QAbstractListModel;

    void setProducts(QList<ProductModel> products, QString currencySymbol, QDateTime now);
    // The rows are the page's, set again whenever it publishes: the same page with as many rows
    // repaints them in place, so the list keeps its place while the stretch moves.
    void setPage(const StockBookPageNotifier* page, QString currencySymbol, QDateTime now);
    // The product of the row, or none when the row or its position is not listed.
    const ProductModel* productAt(int row) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    // Display: name and flag, prices, stock and details; foreground: red when expired or low;
    // user role: the product id.
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    // "Panadol   [EXPIRED]", "Retail Rs250 · WS Rs230 · Cost Rs200", "Stock: 12 Pcs   SKU: A1 • Rice".
    static QString tileText(const ProductModel& product, const QString& currencySymbol, const QDateTime& now);

private:
    // Products set by value are held here, and listed from here when there is no page.
    QList<ProductModel> m_products;
    const StockBookPageNotifier* m_page = nullptr;
    int m_count = 0;
    QString m_symbol;
    QDateTime m_now;
};

} // namespace tv
