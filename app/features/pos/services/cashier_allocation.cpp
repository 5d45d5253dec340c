#include "cashier_allocation.h"

#include "core/app_context.h"
#include "core/services/device_session_service.h"

#include <QtCore/QRegularExpression>

namespace tv {

bool isGenericCashierLabel(const std::optional<QString>& label)
{
    if (!label)
        return true;
    const QString text = label->trimmed().toLower();
    return text.isEmpty() || text == QLatin1String("owner") || text == QLatin1String("pos cashier") || text == QLatin1String("follower device");
}

std::optional<CashierAllocationModel> activeAllocation(AppContext& context)
{
    const DeviceSessionService& device = context.service<DeviceSessionService>();
    if (!device.isCashier())
        return std::nullopt;
    const QString name = device.activeDeviceDisplayName().trimmed();
    if (isGenericCashierLabel(name))
        return std::nullopt;
    CashierAllocationModel entry;
    entry.cashierName = name;
    entry.counterName = kSessionCounterName;
    // Only the slot the device was paired with, and only the hours it carries ("Evening (16:00 -
    // 23:00)"): a cashier nobody gave a shift has none.
    entry.slotName.clear();
    entry.startTime.clear();
    entry.endTime.clear();
    static const QRegularExpression withHours(QStringLiteral(R"(^(.*\S)\s*\(\s*(\d{1,2}:\d{2})\s*-\s*(\d{1,2}:\d{2})\s*\)$)"));
    const QString slot = device.cachedCashierSlot().trimmed();
    if (const QRegularExpressionMatch m = withHours.match(slot); m.hasMatch()) {
        entry.slotName = m.captured(1);
        entry.startTime = m.captured(2);
        entry.endTime = m.captured(3);
    } else if (!slot.isEmpty()) {
        entry.slotName = slot;
    }
    return entry;
}

} // namespace tv
