#include "sale_product_model.h"

#include "l10n/translate.h"

namespace tv {

SaleProductModel::SaleProductModel(QObject* parent) : QAbstractListModel(parent) {}

void SaleProductModel::setProducts(QList<ProductModel> products, QList<int> positions)
{
    beginResetModel();
    m_products = std::move(products);
    m_positions = std::move(positions);
    endResetModel();
}

void SaleProductModel::setBasket(QHash<QString, double> inBasket, Look look)
{
    m_inBasket = std::move(inBasket);
    m_look = std::move(look);
    if (rowCount() > 0)
        emit dataChanged(index(0), index(rowCount() - 1));
}

int SaleProductModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_positions.size()) + 1;
}

const ProductModel* SaleProductModel::productAt(int row) const
{
    if (row < 1 || row > m_positions.size())
        return nullptr;
    const int position = m_positions[row - 1];
    return position >= 0 && position < m_products.size() ? &m_products[position] : nullptr;
}

QVariant SaleProductModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    const ProductModel* product = productAt(index.row());
    if (role == isAddEntryRole)
        return index.row() == 0;
    if (!product) {
        if (index.row() != 0)
            return {};
        switch (role) {
        case Qt::DisplayRole:
        case rowTitleRole:
            return translate(QStringLiteral("Quick Add New Product"));
        case Qt::AccessibleTextRole:
        case Qt::ToolTipRole:
            return translate(QStringLiteral("Add New Item to Store"));
        default:
            return {};
        }
    }
    const double in = inBasket(*product);
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        return product->name;
    case inBasketRole:
        return in;
    case imageUrlRole:
        return product->imageUrl.value_or(QString());
    case tileMarkRole:
        return saleTileTexts(*product, in, m_look.symbol, m_look.tier).mark;
    case tilePriceRole:
        return saleTileTexts(*product, in, m_look.symbol, m_look.tier).price;
    case tileStockRole:
        return saleTileTexts(*product, in, m_look.symbol, m_look.tier).stock;
    case tileButtonRole:
        return saleTileTexts(*product, in, m_look.symbol, m_look.tier).button;
    case rowTitleRole:
        return saleRowTexts(*product, in, m_look.symbol, m_look.tier, m_look.showUrduNames).title;
    case rowSubtitleRole:
        return saleRowTexts(*product, in, m_look.symbol, m_look.tier, m_look.showUrduNames).subtitle;
    default:
        return {};
    }
}

} // namespace tv
