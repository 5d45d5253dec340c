#pragma once
// The four texts about one plan sent from the installments screen, in the wording customers
// receive (never translated): the installment reminder, the short chat reminder, the payment
// receipt and the plan statement; and the portfolio summary of the whole list.
#include "features/installments/models/installment_model.h"

#include <QtCore/QDateTime>
#include <QtCore/QList>
#include <QtCore/QString>

namespace tv::installment_messages {

QString reminderText(const InstallmentModel& plan, const QString& businessName, const QString& symbol);
QString chatReminderText(const InstallmentModel& plan, const QString& symbol);
// `plan` as it was before the payment of `amount`.
QString receiptText(const InstallmentModel& plan, const QString& businessName, const QString& method, const QString& symbol, Money amount,
                    const QDateTime& now);
QString statementText(const InstallmentModel& plan, const QString& businessName, const QString& symbol);
QString portfolioSummaryText(const QList<InstallmentModel>& plans, const QString& symbol, const QDate& today);

} // namespace tv::installment_messages
