#include "installment_schedule.h"

namespace tv::installment_schedule {

QDateTime dueDate(const QDateTime& start, const QString&, int)
{
    return start;
}

QList<Money> shares(Money, int)
{
    return {};
}

QList<InstallmentScheduleItem> build(const QDateTime&, const QString&, Money, int)
{
    return {};
}

PaymentSpread spread(QList<InstallmentScheduleItem> schedule, Money amount, const QDateTime&, const QString&, const QString&,
                     const std::optional<QString>&)
{
    return {std::move(schedule), amount};
}

InstallmentModel withProgress(InstallmentModel plan, QList<InstallmentScheduleItem>, Money)
{
    return plan;
}

InstallmentModel mergeTwo(const InstallmentModel& existing, const InstallmentModel&)
{
    return existing;
}

InstallmentModel reconciledFromLedger(const InstallmentModel& plan, const QList<LedgerReceipt>&)
{
    return plan;
}

} // namespace tv::installment_schedule
