/*
 * Converts a staff payment between JSON, table rows and the struct, and names its type for
 * display. fromRow goes through fromJson, so both sources share the same checks and defaults. The
 * dates and the month key are filled in after finish has accepted the fields, in that order,
 * because the month key may be built from the payment date.
 */
#include "staff_payment_model.h"

#include "core/utils/clock.h"
#include "core/utils/json_row_reader.h"

namespace tv {

std::optional<StaffPaymentModel> StaffPaymentModel::fromJson(const QJsonObject& json, QString* error)
{
    JsonRowReader r(json);
    StaffPaymentModel p;
    std::optional<QString> monthKey;
    r.text("id", p.id);
    r.text("business_id", p.businessId);
    r.text("staff_id", p.staffId);
    r.text("staff_name", p.staffName);
    r.text("type", p.type);
    r.money("amount", p.amount);
    r.text("month_key", monthKey);
    r.text("payment_method", p.paymentMethod);
    r.text("notes", p.notes);
    if (!r.finish(error))
        return std::nullopt;
    // The date of the money's move, else of the record, else now; the record's date falls back
    // to the move's.
    p.paymentDate = r.dateTime("payment_date").value_or(r.dateTime("created_at").value_or(Clock::instance().now()));
    p.createdAt = r.dateTime("created_at").value_or(p.paymentDate);
    // A stored month key wins even when it differs from the payment date, as with a March salary
    // paid in April. Only a missing key is built, with the month padded to two digits: 5 March
    // 2024 gives "2024-03".
    p.monthKey = monthKey ? *monthKey
                          : QStringLiteral("%1-%2").arg(p.paymentDate.date().year()).arg(p.paymentDate.date().month(), 2, 10, QLatin1Char('0'));
    return p;
}

std::optional<StaffPaymentModel> StaffPaymentModel::fromRow(const QVariantMap& row, QString* error)
{
    return fromJson(QJsonObject::fromVariantMap(row), error);
}

QJsonObject StaffPaymentModel::toJson() const
{
    return QJsonObject{{"id", id},
                       {"business_id", businessId},
                       {"staff_id", staffId},
                       {"staff_name", staffName},
                       {"type", type},
                       {"amount", amount.toDouble()},
                       {"month_key", monthKey},
                       {"payment_method", paymentMethod},
                       {"notes", notes},
                       {"payment_date", paymentDate.toString(Qt::ISODateWithMs)},
                       {"created_at", createdAt.toString(Qt::ISODateWithMs)}};
}

QString StaffPaymentModel::typeLabel() const
{
    static const struct {
        const char* type;
        const char* label;
    } kLabels[] = {{"salary", "Salary Paid"}, {"advance", "Advance Taken"}, {"bonus", "Bonus / Overtime"}, {"deduction", "Deduction / Fine"}};
    // The comparison ignores case, so "Advance" finds its label; an unknown type is returned in
    // its stored spelling, not the lowered one.
    const QString lower = type.toLower();
    for (const auto& entry : kLabels)
        if (lower == QLatin1String(entry.type))
            return QString::fromLatin1(entry.label);
    return type;
}

} // namespace tv
