/*
 * Reads and writes a parked basket as one flat JSON row. The columns pass through one reader,
 * whose verdict comes before the two times are filled in, so a wrong kind of value yields no
 * record while a bad time is replaced. The basket's lines and the price tier travel as plain text
 * and are not interpreted here.
 */
#include "pos_held_bill_model.h"

#include "core/utils/clock.h"
#include "core/utils/json_row_reader.h"

namespace tv {

namespace {

QDateTime timeOr(const JsonRowReader& r, const char* key, const QDateTime& fallback)
{
    const auto t = r.dateTime(key);
    return t ? *t : fallback;
}

} // namespace

std::optional<PosHeldBillModel> PosHeldBillModel::fromJson(const QJsonObject& json, QString* error)
{
    JsonRowReader r(json);
    PosHeldBillModel h;
    r.anyText("id", h.id);
    r.anyText("business_id", h.businessId);
    r.text("hold_number", h.holdNumber);
    r.text("reference_note", h.referenceNote);
    r.text("customer_id", h.customerId);
    r.text("customer_name", h.customerName);
    r.anyText("price_tier", h.priceTier);
    // Broken line text is not noticed at this point; whoever resumes the basket has to parse it.
    r.anyText("items_json", h.itemsJson);
    r.money("discount", h.discount);
    r.money("tax_amount", h.taxAmount);
    r.money("other_charges", h.otherCharges);
    r.money("total_amount", h.totalAmount);
    r.text("cashier_id", h.cashierId);
    r.text("cashier_name", h.cashierName);
    if (!r.finish(error))
        return std::nullopt;
    // One reading of the clock serves both times, so a row with neither gets equal created and
    // updated times.
    const QDateTime now = Clock::instance().now().toLocalTime();
    h.createdAt = timeOr(r, "created_at", now);
    h.updatedAt = timeOr(r, "updated_at", now);
    return h;
}

QJsonObject PosHeldBillModel::toJson() const
{
    // Times are converted to local time before writing, so a record read with a UTC time is
    // written in this device's local time.
    return {{"id", id},
            {"business_id", businessId},
            {"hold_number", jsonOrNull(holdNumber)},
            {"reference_note", jsonOrNull(referenceNote)},
            {"customer_id", jsonOrNull(customerId)},
            {"customer_name", jsonOrNull(customerName)},
            {"price_tier", priceTier},
            {"items_json", itemsJson},
            {"discount", discount.toDouble()},
            {"tax_amount", taxAmount.toDouble()},
            {"other_charges", otherCharges.toDouble()},
            {"total_amount", totalAmount.toDouble()},
            {"cashier_id", jsonOrNull(cashierId)},
            {"cashier_name", jsonOrNull(cashierName)},
            {"created_at", createdAt.toLocalTime().toString(Qt::ISODateWithMs)},
            {"updated_at", updatedAt.toLocalTime().toString(Qt::ISODateWithMs)}};
}

} // namespace tv
