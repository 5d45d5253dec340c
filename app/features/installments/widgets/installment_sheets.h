#pragma once
// The sheets the installments screen opens: a new plan, one plan's schedule, and a payment.
// Each returns at once; what they store goes through the installment store, and the screen
// redraws from its next list.
#include "features/installments/models/installment_model.h"

#include <QtCore/QString>

class QWidget;

namespace tv {

void showNewInstallmentSheet(QWidget* screen);
void showInstallmentScheduleSheet(QWidget* screen, const InstallmentModel& plan, const QString& symbol);
void showInstallmentPaymentSheet(QWidget* screen, const InstallmentModel& plan, const QString& symbol);

} // namespace tv
