#pragma once
// The entries of the selected party's ledger, newest first with their running balances, for the
// ledger pane's table: one row each, no widget per row.
#include "features/ledger/services/party_ledger.h"
#include "features/parties/widgets/ledger_rows_more.h"

#include <QtCore/QAbstractListModel>

namespace tv {

class PartyDeskEntryModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role { RowRole = Qt::UserRole + 1 };

    using QAbstractListModel::QAbstractListModel;

    void setRows(PartyKind kind, QList<LedgerRow> rows);
    // More rows follow the last one: a view scrolled to the end asks for them through `more`.
    void setMore(bool hasMore, std::function<void()> more) { m_more.set(hasMore, std::move(more)); }
    bool canFetchMore(const QModelIndex& parent) const override { return !parent.isValid() && m_more.can(); }
    void fetchMore(const QModelIndex& parent) override
    {
        if (!parent.isValid())
            m_more.fetch();
    }
    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    PartyKind kind() const { return m_kind; }
    const LedgerRow& row(int row) const { return m_rows.at(row); }
    const QList<LedgerRow>& rows() const { return m_rows; }

private:
    PartyKind m_kind = PartyKind::customer;
    QList<LedgerRow> m_rows;
    LedgerRowsMore m_more;
};

} // namespace tv
