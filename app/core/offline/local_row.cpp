/*
 * Finds a cell through the name index its read shares, or copies the whole row into a map.
 */
#include "local_row.h"

namespace tv {

QVariant LocalRow::value(const QString& column) const
{
    const auto it = m_layout->index.constFind(column);
    return it == m_layout->index.cend() ? QVariant() : m_values.at(*it);
}

QVariantMap LocalRow::toMap() const
{
    QVariantMap out;
    for (qsizetype i = 0; i < m_values.size(); ++i)
        out.insert(m_layout->columns.at(i), m_values.at(i));
    return out;
}

} // namespace tv
