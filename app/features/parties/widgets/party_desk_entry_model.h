#pragma once
// The entries of the selected party's ledger, newest first with their running balances, for the
// ledger pane's table: one row each, no widget per row.
#include "features/ledger/services/party_ledger.h"

#include <QtCore/QAbstractListModel>

namespace tv {

class PartyDeskEntryModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role { RowRole = Qt::UserRole + 1 };

    using QAbstractListModel::QAbstractListModel;

    void setRows(PartyKind kind, QList<LedgerRow> rows);
    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    PartyKind kind() const { return m_kind; }
    const LedgerRow& row(int row) const { return m_rows.at(row); }
    const QList<LedgerRow>& rows() const { return m_rows; }

private:
    PartyKind m_kind = PartyKind::customer;
    QList<LedgerRow> m_rows;
};

} // namespace tv
