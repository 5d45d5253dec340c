#include "product_tiles_model.h"

namespace tv {

ProductTilesModel::ProductTilesModel(int leadingRows, QObject* parent)
    : QAbstractListModel(parent)
    , m_leadingRows(leadingRows)
{
}

void ProductTilesModel::setProducts(QList<ProductModel> products, QList<int> positions)
{
    beginResetModel();
    m_products = std::move(products);
    m_positions = std::move(positions);
    endResetModel();
}

void ProductTilesModel::setQuantities(QHash<QString, double> quantities, Look look)
{
    m_quantities = std::move(quantities);
    m_look = std::move(look);
    if (rowCount() > 0)
        emit dataChanged(index(0), index(rowCount() - 1));
}

int ProductTilesModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_positions.size()) + m_leadingRows;
}

const ProductModel* ProductTilesModel::productAt(int row) const
{
    const int at = row - m_leadingRows;
    if (at < 0 || at >= m_positions.size())
        return nullptr;
    const int position = m_positions[at];
    return position >= 0 && position < m_products.size() ? &m_products[position] : nullptr;
}

} // namespace tv

#include "moc_product_tiles_model.cpp"
