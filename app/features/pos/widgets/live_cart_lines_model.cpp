#include "live_cart_lines_model.h"

#include "basket_products.h"
#include "features/pos/widgets/counter_amounts.h"
#include "features/products/state/product_notifier.h"
#include "l10n/unit_names.h"

#include <algorithm>

namespace tv {

void LiveCartLinesModel::setBasket(const CartState& basket)
{
    const QList<CartLineItem>& next = basket.lines.list();
    if (basket.priceTier != m_tier) {
        beginResetModel();
        m_tier = basket.priceTier;
        m_lines = next;
        endResetModel();
        return;
    }
    // Lines keep their places and new ones go to the end: the rows in common are compared in
    // place and only the changed ones repainted. Anything else (a line taken out, a resumed
    // bill) is laid out again.
    const qsizetype common = std::min(m_lines.size(), next.size());
    for (qsizetype i = 0; i < common; ++i) {
        if (m_lines.at(i).lineKey != next.at(i).lineKey) {
            beginResetModel();
            m_lines = next;
            endResetModel();
            return;
        }
    }
    if (next.size() < m_lines.size()) {
        beginRemoveRows({}, int(next.size()), int(m_lines.size() - 1));
        m_lines.resize(next.size());
        endRemoveRows();
    }
    for (qsizetype i = 0; i < common; ++i) {
        if (m_lines.at(i) == next.at(i))
            continue;
        m_lines[i] = next.at(i);
        emit dataChanged(index(int(i)), index(int(i)));
    }
    if (next.size() > m_lines.size()) {
        beginInsertRows({}, int(m_lines.size()), int(next.size() - 1));
        m_lines = next;
        endInsertRows();
    }
}

void LiveCartLinesModel::setProducts(QList<ProductModel> products)
{
    m_products = std::move(products);
    m_productIndex.clear();
    m_productIndex.reserve(m_products.size());
    // The first product of an id prices its lines, as the basket's own sums do.
    for (qsizetype i = m_products.size() - 1; i >= 0; --i)
        m_productIndex.insert(m_products.at(i).id, i);
    repriceAll();
}

void LiveCartLinesModel::setProductsOf(const CartState& basket, const ProductNotifier& store, bool storeChanged)
{
    // Lines of products the store does not know are priced from themselves either way.
    const bool unpriced = std::any_of(basket.lines.begin(), basket.lines.end(), [&](const CartLineItem& line) {
        return !line.productId.isEmpty() && !m_productIndex.contains(line.productId) && store.productInMemory(line.productId).has_value();
    });
    if (!storeChanged && !unpriced)
        return;
    // What the store does not hold yet it reads on the worker, and says so when it has.
    setProducts(BasketProducts(basket, store, BasketProducts::Reading::inMemory).products());
}

void LiveCartLinesModel::setCurrencySymbol(const QString& symbol)
{
    if (symbol == m_symbol)
        return;
    m_symbol = symbol;
    repriceAll();
}

void LiveCartLinesModel::repriceAll()
{
    if (!m_lines.isEmpty())
        emit dataChanged(index(0), index(int(m_lines.size() - 1)));
}

const ProductModel* LiveCartLinesModel::productById(const QString& productId) const
{
    const auto it = m_productIndex.constFind(productId);
    return it == m_productIndex.cend() ? nullptr : &m_products.at(*it);
}

int LiveCartLinesModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_lines.size());
}

QVariant LiveCartLinesModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_lines.size())
        return {};
    const CartLineItem& line = m_lines.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        return line.name;
    case LineKeyRole:
        return line.lineKey;
    case PriceLineRole:
        return m_symbol + counter_amounts::wholeRupees(line.effectiveUnitPrice(m_tier, productOf(line))) + QStringLiteral(" × ")
               + counter_amounts::quantity(line.quantity) + u' ' + shownUnit(line.unitName);
    case LineTotalRole:
        return m_symbol + counter_amounts::wholeRupees(line.lineTotal(m_tier, productOf(line)));
    default:
        return {};
    }
}

} // namespace tv

#include "moc_live_cart_lines_model.cpp"
