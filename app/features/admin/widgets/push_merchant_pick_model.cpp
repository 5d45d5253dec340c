/*
 * Offers the merchants as a filtered, checkable list for picking push recipients. A view's row is
 * a position in m_visible, which holds indexes into the full merchant list. The ticks live in a
 * list of ids outside the model: a tick in the view emits toggled, the listener updates that list,
 * and the model reads it back.
 */
#include "push_merchant_pick_model.h"

namespace tv::admin {

// The picked list is borrowed and read without a null check, so it must exist and outlive the
// model.
PushMerchantPickModel::PushMerchantPickModel(const QStringList* picked, QObject* parent)
    : QAbstractListModel(parent), m_picked(picked)
{
}

void PushMerchantPickModel::setMerchants(const QList<AdminMerchant>& merchants)
{
    // The sharing test answers at once for an unchanged copy, before the element by element
    // comparison. Skipping equal lists avoids a model reset, which would cost a view its selection
    // and current row.
    if (merchants.isSharedWith(m_merchants) || merchants == m_merchants)
        return;
    m_merchants = merchants;
    // m_lowerNames runs parallel to m_merchants by index, so both must be rebuilt together before
    // refilter() reads them.
    m_lowerNames.clear();
    m_lowerNames.reserve(m_merchants.size());
    for (const AdminMerchant& m : m_merchants)
        m_lowerNames.append(m.name.toLower());
    refilter();
}

void PushMerchantPickModel::setQuery(const QString& query)
{
    if (query == m_query)
        return;
    m_query = query;
    refilter();
}

void PushMerchantPickModel::refilter()
{
    beginResetModel();
    m_visible.clear();
    const QString lower = m_query.toLower();
    for (int i = 0; i < m_merchants.size(); ++i) {
        // With "Amina" and "Bode", the query "BO" becomes "bo" and matches index 1, so m_visible
        // is [1] and row 0 shows Bode. Phones are compared with the query as typed.
        if (m_query.isEmpty() || m_lowerNames[i].contains(lower) || m_merchants[i].phone.contains(m_query))
            m_visible.append(i);
    }
    endResetModel();
}

// For changes made to the picked list from outside: rows stay, ticks are read again. With no
// visible rows there is no valid range to report.
void PushMerchantPickModel::pickedChanged()
{
    if (!m_visible.isEmpty())
        emit dataChanged(index(0), index(int(m_visible.size()) - 1), {Qt::CheckStateRole});
}

QStringList PushMerchantPickModel::visibleIds() const
{
    QStringList ids;
    ids.reserve(m_visible.size());
    for (int i : m_visible)
        ids.append(m_merchants[i].id);
    return ids;
}

int PushMerchantPickModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_visible.size());
}

QVariant PushMerchantPickModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_visible.size())
        return {};
    const AdminMerchant& m = m_merchants[m_visible[index.row()]];
    switch (role) {
    case Qt::DisplayRole:
        return QString(m.name + u'\n' + m.phone + QStringLiteral(" • ") + m.businessType);
    case Qt::CheckStateRole:
        return m_picked->contains(m.id) ? Qt::Checked : Qt::Unchecked;
    case subtitleRole:
        return QString(m.phone + QStringLiteral(" • ") + m.businessType);
    case idRole:
        return m.id;
    default:
        return {};
    }
}

bool PushMerchantPickModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != Qt::CheckStateRole || !index.isValid() || index.row() >= m_visible.size())
        return false;
    // Copied, because a listener to toggled could change the merchants while the signal is being
    // delivered.
    const QString id = m_merchants[m_visible[index.row()]].id;
    emit toggled(id, value.toInt() == Qt::Checked);
    // Emitted after toggled, so a directly connected listener has updated the picked list before
    // the view reads the tick again.
    emit dataChanged(index, index, {Qt::CheckStateRole});
    return true;
}

Qt::ItemFlags PushMerchantPickModel::flags(const QModelIndex& index) const
{
    return QAbstractListModel::flags(index) | Qt::ItemIsUserCheckable;
}

} // namespace tv::admin

#include "moc_push_merchant_pick_model.cpp"
