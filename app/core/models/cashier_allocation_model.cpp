#include "cashier_allocation_model.h"

#include "core/utils/json_row_reader.h"

#include <QtCore/QTime>

namespace tv {

namespace {

void optionalText(JsonRowReader& reader, const QJsonObject& json, const char* key, std::optional<QString>& out)
{
    const QJsonValue v = json.value(QLatin1String(key));
    if (v.isUndefined() || v.isNull())
        return;
    QString text;
    reader.anyText(key, text);
    out = text;
}

QString allocationTwelveHour(const QString& time)
{
    const QString text = time.trimmed();
    const QTime parsed = QTime::fromString(text, QStringLiteral("H:mm"));
    return parsed.isValid() ? parsed.toString(QStringLiteral("h:mm AP")) : text;
}

} // namespace

std::optional<CashierAllocationModel> CashierAllocationModel::fromJson(const QJsonObject& json, QString* error)
{
    CashierAllocationModel m;
    JsonRowReader r(json);
    r.anyText("id", m.id);
    r.anyText("business_id", m.businessId);
    r.anyText("cashier_name", m.cashierName);
    r.anyText("counter_name", m.counterName);
    r.anyText("slot_name", m.slotName);
    r.anyText("start_time", m.startTime);
    r.anyText("end_time", m.endTime);
    r.looseFlag("is_active", m.isActive);
    optionalText(r, json, "pin_code", m.pinCode);
    optionalText(r, json, "device_session_id", m.deviceSessionId);
    if (!r.finish(error))
        return std::nullopt;
    return m;
}

QString CashierAllocationModel::deviceSlotLabel() const
{
    const QString slot = slotName.trimmed();
    const QString start = startTime.trimmed();
    const QString end = endTime.trimmed();
    if (slot.isEmpty() || start.isEmpty() || end.isEmpty())
        return {};
    return slot + QStringLiteral(" (") + start + QStringLiteral(" - ") + end + QLatin1Char(')');
}

QString CashierAllocationModel::slotDisplay() const
{
    if (slotName.trimmed().isEmpty())
        return {};
    if (startTime.trimmed().isEmpty() && endTime.trimmed().isEmpty())
        return slotName;
    return slotName + QStringLiteral(" (") + allocationTwelveHour(startTime) + QStringLiteral(" - ") + allocationTwelveHour(endTime) + QLatin1Char(')');
}

} // namespace tv
