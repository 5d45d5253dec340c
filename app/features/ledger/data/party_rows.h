#pragma once
// The steps that the customer and supplier stores share: the photo of an add or an edit stored,
// and the opening balance written as the first ledger entry.
#include "core/services/entity_media_service.h"
#include "core/utils/money.h"
#include "features/ledger/services/party_ledger.h"

#include <QCoro/QCoroTask>
#include <QtCore/QJsonObject>
#include <QtCore/QList>

#include <optional>

namespace tv {

class AppContext;

class PartyRows {
public:
    struct Table {
        QString name;
        MediaKind media;
        // "customers", for the notices of a failed load.
        QString plural;
        QString singular;
    };

    // The stored photo address of picked bytes (a data URI offline), or none.
    static QCoro::Task<std::optional<QString>> storePhoto(AppContext& context, QString id, MediaKind media, QByteArray bytes, QString businessId,
                                                          QString previousUrl = {});

    // The opening balance as the party's first ledger entry: what the party owes the business
    // counts minus for a supplier and plus for a customer by the one sign rule. It moved no money,
    // so it never reaches the cash book. The entry store's answer.
    static QCoro::Task<bool> addOpeningBalance(AppContext& context, PartyKind kind, QString partyId, Money openingBalance,
                                               std::optional<QString> description);

    // The opening entry's sub type for a signed opening balance (positive: the customer owes the
    // business, or the business owes the supplier).
    static TransactionSubType openingSubType(Money openingBalance);
};

} // namespace tv
