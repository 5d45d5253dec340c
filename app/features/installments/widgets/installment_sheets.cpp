#include "installment_sheets.h"

namespace tv {

void showNewInstallmentSheet(QWidget*) {}

void showInstallmentScheduleSheet(QWidget*, const InstallmentModel&, const QString&) {}

void showInstallmentPaymentSheet(QWidget*, const InstallmentModel&, const QString&) {}

} // namespace tv
