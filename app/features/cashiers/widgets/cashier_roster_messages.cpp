#include "cashier_roster_messages.h"

#include "core/widgets/snack_bar.h"
#include "features/cashiers/state/cashier_allocation_notifier.h"
#include "l10n/translate.h"

namespace tv {

void sayCashierRosterFailure(QWidget* over, const QString& fallback)
{
    const QString& reason = cashierAllocationProvider().lastError();
    SnackBar::show(over, reason.isEmpty() ? fallback : translate(reason), SnackKind::error);
}

void sayCashierRosterNotice(QWidget* over)
{
    const QString& notice = cashierAllocationProvider().lastNotice();
    if (!notice.isEmpty())
        SnackBar::show(over, translate(notice), SnackKind::warning);
}

} // namespace tv
