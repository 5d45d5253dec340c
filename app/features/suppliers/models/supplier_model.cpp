#include "supplier_model.h"

#include "core/utils/json_row_reader.h"
#include "features/ledger/data/party_dates.h"

namespace tv {

PartyRows::Table SupplierModel::table()
{
    return {QStringLiteral("suppliers"), MediaKind::supplier, QStringLiteral("suppliers"), QStringLiteral("Supplier")};
}

std::optional<SupplierModel> SupplierModel::fromJson(const QJsonObject& json, QString* error)
{
    JsonRowReader r(json);
    SupplierModel s;
    r.text("id", s.id);
    r.text("business_id", s.businessId);
    r.text("name", s.name);
    r.text("phone_number", s.phoneNumber);
    r.text("address", s.address);
    r.text("photo_url", s.photoUrl);
    r.text("notes", s.notes);
    r.money("cached_balance", s.cachedBalance);
    r.looseFlag("is_archived", s.isArchived);
    if (!r.finish(error))
        return std::nullopt;
    if (!party_dates::read(json, "last_transaction_date", s.lastTransactionDate, error) || !party_dates::read(json, "created_at", s.createdAt, error))
        return std::nullopt;
    return s;
}

QJsonObject SupplierModel::toJson() const
{
    return {{"id", jsonOrNull(id)},
            {"business_id", businessId},
            {"name", name},
            {"phone_number", phoneNumber},
            {"address", jsonOrNull(address)},
            {"photo_url", jsonOrNull(photoUrl)},
            {"notes", jsonOrNull(notes)}};
}

LedgerParty SupplierModel::toLedgerParty() const
{
    return {id.value_or(QString()), businessId, name, phoneNumber, cachedBalance, createdAt, false};
}

} // namespace tv
