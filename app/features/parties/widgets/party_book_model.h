#pragma once
// The shown rows of a customer or supplier list for item views, following its notifier.
#include "features/parties/services/party_book.h"

#include <QtCore/QAbstractListModel>
#include <QtCore/QPointer>

namespace tv {

class PartyBookNotifier;

class PartyBookModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role { RowRole = Qt::UserRole + 1, IdRole };

    explicit PartyBookModel(PartyBookNotifier& book, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    const PartyBookRow& row(int i) const;

private:
    QPointer<PartyBookNotifier> m_book;
};

} // namespace tv

Q_DECLARE_METATYPE(tv::PartyBookRow)
