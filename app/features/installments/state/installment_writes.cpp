// The store's writes: a new plan, a payment, a delete, marking a plan completed, and a restore.
#include "features/installments/state/installment_notifier.h"
#include "features/installments/state/installment_notifier_private.h"

namespace tv {

QCoro::Task<bool> InstallmentNotifier::createInstallment(InstallmentDraft)
{
    co_return false;
}

QCoro::Task<bool> InstallmentNotifier::recordPayment(InstallmentPaymentDraft)
{
    co_return false;
}

QCoro::Task<bool> InstallmentNotifier::deleteInstallment(QString)
{
    co_return false;
}

QCoro::Task<bool> InstallmentNotifier::updateStatus(QString)
{
    co_return false;
}

QCoro::Task<bool> InstallmentNotifier::restoreInstallment(QJsonObject)
{
    co_return false;
}

void registerInstallmentRestorer() {}

} // namespace tv
