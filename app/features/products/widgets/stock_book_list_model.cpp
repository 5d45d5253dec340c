/*
 * Feeds a list view from one of two sources, a stock page kept outside the model or a list of
 * products held by value, and words each row when the view asks for it. setProducts and setPage
 * switch between them: each drops what the other set, so productAt can tell from m_page alone
 * where a row lies. The page is held by bare pointer, so it must stay alive until another set call
 * replaces it. Flags go by the time given with the last set call, not by the time of drawing.
 */
#include "stock_book_list_model.h"

#include "features/products/services/stock_book_filter.h"
#include "features/products/state/stock_book_page_notifier.h"
#include "l10n/translate.h"
#include "l10n/unit_names.h"

#include <QtGui/QColor>

#include <cmath>

namespace tv {

namespace {

const QColor kInStock(0x1B, 0x7A, 0x3A);
const QColor kFlagged(0xDC, 0x26, 0x26);

// Cuts the fraction off toward zero rather than rounding: 249.99 shows as 249 after the symbol.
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
    m_page = nullptr;
    m_products = std::move(products);
    m_count = int(m_products.size());
    m_symbol = std::move(currencySymbol);
    m_now = std::move(now);
    endResetModel();
}

void StockBookListModel::setPage(const StockBookPageNotifier* page, QString currencySymbol, QDateTime now)
{
    const int count = page ? page->total() : 0;
    m_symbol = std::move(currencySymbol);
    m_now = std::move(now);
    // The same page, longer or shorter: rows come or go at the end, so the list keeps its place.
    if (page == m_page && m_products.isEmpty()) {
        // Growing from 40 to 55 rows announces 40 to 54, as the last index is inclusive. m_count
        // changes between the begin and end calls, so the view finds the new count once the end
        // call reaches it.
        if (count > m_count) {
            beginInsertRows({}, m_count, count - 1);
            m_count = count;
            endInsertRows();
        } else if (count < m_count) {
            beginRemoveRows({}, count, m_count - 1);
            m_count = count;
            endRemoveRows();
        }
        // The rows that stayed may hold other products, or be worded with another symbol or time,
        // so all of them are repainted.
        if (count > 0)
            emit dataChanged(index(0), index(count - 1));
        return;
    }
    // Also reached with a null page after setProducts: null equals m_page then, but the held
    // products still have to go.
    beginResetModel();
    m_products.clear();
    m_page = page;
    m_count = count;
    endResetModel();
}

// Only the held list is bounds-checked here; a page gets the row as it is. A pointer into
// m_products lasts until the next set call.
const ProductModel* StockBookListModel::productAt(int row) const
{
    if (m_page)
        return m_page->at(row);
    return row >= 0 && row < m_products.size() ? &m_products[row] : nullptr;
}

int StockBookListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_count;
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
    // Expiry is tested first, so a product both expired and low carries the expired flag alone.
    QString first = p.name;
    if (p.isExpired(now))
        first += QStringLiteral("   [") + translate(QStringLiteral("EXPIRED")) + u']';
    else if (p.isAtLowStockLevel())
        first += QStringLiteral("   [") + translate(QStringLiteral("\u26A0 LOW")) + u']';
    QString prices = translate(QStringLiteral("Retail")) + u' ' + wholeAmount(symbol, p.sellingPrice);
    // A wholesale price of zero or less is left out, while retail and cost are shown whatever they
    // are.
    if (p.wholesalePrice.isPositive())
        prices += QStringLiteral(" \u00B7 ") + translate(QStringLiteral("WS")) + u' ' + wholeAmount(symbol, p.wholesalePrice);
    prices += QStringLiteral(" \u00B7 ") + translate(QStringLiteral("Cost")) + u' ' + wholeAmount(symbol, p.purchasePrice);
    // Only details that are present and not empty are collected, so the join leaves no stray
    // bullets.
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
