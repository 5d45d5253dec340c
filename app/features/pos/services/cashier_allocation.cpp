/*
 * Separates placeholder labels from real names and looks up the current roster entry through the
 * context's scope, keeping no copy.
 */
#include "cashier_allocation.h"

#include "core/app_context.h"
#include "features/cashiers/state/cashier_allocation_notifier.h"

namespace tv {

bool isGenericCashierLabel(const std::optional<QString>& label)
{
    if (!label)
        return true;
    // The text is lowercased first, so the literals compared below must stay lowercase.
    const QString text = label->trimmed().toLower();
    return text.isEmpty() || text == QLatin1String("owner") || text == QLatin1String("pos cashier") || text == QLatin1String("follower device");
}

std::optional<CashierAllocationModel> activeAllocation(AppContext& context)
{
    return cashierAllocationProvider(context.scope()).activeAllocation();
}

} // namespace tv
