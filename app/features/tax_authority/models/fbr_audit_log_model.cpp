/*
 * Turns one audit row from JSON into the struct and back. fromJson reads the columns one after
 * another and judges the result once at the end, so a bad value rejects the whole row; toJson
 * writes the same keys, with null for an optional one that is not set.
 */
#include "fbr_audit_log_model.h"

#include "core/utils/clock.h"
#include "core/utils/json_row_reader.h"

namespace tv {

std::optional<FbrAuditLogModel> FbrAuditLogModel::fromJson(const QJsonObject& row, QString* error)
{
    FbrAuditLogModel m;
    JsonRowReader read(row);
    read.text("id", m.id);
    read.text("business_id", m.businessId);
    read.text("invoice_id", m.invoiceId);
    read.text("invoice_number", m.invoiceNumber);
    read.text("action", m.action);
    read.text("endpoint", m.endpoint);
    read.text("request_payload", m.requestPayload);
    read.text("response_payload", m.responsePayload);
    int code = 0;
    // Only a JSON number sets the code: a null, a text or a missing key leaves it empty, so no
    // answer never reads as code 0.
    if (row.value(QLatin1String("status_code")).isDouble()) {
        read.integer("status_code", code);
        m.statusCode = code;
    }
    read.text("status", m.status);
    read.text("environment", m.environment);
    // A row that yields no time takes the current one.
    m.createdAt = read.dateTime("created_at").value_or(Clock::instance().now());
    if (!read.ok() || m.id.isEmpty() || m.businessId.isEmpty()) {
        // The caller may pass no error pointer. A failed read is reported ahead of a missing id or
        // business.
        if (error)
            *error = read.ok() ? QStringLiteral("an audit row without its id or business") : QStringLiteral("bad value in ") + read.failedKey();
        return std::nullopt;
    }
    return m;
}

QJsonObject FbrAuditLogModel::toJson() const
{
    return QJsonObject{
        {"id", id},
        {"business_id", businessId},
        {"invoice_id", jsonOrNull(invoiceId)},
        {"invoice_number", jsonOrNull(invoiceNumber)},
        {"action", action},
        {"endpoint", jsonOrNull(endpoint)},
        {"request_payload", jsonOrNull(requestPayload)},
        {"response_payload", jsonOrNull(responsePayload)},
        {"status_code", jsonOrNull(statusCode)},
        {"status", status},
        {"environment", environment},
        {"created_at", createdAt.toLocalTime().toString(Qt::ISODateWithMs)},
    };
}

} // namespace tv
