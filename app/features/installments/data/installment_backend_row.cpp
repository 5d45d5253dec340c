/*
 * Turns a plan into the backend's narrower row and a pulled row back into the full local form.
 * Outgoing, columns come from the model and its toJson dates, and encodeEmbeddedNotes packs the
 * rest. Incoming, the customer's name is settled first, because fromJson then unpacks the notes
 * block around it.
 */
#include "installment_backend_row.h"

#include "core/services/business_service.h"

namespace tv {

namespace {

// The day part of a stored ISO-8601 date ("yyyy-MM-dd").
QJsonValue dayOf(const QJsonValue& iso)
{
    // Cuts the text without any time zone conversion: "2024-03-05T00:00:00.000" gives
    // "2024-03-05".
    return iso.isString() ? QJsonValue(iso.toString().left(10)) : QJsonValue(QJsonValue::Null);
}

} // namespace

QJsonObject installmentBackendRow(const InstallmentModel& plan)
{
    const QJsonObject local = plan.toJson();
    const QString customer = plan.customerId.value_or(QString()).trimmed();
    QJsonObject row;
    row.insert(QStringLiteral("id"), plan.id);
    row.insert(QStringLiteral("business_id"), plan.businessId);
    // The id was trimmed above; a missing one became empty text and goes out as null.
    row.insert(QStringLiteral("customer_id"), BusinessService::isValidUuid(customer) ? QJsonValue(customer) : QJsonValue(QJsonValue::Null));
    row.insert(QStringLiteral("total_amount"), plan.totalAmount.toDouble());
    row.insert(QStringLiteral("installment_count"), plan.installmentCount);
    row.insert(QStringLiteral("amount_per_installment"), plan.amountPerInstallment.toDouble());
    row.insert(QStringLiteral("start_date"), dayOf(local.value(QStringLiteral("start_date"))));
    if (plan.nextDueDate)
        row.insert(QStringLiteral("next_due_date"), dayOf(local.value(QStringLiteral("next_due_date"))));
    row.insert(QStringLiteral("reminder_enabled"), plan.reminderEnabled);
    row.insert(QStringLiteral("notes"), InstallmentModel::encodeEmbeddedNotes(plan));
    row.insert(QStringLiteral("status"), plan.status);
    row.insert(QStringLiteral("created_at"), local.value(QStringLiteral("created_at")));
    return row;
}

std::optional<QJsonObject> installmentLocalRow(QJsonObject backendRow, const CustomerNames& customerNames, QString* error)
{
    const QJsonValue named = backendRow.value(QStringLiteral("customer_name"));
    // A non-empty name already in the row wins over the customer list.
    if (!named.isString() || named.toString().isEmpty()) {
        const QJsonValue customer = backendRow.value(QStringLiteral("customer_id"));
        if (customer.isString() && !customer.toString().isEmpty()) {
            // The customer's current name; unknown here, the block's name applies.
            const auto found = customerNames.constFind(customer.toString());
            // Null reads as absent, so the block can fill it; an empty text would count as set and
            // keep the block's name out.
            backendRow.insert(QStringLiteral("customer_name"), found != customerNames.cend() ? QJsonValue(found.value()) : QJsonValue(QJsonValue::Null));
        }
    }
    const std::optional<InstallmentModel> plan = InstallmentModel::fromJson(backendRow, error);
    if (!plan)
        return std::nullopt;
    // Keeps only the model's columns and writes out a schedule; without paid slots, a paid_count
    // of 2 marks items numbered up to 2 as paid.
    return plan->toJson();
}

} // namespace tv
