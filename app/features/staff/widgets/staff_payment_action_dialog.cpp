#include "staff_payment_action_dialog.h"

namespace tv {

QCoro::Task<bool> showStaffPaymentActionDialog(QWidget*, QString, StaffModel, QString, std::optional<Money>)
{
    co_return false;
}

std::optional<Money> staffSalarySuggestion(Money balance)
{
    return balance > Money() ? std::optional<Money>(balance) : std::nullopt;
}

} // namespace tv
