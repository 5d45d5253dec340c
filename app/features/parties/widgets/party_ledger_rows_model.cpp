/*
 * Holds one party's ledger rows for a list view and works out the other party of a row when first
 * asked. setViewer comes before setRows, since linked parties are judged against the viewer's id
 * and name. m_linked runs parallel to m_rows and must keep the same length.
 */
#include "party_ledger_rows_model.h"

#include "features/parties/services/linked_party_resolver.h"

namespace tv {

PartyLedgerRowsModel::PartyLedgerRowsModel(PartyKind kind, QObject* parent) : QAbstractListModel(parent), m_kind(kind) {}

void PartyLedgerRowsModel::setViewer(const QString& partyId, const QString& partyName)
{
    m_partyId = partyId;
    // Trimmed and lowered once here, so " Ali Traders" and "ali traders" compare as equal in
    // linkedParty().
    m_partyNameKey = partyName.trimmed().toLower();
}

void PartyLedgerRowsModel::setRows(QList<LedgerRow> rows, PartyNameMaps names)
{
    // A page more of the same rows is added below them, so the view keeps its place.
    if (LedgerRowsMore::extends(m_rows, rows)) {
        // The range is inclusive: going from 50 rows to 80 announces rows 50 to 79.
        beginInsertRows({}, int(m_rows.size()), int(rows.size()) - 1);
        m_rows = std::move(rows);
        m_names = std::move(names);
        // Answers already kept for the earlier rows stay; the new slots start empty.
        m_linked.resize(size_t(m_rows.size()));
        endInsertRows();
        return;
    }
    beginResetModel();
    m_rows = std::move(rows);
    m_names = std::move(names);
    // Row numbers may now mean other entries, so every kept answer goes.
    m_linked.assign(size_t(m_rows.size()), std::nullopt);
    endResetModel();
}

void PartyLedgerRowsModel::setMore(bool hasMore, std::function<void()> more)
{
    m_more.set(hasMore, std::move(more));
}

bool PartyLedgerRowsModel::canFetchMore(const QModelIndex& parent) const
{
    return !parent.isValid() && m_more.can();
}

void PartyLedgerRowsModel::fetchMore(const QModelIndex& parent)
{
    if (!parent.isValid())
        m_more.fetch();
}

int PartyLedgerRowsModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant PartyLedgerRowsModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole)
        return m_rows.at(index.row()).transaction.notes.value_or(QString());
    return {};
}

// An empty outer optional means not worked out yet, an empty inner one means no other party, so
// such a row is not resolved again. The reference holds only until the rows change.
const std::optional<LinkedPartyInfo>& PartyLedgerRowsModel::linkedParty(int i) const
{
    auto& slot = m_linked.at(size_t(i));
    if (!slot) {
        LedgerViewer viewer;
        (m_kind == PartyKind::customer ? viewer.currentCustomerId : viewer.currentSupplierId) = m_partyId;
        std::optional<LinkedPartyInfo> party = LinkedPartyResolver::forTransaction(m_rows.at(i).transaction, m_names.banks,
                                                                                   m_names.customers, m_names.suppliers, viewer);
        // The party itself, under its id or its name, is no other side.
        if (party && ((party->id && *party->id == m_partyId) || party->name.trimmed().toLower() == m_partyNameKey))
            party.reset();
        slot = std::move(party);
    }
    return *slot;
}

} // namespace tv

#include "moc_party_ledger_rows_model.cpp"
