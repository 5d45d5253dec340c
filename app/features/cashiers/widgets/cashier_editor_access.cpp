/*
 * Answers from the device session whether the roster may be managed, supplies the translated
 * refusal, and words a PIN's state from its issue time alone.
 */
#include "cashier_editor_access.h"

#include "features/cashiers/state/cashier_allocation_notifier.h"

#include "core/models/cashier_allocation_model.h"
#include "core/services/device_session_service.h"
#include "l10n/translate.h"

#include <QtCore/QLocale>

namespace tv {

bool mayManageCashierRoster()
{
    // A linked device is never the owner, whatever its row says.
    return DeviceSessionService::instance().isOwner();
}

QString cashierRosterRefusal()
{
    return translate(CashierAllocationNotifier::kOwnerOnly);
}

QString cashierPinStatusText(const CashierAllocationModel& entry)
{
    if (!entry.pinGeneratedAt)
        return translate(QStringLiteral("No PIN issued"));
    // The time is made local before the date is taken, so an issue late in the UTC day can show
    // the next day's date.
    return translate(QStringLiteral("PIN set %1")).arg(QLocale::c().toString(entry.pinGeneratedAt->toLocalTime().date(), QStringLiteral("dd MMM yyyy")));
}

} // namespace tv
