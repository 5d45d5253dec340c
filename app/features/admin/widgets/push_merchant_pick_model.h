#pragma once
// The composer's merchant list: the merchants that pass the search, as checkable rows made only
// when the list shows them, ticked when their id is among the picked ones.
#include "features/admin/models/admin_merchant.h"

#include <QtCore/QAbstractListModel>
#include <QtCore/QStringList>

namespace tv::admin {

class PushMerchantPickModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role { subtitleRole = Qt::UserRole + 1, idRole };

    // picked: the ids the composer keeps; read on every paint, changed only through toggled.
    explicit PushMerchantPickModel(const QStringList* picked, QObject* parent = nullptr);

    // Takes the store's list when it is another one.
    void setMerchants(const QList<AdminMerchant>& merchants);
    // An empty query lets every merchant pass; otherwise the name in lower case contains the
    // query in lower case, or the phone contains it as typed. The store's order stays.
    void setQuery(const QString& query);
    // The ticks changed outside the rows ("Select All", "Clear All").
    void pickedChanged();

    QStringList visibleIds() const;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

signals:
    void toggled(const QString& id, bool picked);

private:
    void refilter();

    const QStringList* m_picked;
    QList<AdminMerchant> m_merchants;
    QStringList m_lowerNames; // once per list, not per keystroke
    QString m_query;
    QList<int> m_visible;     // indexes into m_merchants
};

} // namespace tv::admin
