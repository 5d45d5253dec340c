#pragma once
// The listed entries of one party's ledger, for a list view that paints its rows: each row's
// entry, running balance, the side of the money and the party on the other side of the entry.
#include "core/ledger/linked_party_info.h"
#include "features/ledger/services/party_ledger.h"
#include "features/parties/models/party_name_maps.h"
#include "features/parties/widgets/ledger_rows_more.h"

#include <QtCore/QAbstractListModel>

#include <optional>
#include <vector>

namespace tv {

class PartyLedgerRowsModel : public QAbstractListModel {
    Q_OBJECT
public:
    PartyLedgerRowsModel(PartyKind kind, QObject* parent = nullptr);

    // The party whose ledger this is; its own name never shows as the other side.
    void setViewer(const QString& partyId, const QString& partyName);
    void setRows(QList<LedgerRow> rows, PartyNameMaps names);

    // More rows follow the last one: a view scrolled to the end asks for them through `more`.
    void setMore(bool hasMore, std::function<void()> more);
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

    const LedgerRow& row(int i) const { return m_rows.at(i); }
    const QList<LedgerRow>& rows() const { return m_rows; }
    // Worked out when first asked, then kept until the rows change.
    const std::optional<LinkedPartyInfo>& linkedParty(int i) const;
    // Under "YOU GAVE" by the ledger's one column rule.
    bool gaveSide(int i) const { return columnOf(m_kind, m_rows.at(i)) == LedgerColumn::gave; }
    PartyKind kind() const { return m_kind; }

private:
    PartyKind m_kind;
    QString m_partyId;
    QString m_partyNameKey;
    QList<LedgerRow> m_rows;
    PartyNameMaps m_names;
    mutable std::vector<std::optional<std::optional<LinkedPartyInfo>>> m_linked;
    LedgerRowsMore m_more;
};

} // namespace tv
