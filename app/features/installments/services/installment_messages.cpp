#include "installment_messages.h"

namespace tv::installment_messages {

QString reminderText(const InstallmentModel&, const QString&, const QString&)
{
    return {};
}

QString chatReminderText(const InstallmentModel&, const QString&)
{
    return {};
}

QString receiptText(const InstallmentModel&, const QString&, const QString&, const QString&, Money, const QDateTime&)
{
    return {};
}

QString statementText(const InstallmentModel&, const QString&, const QString&)
{
    return {};
}

QString portfolioSummaryText(const QList<InstallmentModel>&, const QString&, const QDate&)
{
    return {};
}

} // namespace tv::installment_messages
