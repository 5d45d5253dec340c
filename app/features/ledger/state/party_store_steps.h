#pragma once
// Small steps of the customer and supplier writes, kept once.
#include "core/services/entity_media_service.h"
#include "core/utils/money.h"
#include "features/ledger/services/party_ledger.h"

#include <QCoro/QCoroTask>
#include <QtCore/QByteArray>
#include <QtCore/QDateTime>
#include <QtCore/QString>
#include <QtCore/QVariant>

#include <optional>

namespace tv {
class AppContext;
}

namespace tv::party_store_steps {

// What every new customer or supplier starts from: its id (the given one or a fresh one), its
// photo stored under that id in the business, and the time of the write.
struct NewParty {
    QString id;
    std::optional<QString> photo;
    QDateTime now;
};
QCoro::Task<NewParty> prepareNewParty(AppContext& context, QString business, std::optional<QString> id, MediaKind media,
                                      std::optional<QByteArray> photoBytes);
// The opening balance of a stored party as its first ledger entry; throws when the ledger did not
// keep it (the party stays stored).
QCoro::Task<> addOpeningBalance(AppContext& context, PartyKind kind, QString partyId, Money openingBalance, std::optional<QString> description);

// Trimmed; none stays none.
std::optional<QString> trimmed(const std::optional<QString>& text);
QVariant orNull(const std::optional<QString>& text);

struct EditedPhoto {
    std::optional<QString> url;
    // Whether the stored address changes: cleared, or new bytes given (even empty ones).
    bool changed = false;
};
// The photo after an edit: removed when cleared, stored anew for new bytes, else the current one
// (what the list holds, or the mirrored address).
QCoro::Task<EditedPhoto> editedPhoto(AppContext& context, QString id, MediaKind media, QString businessId, std::optional<QString> current,
                                     std::optional<QByteArray> bytes, bool clear);

} // namespace tv::party_store_steps
