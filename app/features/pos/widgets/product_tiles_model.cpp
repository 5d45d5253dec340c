/*
 * Rows turn into products in two steps: a row less the leading rows picks an entry of the
 * positions, and that entry picks the product. setProducts compares ids to choose between
 * appending rows and a reset, while setQuantities only asks for a repaint.
 */
#include "product_tiles_model.h"

namespace tv {

ProductTilesModel::ProductTilesModel(int leadingRows, QObject* parent)
    : QAbstractListModel(parent)
    , m_leadingRows(leadingRows)
{
}

namespace {

// A position outside the list gives an empty id, so the result keeps one entry per position and
// compares row by row.
QStringList idsAt(const QList<ProductModel>& products, const QList<int>& positions)
{
    QStringList ids;
    ids.reserve(positions.size());
    for (const int at : positions)
        ids << (at >= 0 && at < products.size() ? products[at].id : QString());
    return ids;
}

} // namespace

void ProductTilesModel::setProducts(QList<ProductModel> products, QList<int> positions)
{
    // The same tiles again (a search still reading, a sale's stock) or more of them (the next
    // stretch as the list scrolls) keep the view where it is: only another list starts it anew.
    const QStringList before = idsAt(m_products, m_positions);
    const QStringList after = idsAt(products, positions);
    if (after.size() >= before.size() && !before.isEmpty() && after.mid(0, before.size()) == before) {
        // With 1 leading row, 3 old and 5 new positions, rows 4 to 5 are inserted; with equal
        // counts last falls below first and nothing is.
        const int first = m_leadingRows + int(before.size());
        const int last = m_leadingRows + int(after.size()) - 1;
        if (last >= first)
            beginInsertRows({}, first, last);
        m_products = std::move(products);
        m_positions = std::move(positions);
        if (last >= first)
            endInsertRows();
        // The ids match, but stock or prices may differ, so the kept rows repaint.
        if (!before.isEmpty())
            emit dataChanged(index(m_leadingRows), index(m_leadingRows + int(before.size()) - 1));
        return;
    }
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

// The pointer leads into m_products, so it must not be kept across a setProducts call.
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
