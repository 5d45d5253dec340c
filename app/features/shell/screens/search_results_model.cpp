#include "search_results_model.h"

namespace tv {

void SearchResultsModel::setRows(QList<SearchRow> rows)
{
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
}

int SearchResultsModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant SearchResultsModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const SearchRow& r = m_rows[index.row()];
    if (role == Qt::DisplayRole)
        return r.title;
    if (role == RowRole)
        return QVariant::fromValue(r);
    return {};
}

} // namespace tv
