#include "installment_message_sending.h"

namespace tv {

void sendInstallmentReminder(QWidget*, const InstallmentModel&, const QString&) {}

void openInstallmentChat(QWidget*, const QString&, const InstallmentModel&) {}

void shareInstallmentReceipt(QWidget*, const InstallmentModel&, const QString&, const QString&, Money) {}

void shareInstallmentPlan(QWidget*, const InstallmentModel&, const QString&) {}

} // namespace tv
