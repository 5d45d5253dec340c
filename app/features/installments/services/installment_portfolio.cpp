/*
 * Adds up a list of plans in one pass and derives the collected share from the sums.
 */
#include "installment_portfolio.h"

#include <algorithm>

namespace tv {

double InstallmentPortfolio::collectionRatio() const
{
    if (!totalVolume.isPositive())
        return 0;
    // 250 collected of 1000 gives 0.25; more collected than the volume still gives 1.
    return std::clamp(double(collected.paisas()) / double(totalVolume.paisas()), 0.0, 1.0);
}

InstallmentPortfolio InstallmentPortfolio::of(const QList<InstallmentModel>& plans)
{
    InstallmentPortfolio p;
    p.planCount = int(plans.size());
    for (const InstallmentModel& plan : plans) {
        p.totalVolume += plan.totalAmount;
        p.collected += plan.collectedAmount();
        const Money remaining = plan.remainingAmount();
        p.remainingDue += remaining;
        if (plan.isOverdue()) {
            ++p.overdueCount;
            p.overdueAmount += remaining;
        }
        // Independent of the overdue test, so one plan can count in both; other statuses count
        // only in planCount.
        if (plan.status == InstallmentModel::kActive)
            ++p.activeCount;
        else if (plan.status == InstallmentModel::kCompleted)
            ++p.completedCount;
    }
    return p;
}

} // namespace tv
