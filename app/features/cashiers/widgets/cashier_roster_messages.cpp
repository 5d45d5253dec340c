#include "cashier_roster_messages.h"

#include "core/widgets/snack_bar.h"
#include "features/cashiers/state/cashier_allocation_notifier.h"
#include "l10n/translate.h"

#include <QtCore/QStringList>

namespace tv {

void sayCashierRosterFailure(QWidget* over, const QString& fallback)
{
    const QString& reason = cashierAllocationProvider().lastError();
    SnackBar::show(over, reason.isEmpty() ? fallback : translate(reason), SnackKind::error);
}

void sayCashierRosterNotice(QWidget* over)
{
    // Each notice is its own text in the tables: joined first, no translation would match.
    QStringList said;
    for (const QString& notice : cashierAllocationProvider().notices())
        said << translate(notice);
    if (!said.isEmpty())
        SnackBar::show(over, said.join(QLatin1Char(' ')), SnackKind::warning);
}

} // namespace tv
