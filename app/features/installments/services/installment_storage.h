#pragma once
// The device's own copy of each business's plans and newest payments in the preference store
// ("talvoro_installments_v2_<business>", read from the older "talvoro_installments_<business>"
// when that is all there is, and "talvoro_inst_payments_v2_<business>"), with a memory cache in
// front: what the installments screen paints first. The table is the record; this copy follows
// it. An unreadable stored plan is skipped with a log line; the others still load.
#include "features/installments/models/installment_model.h"
#include "features/installments/models/installment_payment_record.h"

#include <QCoro/QCoroTask>
#include <QtCore/QList>
#include <QtCore/QString>

namespace tv {

class InstallmentStorage {
public:
    static QString plansKey(const QString& businessId) { return QStringLiteral("talvoro_installments_v2_") + businessId; }
    static QString olderPlansKey(const QString& businessId) { return QStringLiteral("talvoro_installments_") + businessId; }
    static QString paymentsKey(const QString& businessId) { return QStringLiteral("talvoro_inst_payments_v2_") + businessId; }

    static QCoro::Task<QList<InstallmentModel>> loadInstallments(QString businessId);
    static QCoro::Task<> saveInstallments(QString businessId, QList<InstallmentModel> plans);
    static QCoro::Task<> addOrUpdateInstallment(QString businessId, InstallmentModel plan);
    static QCoro::Task<> deleteInstallment(QString businessId, QString planId);
    static QCoro::Task<QList<InstallmentPaymentRecord>> loadPayments(QString businessId);
    static QCoro::Task<> savePayments(QString businessId, QList<InstallmentPaymentRecord> payments);
    static QCoro::Task<> recordPayment(QString businessId, InstallmentPaymentRecord payment);
    // The app reset's: the preference values stay.
    static void clearMemoryCaches();
};

} // namespace tv
