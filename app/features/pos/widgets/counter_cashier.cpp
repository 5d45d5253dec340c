/*
 * Works out the seller's name and slot from the active allocation, falling back on the device
 * session, and writes them as one line.
 */
#include "counter_cashier.h"

#include "core/app_context.h"
#include "core/services/device_session_service.h"
#include "features/pos/services/cashier_allocation.h"
#include "l10n/translate.h"

namespace tv {

CounterCashier counterCashier()
{
    const std::optional<CashierAllocationModel> allocation = activeAllocation(AppContext::current());
    const DeviceSessionService& session = DeviceSessionService::instance();
    CounterCashier who;
    // Name and slot fall back separately: an allocation with a blank name but a slot "Morning"
    // gives the device's name with "Morning".
    who.name = allocation && !allocation->cashierName.trimmed().isEmpty() ? allocation->cashierName : session.activeDeviceDisplayName();
    const QString slot = allocation ? allocation->slotDisplay().trimmed() : QString();
    who.slot = !slot.isEmpty() ? slot : session.cachedCashierSlot().trimmed();
    return who;
}

QString counterCashierLine(const CounterCashier& cashier)
{
    QString line = translate(QStringLiteral("Cashier: %1")).arg(cashier.name);
    if (!cashier.slot.isEmpty())
        line += QStringLiteral(" • ") + cashier.slot;
    return line;
}

} // namespace tv
