#pragma once
// The rows of one hub tab's party list for item views, following its notifier.
#include <QtCore/QAbstractListModel>
#include <QtCore/QPointer>

#include "features/parties/models/unified_party_item.h"

namespace tv {

class FilteredPartiesNotifier;

class PartyListModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role { ItemRole = Qt::UserRole + 1 };

    explicit PartyListModel(FilteredPartiesNotifier& parties, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    const UnifiedPartyItem& item(int row) const { return m_items.at(row); }

private:
    void refresh();

    QPointer<FilteredPartiesNotifier> m_parties;
    QList<UnifiedPartyItem> m_items;
};

} // namespace tv

Q_DECLARE_METATYPE(tv::UnifiedPartyItem)
