#pragma once
// Hands one plan's texts to the customer's chat (the number in international form) or to the
// share sheet, as each text goes.
#include "features/installments/models/installment_model.h"

#include <QtCore/QList>
#include <QtCore/QString>

class QWidget;

namespace tv {

void sendInstallmentReminder(QWidget* from, const InstallmentModel& plan, const QString& symbol);
void openInstallmentChat(QWidget* from, const QString& phone, const InstallmentModel& plan);
// `plan` as it was when the payment sheet opened.
void shareInstallmentReceipt(QWidget* from, const InstallmentModel& plan, const QString& method, const QString& symbol, Money amount);
void shareInstallmentPlan(QWidget* from, const InstallmentModel& plan, const QString& symbol);
// The summary of the whole book of plans, to the share sheet.
void shareInstallmentPortfolio(QWidget* from, const QList<InstallmentModel>& plans, const QString& symbol);
// The digits the chat link carries for a stored phone: the international form, empty without a digit.
QString installmentChatDigits(const QString& phone);

} // namespace tv
