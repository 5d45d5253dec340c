/*
 * Carries out the side steps of a party write: the photo, the opening balance and the tidying of
 * optional texts. A new party gets its id first, as its photo is stored under that id. The opening
 * balance entry is for a party already stored, so a failure there leaves the party in place.
 */
#include "party_store_steps.h"

#include "core/app_context.h"
#include "core/backend/backend_client.h"
#include "core/offline/connectivity_service.h"
#include "core/offline/offline_repository.h"
#include "core/services/business_service.h"
#include "core/utils/clock.h"
#include "core/utils/text_values.h"
#include "features/ledger/data/party_rows.h"

#include <QtCore/QUuid>

#include <stdexcept>

namespace tv::party_store_steps {

QCoro::Task<NewParty> prepareNewParty(AppContext& context, QString business, std::optional<QString> id, MediaKind media,
                                      std::optional<QByteArray> photoBytes)
{
    NewParty party;
    party.id = id.value_or(newUuid());
    party.photo = co_await PartyRows::storePhoto(context, party.id, media, photoBytes.value_or(QByteArray()), business);
    party.now = Clock::instance().now();
    co_return party;
}

QCoro::Task<> addOpeningBalance(AppContext& context, PartyKind kind, QString partyId, Money openingBalance, std::optional<QString> description)
{
    // A zero balance makes no entry and counts as success.
    if (openingBalance.isZero())
        co_return;
    if (!co_await PartyRows::addOpeningBalance(context, kind, partyId, openingBalance, description))
        throw std::runtime_error("the opening balance of " + partyId.toStdString() + " was not kept");
}

std::optional<QString> trimmed(const std::optional<QString>& text)
{
    return text ? std::optional<QString>(text->trimmed()) : std::nullopt;
}

// Only none becomes a null QVariant; an empty text stays an empty text.
QVariant orNull(const std::optional<QString>& text)
{
    return text ? QVariant(*text) : QVariant();
}

QCoro::Task<EditedPhoto> editedPhoto(AppContext& context, QString id, MediaKind media, QString businessId, std::optional<QString> current,
                                     std::optional<QByteArray> bytes, bool clear)
{
    auto& service = context.service<EntityMediaService>();
    if (!current)
        current = service.getMirroredUrl(businessId, media, id);
    // Clearing wins over new bytes given with it.
    if (clear) {
        co_await service.deleteEntityMedia(current.value_or(QString()), id, media, businessId);
        co_return EditedPhoto{std::nullopt, true};
    }
    if (!bytes)
        co_return EditedPhoto{current, false};
    // Empty bytes, or an upload that gives no address, keep the current address yet report a
    // change, so changed alone does not mean a new url.
    if (!bytes->isEmpty())
        if (const auto stored = co_await service.uploadCompressedImage(id, media, *bytes, businessId, current.value_or(QString()));
            stored && !stored->isEmpty())
            co_return EditedPhoto{stored, true};
    co_return EditedPhoto{current, true};
}

} // namespace tv::party_store_steps
