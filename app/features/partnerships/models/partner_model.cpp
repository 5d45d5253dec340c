/*
 * Converts a partner row to a record and back, tells whether the partner is active, and makes
 * copies with other capital figures. Both conversions use the shared row helpers, so absent
 * optional fields travel as null and money as a real number. Nothing but the matching key text
 * links fromMap with toMap, so a column added to one side alone is lost on a round trip.
 */
#include "partner_model.h"

#include "features/partnerships/models/partnership_row_reading.h"

namespace tv {

using namespace partnership_rows;

PartnerModel PartnerModel::fromMap(const QVariantMap& row)
{
    PartnerModel p;
    p.id = text(row, "id");
    p.partnershipId = text(row, "partnership_id");
    p.businessId = text(row, "business_id");
    p.code = text(row, "code");
    p.fullName = text(row, "full_name");
    p.phone = optionalText(row, "phone");
    p.email = optionalText(row, "email");
    p.cnic = optionalText(row, "cnic");
    p.address = optionalText(row, "address");
    // Without a readable joining date the partner appears to have joined at the moment of reading;
    // the optional dates below become nullopt in the same case.
    p.joiningDate = dateTime(row, "joining_date");
    p.initialInvestment = money(row, "initial_investment");
    p.additionalInvestment = money(row, "additional_investment");
    p.currentCapitalBalance = money(row, "current_capital_balance");
    // The shares stay doubles and are not rounded, unlike the three amounts above, which pass
    // through Money. Text that is no number gives 0, and a negative value is kept.
    p.profitSharePercent = number(row, "profit_share_percent");
    p.lossSharePercent = number(row, "loss_share_percent");
    p.agreementDetails = optionalText(row, "agreement_details");
    p.agreementVersion = text(row, "agreement_version", QStringLiteral("1.0"));
    p.agreementEffectiveDate = optionalDateTime(row, "agreement_effective_date");
    p.paymentMethod = text(row, "payment_method", QStringLiteral("bank_transfer"));
    p.paymentDetails = optionalText(row, "payment_details");
    p.status = text(row, "status", QStringLiteral("active"));
    p.createdAt = dateTime(row, "created_at");
    p.updatedAt = optionalDateTime(row, "updated_at");
    return p;
}

QVariantMap PartnerModel::toMap() const
{
    return {
        {QStringLiteral("id"), id},
        {QStringLiteral("partnership_id"), partnershipId},
        {QStringLiteral("business_id"), businessId},
        {QStringLiteral("code"), code},
        {QStringLiteral("full_name"), fullName},
        {QStringLiteral("phone"), textValue(phone)},
        {QStringLiteral("email"), textValue(email)},
        {QStringLiteral("cnic"), textValue(cnic)},
        {QStringLiteral("address"), textValue(address)},
        {QStringLiteral("joining_date"), isoText(joiningDate)},
        {QStringLiteral("initial_investment"), moneyValue(initialInvestment)},
        {QStringLiteral("additional_investment"), moneyValue(additionalInvestment)},
        {QStringLiteral("current_capital_balance"), moneyValue(currentCapitalBalance)},
        {QStringLiteral("profit_share_percent"), profitSharePercent},
        {QStringLiteral("loss_share_percent"), lossSharePercent},
        {QStringLiteral("agreement_details"), textValue(agreementDetails)},
        {QStringLiteral("agreement_version"), agreementVersion},
        {QStringLiteral("agreement_effective_date"), isoValue(agreementEffectiveDate)},
        {QStringLiteral("payment_method"), paymentMethod},
        {QStringLiteral("payment_details"), textValue(paymentDetails)},
        {QStringLiteral("status"), status},
        {QStringLiteral("created_at"), isoText(createdAt)},
        {QStringLiteral("updated_at"), isoValue(updatedAt)},
    };
}

bool PartnerModel::isActive() const
{
    // Only the comparison is lowercased: status keeps its stored spelling, and toMap writes that
    // back. Surrounding spaces are not removed, so they make the test fail.
    return status.toLower() == QLatin1String("active");
}

PartnerModel PartnerModel::copyWith(Money newBalance, std::optional<Money> newInitialInvestment) const
{
    // Every other field is carried over, updatedAt included, so the copy still shows the old time
    // of change.
    PartnerModel copy = *this;
    copy.currentCapitalBalance = newBalance;
    // A given zero still replaces the investment, because the test asks whether the optional holds
    // a value, not whether the amount is nonzero.
    if (newInitialInvestment)
        copy.initialInvestment = *newInitialInvestment;
    return copy;
}

} // namespace tv
