/*
 * Keeps its own copy of the notifier's filtered parties and serves it to item views, replacing the
 * whole copy at each change.
 */
#include "party_list_model.h"

#include "features/parties/state/party_list_notifiers.h"

namespace tv {

PartyListModel::PartyListModel(FilteredPartiesNotifier& parties, QObject* parent) : QAbstractListModel(parent), m_parties(&parties)
{
    connect(&parties, &Notifier::changed, this, &PartyListModel::refresh);
    m_items = parties.state();
}

void PartyListModel::refresh()
{
    if (!m_parties)
        return;
    // A full reset, not row-by-row changes: views drop their current index and scroll state here,
    // and PartyListView redoes its labels on modelReset.
    beginResetModel();
    m_items = m_parties->state();
    endResetModel();
}

int PartyListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_items.size());
}

QVariant PartyListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_items.size())
        return {};
    const UnifiedPartyItem& item = m_items[index.row()];
    switch (role) {
    case Qt::DisplayRole: return item.name;
    case Qt::ToolTipRole: return item.phone;
    case ItemRole: return QVariant::fromValue(item);
    default: return {};
    }
}

} // namespace tv

#include "moc_party_list_model.cpp"
