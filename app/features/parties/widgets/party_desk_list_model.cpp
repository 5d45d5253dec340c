/*
 * Feeds a flat item view from one held list of parties plus the id of the highlighted one. New
 * data enters through setParties, which resets the view only when the rows differ; painting then
 * reads rows back through data by role.
 */
#include "party_desk_list_model.h"

namespace tv {

void PartyDeskListModel::setParties(QList<PartyBookRow> parties, const QString& selectedId)
{
    if (parties == m_parties) {
        // Only the highlight may have moved: repaint, keep the view's place and keys.
        if (selectedId != m_selected) {
            m_selected = selectedId;
            if (!m_parties.isEmpty())
                emit dataChanged(index(0), index(int(m_parties.size()) - 1), {SelectedRole});
        }
        return;
    }
    beginResetModel();
    m_parties = std::move(parties);
    m_selected = selectedId;
    endResetModel();
}

int PartyDeskListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_parties.size());
}

QVariant PartyDeskListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_parties.size())
        return {};
    const PartyBookRow& p = m_parties[index.row()];
    switch (role) {
    case Qt::DisplayRole: return p.name;
    case Qt::AccessibleTextRole: return p.name + u' ' + p.phone;
    case PartyRole: return QVariant::fromValue(p);
    // An empty selected id highlights nothing, even if a party's own id were empty. The highlight
    // follows the id, so it stays with its party when rows move.
    case SelectedRole: return !m_selected.isEmpty() && p.id == m_selected;
    default: return {};
    }
}

int PartyDeskListModel::rowOf(const QString& id) const
{
    for (int i = 0; i < m_parties.size(); ++i)
        if (m_parties[i].id == id)
            return i;
    return -1;
}

} // namespace tv

#include "moc_party_desk_list_model.cpp"
