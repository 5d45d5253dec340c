#pragma once
// The device's own copy of each business's plans and newest payments, each list in a file of its
// own in the data folder, stored under the keys "talvoro_installments_v2_<business>" (read from
// the older "talvoro_installments_<business>" when that is absent or empty) and
// "talvoro_inst_payments_v2_<business>", with a memory cache in front: what the installments
// screen paints first. The table is the record; this copy follows it. An unreadable stored plan
// is skipped with a log line; the others still load.
//
// How to call it:
//  - loadInstallments(business) for the first paint: from memory, else the file read and parsed
//    off the window's thread. After each read of the table, saveInstallments(business, what the
//    table holds), so a plan deleted elsewhere leaves the copy too.
//  - Writes (save, addOrUpdate, delete, recordPayment, savePayments) land in memory at once and
//    reach their files together shortly after (kWriteDelay), serialised and written off the
//    window's thread. They answer at once; nothing waits for the files. flush() writes what waits
//    now and blocks until it is on disk (tests, the end of the application).
//  - The plans copy keeps only the kKeptPlans newest plans (by creation), the payments copy the
//    kKeptPayments newest records: the table holds them all.
//  - Copies an older build kept in the preference file (every business's) move to their files
//    at the start (init) or the first use, and leave the preference file in one write.
//  - clearMemoryCaches() empties memory (the app reset calls it; it is also registered with the
//    reset service's session caches); the files stay, what waits for them is written first.
#include "features/installments/models/installment_model.h"
#include "features/installments/models/installment_payment_record.h"

#include <QCoro/QCoroTask>
#include <QtCore/QList>
#include <QtCore/QString>

namespace tv {

class InstallmentStorage {
public:
    static constexpr qsizetype kKeptPlans = 200;
    static constexpr qsizetype kKeptPayments = 200;
    static constexpr int kWriteDelay = 500;

    static QString plansKey(const QString& businessId) { return QStringLiteral("talvoro_installments_v2_") + businessId; }
    static QString olderPlansKey(const QString& businessId) { return QStringLiteral("talvoro_installments_") + businessId; }
    static QString paymentsKey(const QString& businessId) { return QStringLiteral("talvoro_inst_payments_v2_") + businessId; }

    // At the start: a copy an older build kept in the preference file moves out now, not when
    // the installments are first opened, so every preference write is small from the start.
    static QCoro::Task<> init();
    static QCoro::Task<QList<InstallmentModel>> loadInstallments(QString businessId);
    static QCoro::Task<> saveInstallments(QString businessId, QList<InstallmentModel> plans);
    static QCoro::Task<> addOrUpdateInstallment(QString businessId, InstallmentModel plan);
    static QCoro::Task<> deleteInstallment(QString businessId, QString planId);
    static QCoro::Task<QList<InstallmentPaymentRecord>> loadPayments(QString businessId);
    static QCoro::Task<> savePayments(QString businessId, QList<InstallmentPaymentRecord> payments);
    static QCoro::Task<> recordPayment(QString businessId, InstallmentPaymentRecord payment);
    // The app reset's: the files stay (what waits for them is written first).
    static void clearMemoryCaches();
    // Writes what waits now; back when it is on disk.
    static void flush();
};

} // namespace tv
