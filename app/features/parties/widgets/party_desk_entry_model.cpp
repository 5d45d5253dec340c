/*
 * Holds the ledger rows of one party for a list view and replaces them whole through setRows(), as
 * an insertion when the new rows continue the old ones and as a reset otherwise. The row painter
 * reads entries through row() and kind(), so the roles answered in data() give plain text and a
 * row number, not the painted look.
 */
#include "party_desk_entry_model.h"

#include "features/parties/services/party_desk.h"

namespace tv {

void PartyDeskEntryModel::setRows(PartyKind kind, QList<LedgerRow> rows)
{
    // A page more of the same rows is added below them, so the view keeps its place.
    if (kind == m_kind && LedgerRowsMore::extends(m_rows, rows)) {
        // The new rows are the old size up to the new size less one: going from 50 rows to 80
        // announces 50 to 79.
        beginInsertRows({}, int(m_rows.size()), int(rows.size()) - 1);
        m_rows = std::move(rows);
        endInsertRows();
        return;
    }
    beginResetModel();
    // The kind changes inside the reset because it decides on which side the painter puts each
    // amount.
    m_kind = kind;
    m_rows = std::move(rows);
    endResetModel();
}

int PartyDeskEntryModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant PartyDeskEntryModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const LedgerRow& r = m_rows[index.row()];
    switch (role) {
    case Qt::DisplayRole: return party_desk::details(r.transaction);
    case Qt::AccessibleTextRole:
        return party_desk::dateText(r.transaction.transactionDate) + u' ' + party_desk::details(r.transaction) + u' '
            + party_desk::wholeUnits(r.transaction.amount);
    case RowRole: return index.row();
    default: return {};
    }
}

} // namespace tv

#include "moc_party_desk_entry_model.cpp"
