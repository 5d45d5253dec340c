/*
 * Turns a received payment into JSON or a row map, and reads it back from JSON, under the same
 * eight keys. Reading fails as a whole on a bad id, while a creation time that yields no value
 * falls back to the application clock.
 */
#include "installment_payment_record.h"

#include "core/utils/clock.h"
#include "core/utils/json_row_reader.h"

namespace tv {

std::optional<InstallmentPaymentRecord> InstallmentPaymentRecord::fromJson(const QJsonObject& json, QString* error)
{
    // A record without its own id or its plan's could never be matched or pushed again.
    for (const char* key : {"id", "business_id", "installment_id"}) {
        // An absent key reads as undefined, so it fails here just as null or a number does; an
        // empty text passes.
        if (!json.value(QLatin1String(key)).isString()) {
            if (error)
                *error = QStringLiteral("\"%1\" is missing or not a text").arg(QLatin1String(key));
            return std::nullopt;
        }
    }
    JsonRowReader r(json);
    InstallmentPaymentRecord p;
    r.text("id", p.id);
    r.text("business_id", p.businessId);
    r.text("installment_id", p.installmentId);
    r.money("amount_paid", p.amountPaid);
    r.text("payment_method", p.paymentMethod);
    r.text("receipt_number", p.receiptNumber);
    r.text("notes", p.notes);
    if (!r.finish(error)) {
        // After a failed finish, error holds the bare key, which is wrapped into the full message
        // here: amount_paid becomes "amount_paid" holds a value of the wrong kind.
        if (error)
            *error = QStringLiteral("\"%1\" holds a value of the wrong kind").arg(*error);
        return std::nullopt;
    }
    // Read after finish, so its result can no longer reject the record.
    p.createdAt = r.dateTime("created_at").value_or(Clock::instance().now());
    return p;
}

QJsonObject InstallmentPaymentRecord::toJson() const
{
    return QJsonObject{{"id", id},
                       {"business_id", businessId},
                       {"installment_id", installmentId},
                       {"amount_paid", amountPaid.toDouble()},
                       {"payment_method", paymentMethod},
                       {"receipt_number", receiptNumber},
                       {"notes", jsonOrNull(notes)},
                       {"created_at", createdAt.toString(Qt::ISODateWithMs)}};
}

QVariantMap InstallmentPaymentRecord::toRow() const
{
    // Absent notes become an invalid QVariant, which Qt SQL binds as NULL, so they stay distinct
    // from empty notes.
    return QVariantMap{{QStringLiteral("id"), id},
                       {QStringLiteral("business_id"), businessId},
                       {QStringLiteral("installment_id"), installmentId},
                       {QStringLiteral("amount_paid"), amountPaid.toDouble()},
                       {QStringLiteral("payment_method"), paymentMethod},
                       {QStringLiteral("receipt_number"), receiptNumber},
                       {QStringLiteral("notes"), notes ? QVariant(*notes) : QVariant()},
                       {QStringLiteral("created_at"), createdAt.toString(Qt::ISODateWithMs)}};
}

} // namespace tv
