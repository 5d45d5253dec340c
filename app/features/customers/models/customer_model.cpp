/*
 * Converts a customer between its JSON row and the typed struct, and narrows it to the smaller
 * LedgerParty. Reading goes through one JsonRowReader for the plain fields and then party_dates
 * for the two dates.
 */
#include "customer_model.h"

#include "core/utils/json_row_reader.h"
#include "features/ledger/data/party_dates.h"

namespace tv {

PartyRows::Table CustomerModel::table()
{
    return {QStringLiteral("customers"), MediaKind::customer, QStringLiteral("customers"), QStringLiteral("Customer")};
}

std::optional<CustomerModel> CustomerModel::fromJson(const QJsonObject& json, QString* error)
{
    // The single reads are not checked one by one; finish() gives the verdict for all of them, so
    // it must come after the last read and before c is used.
    JsonRowReader r(json);
    CustomerModel c;
    r.text("id", c.id);
    r.text("business_id", c.businessId);
    r.text("name", c.name);
    r.text("phone_number", c.phoneNumber);
    r.text("address", c.address);
    r.text("cnic", c.cnic);
    r.text("photo_url", c.photoUrl);
    r.text("notes", c.notes);
    r.money("credit_limit", c.creditLimit);
    r.number("risk_score", c.riskScore);
    r.money("cached_balance", c.cachedBalance);
    r.looseFlag("is_archived", c.isArchived);
    if (!r.finish(error))
        return std::nullopt;
    if (!party_dates::read(json, "last_transaction_date", c.lastTransactionDate, error) || !party_dates::read(json, "created_at", c.createdAt, error))
        return std::nullopt;
    return c;
}

QJsonObject CustomerModel::toJson() const
{
    // The id key is present even for a customer without an id. Money leaves as a double.
    return {{"id", jsonOrNull(id)},
            {"business_id", businessId},
            {"name", name},
            {"phone_number", phoneNumber},
            {"address", jsonOrNull(address)},
            {"cnic", jsonOrNull(cnic)},
            {"photo_url", jsonOrNull(photoUrl)},
            {"notes", jsonOrNull(notes)},
            {"credit_limit", creditLimit.toDouble()},
            {"risk_score", riskScore},
            {"cached_balance", cachedBalance.toDouble()},
            {"is_archived", isArchived}};
}

LedgerParty CustomerModel::toLedgerParty() const
{
    // A customer without an id becomes a party with an empty id.
    return {id.value_or(QString()), businessId, name, phoneNumber, cachedBalance, createdAt, isArchived};
}

} // namespace tv
