#include "installment_storage.h"

namespace tv {

QCoro::Task<QList<InstallmentModel>> InstallmentStorage::loadInstallments(QString)
{
    co_return QList<InstallmentModel>{};
}

QCoro::Task<> InstallmentStorage::saveInstallments(QString, QList<InstallmentModel>)
{
    co_return;
}

QCoro::Task<> InstallmentStorage::addOrUpdateInstallment(QString, InstallmentModel)
{
    co_return;
}

QCoro::Task<> InstallmentStorage::deleteInstallment(QString, QString)
{
    co_return;
}

QCoro::Task<QList<InstallmentPaymentRecord>> InstallmentStorage::loadPayments(QString)
{
    co_return QList<InstallmentPaymentRecord>{};
}

QCoro::Task<> InstallmentStorage::savePayments(QString, QList<InstallmentPaymentRecord>)
{
    co_return;
}

QCoro::Task<> InstallmentStorage::recordPayment(QString, InstallmentPaymentRecord)
{
    co_return;
}

void InstallmentStorage::clearMemoryCaches() {}

} // namespace tv
