#pragma once
// Records one staff payment of a payroll month (salary, advance, bonus or deduction), posted as
// an expense too when its switch is on; answers true once the payment is stored.
#include "core/utils/money.h"
#include "features/staff/models/staff_model.h"

#include <QCoro/QCoroTask>
#include <QtCore/QString>

#include <optional>

class QWidget;

namespace tv {

QCoro::Task<bool> showStaffPaymentActionDialog(QWidget* context, QString monthKey, StaffModel staff, QString type,
                                               std::optional<Money> suggestedAmount = std::nullopt);

// What "Pay Salary" starts with: the month's balance when above 0, else nothing.
std::optional<Money> staffSalarySuggestion(Money balance);

} // namespace tv
