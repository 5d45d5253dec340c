#pragma once
// Small steps of the customer and supplier writes, kept once.
#include "core/services/app_reset_service.h"
#include "core/services/entity_media_service.h"
#include "core/utils/money.h"
#include "features/ledger/services/party_ledger.h"

#include <QCoro/QCoroTask>
#include <QtCore/QByteArray>
#include <QtCore/QDateTime>
#include <QtCore/QString>
#include <QtCore/QVariant>

#include <functional>
#include <optional>

namespace tv::party_store_steps {

// The active business, made sure to exist on the backend first when it can be reached.
QCoro::Task<QString> businessForWrite();

// What every new customer or supplier starts from: the business it is written into, its id (the
// given one or a fresh one), its photo stored under that id, and the time of the write.
struct NewParty {
    QString business;
    QString id;
    std::optional<QString> photo;
    QDateTime now;
};
QCoro::Task<NewParty> prepareNewParty(std::optional<QString> id, MediaKind media, std::optional<QByteArray> photoBytes);
// Stores the new party's row with its queued change (throws when this PC refuses it), then its
// opening balance as its first ledger entry.
QCoro::Task<> storeNewParty(PartyKind kind, QString table, NewParty party, QVariantMap row, Money openingBalance,
                            std::optional<QString> openingDescription);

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
QCoro::Task<EditedPhoto> editedPhoto(QString id, MediaKind media, QString businessId, std::optional<QString> current,
                                     std::optional<QByteArray> bytes, bool clear);

// Empties the store on a business switch and sign-out, and loads it again afterwards.
template <typename Store>
void joinAppReset(Store& store, const QString& name, std::function<QCoro::Task<>()> load)
{
    Store* self = &store;
    AppResetService::instance().registerStore({.name = name, .resetState = [self] { self->resetState(); }, .load = std::move(load), .tables = {name}}, &store);
}

} // namespace tv::party_store_steps
