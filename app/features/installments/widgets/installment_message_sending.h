#pragma once
// Hands one plan's texts to the customer's chat (the number in international form) or to the
// share sheet, as each text goes.
#include "features/installments/models/installment_model.h"

#include <QtCore/QString>

class QWidget;

namespace tv {

void sendInstallmentReminder(QWidget* from, const InstallmentModel& plan, const QString& symbol);
void openInstallmentChat(QWidget* from, const QString& phone, const InstallmentModel& plan);
// `plan` as it was when the payment sheet opened.
void shareInstallmentReceipt(QWidget* from, const InstallmentModel& plan, const QString& method, const QString& symbol, Money amount);
void shareInstallmentPlan(QWidget* from, const InstallmentModel& plan, const QString& symbol);

} // namespace tv
