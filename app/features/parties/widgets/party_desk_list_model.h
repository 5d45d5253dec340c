#pragma once
// The parties the desktop list pane shows, in the store's order, for an item view: one row each,
// no widget per row.
#include "features/parties/services/party_desk.h"
#include "features/parties/widgets/party_book_model.h"

#include <QtCore/QAbstractListModel>

namespace tv {

class PartyDeskListModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role { PartyRole = Qt::UserRole + 1, SelectedRole };

    using QAbstractListModel::QAbstractListModel;

    void setParties(QList<PartyBookRow> parties, const QString& selectedId);
    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    const PartyBookRow& party(int row) const { return m_parties.at(row); }
    // The row of the party, or -1 when it is not listed.
    int rowOf(const QString& id) const;

private:
    QList<PartyBookRow> m_parties;
    QString m_selected;
};

} // namespace tv
