#include "stock_book_list_model.h"

#include "features/products/services/stock_book_filter.h"
#include "l10n/translate.h"
#include "l10n/unit_names.h"

#include <QtGui/QColor>

#include <cmath>
#include <numeric>

namespace tv {

namespace {

const QColor kInStock(0x1B, 0x7A, 0x3A);
const QColor kFlagged(0xDC, 0x26, 0x26);

QString wholeAmount(const QString& symbol, Money amount)
{
    return symbol + QString::number(qint64(std::trunc(amount.toDouble())));
}

// Here a service at its threshold is flagged too: the tile shows the figure as it stands.
bool flagged(const ProductModel& p, const QDateTime& now)
{
    return p.isExpired(now) || p.isAtLowStockLevel();
}

} // namespace

void StockBookListModel::setProducts(QList<ProductModel> products, QString currencySymbol, QDateTime now)
{
    beginResetModel();
    QList<int> rows(products.size());
    std::iota(rows.begin(), rows.end(), 0);
    m_products = std::move(products);
    m_rows = PositionsInList<ProductModel>([this]() -> const QList<ProductModel>& { return m_products; }, std::move(rows));
    m_symbol = std::move(currencySymbol);
    m_now = std::move(now);
    endResetModel();
}

void StockBookListModel::setRows(Source source, QList<int> rows, QString currencySymbol, QDateTime now)
{
    beginResetModel();
    m_products.clear();
    m_rows = PositionsInList<ProductModel>(std::move(source), std::move(rows));
    m_symbol = std::move(currencySymbol);
    m_now = std::move(now);
    endResetModel();
}

const ProductModel* StockBookListModel::productAt(int row) const
{
    return m_rows.at(row);
}

int StockBookListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant StockBookListModel::data(const QModelIndex& index, int role) const
{
    const ProductModel* listed = index.isValid() ? productAt(index.row()) : nullptr;
    if (!listed)
        return {};
    const ProductModel& p = *listed;
    switch (role) {
    case Qt::DisplayRole:
        return tileText(p, m_symbol, m_now);
    case Qt::AccessibleTextRole:
        return p.name;
    case Qt::ForegroundRole:
        return flagged(p, m_now) ? kFlagged : kInStock;
    case Qt::UserRole:
        return p.id;
    default:
        return {};
    }
}

QString StockBookListModel::tileText(const ProductModel& p, const QString& symbol, const QDateTime& now)
{
    QString first = p.name;
    if (p.isExpired(now))
        first += QStringLiteral("   [") + translate(QStringLiteral("EXPIRED")) + u']';
    else if (p.isAtLowStockLevel())
        first += QStringLiteral("   [") + translate(QStringLiteral("\u26A0 LOW")) + u']';
    QString prices = translate(QStringLiteral("Retail")) + u' ' + wholeAmount(symbol, p.sellingPrice);
    if (p.wholesalePrice.isPositive())
        prices += QStringLiteral(" \u00B7 ") + translate(QStringLiteral("WS")) + u' ' + wholeAmount(symbol, p.wholesalePrice);
    prices += QStringLiteral(" \u00B7 ") + translate(QStringLiteral("Cost")) + u' ' + wholeAmount(symbol, p.purchasePrice);
    QStringList details;
    if (p.sku && !p.sku->isEmpty())
        details << translate(QStringLiteral("SKU:")) + u' ' + *p.sku;
    for (const std::optional<QString>* text : {&p.categoryName, &p.brandName})
        if (*text && !(*text)->isEmpty())
            details << **text;
    if (p.rackLocation && !p.rackLocation->isEmpty())
        details << translate(QStringLiteral("Rack:")) + u' ' + *p.rackLocation;
    const QString unit = shownUnit(p.saleUnit.isEmpty() ? QStringLiteral("Pcs") : p.saleUnit);
    QString stock = translate(QStringLiteral("Stock:")) + u' ' + stock_book::quantityText(p.stockOnHand()) + u' ' + unit;
    if (!details.isEmpty())
        stock += QStringLiteral("   ") + details.join(QStringLiteral(" \u2022 "));
    return first + u'\n' + prices + u'\n' + stock;
}

} // namespace tv

#include "moc_stock_book_list_model.cpp"
